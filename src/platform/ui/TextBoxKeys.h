#pragma once

class QKeyEvent;
class QWidget;

namespace ui {

// What has the keyboard, as far as its text goes.
enum class TextFocus {
    None,     // no text: a list, a tree, a drop-down that is only chosen from, a button
    Editable, // a box whose text is typed, pasted and cut: a line edit, a date box, an editable drop-down
    ReadOnly, // text that is only selected and copied
};

// The keys that both a box with text and a window that previews the keys of
// its controls act on.
enum class TextKey {
    Copy,      // Ctrl+C
    Cut,       // Ctrl+X
    Paste,     // Ctrl+V
    SelectAll, // Ctrl+A
    Find,      // Ctrl+F
    Typed,     // a character typed
    Other,
};

// Which of those keys a box keeps from its window's key preview. Ctrl+C,
// Ctrl+X, Ctrl+V and Ctrl+A act on the text that has the keyboard, as the
// box's own menu does; a read-only box keeps them all too, copying and
// selecting its text and leaving a paste or a cut undone rather than handing
// it to the window as the window's command. Ctrl+F stays the window's find
// everywhere, and a typed character goes only to a box that takes it. Where
// no text has the keyboard the window has every key.
bool boxKeepsKey(TextFocus focus, TextKey key);

// The key of a press (Ctrl with the letter alone, keypad keys aside).
TextKey textKeyOf(const QKeyEvent *event);

// What `focus` (the widget holding the keyboard) shows: the boxes Qt edits
// text in (line edits, also in a spin or date box, an editable drop-down or
// an item view's editor; the multi-line editors), and labels whose text is
// selected from the keyboard.
TextFocus textFocusOf(const QWidget *focus);

} // namespace ui
