#pragma once

#include "KeyPace.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class XSession;

// How long each key of a flow typed through keypace takes to show in its
// box: the parent notes when it sent each key, the child notes what the box
// shows after every key the program handles, and the parent lines the two
// up. A key that never shows (lost, or shown out of order) is told apart
// from one that shows late.
namespace keylag {

// One key event as the child had it: when it came from the window system
// (past the program's key gate, which sends a key on once the key before
// it has been handled) and when it came to its window to be handled (past
// Qt's accessibility bridge, which holds each key until the registry has
// answered on it, or 100 ms); the same time where no bridge holds it.
struct KeyEvent {
    bool press = true;
    int key = 0;
    qint64 came = 0;
    qint64 handled = 0;
};

// A flow typed, and when each of its keys (keypace's chords, in order) went
// to the X server, on the clock of QElapsedTimer::msecsSinceReference().
struct Typed {
    // The child's report, without the readings.
    QString report;
    QList<qint64> sentAt;
    // What the box showed, each with when it began to show it.
    QList<std::pair<qint64, QString>> readings;
    // The key events the child had, in the order they came.
    QList<KeyEvent> events;
};

// Parent: keypace::type() with a typist that notes when each key went;
// `keys` may hold only keys (no clicks, waits or window manager stops).
// With `opening` above 0, the typist types that many chords, then waits
// until the X server sends keys to another window than it did before them
// (a window they opened has the keyboard), then types the rest; queued
// (kQueued), the rest while the program of that window is stopped.
Typed type(XSession &session, const QString &keys, int msPerKey, const keypace::Launcher &launcher = {},
           int opening = 0);

// Child: watches what `read` shows after each key event the program
// handles; report() gives it to the parent. `read` returns the box's text,
// or the empty text while the box is not shown.
void watch(const std::function<QString()> &read);
// Child: the lines the parent takes the readings from, each after a line
// break, to add to the end of the flow's own report.
QString report();

// One key's showing: `shown` is -1 when the key never showed.
// `bridged` is the part of `ms` Qt's accessibility bridge held the key
// events handled meanwhile (the program's key gate sends each key on once
// the one before it has been handled, so those of the keys before it count
// too).
struct Lag {
    int chord = 0;
    QString expected;
    qint64 shown = -1;
    qint64 ms = 0;
    qint64 bridged = 0;
};

// Parent: for each chord whose `shows` entry is not empty (what the box
// should show once that key is handled), when the box first showed it, in
// order: each is looked for after the one before it showed.
QList<Lag> lags(const Typed &typed, const QStringList &shows);

// How many keys showed, and how many of them by the time the last key was
// typed; of those, the longest and the mean time they took.
// `ownByLast` and `ownLongest` are the same less what the bridge held.
struct Summary {
    int keys = 0;
    int shown = 0;
    int shownByLast = 0;
    qint64 longest = 0;
    qint64 mean = 0;
    int ownByLast = 0;
    qint64 ownLongest = 0;
};
Summary summarize(const Typed &typed, const QList<Lag> &lags);

// Keys typed as one word into a list's search by typing: the chords from
// `firstChord` on, one for each of `keys` (Qt's key codes). `gap` is the
// longest time between two of them being handled, at `gapKey` (Qt's search
// takes a key handled later than its interval after the one before for a
// new word); `held` the longest any of them waited to come from the window
// system once it was typed and the key before it (its release too) had been
// handled, at `heldKey`: what the program's own key gate held it.
struct Word {
    bool complete = false;
    qint64 gap = 0;
    int gapKey = -1;
    qint64 held = 0;
    int heldKey = -1;
};
Word word(const Typed &typed, int firstChord, const QList<int> &keys);

// The summary in a line, with each key lost, or later than `lateMs` (when
// above 0).
QString describe(const Typed &typed, const QList<Lag> &lags, int lateMs);

} // namespace keylag
