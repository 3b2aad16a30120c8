#include "KeyLag.h"

#include "XSession.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>

#include <unistd.h>

namespace keylag {

namespace {

constexpr QLatin1String kReading("keylag:reading ");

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
    explicit Watcher(std::function<QString()> read) : QObject(qApp), m_read(std::move(read))
    {
        qApp->installEventFilter(this);
        look();
    }

    QList<std::pair<qint64, QString>> readings;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        look();
        if (!m_lookPosted) {
            m_lookPosted = true;
            QCoreApplication::postEvent(this, new QEvent(lookType()));
        }
        return false;
    }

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
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    void look()
    {
        const QString shown = m_read();
        if (readings.isEmpty() || readings.last().second != shown)
            readings.append({now(), shown});
    }

    std::function<QString()> m_read;
    bool m_lookPosted = false;
};

QPointer<Watcher> &watcher()
{
    static QPointer<Watcher> w;
    return w;
}

} // namespace

Typed type(XSession &session, const QString &keys, int msPerKey, const keypace::Launcher &launcher)
{
    Typed typed;
    const auto typist = [&session, &typed](const QList<keypace::Chord> &chords, const QHash<QString, keypace::Place> &,
                                          int pace) {
        for (const keypace::Chord &chord : chords) {
            if (chord.keysym == 0)
                return QStringLiteral("only keys are timed");
            session.tap(chord.keysym, chord.held);
            // Sent once the server has handled it: it is on its way to
            // the program then.
            session.sync();
            typed.sentAt << now();
            if (pace > 0)
                ::usleep(useconds_t(pace) * 1000);
        }
        return QString();
    };
    QStringList report;
    for (const QString &line : keypace::typeOnX(typist, keys, msPerKey, launcher).split(QLatin1Char('\n'))) {
        if (!line.startsWith(kReading)) {
            report << line;
            continue;
        }
        const QString rest = line.mid(kReading.size());
        const qsizetype space = rest.indexOf(QLatin1Char(' '));
        typed.readings.append({rest.left(space).toLongLong(), space < 0 ? QString() : rest.mid(space + 1)});
    }
    typed.report = report.join(QLatin1Char('\n'));
    return typed;
}

void watch(const std::function<QString()> &read)
{
    delete watcher();
    watcher() = new Watcher(read);
}

QString report()
{
    QString lines;
    if (watcher())
        for (const auto &[at, shown] : watcher()->readings)
            lines += QLatin1Char('\n') + kReading + QString::number(at) + QLatin1Char(' ') + shown;
    return lines;
}

QList<Lag> lags(const Typed &typed, const QStringList &shows)
{
    QList<Lag> result;
    qsizetype from = 0;
    for (int chord = 0; chord < shows.size(); ++chord) {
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
    summary.keys = int(lags.size());
    const qint64 last = typed.sentAt.isEmpty() ? 0 : typed.sentAt.last();
    qint64 sum = 0;
    for (const Lag &lag : lags) {
        if (lag.shown < 0)
            continue;
        ++summary.shown;
        if (lag.shown <= last)
            ++summary.shownByLast;
        sum += lag.ms;
        summary.longest = qMax(summary.longest, lag.ms);
    }
    summary.mean = summary.shown ? sum / summary.shown : 0;
    return summary;
}

QString describe(const Typed &typed, const QList<Lag> &lags, int lateMs)
{
    const Summary summary = summarize(typed, lags);
    QStringList bad;
    for (const Lag &lag : lags) {
        if (lag.shown < 0)
            bad << QStringLiteral("key %1 (\"%2\") never shown").arg(lag.chord).arg(lag.expected);
        else if (lateMs > 0 && lag.ms > lateMs)
            bad << QStringLiteral("key %1 (\"%2\") %3 ms").arg(lag.chord).arg(lag.expected).arg(lag.ms);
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
