// How far the boxes lag behind typing while an assistive program listens (a
// screen reader, an on-screen keyboard): 40 characters typed through the X
// server into the CSV save box's name (一覧表 > ファイルへ保存), the same with
// its completer list open (a folder typed first whose file the list offers
// as they are typed), and into the slip grid's 品名, queued with the keys
// that open the box, at once once
// its window has the keyboard, and at 40 and 150 ms a key, each beside the same
// Qt widget in a bare Qt program (qvx_bareqt) under the same listener; queued,
// also beside the bare program typed as the program is, its box opened from
// a menu by the same keys among the queued ones. Two
// listeners: a client subscribed to every event of the accessibility
// registry, and the same whose key handler takes 120 ms. Each case reports
// the mean and the longest time from a key being typed to its showing in the
// box (lag_mean_ms, lag_max_ms, the mean as the case's time) and how many of
// the 40 showed at all.
//
// It starts its own X server (Xvfb with openbox) and the accessibility
// stack, so it needs no display; as root the typed programs run as the
// tests' desktop user (tests/support/AccessibilitySession).

#include "AccessibilitySession.h"
#include "KeyLag.h"
#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "QtWindowFlows.h"
#include "XSession.h"

#include "platform/grid/FlexGrid.h"
#include "slips/MeisaiColumns.h"
#include "slips/frmDenpyo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QtTest>

#include <algorithm>
#include <cstdio>

namespace {

// The 40 characters typed, none of which a completer or a list takes.
const QString kTyped = QStringLiteral("qwertyuiopasdfghjklzxcvbnmqwertyuiopasdf");

// A folder holding a file named by the 40 characters: typed into the save
// box's name before them, it has the box's completer list open with that
// file while they are typed.
const QString kCompleterFolder = QStringLiteral("/tmp/qvx-keylag-completer/");

constexpr char kFlow[] = "QVX_KEYLAG_FLOW";

XSession *session = nullptr;

// The box read as the keys come: the save box's name, or the 品名 cell of
// the slip grid's first line (its editor while it is open).
QString hinmei()
{
    frmDenpyo *slip = qtflows::shownWindow<frmDenpyo>();
    auto *grid = slip ? slip->findChild<grid::FlexGrid *>(QStringLiteral("VSFlexGrid1")) : nullptr;
    if (!grid)
        return QString();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (editor && grid->isAncestorOf(editor))
        return editor->text();
    return grid->TextMatrix(1, MeisaiColumns::Hinmei);
}

// Child: the main window on the slip list, typed at, reported on.
class ProgramFlow : public QObject {
    Q_OBJECT
private slots:
    void serve()
    {
        const QString flow = qEnvironmentVariable(kFlow);
        m_main.start(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        testsupport::fillTypingRecords();
        testsupport::showForTyping(m_main, QStringLiteral("de全件"));
        if (QTest::currentTestFailed())
            return;
        const bool bridge = AccessibilitySession::bridgeOn();
        keylag::watch(flow == QLatin1String("file") ? std::function<QString()>(qtflows::fileName) : hinmei);
        keypace::serve(*session, m_main.form.get(),
                       [bridge] { return bridge ? keylag::report() : QStringLiteral("accessibility off"); });
    }

private:
    testsupport::MainWindowFixture m_main;
};

struct Box {
    const char *name;
    // The bare program's flow (BareQtWindows.cpp), and the keys that take
    // each side to the box before the characters: the program's open the
    // box's window first (the bare program's is open).
    const char *bareFlow;
    const char *programOpens;
    const char *programKeys;
    const char *bareKeys;
    // The bare program's flow whose box opens from a main window's menu as
    // the program's does, by the same keys.
    const char *bareMenuFlow;
    // What the box shows before the characters, typed last of the keys
    // before them on both sides.
    QString before;
};

const Box kBoxes[] = {
    {"csv_name", "file", "{Alt+l}s", "{Ctrl+a}", "{Ctrl+a}", "file_menu", QString()},
    // The same with the box's completer list open while the characters are
    // typed: a path to a folder with a file named by them typed first.
    {"csv_name_completer", "file", "{Alt+l}s", "{Ctrl+a}", "{Ctrl+a}", "file_menu", kCompleterFolder},
    // An ID no product has: Enter goes on to 品番, Enter again to 品名.
    {"slip_hinmei", "grid", "{Alt+e}s", "{Enter}c001{Enter}zz{Enter}{Enter}", "", "grid_menu", QString()},
};

// Who is typed at: the program, the bare program with its box open, and
// (queued only) the bare program typed as the program is, its box opened
// by the same keys among the queued ones.
enum class Side { Program, Bare, BareByMenu };

// The paces: queued while the program is stopped, the keys that open the
// box's window too (the program's lag then has the window's opening in it,
// which the bare program's has not); queued once that window has the
// keyboard, as the bare program's box has it; at once while it runs, once
// that window has the keyboard; 40 and 150 ms a key.
struct Pace {
    int ms;
    bool opened;
    const char *name;
};

const Pace kPaces[] = {
    {keypace::kQueued, false, "queued"},
    {keypace::kQueued, true, "queued_box_open"},
    {keypace::kBurst, true, "at_once_box_open"},
    {40, false, "40ms"},
    {150, false, "150ms"},
};

AccessibilitySession *a11y = nullptr;
QString a11yFailure;

void typeCase(benchmark::State &state, const Box &box, Side side, int keyMs, const Pace &pace)
{
    const bool bare = side != Side::Program;
    // Each case on a stack of its own: a listener still working through the
    // events of the case before answers late on the keys of the next, which
    // would be counted against whichever side comes next.
    a11y->stop();
    a11yFailure = a11y->start({QStringLiteral(QVX_BARE_QT)}, keyMs);
    if (!a11yFailure.isEmpty()) {
        state.SkipWithError(qPrintable(a11yFailure));
        return;
    }
    const QString opens = QString::fromLatin1(side == Side::Bare ? "" : box.programOpens);
    const QString lead = opens + QString::fromLatin1(bare ? box.bareKeys : box.programKeys) + box.before;
    QString error;
    const int leadChords = int(keynotation::parse(lead, error).size());
    const int opening = pace.opened ? int(keynotation::parse(opens, error).size()) : 0;
    QStringList shows(leadChords, QString());
    for (qsizetype i = 1; i <= kTyped.size(); ++i)
        shows << box.before + kTyped.left(i);
    keypace::Launcher launcher = a11y->launcher(bare ? QStringLiteral(QVX_BARE_QT) : QString());
    const QString bareFlow = QString::fromLatin1(side == Side::BareByMenu ? box.bareMenuFlow : box.bareFlow);
    launcher = [launcher, &box, bareFlow](QProcess &child, QString &program, QProcessEnvironment &environment) {
        launcher(child, program, environment);
        environment.insert(QString::fromLatin1(kFlow), QString::fromLatin1(box.bareFlow));
        environment.insert(QStringLiteral("QVX_BARE_FLOW"), bareFlow);
    };
    for (auto _ : state) {
        const keylag::Typed typed = keylag::type(*session, lead + kTyped, pace.ms, launcher, opening);
        const QList<keylag::Lag> lags = keylag::lags(typed, shows);
        qint64 sum = 0, longest = 0;
        int shown = 0;
        for (const keylag::Lag &lag : lags) {
            if (lag.chord < leadChords || lag.shown < 0)
                continue;
            ++shown;
            sum += lag.ms;
            longest = std::max(longest, lag.ms);
        }
        const double mean = shown ? double(sum) / shown : 0;
        state.SetIterationTime(mean / 1000.0);
        state.counters["lag_mean_ms"] = mean;
        state.counters["lag_max_ms"] = double(longest);
        state.counters["shown"] = shown;
        // The bare program typed as the program is may show none: that is
        // its result, not a failure of the case.
        if (shown == 0 && side == Side::BareByMenu)
            std::fprintf(stderr, "%s, bare Qt by its menu: none of the %d characters showed; the child said: %s\n",
                         box.name, int(kTyped.size()), qPrintable(typed.report.left(300)));
        else if (shown == 0)
            state.SkipWithError(qPrintable(QStringLiteral("no key showed: ") + typed.report.left(500)));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    process::prepare();
    XSession x;
    session = &x;
    const QString notRunning = x.start();
    QApplication app(argc, argv);
    ui::installWindowServices();
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    if (keypace::inChild()) {
        ProgramFlow flow;
        char *args[] = {argv[0], const_cast<char *>("serve")};
        return QTest::qExec(&flow, 2, args);
    }
    if (!notRunning.isEmpty()) {
        std::fprintf(stderr, "bench_keylag: %s\n", qPrintable(notRunning));
        return 1;
    }
    AccessibilitySession stack;
    a11y = &stack;
    // The file the completer offers (readable by the tests' desktop user).
    QDir().mkpath(kCompleterFolder);
    QFile offered(kCompleterFolder + kTyped + QStringLiteral(".csv"));
    if (!offered.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "bench_keylag: cannot make %s\n", qPrintable(offered.fileName()));
        return 1;
    }
    offered.close();
    for (int keyMs : {0, 120}) {
        for (const Box &box : kBoxes) {
            for (const Pace &pace : kPaces) {
                for (Side side : {Side::Program, Side::Bare, Side::BareByMenu}) {
                    if (side == Side::BareByMenu && (pace.ms != keypace::kQueued || pace.opened))
                        continue;
                    const char *sideName = side == Side::Program ? "/program"
                                           : side == Side::Bare  ? "/bare_qt"
                                                                 : "/bare_qt_by_menu";
                    const std::string name = std::string("BM_KeyLag/") + box.name + (keyMs ? "/slow_listener" : "/listener")
                                             + "/" + pace.name + sideName;
                    benchmark::RegisterBenchmark(name.c_str(), [&box, side, keyMs, &pace](benchmark::State &state) {
                        typeCase(state, box, side, keyMs, pace);
                    })->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    stack.stop();
    return 0;
}

#include "bench_keylag.moc"
