#pragma once

// Keys typed ahead of the program (a fast typist, a scanner, any typing
// while the program is busy) reach the window that has the keyboard when
// their turn comes, in the order they were typed, however many windows open
// or close meanwhile.
//
// The rule (KeyRule): a key goes on once the key before it has reached its
// window and the window that should have the keyboard has it.
//
// On X11 every key of the application passes one gate, set up as the
// application starts (installWindowServices()), which reads each key as it
// comes, with the keyboard map in force when it was typed (a thread watches
// the server's maps, X11KeymapWatch), keeps it and, when its turn comes,
// hands it on inside the program where Qt's X11 plugin hands on the keys it
// reads: to the input method, then to the window the rule picks, whatever
// the X server's focus and keyboard map are by then. A window needs nothing of its own to take part: modal or not, a
// picker, a message box or an editor, it gets the keys typed after the key
// that opened it.
//
// "Reached its window": Qt handed the key to its window and the handler has
// returned to an event loop (its own, or that of a window it opened). A key
// someone takes on its way reaches it later: one the input method asks about
// (ibus and fcitx5 answer each key over D-Bus; a key it keeps, its on/off key
// or a key it composes with, reaches no window and its turn ends with the
// answer), and one whose shortcut presses a button, which Qt clicks a moment
// later (the key has landed once the click has come). So does a key whose
// handler leaves a button pressed for Qt to click a moment later, as a
// message box does with its buttons' letters typed without Alt. And so does
// one Qt's accessibility bridge takes while an assistive program listens (a
// screen reader, an on-screen keyboard: any client of the accessibility
// registry): the bridge asks the registry whether the assistive program
// wants the key and hands a copy of it to its window once the answer comes;
// the key reaches its window as that copy. A copy handed to a popup that
// closed at the key's first sight of it is still that popup's. On X11 the
// gate asks the registry itself instead, about each key as it comes, all of
// a burst at once (AccessibleKeys): a key takes its turn once answered, and
// goes to its window past the bridge.
//
// "Should have the keyboard": Qt's focus window, shown, not blocked by a
// modal window, given the keyboard by the X server, no window shown since
// still waiting for the window manager to give it the keyboard, and, for a
// box that takes the input method, its input context made (fcitx5 makes one
// for each window, a moment after the window first gets the keyboard). A
// window or popup Qt shows by itself (a drop-down's list, a completer's
// list, a calendar, a menu, a tool tip) is not one the gate waits for: Qt
// hands it the keys of its opener's window, which has the keyboard all along.
// No key waits longer than the times WindowTimings.h names.
//
// While the program works behind a progress window (KeysWait), keys wait for
// the window after it, but Esc, and Space or Enter on its focused キャンセル
// typed once the window shows, which go to it, ahead of the others, as soon
// as it has the keyboard, and cancel the work. Space or Enter typed before it
// showed were meant for the window after it (the message the work ends
// with) and wait for that as the other keys do; Esc typed before it showed
// cancels the work all the same, as the key that stops what the program is
// busy with.
//
// A click comes in its place among the keys: one that comes while keys typed
// before it are held waits behind them (on X11 the gate keeps it and sends
// it to its window again in its turn), so that a click on a menu right after
// Ctrl+V does not open the menu under the paste's keys. While the program
// works behind a progress window clicks go on at once.
//
// A window that closes passes the X keyboard straight to the window it was
// opened over. On every platform, keys that reach a window after it has gone
// or after a modal window opened over it, or come while a modal window's
// opener is still taking its choice, follow in order to the window that has
// the keyboard once the opener is back in its loop (on X11 in the gate's one
// queue, ahead of the keys typed after them); elsewhere than on X11 nothing
// else is held, but while a KeysWait lives. A key whose handling
// began in a window that closes at its first sight of it (a drop-down's list
// closes on Enter's shortcut check) stays that window's: it is handled once.
class QWidget;

namespace ui {

// Opens the gate for the application; installWindowServices() calls it.
void openTypeAheadGate();

// Whether the gate runs in this process (the X11 platform).
bool typeAheadGateRuns();

// Whether keys typed are still held, or the last one let go has not yet
// reached its window: false once every key typed so far has had its turn.
bool keysTypedAhead();

// While one lives, every key typed waits, in order, and then goes to the
// window that has the keyboard once the last has gone: for the time the
// program works behind a progress window (`window`), which takes only the
// keys that cancel it, so that keys typed ahead reach the window that comes
// next and are not handled by a window they were not typed for.
class KeysWait {
public:
    explicit KeysWait(QWidget *window = nullptr);
    ~KeysWait();
    KeysWait(const KeysWait &) = delete;
    KeysWait &operator=(const KeysWait &) = delete;
};

} // namespace ui
