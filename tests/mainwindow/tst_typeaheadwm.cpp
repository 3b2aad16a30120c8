#include "CoreLoad.h"
#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "XSession.h"

#include "model/Customer.h"
#include "model/Shohin.h"

#include <QApplication>
#include <QtTest>

#include <tuple>
#include <unistd.h>

// The main window typed at through the X server under the window managers
// of the desktops offices use, while every core is busy with other work
// (CoreLoad): each window manager activates the windows the program opens
// and closes at its own moment, which on a busy machine comes well after the
// keys the user typed on. Every key is what was typed, and lands where it
// would had the manager been quick: the whole slip is stored as typed. The
// same when the keyboard map changes while keys are on their way: a tool
// that types a character the map lacks by giving a spare key code that
// character for the moment of one key (as `xdotool type`, remote-desktop
// servers and on-screen keyboards do), or a switch of the keyboard's layout
// while the program is busy.
//
// A flow is typed QVX_KEYS_RUNS times under each manager (2 by default;
// scripts/stress-keys.sh types many more); QVX_KEYS_MANAGERS, a list split
// by commas, keeps the rows of those managers alone.

namespace {

XSession *session = nullptr;
QString notRunning;

// A row that failed one run in four passes eight runs in a row one time in
// ten.
constexpr int kSwitchRuns = 8;

int runs()
{
    return qEnvironmentVariableIsSet("QVX_KEYS_RUNS") ? qMax(1, qEnvironmentVariableIntValue("QVX_KEYS_RUNS")) : 2;
}

// Whether the rows of `manager` are typed.
bool typedUnder(const char *manager)
{
    const QString only = qEnvironmentVariable("QVX_KEYS_MANAGERS");
    return only.isEmpty() || only.split(QLatin1Char(',')).contains(QLatin1String(manager));
}

// Starts the row's window manager on the session's server, or skips.
#define QVX_USE_WINDOW_MANAGER(manager)                                                                          \
    do {                                                                                                         \
        const QString why = session->useWindowManager(XSession::named(manager));                                 \
        if (!why.isEmpty())                                                                                      \
            QSKIP(qPrintable(why));                                                                              \
    } while (false)

// The slip the flows make (the next after the one fillTypingRecords() stores),
// its date, customer and the discount rate, then each line: product, price,
// quantity, unit and remark.
const QString kNewSlip = QStringLiteral(
    "SELECT 納期, 顧客ID, 値引率 FROM 伝票テーブル WHERE 伝票番号 = 2 UNION ALL "
    "SELECT * FROM (SELECT 商品ID, 単価, 数量 || '|' || 単位 || '|' || coalesce(備考, '') FROM 明細テーブル "
    "WHERE 伝票番号 = 2 ORDER BY 明細番号)");

// A character the keyboard map has no key for: the key symbol X gives it.
unsigned long unicodeKeysym(unsigned long character)
{
    return character < 0x100 ? character : 0x01000000 | character;
}

} // namespace

class tst_TypeAheadWm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(notRunning));
    }

    // A whole new slip, and the slip grid after a product picked in
    // 商品検索, typed at 150 ms a key: the editor opens, the picker opens and
    // closes, and the manager's activation of each comes late.
    void flowsThroughWindowChanges_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        const struct {
            const char *name, *keys, *expected;
        } flows[] = {
            {"new slip by Alt+E, S", "{Alt+e}s2026/12/04{Enter}c002{Enter}p001{Enter}5{Enter}{F12}{Enter}",
             "2026/12/04|C002|0\nP001|1200.0|5.0|本|"},
            // Each key once, in its cell: 数量, 単位, 備考, then the next
            // line's product and quantity (its unit the product's).
            {"slip grid after 商品検索",
             "{Alt+e}s2026/12/04{Enter}c002{Enter}{F11}p001{Enter}{Enter}7{Enter}ab{Enter}memo{Enter}p001{Enter}9{Enter}"
             "{F12}{Enter}",
             "2026/12/04|C002|0\nP001|1200.0|7.0|ab|memo\nP001|1200.0|9.0|本|"},
        };
        for (const char *manager : {"mutter", "xfwm4", "openbox"}) {
            if (!typedUnder(manager))
                continue;
            for (const auto &f : flows)
                for (int run = 1; run <= runs(); ++run)
                    QTest::addRow("%s, %s, 150 ms, run %d", f.name, manager, run)
                        << QString::fromLatin1(manager) << QString::fromUtf8(f.keys) << QString::fromUtf8(f.expected);
        }
    }

    void flowsThroughWindowChanges()
    {
        QFETCH(QString, manager);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        if (keypace::inChild())
            serveSlipList();
        QVX_USE_WINDOW_MANAGER(manager);
        CoreLoad busy;
        QCOMPARE(keypace::type(*session, keys, 150), expected);
    }

    // Full-width text into 納期, 顧客ID, 単価 (a product without a price)
    // and 値引率, each character typed by giving a spare key code that
    // character alone for one press and release, then none; and an ID typed
    // on the US layout, the layout switched to the Russian one while its
    // keys wait for the program (a new keyboard map), and typing going on
    // there.
    void keysOfAChangedKeyboardMap_data()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("pace");
        // The chord before which the keyboard's layout switches from US to
        // Russian (-1: none).
        QTest::addColumn<int>("switchAfter");
        QTest::addColumn<QString>("expected");
        const QString fullWidth =
            QStringLiteral("{Alt+e}s２０２６／１２／０１{Enter}Ｋ１{Enter}p002{Enter}５００{Enter}3{Enter}{Enter}{Enter}"
                           "{Down}{Space}{Enter}１２{Enter}{F12}{Enter}");
        const QString stored = QStringLiteral("2026/12/01|K1|12\nP002|500.0|3.0|個|");
        // The keys up to "k1" on the US layout, the rest on the Russian one,
        // whose digits are a US keyboard's.
        const QString beforeSwitch = QStringLiteral("{Alt+e}s2026/12/01{Enter}k1");
        const QString afterSwitch = QStringLiteral("{Enter}100{Enter}5{Enter}{F12}{Enter}");
        QString error;
        const int switchAfter = int(keynotation::parse(beforeSwitch, error).size());
        for (const char *manager : {"kwin_x11", "mutter"}) {
            if (!typedUnder(manager))
                continue;
            // As `xdotool type` types, 12 ms a key, and at a typist's pace (a
            // character's key code keeps it for that time: typed queued, the
            // map would be taken back before any program could read it).
            for (int pace : {12, 150})
                QTest::addRow("full-width by a remapped key, %s, %d ms", manager, pace)
                    << QString::fromLatin1(manager) << fullWidth << pace << -1 << stored;
            // Typed at once, the switch among them, while the program runs:
            // the keys wait for the slip editor to open. (A program stopped
            // meanwhile could not know the map its keys were typed with: the
            // server keeps no map it has left.)
            QTest::addRow("layout switched while keys wait, %s, at once", manager)
                << QString::fromLatin1(manager) << beforeSwitch + afterSwitch << int(keypace::kBurst) << switchAfter
                << QStringLiteral("2026/12/01|K1|0\n100|300.0|5.0|個|");
        }
    }

    void keysOfAChangedKeyboardMap()
    {
        QFETCH(QString, manager);
        QFETCH(QString, keys);
        QFETCH(int, pace);
        QFETCH(int, switchAfter);
        QFETCH(QString, expected);
        typeChangingMap(manager, keys, pace, {QStringLiteral("ru"), switchAfter}, expected);
    }

    // After a switch of the layout, as a desktop switches it (US to German,
    // whose b, q, digits, Enter and F12 are where a US keyboard has them):
    // full-width text into 顧客ID by a spare key code given each character,
    // 12 ms a key as `xdotool type` types it; and b's key code given q
    // between keys typed ahead while the slip editor opens (b; the code given
    // q; b, b; given b back, 20 ms apart), right after the switch, and with
    // the switch 2 s before the slip is opened by Alt+E, S and 顧客ID reached
    // by Tab, every key typed ahead while the editor opens. Each key is read with the map in force when it was typed. Every
    // row typed often enough under each manager that a fault of one run in
    // four would show.
    void keysAfterALayoutSwitch_data()
    {
        switchColumns();
        switchRows(false, true);
    }

    void keysAfterALayoutSwitch() { typeSwitchRow(); }

    // The b/q keys typed the same way with no switch: what the switch adds
    // (scripts/stress-keys.sh --switch; not run by ctest: on a busy machine
    // the watch's request for b's symbols now and then comes after the code
    // was given b back, which no X client can undo).
    void keysWithNoSwitch_data()
    {
        switchColumns();
        switchRows(false, false);
    }

    void keysWithNoSwitch() { keysAfterALayoutSwitch(); }

    // The IDs of the rows above typed the same way, on the same display,
    // under the same manager and load, into a bare Qt line edit
    // (qvx_bareqt): what Qt alone makes of those keys, the yardstick the
    // program's rows are read against (scripts/stress-keys.sh --switch).
    void bareQtAfterALayoutSwitch_data()
    {
        switchColumns();
        switchRows(true, true);
        switchRows(true, false);
    }

    void bareQtAfterALayoutSwitch()
    {
        typeSwitchRow([](QProcess &, QString &program, QProcessEnvironment &environment) {
            program = QStringLiteral(QVX_BARE_QT);
            environment.insert(QStringLiteral("QVX_BARE_FLOW"), QStringLiteral("line"));
        });
    }

private:
    // Types the current row of switchColumns() into the program, or into
    // what `launcher` starts.
    void typeSwitchRow(const keypace::Launcher &launcher = {})
    {
        QFETCH(QString, manager);
        QFETCH(QString, keys);
        QFETCH(int, pace);
        QFETCH(QString, layout);
        QFETCH(int, switchAfter);
        QFETCH(int, giveQAfter);
        QFETCH(int, giveBackAfter);
        QFETCH(QString, expected);
        typeChangingMap(manager, keys, pace, {layout, switchAfter, giveQAfter, giveBackAfter}, expected, launcher);
    }

    static void switchColumns()
    {
        QTest::addColumn<QString>("manager");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("pace");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("switchAfter");
        QTest::addColumn<int>("giveQAfter");
        QTest::addColumn<int>("giveBackAfter");
        QTest::addColumn<QString>("expected");
    }

    // The rows after a layout switch (`switched`, else the same keys with
    // none), typed into the program (the whole slip) or into a bare Qt line
    // edit (`bare`: the ID alone, the switch and the map changes as near to
    // its keys).
    static void switchRows(bool bare, bool switched)
    {
        const QString open = QStringLiteral("{Alt+e}s2026/12/01{Enter}");
        const QString rest = QStringLiteral("{Enter}100{Enter}5{Enter}{F12}{Enter}");
        const QString pause = QStringLiteral("{Wait:2000}");
        // The slip opened and 顧客ID reached by Tab, its 納期 today's: the
        // ID's keys come while the editor opens.
        const QString opening = QStringLiteral("{Alt+e}s{Tab}");
        const auto chords = [](const QString &keys) {
            QString error;
            return int(keynotation::parse(keys, error).size());
        };
        // The full-width text as `xdotool type` types it, 12 ms a key: each
        // character's symbol has to be asked for before the tool takes it
        // back, while the switch's new map is still being fetched.
        const struct {
            const char *name, *id, *layout;
            int pace;
            // Switched a while before the slip is opened (by Alt+E, S, its
            // 納期 left today's), not right before the ID.
            bool early;
            // The ID's chords before which b's code is given q and b back.
            int giveQ, giveBack;
            const char *stored, *typed;
        } rows[] = {
            {"full-width by a remapped key after a switch", "ＡＢＣ１２", "de", 12, false, -1, -1, "ABC12",
             "ＡＢＣ１２"},
            {"b's key code given q between keys after a switch", "bbb", "de", 20, false, 1, 3, "BQQ", "bqq"},
            {"b's key code given q 2 s after a switch", "bbb", "de", 20, true, 1, 3, "BQQ", "bqq"},
            {"b's key code given q between keys, no switch", "bbb", nullptr, 20, false, 1, 3, "BQQ", "bqq"},
        };
        for (const char *manager : {"openbox", "mutter"}) {
            if (!typedUnder(manager))
                continue;
            for (const auto &r : rows) {
                if ((r.layout != nullptr) != switched)
                    continue;
                const QString id = QString::fromUtf8(r.id);
                const QString before = bare ? (r.early ? pause : QString()) : (r.early ? pause + opening : open);
                const int idAt = chords(before);
                const auto at = [idAt](int chord) { return chord < 0 ? -1 : idAt + chord; };
                for (int run = 1; run <= qMax(kSwitchRuns, runs()); ++run)
                    QTest::addRow("%s%s, %s, %d ms, run %d", bare ? "bare Qt: " : "", r.name, manager, r.pace, run)
                        << QString::fromLatin1(manager) << before + id + (bare ? QString() : rest) << r.pace
                        << QString::fromLatin1(r.layout) << (!r.layout ? -1 : r.early ? 0 : idAt) << at(r.giveQ)
                        << at(r.giveBack)
                        << (bare ? QString::fromUtf8(r.typed)
                                 : QStringLiteral("%1|%2|0\n100|300.0|5.0|個|")
                                       .arg(r.early ? QStringLiteral("{today}")
                                                    : QStringLiteral("2026/12/01"),
                                            QLatin1String(r.stored)));
            }
        }
    }

    // How the keyboard map changes as a row is typed: the layout it switches
    // to before the chord `switchAfter` (-1: none), and before the chords
    // `giveQAfter` and `giveBackAfter` b's key code given q and b again
    // (-1: not).
    struct MapChanges {
        QString layout;
        int switchAfter = -1;
        int giveQAfter = -1;
        int giveBackAfter = -1;
    };

    // Types `keys` at `pace` into the child, the map changing as `changes`
    // say, and compares the child's report with `expected`. Characters the
    // map lacks are typed by a spare key code given each (its pace the time
    // the code keeps it); b by its key code, whatever symbol it has then.
    void typeChangingMap(const QString &manager, const QString &keys, int pace, const MapChanges &changes,
                         const QString &expected, const keypace::Launcher &launcher = {})
    {
        if (keypace::inChild())
            serveSlipList();
        QVX_USE_WINDOW_MANAGER(manager);
        if (changes.switchAfter >= 0 && !session->setLayout(QStringLiteral("us")))
            QSKIP("setxkbmap cannot set the layout");
        constexpr unsigned long kB = 0x62, kUpperB = 0x42, kQ = 0x71, kUpperQ = 0x51;
        const unsigned char bCode = session->keycode(kB);
        const auto typist = [&changes, bCode](const QList<keypace::Chord> &chords,
                                              const QHash<QString, keypace::Place> &, int msPerKey) {
            for (qsizetype i = 0; i < chords.size(); ++i) {
                const keypace::Chord &chord = chords.at(i);
                if (i == changes.switchAfter)
                    session->setLayout(changes.layout);
                if (chord.wait > 0) {
                    keypace::typistPause(chord.wait);
                    continue;
                }
                if (i == changes.giveQAfter || i == changes.giveBackAfter) {
                    session->setKeySymbols(bCode, i == changes.giveQAfter ? QList<unsigned long>{kQ, kUpperQ}
                                                                           : QList<unsigned long>{kB, kUpperB});
                    keypace::typistPause(msPerKey);
                }
                if (chord.character && chord.keysym > 0x7e) {
                    // Its pace is the time the character's key code holds it.
                    session->tapRemapped(unicodeKeysym(chord.keysym), msPerKey);
                    continue;
                }
                if (chord.keysym == kB && chord.held.isEmpty())
                    session->tapCode(bCode);
                else
                    session->tap(chord.keysym, chord.held);
                session->sync();
                keypace::typistPause(msPerKey);
            }
            session->sync();
            return QString();
        };
        QString report;
        const QDate firstDay = QDate::currentDate();
        {
            CoreLoad busy;
            report = keypace::typeOnX(typist, keys, pace, launcher);
        }
        if (changes.switchAfter >= 0)
            session->setLayout(QStringLiteral("us"));
        // A new slip's 納期 is the day it opened on, which a flow typed
        // around midnight may see change.
        const auto on = [&expected](QDate day) {
            return QString(expected).replace(QStringLiteral("{today}"), day.toString(QStringLiteral("yyyy/MM/dd")));
        };
        QCOMPARE(report, report == on(QDate::currentDate()) ? on(QDate::currentDate()) : on(firstDay));
    }

    // Child: the main window on the slip list over the flows' records: the
    // customers C002, K1, ABC12 and BQQ beside C001, the product P002
    // without a price and the product 100, whose ID is typed on any layout.
    void serveSlipList()
    {
        testsupport::openForTyping(m_main, QStringLiteral("de全件"), [] {
            for (const auto &[id, kana, name] :
                 {std::tuple{"C002", "かわい", "川井商会"}, std::tuple{"K1", "きた", "北商店"},
                  std::tuple{"ABC12", "えーびー", "エービー商事"}, std::tuple{"BQQ", "びーきゅー", "ビーキュー工業"}}) {
                Customer c;
                c.setCustomerID(QString::fromLatin1(id));
                c.setNameKana(QString::fromUtf8(kana));
                c.setNameKnj(QString::fromUtf8(name));
                QVERIFY(c.Apply());
            }
            for (const auto &[id, price] : {std::pair{"P002", 0}, std::pair{"100", 300}}) {
                Shohin p;
                p.setShohinID(QString::fromLatin1(id));
                p.setName(QStringLiteral("消しゴム"));
                p.setTanka(price);
                p.setTanni(QStringLiteral("個"));
                QVERIFY(p.Apply());
            }
        });
        if (QTest::currentTestFailed())
            return;
        keypace::serve(*session, m_main.form.get(), [] { return testsupport::storedRows(kNewSlip); });
    }

    testsupport::MainWindowFixture m_main;
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<tst_TypeAheadWm>(argc, argv, session, notRunning);
}

#include "tst_typeaheadwm.moc"
