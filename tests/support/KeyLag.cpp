/*
 * Measures how long each typed key takes to show in a box, split between a parent that types and a
 * child that runs the program. In the child, watch() installs an application-wide Watcher that
 * notes the box's text each time it changes, and when each key event came and when it was handled;
 * report() prints these as "keylag:reading" and "keylag:key" lines. In the parent, type() drives
 * keypace with a typist that stamps each chord's send time, then parses those lines back out of
 * the child's report into a Typed. lags(), summarize(), word() and describe() then work only on
 * that Typed, setting the child's times against the parent's on the QElapsedTimer reference clock.
 */
#include "KeyLag.h"

#include "XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>

#include <signal.h>
#include <unistd.h>

namespace keylag {

namespace {

constexpr QLatin1String kReading("keylag:reading ");
constexpr QLatin1String kKey("keylag:key ");
// How long the typist waits for a window the keys opened to take the
// keyboard before it gives up: the hang guard's time.
constexpr int kOpeningMs = testsupport::kHangMs;

// Milliseconds since the clock's common reference, not since start(). lags() subtracts the
// parent's send times from the child's readings, which relies on both processes counting from this
// reference.
qint64 now()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

// Reads the box once the program has handled a key: a look is posted as
// each key event comes, and taken in the turn after; and as the next key
// comes, for keys handled in one turn (typed while the program was busy).
class Watcher : public QObject {
public:
    // Parented to qApp, so it goes with the application. The first look records what the box shows
    // before any key, so the first change a key causes has a baseline to differ from.
    explicit Watcher(std::function<QString()> read) : QObject(qApp), m_read(std::move(read))
    {
        qApp->installEventFilter(this);
        look();
    }

    // Only changes: look() merges a repeat of the last text, so each entry's time is when that
    // text began to show.
    QList<std::pair<qint64, QString>> readings;
    QList<KeyEvent> events;

protected:
    // Returns false in every case, so no event is ever consumed. Key events that pass on to
    // widgets reach this filter too; only those addressed to a window are noted, so each delivery
    // is noted once, at its window.
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        if (receiver->isWindowType())
            note(type == QEvent::KeyPress, static_cast<QKeyEvent *>(event)->key(), event->spontaneous());
        look();
        // At most one look is pending. Keys handled in one turn share the single posted look, and
        // the look taken as each following key comes catches what the key before it left.
        if (!m_lookPosted) {
            m_lookPosted = true;
            QCoreApplication::postEvent(this, new QEvent(lookType()));
        }
        return false;
    }

    // Clearing the flag lets the next key event post a fresh look.
    void customEvent(QEvent *event) override
    {
        if (event->type() != lookType())
            return;
        m_lookPosted = false;
        look();
    }

private:
    static QEvent::Type lookType()
    {
        // Registered on the first call only, so every post and every check in customEvent() use
        // the same type.
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // A key event from the window system comes to its window spontaneous;
    // where Qt's bridge takes it, the bridge's copy comes to the same
    // window later, not spontaneous: the first such of its kind and key
    // not yet handled is that copy.
    void note(bool press, int key, bool spontaneous)
    {
        const qint64 at = now();
        // A spontaneous event is waiting for the bridge's copy: handled is -1 until that copy
        // comes. Example: press of A comes at 100 as {p, A, 100, -1}; its copy at 160 sets handled
        // to 160.
        if (spontaneous) {
            events.append({press, key, at, -1});
            return;
        }
        // Matches the earliest still-pending event of the same kind and key, so repeated presses
        // of one key pair off in the order they came.
        for (KeyEvent &e : events) {
            if (e.handled < 0 && e.press == press && e.key == key) {
                e.handled = at;
                return;
            }
        }
        // A key the program asked the listeners about as it came, handed on
        // past the bridge once answered: it comes to its window once.
        events.append({press, key, at, at});
    }

    void look()
    {
        // Runs both from the filter and from the posted look; only a text differing from the last
        // reading is kept.
        const QString shown = m_read();
        if (readings.isEmpty() || readings.last().second != shown)
            readings.append({now(), shown});
    }

    std::function<QString()> m_read;
    bool m_lookPosted = false;
};

// A QPointer, so it reads as null once the Watcher is deleted (with qApp), which report() checks.
QPointer<Watcher> &watcher()
{
    static QPointer<Watcher> w;
    return w;
}

} // namespace

Typed type(XSession &session, const QString &keys, int msPerKey, const keypace::Launcher &launcher, int opening)
{
    Typed typed;
    // Queued once the window is open: the program stopped then, by the
    // typist, not before the first key.
    const bool stopOpened = opening > 0 && msPerKey == keypace::kQueued;
    pid_t stoppedPid = 0;
    const auto typist = [&session, &typed, opening, stopOpened, &stoppedPid](const QList<keypace::Chord> &chords,
                                                                            const QHash<QString, keypace::Place> &,
                                                                            int pace) {
        // The focus before any key, so focusLeaves() can tell when a window the keys opened has
        // taken the keyboard.
        const unsigned long before = session.focus();
        for (qsizetype i = 0; i < chords.size(); ++i) {
            const keypace::Chord &chord = chords.at(i);
            // Clicks, pauses and window-manager steps parse with keysym 0; they have no send time
            // to note, so the flow is refused.
            if (chord.keysym == 0)
                return QStringLiteral("only keys are timed");
            if (i == opening && opening > 0 && !session.focusLeaves(before, kOpeningMs))
                return QStringLiteral("no window the keys opened took the keyboard");
            if (i == opening && stopOpened) {
                // The program owning the newly focused window is stopped, so the rest of the keys
                // queue up for it.
                stoppedPid = pid_t(session.windowPid(session.focus()));
                if (!keypace::stop(stoppedPid)) {
                    if (stoppedPid > 0)
                        ::kill(stoppedPid, SIGCONT);
                    return QStringLiteral("the program of the opened window could not be stopped");
                }
            }
            session.tap(chord.keysym, chord.held);
            // Sent once the server has handled it: it is on its way to
            // the program then.
            session.sync();
            // One send time per chord, indexed like the chords, which lags() and word() rely on.
            typed.sentAt << now();
            keypace::typistPause(pace);
        }
        // Lets the stopped program handle the queued keys before the child reports.
        if (stoppedPid > 0)
            ::kill(stoppedPid, SIGCONT);
        return QString();
    };
    QStringList report;
    // With stopOpened, kBurst is passed instead of kQueued, so typeThrough does not stop the child
    // before the first key; the typist stops the opened window's program itself.
    for (const QString &line : keypace::typeOnX(typist, keys, stopOpened ? keypace::kBurst : msPerKey, launcher).split(QLatin1Char('\n'))) {
        if (line.startsWith(kKey)) {
            const QStringList f = line.mid(kKey.size()).split(QLatin1Char(' '));
            // Fields are p or r, key, came and handled; a line with another count is dropped.
            if (f.size() == 4)
                typed.events.append({f.at(0) == QLatin1String("p"), f.at(1).toInt(), f.at(2).toLongLong(),
                                     f.at(3).toLongLong()});
            continue;
        }
        if (!line.startsWith(kReading)) {
            report << line;
            continue;
        }
        const QString rest = line.mid(kReading.size());
        // The time runs to the first space and the text is everything after it, spaces included;
        // with no space at all the text is empty.
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        typed.readings.append({rest.left(space).toLongLong(), space < 0 ? QString() : rest.mid(space + 1)});
    }
    typed.report = report.join(QLatin1Char('\n'));
    return typed;
}

void watch(const std::function<QString()> &read)
{
    // Deleting through a null pointer does nothing, so the first call is fine too.
    delete watcher();
    watcher() = new Watcher(read);
}

QString report()
{
    QString lines;
    // No lines at all when watch() was never called in this process.
    if (!watcher())
        return lines;
    for (const auto &[at, shown] : watcher()->readings)
        lines += QLatin1Char('\n') + kReading + QString::number(at) + QLatin1Char(' ') + shown;
    for (const KeyEvent &e : watcher()->events)
        lines += QStringLiteral("\n%1%2 %3 %4 %5")
                     .arg(kKey, e.press ? QStringLiteral("p") : QStringLiteral("r"))
                     .arg(e.key)
                     .arg(e.came)
                     .arg(e.handled < 0 ? e.came : e.handled);
    return lines;
}

QList<Lag> lags(const Typed &typed, const QStringList &shows)
{
    QList<Lag> result;
    // Each expected text is searched only after the reading that matched the chord before, so a
    // text that shows only earlier, or out of order, leaves shown at -1. A chord that never
    // matches does not move from.
    qsizetype from = 0;
    for (int chord = 0; chord < shows.size(); ++chord) {
        // An empty entry means the chord is not measured and gets no Lag at all.
        if (shows.at(chord).isEmpty())
            continue;
        Lag lag;
        lag.chord = chord;
        lag.expected = shows.at(chord);
        for (qsizetype r = from; r < typed.readings.size(); ++r) {
            if (typed.readings.at(r).second != lag.expected)
                continue;
            lag.shown = typed.readings.at(r).first;
            // A key handled before the typist had noted it sent shows at
            // once.
            lag.ms = chord < typed.sentAt.size() ? qMax<qint64>(0, lag.shown - typed.sentAt.at(chord)) : 0;
            // The start of the measured span: the send time, or the showing itself when ms is 0.
            const qint64 since = lag.shown - lag.ms;
            // Adds the part of each event's wait between coming and being handled that falls in
            // (since, shown]. Example: since 1000, shown 1200, an event came 950 and handled 1050
            // gives 50.
            for (const KeyEvent &e : typed.events)
                if (e.handled > since && e.handled <= lag.shown)
                    lag.bridged += e.handled - qMax(e.came, since);
            // Several events held at the same time can add up to more than the whole span, so the
            // sum is capped at ms.
            lag.bridged = qMin(lag.bridged, lag.ms);
            from = r + 1;
            break;
        }
        result << lag;
    }
    return result;
}

Summary summarize(const Typed &typed, const QList<Lag> &lags)
{
    Summary summary;
    // Counts every measured key, lost ones included; the times below come only from those shown.
    summary.keys = int(lags.size());
    const qint64 last = typed.sentAt.isEmpty() ? 0 : typed.sentAt.last();
    qint64 sum = 0;
    for (const Lag &lag : lags) {
        if (lag.shown < 0)
            continue;
        ++summary.shown;
        // Shown no later than the send time of the last chord.
        if (lag.shown <= last)
            ++summary.shownByLast;
        if (lag.shown - lag.bridged <= last)
            ++summary.ownByLast;
        sum += lag.ms;
        summary.longest = qMax(summary.longest, lag.ms);
        summary.ownLongest = qMax(summary.ownLongest, lag.ms - lag.bridged);
    }
    // Integer mean over shown keys only: ms 30 and 45 give 37; 0 when none showed.
    summary.mean = summary.shown ? sum / summary.shown : 0;
    return summary;
}

Word word(const Typed &typed, int firstChord, const QList<int> &keys)
{
    Word word;
    qsizetype from = 0;
    qint64 handledBefore = -1;
    qint64 releasedBefore = -1;
    for (int k = 0; k < keys.size(); ++k) {
        // Searches from the event after the last matched press, so a letter typed twice matches
        // successive presses.
        const auto at = [&typed, &from, key = keys.at(k)](bool press) -> const KeyEvent * {
            for (qsizetype i = from; i < typed.events.size(); ++i)
                if (typed.events.at(i).press == press && typed.events.at(i).key == key)
                    return &typed.events.at(i);
            return nullptr;
        };
        const KeyEvent *press = at(true);
        // A missing press leaves complete false and the largest values found so far.
        if (!press)
            return word;
        from = press - typed.events.constData() + 1;
        const KeyEvent *release = at(false);
        if (k > 0) {
            const int chord = firstChord + k;
            // The first key has no key before it, so gaps and holds start at the second.
            const qint64 gap = press->handled - handledBefore;
            if (gap > word.gap) {
                word.gap = gap;
                word.gapKey = chord;
            }
            // Without a send time for the chord, the time it came stands in, so only the wait for
            // the release before it counts.
            const qint64 typedAt = chord < typed.sentAt.size() ? typed.sentAt.at(chord) : press->came;
            // How long after both its send time and the previous key's release was handled the key
            // came. Example: sent 100, release handled 130, came 180 gives 50.
            const qint64 held = press->came - qMax(typedAt, releasedBefore);
            if (held > word.held) {
                word.held = held;
                word.heldKey = chord;
            }
        }
        handledBefore = press->handled;
        // With no release found, the press's handled time stands in for it.
        releasedBefore = release ? release->handled : press->handled;
    }
    word.complete = true;
    return word;
}

QString describe(const Typed &typed, const QList<Lag> &lags, int lateMs)
{
    const Summary summary = summarize(typed, lags);
    QStringList bad;
    for (const Lag &lag : lags) {
        // A lost key is always listed; a late one only when lateMs is above 0.
        if (lag.shown < 0)
            bad << QStringLiteral("key %1 (\"%2\") never shown").arg(lag.chord).arg(lag.expected);
        else if (lateMs > 0 && lag.ms > lateMs)
            bad << QStringLiteral("key %1 (\"%2\") %3 ms (Qt's bridge %4)")
                       .arg(lag.chord)
                       .arg(lag.expected)
                       .arg(lag.ms)
                       .arg(lag.bridged);
    }
    QString line = QStringLiteral("%1 of %2 keys shown (%3 as the last was typed), longest %4 ms, mean %5 ms")
                       .arg(summary.shown)
                       .arg(summary.keys)
                       .arg(summary.shownByLast)
                       .arg(summary.longest)
                       .arg(summary.mean);
    if (!bad.isEmpty())
        line += QStringLiteral("; ") + bad.join(QStringLiteral(", "));
    return line;
}

} // namespace keylag
