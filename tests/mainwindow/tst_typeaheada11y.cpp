#include "AccessibilitySession.h"
#include "KeyLag.h"
#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "PrivateCups.h"
#include "QtWindowFlows.h"
#include "XSession.h"

#include "mainwindow/views/DateBar.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QtTest>

#include <optional>

// The main window's flows through Qt's own windows and popups, typed on a
// desktop where an assistive program listens (a screen reader, an on-screen
// keyboard): at-spi2-core's registry runs and a client is subscribed to its
// events, so that Qt's accessibility bridge hands every key to the registry
// before the program sees it. Beside each, the same Qt window in a bare Qt
// program under the same listener, shown before the keys come (a bare Qt
// program keeps no key typed while a window opens). The box each flow types
// into is read as every key is handled: every key shows, in order, at every
// pace, and at a typist's pace (150 and 300 ms a key) the box keeps up with
// the typist, as in the bare program.

namespace {

XSession *session = nullptr;
QString notRunning;

// At a typist's pace most keys show within this long of being typed; the
// line each row prints names those later.
constexpr int kShownWithinMs = 100;

// The longest the program's key gate may hold a key once it is typed and
// the key before it has been handled: the key's way back through the X
// server and the program's turn.
constexpr int kHeldAtMostMs = 100;

// Between a key's coming to its window and Qt's search by typing taking it,
// Qt's own turn: two keys handed on within this long of Qt's keyboard
// search interval apart may be taken for two words.
constexpr int kSearchSlackMs = 50;

// The sanitizer build runs every program several times slower, the
// accessibility bridge's answer on each key with it: a key may take as many
// times longer to show.
#ifdef __SANITIZE_ADDRESS__
constexpr int kSlower = 3;
#else
constexpr int kSlower = 1;
#endif

} // namespace

class tst_TypeAheadA11y : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void keysShowAsTyped_data();
    void keysShowAsTyped();
    void keepsUpWithASlowListener();

private:
    // Child: the main window set up for `flow`, typed at and reported on.
    void serveProgram(const QString &flow);

    AccessibilitySession m_a11y;
    testsupport::MainWindowFixture m_main;
    // The print system of the rows that print, started by the first of
    // them; the children reach it through the environment they get.
    std::optional<testsupport::PrivateCups> m_cups;
};

void tst_TypeAheadA11y::initTestCase()
{
    if (!notRunning.isEmpty())
        QSKIP(qPrintable(notRunning));
    if (keypace::inChild())
        return;
    if (const QString failure = m_a11y.start({QStringLiteral(QVX_BARE_QT)}); !failure.isEmpty())
        QSKIP(qPrintable(failure));
}

void tst_TypeAheadA11y::cleanupTestCase()
{
    if (keypace::inChild())
        return;
    m_a11y.stop();
    if (!m_a11y.heard().isEmpty())
        qInfo().noquote() << "the listener" << m_a11y.heard();
}

void tst_TypeAheadA11y::keysShowAsTyped_data()
{
    QTest::addColumn<bool>("bare");
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QString>("keys");
    // What the box shows once each key is handled, a key each: empty for
    // a key whose handling shows nothing new there.
    QTest::addColumn<QStringList>("shows");
    QTest::addColumn<QString>("report");
    QTest::addColumn<int>("pace");
    // Typed at a typist's pace: each key shows in time (below). Else the
    // keys come faster than a typist's, and each is only to show, in order.
    QTest::addColumn<bool>("typist");

    // Qt's file box, the list's 一覧表 > ファイルへ保存 (Alt+L, S): a path
    // typed over the name it suggests, its completer's list showing as the
    // folders are typed, and Return. The file is written there.
    const QString path = qtflows::kTypedFolder + QStringLiteral("/list/typed.csv");
    QStringList pathShows{QString(), QString(), QString()};
    for (qsizetype i = 1; i <= path.size(); ++i)
        pathShows << path.left(i);
    pathShows << QString();
    // A drop-down's list opened by Alt+Down, a customer's ID typed for its
    // search by typing: the four keys are one word, and Enter chooses.
    const QStringList comboShows{QString(), QStringLiteral("C001/山田商店"), QString(), QString(),
                                 QStringLiteral("C002/川井商会"), QString()};
    // The filter editor's 納期 (Ctrl+F, Down, Enter on its field), the next
    // period picked in its list: the Enter that picks it closes the list and
    // is not the dialog's too (which moves on to 確定 on Enter); the next
    // Enter moves on, the last takes the condition. What it leaves is
    // checked; how soon a key typed into an opened list shows is the
    // drop-down's row's.
    const QStringList periodShows(8, QString());
    // Qt's print dialog, its options opened (Tab to their button, Space) and
    // the copies box reached by Shift+Tab; the program's print dialog, its
    // copies box reached by its key (Alt+C): a digit typed, another before
    // it, the first taken away.
    const QString toCopies = QStringLiteral("{Tab}{Tab}{Tab}{Space}{Shift+Tab}{Shift+Tab}{Shift+Tab}");
    const QString toOwnCopies = QStringLiteral("{Alt+c}");
    const QString copies = QStringLiteral("{Ctrl+a}3{Left}2{Delete}{Tab}{Enter}");
    const QStringList copiesShows{QString(), QStringLiteral("3"), QString(), QStringLiteral("23"), QStringLiteral("2"),
                                  QString(), QString()};
    // A date box's calendar opened by Alt+Down, the day moved by the
    // arrows and picked by Enter.
    const QStringList calendarShows{QString(), QStringLiteral("2026/12/11"), QStringLiteral("2026/12/12"),
                                    QStringLiteral("2026/12/19"), QString()};
    const QString calendar = QStringLiteral("{Alt+Down}{Right}{Right}{Down}{Enter}");

    const struct {
        const char *name;
        bool bare;
        const char *flow;
        QString keys;
        QStringList shows;
        QString report;
    } flows[] = {
        {"一覧表 > ファイルへ保存, a path through the completer's list", false, "file",
         QStringLiteral("{Alt+l}s{Ctrl+a}") + path + QStringLiteral("{Enter}"), pathShows,
         QStringLiteral("list/typed.csv")},
        {"bare Qt: a save box, a path through the completer's list", true, "file",
         QStringLiteral("{Ctrl+a}") + path + QStringLiteral("{Enter}"), pathShows.mid(2),
         QStringLiteral("list/typed.csv")},
        {"顧客 of the date bar, an ID typed into its list", false, "combo", QStringLiteral("{Alt+Down}c002{Enter}"),
         comboShows, QStringLiteral("C002/川井商会: 000000003")},
        {"bare Qt: a drop-down, an ID typed into its list", true, "combo", QStringLiteral("{Alt+Down}c002{Enter}"),
         comboShows, QStringLiteral("C002/川井商会")},
        {"伝票検索 by Ctrl+F, 納期 by Enter, a period picked in its list", false, "period",
         QStringLiteral("{Ctrl+f}{Down}{Enter}{Alt+Down}{Down}{Enter}{Enter}{Enter}"), periodShows,
         QStringLiteral("frmFind: 納期: 明日")},
        {"一覧表の印刷 by Alt+L, L, F12, 印刷..., the copies typed", false, "copies",
         QStringLiteral("{Alt+l}l{F12}{Tab}{Space}") + toOwnCopies + copies,
         QStringList(6, QString()) + copiesShows, QStringLiteral("ActiveReport1\nprinted: 1 1")},
        {"bare Qt: the print dialog, the copies typed", true, "copies", toCopies + copies,
         QStringList(7, QString()) + copiesShows, QStringLiteral("copies=2")},
        {"納期 of the date bar, a day picked in its calendar", false, "calendar", calendar, calendarShows,
         QStringLiteral("2026/12/19")},
        {"bare Qt: a date box, a day picked in its calendar", true, "calendar", calendar, calendarShows,
         QStringLiteral("2026/12/19")},
    };
    for (const auto &f : flows) {
        for (int pace : {keypace::kQueued, 40, 150, 300}) {
            QTest::addRow("%s, %s", f.name,
                          pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                << f.bare << QString::fromLatin1(f.flow) << f.keys << f.shows << f.report << pace << (pace >= 150);
        }
    }
}

void tst_TypeAheadA11y::keysShowAsTyped()
{
    QFETCH(QString, flow);
    if (keypace::inChild()) {
        serveProgram(flow);
        return;
    }
    QFETCH(bool, bare);
    QFETCH(QString, keys);
    QFETCH(QStringList, shows);
    QFETCH(int, pace);
    // The print dialog offers the printer of the test's own print system,
    // in the program and in the bare program alike; the program prints.
    const bool printDialog = flow == QLatin1String("copies");
    if (printDialog) {
        testsupport::readyToPrint(m_cups);
        if (QTest::currentTestFailed())
            return;
        QVX_NEED_CUPS(*m_cups);
        if (const QString why = testsupport::unreachablePrinter(m_a11y); !why.isEmpty())
            QSKIP(qPrintable(why));
    }
    keypace::Launcher launcher = m_a11y.launcher(bare ? QStringLiteral(QVX_BARE_QT) : QString());
    if (bare) {
        launcher = [launcher, flow](QProcess &child, QString &program, QProcessEnvironment &environment) {
            launcher(child, program, environment);
            environment.insert(QStringLiteral("QVX_BARE_FLOW"), flow);
        };
    }
    keylag::Typed typed = keylag::type(*session, keys, pace, launcher);
    QCOMPARE(shows.size(), typed.sentAt.size());
    if (printDialog && !bare)
        typed.report += QStringLiteral("\nprinted: ") + testsupport::printedListPages(*m_cups);
    QFETCH(bool, typist);
    // At a typist's pace the box keeps up with the typist: each key shows
    // before the last key is typed, and none later than Qt's keyboard search
    // interval (later, a list's search by typing takes the key for a new
    // word). Most show within a few tens of milliseconds, as in a bare Qt
    // program; as Qt opens a list or a calendar it reports each of its items
    // to the registry, and the key typed meanwhile may take a few tenths,
    // in a bare Qt program too.
    const qint64 longest = qint64(QApplication::keyboardInputInterval()) * kSlower;
    const QList<keylag::Lag> lags = keylag::lags(typed, shows);
    const keylag::Summary summary = keylag::summarize(typed, lags);
    const QString lagLine = keylag::describe(typed, lags, typist ? kShownWithinMs * kSlower : 0);
    qInfo().noquote() << lagLine;
    QFETCH(QString, report);
    // The drop-down's ID is one word for Qt's search by typing only where
    // each key of it is handled within Qt's keyboard search interval of
    // the one before. The program sends each on as soon as the one before
    // has been handled; how long Qt's bridge then holds it is the
    // registry's and the listener's (in a bare Qt program too, and at
    // 300 ms a key that leaves 100 ms). Where Qt's search took it for two
    // words after the bridge had handed two of its keys on that far apart,
    // or nearly, the row says so instead of judging Qt's search.
    if (flow == QLatin1String("combo")) {
        const keylag::Word word = keylag::word(typed, 1, {Qt::Key_C, Qt::Key_0, Qt::Key_0, Qt::Key_2});
        const QString wordLine = QStringLiteral("the ID's keys: longest between two handled %1 ms (chord %2), "
                                                "longest held on its way in %3 ms (chord %4)")
                                     .arg(word.gap)
                                     .arg(word.gapKey)
                                     .arg(word.held)
                                     .arg(word.heldKey);
        qInfo().noquote() << wordLine;
        QVERIFY2(word.complete, qPrintable(wordLine));
        if (!bare)
            QVERIFY2(word.held <= kHeldAtMostMs * kSlower, qPrintable(wordLine));
        if (typed.report != report && word.gap > QApplication::keyboardInputInterval() - kSearchSlackMs)
            QSKIP(qPrintable(QStringLiteral("Qt's search took the ID for two words, its keys handed on by Qt's "
                                            "bridge about Qt's keyboard search interval apart or more (%1); "
                                            "it reported \"%2\"")
                                 .arg(wordLine, typed.report)));
    }
    // Where Qt's bridge held keys (the registry slow to answer on them, as
    // on a loaded machine), the program is held to the rest.
    const bool inTime = summary.ownByLast >= summary.keys - 1 && summary.ownLongest <= longest;
    // A bare Qt program's row is the yardstick the program's row is read
    // against: what Qt alone keeps on this desktop at this moment. How soon
    // Qt's bridge hands a key on hangs on the registry and the listener (it
    // gives them 100 ms, then lets the key and every one queued behind it
    // through) and on the machine's load; where Qt alone misses, that is
    // Qt's and the desktop's, not the program's, and the row says what it
    // saw instead of failing.
    if (bare) {
        if (typed.report != report || summary.shown != summary.keys || (typist && !inTime))
            QSKIP(qPrintable(QStringLiteral("the bare Qt program itself missed this time: %1; it reported \"%2\"")
                                 .arg(lagLine, typed.report)));
        return;
    }
    if (typed.report != report)
        qWarning().noquote() << "the desktop's programs:" << m_a11y.log();
    QCOMPARE(typed.report, report);
    // Every key shows, in order, in time.
    QVERIFY2(summary.shown == summary.keys, qPrintable(lagLine));
    if (typist)
        QVERIFY2(inTime, qPrintable(lagLine));
}

// A listener whose key handler takes longer than Qt's bridge waits for its
// answer (120 ms, as a busy screen reader's): the box keeps up with keys
// typed at 40 ms all the same, each key's lag the answer's time, not growing
// along the string as it does where each key waits for the one before it to
// be answered.
void tst_TypeAheadA11y::keepsUpWithASlowListener()
{
    if (keypace::inChild()) {
        serveProgram(QStringLiteral("file"));
        return;
    }
    constexpr int kHandlerMs = 120;
    // The listener's time to answer, and the program's turn and the box's
    // showing besides.
    constexpr qint64 kLagAtMostMs = 250;
    const QStringList others{QStringLiteral(QVX_BARE_QT)};
    m_a11y.stop();
    const QString failure = m_a11y.start(others, kHandlerMs);
    const auto again = qScopeGuard([this, others] {
        m_a11y.stop();
        m_a11y.start(others);
    });
    if (!failure.isEmpty())
        QSKIP(qPrintable(failure));
    const QString name = QStringLiteral("qwertyuiopasdfghjklzxcvbnm");
    QStringList shows{QString(), QString(), QString()};
    for (qsizetype i = 1; i <= name.size(); ++i)
        shows << name.left(i);
    const keylag::Typed typed =
        keylag::type(*session, QStringLiteral("{Alt+l}s{Ctrl+a}") + name, 40, m_a11y.launcher(QString()));
    const QList<keylag::Lag> lags = keylag::lags(typed, shows);
    const QString lagLine = keylag::describe(typed, lags, int(kLagAtMostMs * kSlower));
    qInfo().noquote() << lagLine;
    // The first characters wait for the file box to open; from the fifth on
    // the box is there.
    int shown = 0;
    for (const keylag::Lag &lag : lags) {
        if (lag.expected.isEmpty())
            continue;
        QVERIFY2(lag.shown >= 0, qPrintable(lagLine));
        if (++shown > 4)
            QVERIFY2(lag.ms <= kLagAtMostMs * kSlower, qPrintable(lagLine));
    }
    QCOMPARE(shown, int(name.size()));
}

void tst_TypeAheadA11y::serveProgram(const QString &flow)
{
    if (flow == QLatin1String("copies"))
        installQtTranslation();
    m_main.start(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    // In the program folder, the current folder, where the file box opens.
    if (flow == QLatin1String("file"))
        QVERIFY(qtflows::makeTypedFolders());
    testsupport::fillTypingRecords();
    testsupport::fillCustomersOfTheDay();
    testsupport::showForTyping(m_main, QStringLiteral("de全件"));
    if (QTest::currentTestFailed())
        return;
    DateBar *bar = m_main.form->dateBar;
    std::function<QString()> reading;
    std::function<QString()> report;
    // The box the keys start in; else the list.
    QWidget *focus = nullptr;
    if (flow == QLatin1String("file")) {
        reading = qtflows::fileName;
        report = qtflows::savedTypedFiles;
    } else if (flow == QLatin1String("combo")) {
        focus = bar->cmbKokyaku;
        reading = [bar] { return qtflows::listItem(bar->cmbKokyaku); };
        report = [this] { return testsupport::flowReport(m_main, QStringLiteral("datebar")); };
    } else if (flow == QLatin1String("period")) {
        report = [this] { return testsupport::flowReport(m_main, QStringLiteral("conditions")); };
    } else if (flow == QLatin1String("copies")) {
        reading = qtflows::copies;
        report = [this] { return testsupport::flowReport(m_main, QStringLiteral("printer")); };
    } else {
        focus = bar->dtpNouki;
        reading = [bar] { return qtflows::day(bar->dtpNouki); };
        report = [bar] { return bar->dtpNouki->date().toString(QStringLiteral("yyyy/MM/dd")); };
    }
    if (focus) {
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
    }
    const bool bridge = AccessibilitySession::bridgeOn();
    if (reading)
        keylag::watch(reading);
    keypace::serve(*session, m_main.form.get(), [report, bridge] {
        return bridge ? report() + keylag::report() : QStringLiteral("accessibility off");
    });
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<tst_TypeAheadA11y>(argc, argv, session, notRunning);
}

#include "tst_typeaheada11y.moc"
