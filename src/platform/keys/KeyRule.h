#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

namespace ui {

// When a key typed ahead goes on to the program. The window system's side
// (capturing keys, sending them back, reading where the keyboard is) feeds
// it what happens, with the time on a monotonic clock in milliseconds, and
// asks it which key goes next; it knows nothing of windows but their ids.
//
// The rule: a key goes on once the key before it has reached its window and
// the window that should have the keyboard has it. No key waits longer than
// kUnhandledKeyMs for the one before it, or kWindowReadyMs for the window.
class KeyRule {
public:
    using Ms = std::int64_t;
    using WindowId = std::uintptr_t;

    // What a progress window makes of a key while the program works behind
    // it: Esc cancels, Space or Enter press the focused キャンセル.
    enum class Kind { Other, Cancel, Press };

    // A key held: the window system's side keeps the key itself (as read
    // when it came, or as the program had been handed it) under its number.
    // `typedAt`: the progress window shown when the key was typed, if any
    // (0: none). Only a key typed at it presses its キャンセル: Enter or
    // Space typed before it showed were meant for the window after it (the
    // message the work ends with), whatever the window has the focus on by
    // the time their turn comes. Esc cancels the work whenever it was typed:
    // it is the key that stops what the program is busy with.
    //
    // `click`: a click that came while keys were held, which the window
    // system's side keeps under the number and hands on in its turn, after
    // them.
    struct Key {
        std::uint64_t number = 0;
        Kind kind = Kind::Other;
        WindowId typedAt = 0;
        bool click = false;
    };

    // A key to send, to the window that should have the keyboard, or when
    // `forced`, to the window on top (the windows did not settle in time), or
    // when `toWaiting`, to the window the program works behind.
    struct Send {
        Key key;
        bool forced = false;
        bool toWaiting = false;
    };

    // A key came from the window system. True: it goes on to the program now
    // as it came (nothing waits before it); false: the rule keeps it.
    bool typed(const Key &key, Ms now);

    // A click came, which may open a window as a key does: the keys after it
    // wait until it has reached its window, as after a key.
    //
    // A click comes in its place among the keys: one that comes while keys
    // typed before it are held waits behind them (Held: the window system's
    // side keeps it as `click` and hands it on when next() gives it), so
    // that a click on a menu does not open the menu under a Ctrl+V still
    // held. Now: it goes on at once; After: a key is on its way, and the
    // click, handed on behind it, comes after it. While the program works
    // behind a progress window a click goes on at once (its キャンセル is
    // clicked while the keys typed wait for the window after it).
    //
    // `held`: a button's press or release as the pointer device made it,
    // which the program is still to have from the window manager, which may
    // hold it first (a manager that focuses a window on a click grabs the
    // button and lets the click go on once it has looked at it, a busy one
    // late): the keys typed after it wait until each such press and release
    // has come (clicked() without `held`), as long as for a window the
    // manager is to give the keyboard. Such a press or release that comes
    // while keys are held keeps its place behind them for the click the
    // program has later; that one then takes it.
    enum class Click { Now, After, Held };
    Click clicked(const Key &click, Ms now, bool held = false);

    // A key that had gone on came back to be held: it reached a window that
    // had gone, or that a modal window opened since blocks. It goes first,
    // after those that came back before it.
    void strayed(const Key &key);

    // Someone else took the key on its way (the input method asked about it,
    // a button its shortcut pressed clicks a moment later), or its window's
    // handler pressed a button that is clicked a moment later: its turn ends
    // later. Each call gives it kUnhandledKeyMs from now.
    void taken(Ms now);
    // The key reached its window, whose handler runs now; the next key may go
    // once the handler has returned to an event loop (landed()).
    void reached();
    // The key has been handled, or kept by the input method: its turn is over.
    void landed();

    // A window the window manager is to give the keyboard was shown; it got
    // it, or went. A popup Qt shows by itself is none of these: it takes the
    // keys of its opener's window, which has the keyboard all along.
    void windowShown(WindowId window, Ms now);
    void windowFocused(WindowId window);
    void windowGone(WindowId window);

    // Whether the window that should have the keyboard has it (the window
    // system's focus and the program's agree, no modal window blocks it, the
    // input method is ready for it).
    void keyboardReady(bool ready, Ms now);

    // The program works behind a progress window: keys wait for the window
    // after it, but those it takes once it has the keyboard (`cancelFocused`:
    // its キャンセル has the focus, so Space and Enter press it).
    // `shown`: the progress window, once it shows (0: not yet, or none).
    void waiting(bool on, WindowId shown = 0, bool hasKeyboard = false, bool cancelFocused = false);

    // Whether the turn of a key that reaches its window may end there, the
    // next key queued right behind it, rather than in a later turn of the
    // program's loop, behind whatever else waits in it: a key whose handler
    // opens no window a moment later. A release is such a key; so is a character (no Ctrl,
    // Alt or Meta with it) typed into a text box, with no popup open or with
    // the popup that box's own completer shows, or into a drop-down's list
    // (it searches the list); not Space, Enter or Esc, which press buttons
    // and close windows, nor a character into a menu, which may choose an
    // entry that opens a window. A burst of keys so goes on back to back, and
    // the lag behind typing does not grow along the text.
    enum class Popup { None, CompleterOfFocus, DropDownList, Other };
    struct Landing {
        Kind kind = Kind::Other;
        bool release = false;
        bool character = false;
        bool intoTextBox = false;
        Popup popup = Popup::None;
    };
    static bool landsSoon(const Landing &key);

    // The key to send now, if its turn has come.
    std::optional<Send> next(Ms now);
    // A key next() gave that could not be sent: it waits again at the head.
    void unsend(const Key &key);
    // Whether a key (or click) let go has not yet had its turn.
    bool inFlight(Ms now);

    // When next() may answer otherwise, the time going by alone; -1: not
    // before something happens.
    Ms deadline() const;

    // Whether a key is held, or one has not yet had its turn, or a window
    // shown is still waiting for the keyboard (for no longer than
    // kWindowReadyMs).
    bool busy(Ms now) const;
    bool holds() const { return !m_queue.empty(); }

private:
    enum class Flight { None, Flying, Taken, Reached };

    bool windowsReady() const { return m_ready && m_shown.empty(); }
    bool clicksHeld(Ms now);
    void expire(Ms now);
    void fly(Ms now);
    void unreadyFrom(Ms now);
    bool takenByWaiting(const Key &key) const;
    bool clickPlaceExpired(Ms now);

    std::deque<Key> m_queue;
    Flight m_flight = Flight::None;
    // The pointer's presses and releases the window manager may still hold,
    // since when.
    int m_clicksHeld = 0;
    Ms m_clicksHeldSince = 0;
    Ms m_flightEnds = 0;
    struct Shown {
        WindowId window;
        Ms since;
    };
    std::vector<Shown> m_shown;
    bool m_ready = false;
    // Since when the windows have not been ready; -1 while they are.
    Ms m_unreadySince = -1;
    bool m_waiting = false;
    WindowId m_waitingShown = 0;
    bool m_waitingHasKeyboard = false;
    bool m_cancelFocused = false;
    // How many keys at the head of the queue came back since a key was last
    // sent.
    std::size_t m_strays = 0;
    // The pointer device's presses and releases whose click the program is
    // still to have, in the order they came: each either counted in
    // m_clicksHeld, or (`place`) kept a place in the queue behind the keys
    // held then (a click entry without a number until its click comes).
    struct DeviceClick {
        bool place;
        Ms since;
    };
    std::deque<DeviceClick> m_deviceClicks;
};

} // namespace ui
