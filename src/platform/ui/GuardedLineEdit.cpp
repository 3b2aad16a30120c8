/*
 * Routes each paste into a line edit through an optional LinePasteRule: the free functions do the
 * work for any QLineEdit, and GuardedLineEdit's key, context menu, middle-button and drop handlers
 * hand their pastes to them. pasteThroughRule asks the rule about the pasted text and the selected
 * length, then either shows the refusal with showBoxNote or inserts what was taken, selecting all
 * first for a whole value. A drop is judged before Qt sees it, and Qt's own drop handling is given
 * a copy that carries only the taken text.
 */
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

void pasteThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QString &text)
{
    // A read-only box takes no paste and shows no note, even with a rule set.
    if (edit->isReadOnly())
        return;
    if (!rule) {
        edit->insert(text);
        return;
    }
    // The selection's length is what the insert will replace, so the rule can count the room left
    // after the paste.
    const PasteVerdict verdict = rule(text, int(edit->selectedText().size()));
    if (verdict.refused()) {
        showBoxNote(edit, verdict.refusal);
    } else if (!verdict.taken.isEmpty()) {
        if (verdict.wholeValue)
            edit->selectAll();
        edit->insert(verdict.taken);
    }
}

void pasteSelectionThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QPoint &at)
{
    if (edit->isReadOnly())
        return;
    // The selection is dropped first so the insert goes at the clicked place rather than over a
    // selected range.
    edit->deselect();
    edit->setCursorPosition(edit->cursorPositionAt(at));
    pasteThroughRule(edit, rule, QGuiApplication::clipboard()->text(QClipboard::Selection));
}

std::optional<QString> droppedThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QString &dropped)
{
    // A drop replaces nothing in the box, so the rule is told zero; the caller must pass a set
    // rule, since it is called unchecked.
    const PasteVerdict verdict = rule(dropped, 0);
    if (verdict.refused()) {
        showBoxNote(edit, verdict.refusal);
        return std::nullopt;
    }
    return verdict.taken;
}

void popupEditMenu(QLineEdit *edit, const std::function<void()> &paste, const QPoint &globalPos)
{
    // The menu is parented to the edit and deletes itself once closed, so popup() can return at
    // once.
    auto *menu = new QMenu(edit);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool editable = !edit->isReadOnly();
    const bool selected = edit->hasSelectedText();
    // Cut and copy stay off in any echo mode other than Normal, so hidden text cannot leave
    // through the clipboard.
    const bool shown = edit->echoMode() == QLineEdit::Normal;
    auto add = [menu](const QString &name, EditCommand command, QKeySequence::StandardKey key, bool enabled,
                      auto slot) {
        QAction *action = menu->addAction(editCommandText(command), slot);
        action->setObjectName(name);
        action->setShortcut(QKeySequence(key));
        action->setEnabled(enabled);
    };
    add(QStringLiteral("edit-undo"), EditCommand::Undo, QKeySequence::Undo, editable && edit->isUndoAvailable(),
        [edit] { edit->undo(); });
    add(QStringLiteral("edit-redo"), EditCommand::Redo, QKeySequence::Redo, editable && edit->isRedoAvailable(),
        [edit] { edit->redo(); });
    menu->addSeparator();
    add(QStringLiteral("edit-cut"), EditCommand::Cut, QKeySequence::Cut, editable && selected && shown,
        [edit] { edit->cut(); });
    add(QStringLiteral("edit-copy"), EditCommand::Copy, QKeySequence::Copy, selected && shown,
        [edit] { edit->copy(); });
    // Paste runs the caller's function, so a ruled box's menu paste goes through its rule.
    add(QStringLiteral("edit-paste"), EditCommand::Paste, QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), paste);
    add(QStringLiteral("edit-delete"), EditCommand::Delete, QKeySequence::Delete, editable && selected,
        [edit] { edit->del(); });
    menu->addSeparator();
    add(QStringLiteral("select-all"), EditCommand::SelectAll, QKeySequence::SelectAll, !edit->text().isEmpty(),
        [edit] { edit->selectAll(); });
    menu->popup(globalPos);
}

void GuardedLineEdit::pasteText(const QString &text)
{
    pasteThroughRule(this, m_rule, text);
}

void GuardedLineEdit::pasteClipboard()
{
    pasteText(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
}

void GuardedLineEdit::keyPressEvent(QKeyEvent *event)
{
    // Matching QKeySequence::Paste catches each platform binding of paste before QLineEdit's own
    // paste could run.
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        event->accept();
        return;
    }
    InputMethodSwitch::keyPressEvent(event);
}

void GuardedLineEdit::contextMenuEvent(QContextMenuEvent *event)
{
    popupEditMenu(this, [this] { pasteClipboard(); }, event->globalPos());
    event->accept();
}

void GuardedLineEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes only where the clipboard supports a selection; elsewhere the
    // release goes on to the base class.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        pasteSelectionThroughRule(this, m_rule, event->position().toPoint());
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
    // A refused drop shows the note and yields nothing; otherwise the rule's text, possibly
    // changed, stands in for the dragged text.
    const std::optional<QString> text = droppedThroughRule(this, m_rule, event->mimeData()->text());
    if (!text) {
        // The caret the drag showed goes as on a drag that leaves.
        QDragLeaveEvent leave;
        InputMethodSwitch::dragLeaveEvent(&leave);
        event->ignore();
        return;
    }
    // A local QMimeData holding only the taken text lets the base class insert it at the drop
    // point as it would any drop; it only has to live through the call.
    QMimeData taken;
    taken.setText(*text);
    QDropEvent drop(event->position(), event->possibleActions(), &taken, event->buttons(), event->modifiers());
    drop.setDropAction(event->dropAction());
    InputMethodSwitch::dropEvent(&drop);
    // The action and acceptance the base class settled on are copied back so the drag source
    // learns how the drop ended.
    event->setDropAction(drop.dropAction());
    event->setAccepted(drop.isAccepted());
}

} // namespace ui
