#pragma once

class QWidget;

namespace ui {

// When a modal dialog or message box closes, the window that opened it
// takes the keyboard again. Window managers do not all see to it: when a
// question and the dialog that asked it close in one go, some give the
// keyboard to the closing dialog and then to nobody, and the next keys are
// lost until a click. installWindowServices() installs it where the key gate
// does not pass the keyboard on itself; calling it again does nothing.
void returnKeyboardToOpeners();

// The window that has the keyboard, as the user sees it: the topmost modal
// window, else the active one (nullptr when there is none). A popup (a
// drop-down's list, a menu) is none: it takes the keys of this window. The
// key gate sends keys to it, a box opened without a named parent belongs to
// it, and the keyboard returns to it.
QWidget *windowWithKeyboard();

} // namespace ui
