#pragma once

#include <QList>
#include <QString>
#include <Qt>

class QWidget;
class QWindow;

// The one notation in which the tests write what a user types, whether the
// keys go through a window system (keypace: an X server, a Wayland
// compositor) or straight to Qt as key events (the offscreen tests):
// printable characters as typed (Shift where the character needs it), and
// named keys in braces, with modifiers joined by "+": "{Enter}", "{Tab}",
// "{Esc}", "{BackSpace}", "{Delete}", "{Insert}", "{Space}", "{Menu}",
// "{F1}".."{F12}", "{Up}", "{Down}", "{Left}", "{Right}", "{Home}", "{End}",
// "{PageUp}", "{PageDown}", "{Alt+e}", "{Ctrl+a}", "{Shift+Tab}",
// "{Zenkaku}" (the input method's on/off key, Zenkaku_Hankaku). Through a
// window system only: "{Click:name}", a click on the control of that name;
// "{Wait:ms}", a pause of the typist; "{WmStop}" and "{WmGo}", the window
// manager stopped and let go on (KeyPace.h).
namespace keynotation {

// One key of a flow, pressed with the modifier keys `held` down around it
// (X key symbols), or a click on the control of the name `click`.
struct Chord {
    unsigned long keysym = 0;
    QList<unsigned long> held;
    // A click on the control of this name instead of a key.
    QString click;
    // Instead of a key, the window manager stopped (1) or let go on (-1).
    int windowManager = 0;
    // Instead of a key, a pause of the typist of this many milliseconds.
    int wait = 0;
    // A character written as itself (not in braces): the key symbol is its
    // code.
    bool character = false;
};

// The chords of `keys`; empty with `error` set ("unknown key in {…}") when
// a named key is unknown.
QList<Chord> parse(const QString &keys, QString &error);

// A chord as Qt's key events carry it: the key, the modifiers held and the
// text, as Qt Test makes them (the character typed; for a named key the
// character Qt Test gives it, "\r" for Enter, none for an arrow).
struct QtKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

// The Qt key events of `keys`. A test that types keys no Qt key event
// carries (a click, a pause, the window manager) or an unknown key fails,
// and gets nothing.
QList<QtKey> qtKeys(const QString &keys);

// Offscreen, as the keyboard delivers them one after the other: each key
// pressed and released at once on `receiver`, or, without one, on the
// control with the focus when its turn comes (that of the topmost modal
// window while one is open, which may not be the active window yet).
void type(const QString &keys, QWidget *receiver = nullptr);

// Offscreen, as the window system queues keys while the program is busy:
// each key addressed to `window` and handled when its turn comes in the event
// loop (testsupport::QueuedKeys).
void post(QWindow *window, const QString &keys);
void post(QWindow *window, const QtKey &key);

} // namespace keynotation
