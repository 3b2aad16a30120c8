/*
 * Sorts a key press and the widget holding the keyboard, and decides from the two whether a text
 * box keeps the key from its window's key preview. textKeyOf gives the key, textFocusOf the focus,
 * boxKeepsKey combines them; the three share no state and need no order of calls.
 */
#include "platform/ui/TextBoxKeys.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

bool boxKeepsKey(TextFocus focus, TextKey key)
{
    // Find always goes to the window; Typed only to an editable box; every other key, Other
    // included, stays with any text focus.
    switch (key) {
    case TextKey::Find:
        return false;
    case TextKey::Typed:
        return focus == TextFocus::Editable;
    default:
        return focus != TextFocus::None;
    }
}

TextKey textKeyOf(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Exact match: Ctrl+Shift+C or a keypad key with Ctrl falls through, and since Ctrl is held,
    // ends as Other.
    if (mods == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_C:
            return TextKey::Copy;
        case Qt::Key_X:
            return TextKey::Cut;
        case Qt::Key_V:
            return TextKey::Paste;
        case Qt::Key_A:
            return TextKey::SelectAll;
        case Qt::Key_F:
            return TextKey::Find;
        default:
            return TextKey::Other;
        }
    }
    const QString text = event->text();
    // Shift alone still counts: Shift+A with text "A" is Typed, while Alt+A or a key with empty
    // text is Other.
    if (!(mods & (Qt::ControlModifier | Qt::AltModifier)) && !text.isEmpty() && text.at(0).isPrint())
        return TextKey::Typed;
    return TextKey::Other;
}

TextFocus textFocusOf(const QWidget *focus)
{
    const auto editable = [](bool readOnly) { return readOnly ? TextFocus::ReadOnly : TextFocus::Editable; };
    if (const auto *edit = qobject_cast<const QLineEdit *>(focus))
        return editable(edit->isReadOnly());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(focus))
        return editable(spin->isReadOnly());
    // A drop-down without a line edit is only chosen from.
    if (const auto *combo = qobject_cast<const QComboBox *>(focus))
        return combo->lineEdit() ? editable(combo->lineEdit()->isReadOnly()) : TextFocus::None;
    if (const auto *text = qobject_cast<const QTextEdit *>(focus))
        return text->textInteractionFlags() == Qt::NoTextInteraction ? TextFocus::None : editable(text->isReadOnly());
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(focus))
        return text->textInteractionFlags() == Qt::NoTextInteraction ? TextFocus::None : editable(text->isReadOnly());
    // A label selectable only by mouse gives None.
    if (const auto *label = qobject_cast<const QLabel *>(focus))
        return label->textInteractionFlags() & Qt::TextSelectableByKeyboard ? TextFocus::ReadOnly : TextFocus::None;
    return TextFocus::None;
}

} // namespace ui
