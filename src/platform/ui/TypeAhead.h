#pragma once

// Keys typed ahead of the program (a fast typist, a scanner, any typing
// while the program is busy) reach the window that has the keyboard when
// their turn comes, in the order they were typed, however many windows open
// or close meanwhile.
//
// On X11 every key of the application passes one gate, set up as the
// application starts (installWindowServices()): a key goes on to Qt only
// once the key before it has been handled and the windows have settled, that is Qt's focus window is
// shown and not blocked by a modal window, the X server sends the keyboard
// to it, and no window shown since is still waiting for the window manager
// to give it the keyboard. Until then keys wait in the gate, and are then
// sent back through the X server to the focus window, so that Qt reads them
// as it reads the user's (keymap, modifiers, text). A window needs nothing
// of its own to take part: modal or not, a picker, a message box or an
// editor, it gets the keys typed after the key that opened it.
//
// A key an input method keeps for itself (its on/off key, a key it composes
// with) reaches no window: the gate reads the input method's answer on the
// key (ibus and fcitx5 answer each key over D-Bus, told from the answers on
// earlier keys by the call Qt made for it), and the next key goes at once; a
// key it lets through goes on once it has reached its window. Keys for a box
// that takes the input method wait until the input method has made the
// window's input context (fcitx5 makes one for each window, a moment after
// the window first gets the keyboard) and, for a popup, until Qt has made
// the popup its focus window: no key passes the input method by, or is
// answered for a window that no longer has the keyboard.
//
// While an assistive program listens (a screen reader, an on-screen
// keyboard: any client of the accessibility registry), Qt's accessibility
// bridge takes each key before any window sees it, asks the registry whether
// the assistive program wants it, and hands a copy of it to its window once
// the answer comes: the key reaches its window as that copy, and the next
// key goes then. A copy handed to a popup that closed at the key's first
// sight of it is still that popup's.
//
// A window or popup Qt shows by itself (a drop-down's list, a completer's
// list, a calendar, a menu, a tool tip) is not one the gate waits for: Qt
// hands it the keys of its opener's window, which has the keyboard all along.
//
// A window that closes passes the X keyboard straight to the window it was
// opened over. On every platform, keys that reach a window after it has gone
// or after a modal window opened over it, or come while a modal window's
// opener is still taking its choice, follow in order to the window that has
// the keyboard once the opener is back in its loop; elsewhere than on X11
// nothing else is held, but while a KeysWait lives. A key whose handling
// began in a window that closes at its first sight of it (a drop-down's list
// closes on Enter's shortcut check) stays that window's: it is handled once.
namespace ui {

// Opens the gate for the application; installWindowServices() calls it.
void openTypeAheadGate();

// Whether the gate runs in this process (the X11 platform).
bool typeAheadGateRuns();

// While one lives, every key typed waits, in order, and then goes to the
// window that has the keyboard once the last has gone: for the time the
// program works behind a progress window, whose only input is a click on its
// キャンセル, so that keys typed ahead reach the window that comes next and
// are not handled by a window they were not typed for.
class KeysWait {
public:
    KeysWait();
    ~KeysWait();
    KeysWait(const KeysWait &) = delete;
    KeysWait &operator=(const KeysWait &) = delete;
};

} // namespace ui
