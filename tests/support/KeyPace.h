#pragma once

#include "KeyNotation.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <functional>

class QProcess;
class QWidget;
class XSession;

// A flow of the program's real windows typed at through the X server at a
// chosen pace, in a process of its own so that it can be stopped while the
// keys arrive, as a busy program is.
//
// A test function (data-driven or not) runs both halves. In the test (the
// parent), keypace::type() starts this test program again for the current
// function and row; in that child the same function finds keypace::inChild()
// true, builds its windows and calls keypace::serve(), which does not return. The parent types the
// row's keys once the child's first window has the keyboard and gets back the
// child's report (the stored record, the text of the boxes) to compare.
//
// When a row fails, QVX_KEYPACE_SHOW=1 prints what the child saw and the
// boxes of the window that had the keyboard at its end; QVX_KEYPACE_MS=80
// types every row at that pace instead (a row that fails then has wrong keys).
//
// Keys: in the tests' one notation (KeyNotation.h), the offscreen tests'
// as well: printable characters as typed, named keys in braces ("{Enter}",
// "{Alt+e}", "{Ctrl+a}", "{Shift+Tab}", "{Zenkaku}", ...); and here also
// "{Click:name}", a click on the control or toolbar button (its action) of
// that name in the child's first window, or on the title of its menu bar's
// menu of that name; "{Wait:ms}", a pause of the typist
// (at every pace); and "{WmStop}" and "{WmGo}": the keys between them are
// typed while the window manager is stopped, as a busy machine's that
// answers late (it goes on at the latest after the last key).
namespace keypace {

// Every key is sent while the child is stopped (SIGSTOP), then it goes on.
constexpr int kQueued = 0;
// Every key is sent at once while the child runs.
constexpr int kBurst = -1;

// Stops the process `pid` (SIGSTOP) and returns once it has stopped; false
// if it could not be stopped, or did not stop within 5 s.
bool stop(qint64 pid);

// One key of a flow, pressed with the modifier keys `held` down around it
// (X key symbols), or a click on the control of the name `click`.
using Chord = keynotation::Chord;

// A control to click: its centre's place in the window (an X window) that
// holds it.
struct Place {
    unsigned long window = 0;
    QPoint offset;
};

// Where the keys come through another window system than the child's X
// server (a Wayland compositor's), its typist sends the key of this X key
// code last, through the same keyboard, so that it comes behind every key of
// the flow: the child takes it as the sign that they have all come, and
// keeps it from the program. F18 on a PC keyboard, which no flow types.
constexpr unsigned kLastKeyCode = 196;

// The typist's own pause: `ms` between two keys, or the "{Wait:ms}" of a
// flow. Not a wait for the program: a typist goes on typing whatever the
// program does meanwhile.
void typistPause(int ms);

// Sends a flow's chords to the display the child runs on, one every
// `msPerKey` (at once for kQueued or kBurst), and returns once they are sent;
// `places` are where the controls to click are. Empty when sent, else why
// not.
using Typist = std::function<QString(const QList<Chord> &chords, const QHash<QString, Place> &places, int msPerKey)>;

// How type() starts its child: given the process, the program (this test
// program) and its environment, it may change them, e.g. to run the child as
// another user (InputMethodSession). Called once per child.
using Launcher = std::function<void(QProcess &child, QString &program, QProcessEnvironment &environment)>;

// Parent: runs the current row in a child on `session`'s display, types
// `keys` at one key every `msPerKey` (or kQueued) and returns the child's
// report, or a line starting "keypace:" saying what went wrong. `launcher`,
// when given, prepares the child.
QString type(XSession &session, const QString &keys, int msPerKey, const Launcher &launcher = {});
// The same with the keys sent by `typist` (another window system's keyboard).
QString type(const Typist &typist, const QString &keys, int msPerKey, const Launcher &launcher = {});
// The same with the keys sent by `typist` through the child's own X server,
// each handled by the server (synced) before the typist returns.
QString typeOnX(const Typist &typist, const QString &keys, int msPerKey, const Launcher &launcher = {});

// Parent, in a data-driven test: types the current row's "keys" (QString)
// at its "pace" (int: ms a key, or kQueued) with type() and compares the
// child's report with the row's "report" (QString).
void typeRow(XSession &session);

// True in the child started by type().
bool inChild();

// Child: waits until `first` has the keyboard (the X server's focus; Qt's
// active window on a platform other than xcb), lets the parent type, waits
// until the keys have been handled (every key sent has come, as the parent's
// mark on the X server behind them or the last key of another window
// system's typist tells, and the key gate holds none and the last has
// reached its window), writes report() to the parent and ends the process.
[[noreturn]] void serve(XSession &session, QWidget *first, const std::function<QString()> &report);

// Child: when the parent had sent the last key, on the monotonic clock of
// QElapsedTimer::msecsSinceReference() (the same in every process of the
// machine); -1 until the parent has said so.
qint64 lastKeySentAt();

// The text of every visible box of a window, one "name=text" line each in
// the order the window made them: line edits (an entry field reports under
// its own name), text areas, drop-downs, and check and option buttons as 0/1.
QString boxes(QWidget *window);

} // namespace keypace
