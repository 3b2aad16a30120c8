#include "platform/ui/GuardedLineEdit.h"

#include "platform/ui/QtTextsJa.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace ui {

void GuardedLineEdit::pasteText(const QString &text)
{
    if (isReadOnly())
        return;
    if (!m_rule) {
        insert(text);
        return;
    }
    const PasteVerdict verdict = m_rule(text, int(selectedText().size()));
    if (verdict.refused()) {
        showBoxNote(this, verdict.refusal);
    } else if (!verdict.taken.isEmpty()) {
        if (verdict.wholeValue)
            selectAll();
        insert(verdict.taken);
    }
}

void GuardedLineEdit::pasteClipboard()
{
    pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void GuardedLineEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        event->accept();
        return;
    }
    InputMethodSwitch::keyPressEvent(event);
}

void GuardedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // Our own menu: the standard one pastes past the rule, and its actions
    // cannot be told apart reliably to reroute the paste.
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    auto add = [menu](const QString &name, EditCommand command, QKeySequence::StandardKey key, bool enabled,
                      auto slot) {
        QAction *action = menu->addAction(editCommandText(command), slot);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setEnabled(enabled);
    };
    add(QStringLiteral("edit-undo"), EditCommand::Undo, QKeySequence::Undo, editable && isUndoAvailable(),
        [this] { undo(); });
    add(QStringLiteral("edit-redo"), EditCommand::Redo, QKeySequence::Redo, editable && isRedoAvailable(),
        [this] { redo(); });
    menu->addSeparator();
    add(QStringLiteral("edit-cut"), EditCommand::Cut, QKeySequence::Cut, editable && selected && echoMode() == Normal,
        [this] { cut(); });
    add(QStringLiteral("edit-copy"), EditCommand::Copy, QKeySequence::Copy, selected && echoMode() == Normal,
        [this] { copy(); });
    add(QStringLiteral("edit-paste"), EditCommand::Paste, QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { pasteClipboard(); });
    add(QStringLiteral("edit-delete"), EditCommand::Delete, QKeySequence::Delete, editable && selected,
        [this] { del(); });
    menu->addSeparator();
    add(QStringLiteral("select-all"), EditCommand::SelectAll, QKeySequence::SelectAll, !text().isEmpty(),
        [this] { selectAll(); });
    menu->popup(event->globalPos());
    event->accept();
}

void GuardedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            pasteText(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    InputMethodSwitch::mouseReleaseEvent(event);
}

void GuardedLineEdit::dropEvent(QDropEvent *event)
{
    // Text moved within the box is the box's own already.
    if (!m_rule || isReadOnly() || !event->mimeData()->hasText() || event->source() == this) {
        InputMethodSwitch::dropEvent(event);
        return;
    }
    const PasteVerdict verdict = m_rule(event->mimeData()->text(), 0);
    if (verdict.refused()) {
        // The caret the drag showed goes as on a drag that leaves.
        QDragLeaveEvent leave;
        InputMethodSwitch::dragLeaveEvent(&leave);
        showBoxNote(this, verdict.refusal);
        event->ignore();
        return;
    }
    QMimeData taken;
    taken.setText(verdict.taken);
    QDropEvent drop(event->position(), event->possibleActions(), &taken, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    InputMethodSwitch::dropEvent(&drop);
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

} // namespace ui
