#include "core/controls/InputTextBox.h"

#include "core/controls/ucTextInput.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

InputTextBox::InputTextBox(ucTextInput *owner) : GuardedLineEdit(owner), m_owner(owner)
{
    setAcceptDrops(false);
    setMaxLength(32767);
    setPasteRule([this](const QString &pasted, int replaced) {
        return m_owner ? m_owner->judgePasted(pasted, replaced) : ui::PasteVerdict{};
    });
    // The focus moved on within our window while another window was active:
    // this box got no focus-out of its own for it, but it has been left.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (m_entered && now && now != this && now->window() == window())
            leave();
    });
}

InputTextBox::~InputTextBox()
{
    disconnect(qApp, nullptr, this, nullptr);
}

void InputTextBox::leave()
{
    m_entered = false;
    if (m_owner)
        m_owner->leaveField();
}

void InputTextBox::insertTyped(const QString &text)
{
    if (!m_owner)
        return;
    // Typing stops at the limit whatever is selected.
    const QString kept = m_owner->filterTyped(text, 0);
    if (!kept.isEmpty())
        insert(kept);
}

void InputTextBox::keyPressEvent(QKeyEvent *event)
{
    if (!m_owner) {
        event->accept();
        return;
    }
    int keyCode = event->key();
    int shift = int(event->modifiers());
    if (!m_owner->keyDown(keyCode, shift)) {
        event->accept();
        return;
    }
    if (keyCode == Qt::Key_Return || keyCode == Qt::Key_Enter) {
        // Enter inserts nothing and triggers no default button behind the
        // window's back: the window has already seen it.
        event->accept();
        return;
    }
    const QString text = event->text();
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!isReadOnly() && !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & commandKeys)) {
        insertTyped(text);
        event->accept();
        return;
    }
    GuardedLineEdit::keyPressEvent(event);
}

void InputTextBox::inputMethodEvent(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    if (commit.isEmpty() || isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const QString kept = m_owner ? m_owner->filterTyped(commit, 0) : QString();
    if (kept == commit) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent filtered(event->preeditString(), event->attributes());
    filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
    QLineEdit::inputMethodEvent(&filtered);
}

void InputTextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (!m_entered && m_owner) {
        m_entered = true;
        m_owner->enterField();
    }
}

void InputTextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Another application, a message box or a popup menu taking the focus
    // for a while does not leave the field.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    if (m_entered)
        leave();
}
