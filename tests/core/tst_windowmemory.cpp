/*
 * Tests how window places, sizes and states, and column widths, are stored as fixed-width text
 * records in the Size settings file and brought back. The settings point into a temporary folder,
 * and init deletes the file so each test starts with no records. The store and stored helpers
 * write and read single entries directly, so a test can seed a record or check what a save wrote.
 * Codec tests check the record layouts; the rest call the load and save functions on real widgets
 * and compare in twips. Small-screen cases rerun this binary in a child process with an offscreen
 * screen of a set size and scale.
 */
#include "../support/RunSelf.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/WindowMemory.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/Twips.h"
#include "TestMain.h"

#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMainWindow>
#include <QStatusBar>
#include <QScreen>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

// The private slots are the test functions, run in declaration order, which the last test relies
// on.
class tst_WindowMemory : public QObject {
    Q_OBJECT
    // Run in a process of their own, by the functions that start it.
    Q_CLASSINFO("childOnly", "onSmallerScreen")

private:
    // Made on construction and removed with the object; it serves as the startup folder, so the
    // settings file lives inside it.
    QTemporaryDir m_dir;
    // The tests add .txt to this name to reach the file on disk under m_dir.
    QString sizeFile() const { return settingsFileName(QStringLiteral("Size")); }
    QString stored(const QString &section, const QString &name) const
    {
        // Reads the entry straight from the file, bypassing the window functions, to check what a
        // save wrote.
        return fnReadSetting(sizeFile(), section, name);
    }
    void store(const QString &section, const QString &name, const QString &record)
    {
        // Seeds an entry as if an earlier run had saved it; a failed write fails the test.
        QVERIFY(fnWriteSetting(sizeFile(), section, name, record));
    }

private slots:
    void initTestCase()
    {
        // Must run before any test reads or writes settings.
        gstrStartupDir = m_dir.path();
    }
    void init()
    {
        // With no file, every window is on its first opening.
        QFile::remove(m_dir.filePath(sizeFile() + QStringLiteral(".txt")));
    }

    // Each row gives a record in twips, its 21-character text (left, top, width and height in five
    // characters each, then a one-character state) and the left read back from that text.
    void positionCodec_data()
    {
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("decodedLeft");
        // 120 becomes 00120 and 2400 becomes 02400, so the text is 00120 02400 09000 06000 0.
        QTest::newRow("plain") << 120 << 2400 << 9000 << 6000 << 0 << "001200240009000060000" << 120;
        // The sign takes one of the five characters: -150 becomes -0150.
        QTest::newRow("negative left") << -150 << 0 << 1440 << 500 << 2 << "-01500000001440005002" << -150;
        // Values are clamped to what five characters hold: -20000 becomes -9999 and 123456 becomes
        // 99999, so left reads back as -9999.
        QTest::newRow("clamped") << -20000 << 123456 << 99999 << 0 << 1 << "-99999999999999000001" << -9999;
    }
    void positionCodec()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, state);
        QFETCH(QString, record);
        QFETCH(int, decodedLeft);
        WindowPositionRecord r;
        r.left = left;
        r.top = top;
        r.width = width;
        r.height = height;
        r.state = state;
        QCOMPARE(r.encode(), record);
        // The length never varies, which is what lets fields be found by position.
        QCOMPARE(r.encode().size(), 21);
        const WindowPositionRecord back = WindowPositionRecord::decode(record);
        QCOMPARE(back.left, decodedLeft);
        QCOMPARE(back.state, state);
    }

    void positionDecodeOfBadRecords()
    {
        // Cut short after the top field: what is there is read, and the missing width and state
        // stay 0.
        const WindowPositionRecord shortRecord = WindowPositionRecord::decode(QStringLiteral("0010000200"));
        QCOMPARE(shortRecord.left, 100);
        QCOMPARE(shortRecord.top, 200);
        QCOMPARE(shortRecord.width, 0);
        QCOMPARE(shortRecord.state, 0);
        // Parsing is lenient: abcde gives 0, while two spaces, 12 and x still give 12.
        const WindowPositionRecord garbage = WindowPositionRecord::decode(QStringLiteral("abcde  12x"));
        QCOMPARE(garbage.left, 0);
        QCOMPARE(garbage.top, 12);
        // The old five-character form of a negative value still reads.
        QCOMPARE(WindowPositionRecord::decode(QStringLiteral("-0015")).left, -15);
    }

    void columnWidthCodec()
    {
        // Nine widths in twips; the last is over the largest value a field stores.
        const QVector<int> nine{1300, 900, 2000, 1000, 600, 900, 600, 900, 40000};
        const QString record = encodeColumnWidths(QString(), nine);
        // Twenty slots of five characters, filled or blank, whatever the number of columns.
        QCOMPARE(record.size(), 100);
        QVERIFY(record.startsWith(QStringLiteral("013000090002000")));
        // Slot 8, characters 40 to 44, holds 40000 clamped to 32767.
        QCOMPARE(record.mid(40, 5), QStringLiteral("32767"));
        // Slots 9 to 19 have no width and are spaces.
        QCOMPARE(record.mid(45), QString(55, QLatin1Char(' ')));
        // Slots the new widths do not cover are kept from the old record.
        const QString again = encodeColumnWidths(record, {111});
        // Slot 0 becomes 00111; slot 1 keeps 00900 from the old record.
        QCOMPARE(again.left(10), QStringLiteral("0011100900"));

        QString edited = record;
        // Slot 1 is made unreadable, then the blank tail is dropped to 45 characters, as in a
        // trimmed stored record.
        edited.replace(5, 5, QStringLiteral("  x  "));
        // Asking for 22 columns, more than the 20 slots, shows each kind of fill.
        const QVector<int> back = decodeColumnWidths(edited.left(45), 22);
        QCOMPARE(back.size(), 22);
        QCOMPARE(back.at(0), 1300);
        QCOMPARE(back.at(1), -1);      // not a number: designed width stays
        QCOMPARE(back.at(8), 32767);
        // Slots 9 to 19 belong to the layout but are missing from the text, so they take 300
        // twips.
        QCOMPARE(back.at(9), 300);     // past the filled slots
        QCOMPARE(back.at(19), 300);
        QCOMPARE(back.at(20), -1);     // beyond the 20 slots
        // Over 32767 is rejected on reading, not clamped.
        QCOMPARE(decodeColumnWidths(QStringLiteral("99999"), 1).at(0), -1);
    }

    void firstOpenIsCentred()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.resize(300, 200);
        // Centred with the frame the window will have.
        const QMargins frame = ui::frameMargins(&w);
        LoadWindowPosition(&w);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w.size(), QSize(300, 200));
        // A 1600-pixel area at x 0 with 4-pixel side frames gives (1600 - 300 - 8) / 2 = 646.
        QCOMPARE(w.x(), screen.x() + (screen.width() - 300 - frame.left() - frame.right()) / 2);
        QCOMPARE(w.y(), screen.y() + (screen.height() - 200 - frame.top() - frame.bottom()) / 2);
    }

    void minimumSizeOnLoad()
    {
        // Left 150, top 300, width 1000, height 300 twips, state 0: a size below the minimum.
        store(QStringLiteral("Window Positions"), QStringLiteral("frmTest"), QStringLiteral("001500030001000003000"));
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        LoadWindowPosition(&w);
        // Width is raised to 1440 twips and height to 500, while the stored left is kept.
        QCOMPARE(w.width(), ui::twipsToPixelsX(1440, &w));
        QCOMPARE(w.height(), ui::twipsToPixelsY(500, &w));
        QCOMPARE(w.x(), ui::twipsToPixelsX(150, &w));
    }

    void negativeLeftRoundTrips()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        // 150 twips left of the screen's edge.
        const int x = ui::twipsToPixelsX(-150, &w);
        w.move(x, 30);
        w.resize(400, 300);
        SaveWindowPosition(&w);
        // Read under an upper-case name: the entry saved for frmTest is found, so names match
        // without regard to case.
        const QString record = stored(QStringLiteral("Window Positions"), QStringLiteral("FRMTEST"));
        QCOMPARE(record.size(), 21);
        // The sign, then the amount zero-padded to four digits, such as -0150.
        QCOMPARE(record.left(5), QStringLiteral("-%1").arg(-ui::pixelsToTwipsX(x, &w), 4, 10, QLatin1Char('0')));
        QWidget again;
        again.setObjectName(QStringLiteral("frmTest"));
        // Partly left of the screen, the window comes back onto it.
        LoadWindowPosition(&again);
        QVERIFY(again.x() >= 0);
        QCOMPARE(again.y(), 30);
        QCOMPARE(again.size(), QSize(400, 300));
    }

    // A window manager tells a window its frame only after the window is
    // shown, and dialogs place themselves before that: what is stored must
    // be the inner rectangle, or every opening moves the window by its frame.
    void shownWindowKeepsItsInnerRectangle()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.show();
        // The frame is known only once the window manager has shown the window.
        QVERIFY(QTest::qWaitForWindowExposed(&w, testsupport::kHangMs));
        w.setGeometry(300, 210, 400, 300);
        // Without a frame the two rectangles would match and a frame-based save would pass too.
        QVERIFY(w.frameGeometry() != w.geometry());
        SaveWindowPosition(&w);
        const WindowPositionRecord r =
            WindowPositionRecord::decode(stored(QStringLiteral("Window Positions"), QStringLiteral("frmTest")));
        QCOMPARE(r.left, ui::pixelsToTwipsX(300, &w));
        QCOMPARE(r.top, ui::pixelsToTwipsY(210, &w));

        QWidget again;
        again.setObjectName(QStringLiteral("frmTest"));
        // Creates the native window without showing it, the state a dialog is in when it places
        // itself.
        again.winId();
        LoadWindowPosition(&again);
        again.show();
        QVERIFY(QTest::qWaitForWindowExposed(&again, testsupport::kHangMs));
        // After showing, the geometry equals the stored inner rectangle, so the frame was not
        // added again.
        QCOMPARE(again.geometry(), QRect(ui::twipsToPixelsX(r.left, &again), ui::twipsToPixelsY(r.top, &again),
                                         ui::twipsToPixelsX(r.width, &again), ui::twipsToPixelsY(r.height, &again)));
    }

    // Closing a window where it was opened leaves the settings file as it
    // is: registering a slip and closing its editor waits for no settings
    // sync. A moved window is stored again.
    void unmovedWindowLeavesTheFile()
    {
        const QString file = m_dir.filePath(sizeFile() + QStringLiteral(".txt"));
        // Inode of the file, or 0 when stat fails; the test expects a write to give the file a new
        // inode, so an unchanged inode means no write.
        const auto inode = [&file] {
            struct stat info {};
            return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_ino : ino_t(0);
        };
        // Makes the file exist, and lets the end check that a rewrite keeps other windows'
        // entries.
        store(QStringLiteral("Window Positions"), QStringLiteral("frmOther"), QStringLiteral("001500030009000060000"));
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.setGeometry(ui::twipsToPixelsX(1500, &w), ui::twipsToPixelsY(900, &w), ui::twipsToPixelsX(6000, &w),
                      ui::twipsToPixelsY(4500, &w));
        SaveWindowPosition(&w);
        const ino_t first = inode();
        QVERIFY(first != 0);
        // Same geometry, so the record would be equal and nothing is written.
        SaveWindowPosition(&w);
        QCOMPARE(inode(), first);

        // Moving 10 pixels changes the stored left, forcing a rewrite.
        w.move(w.x() + 10, w.y());
        SaveWindowPosition(&w);
        QVERIFY(inode() != first);
        QCOMPARE(WindowPositionRecord::decode(stored(QStringLiteral("Window Positions"), QStringLiteral("frmTest"))).left,
                 ui::pixelsToTwipsX(w.x(), &w));
        QCOMPARE(stored(QStringLiteral("Window Positions"), QStringLiteral("frmOther")),
                 QStringLiteral("001500030009000060000"));
    }

    void maximisedWindowChangesOnlyItsState()
    {
        // Left 150, top 900, 9000x6000 twips, state 0.
        store(QStringLiteral("Window Positions"), QStringLiteral("frmTest"), QStringLiteral("001500090009000060000"));
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.move(0, 0);
        w.resize(500, 500);
        w.setWindowState(Qt::WindowMaximized);
        // The widget's 500x500 at the corner is not stored; only the state character turns to 2,
        // keeping the record's normal rectangle.
        SaveWindowPosition(&w);
        QCOMPARE(stored(QStringLiteral("Window Positions"), QStringLiteral("frmTest")),
                 QStringLiteral("001500090009000060002"));

        QWidget reopened;
        reopened.setObjectName(QStringLiteral("frmTest"));
        LoadWindowPosition(&reopened);
        QVERIFY(reopened.windowState() & Qt::WindowMaximized);
        // The stored normal place comes back as the geometry behind the maximised state.
        QCOMPARE(reopened.geometry().topLeft(), QPoint(ui::twipsToPixelsX(150, &reopened), ui::twipsToPixelsY(900, &reopened)));
    }

    void maximisedWindowWithoutRecordStoresItsRectangle()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("frmTest"));
        w.move(ui::twipsToPixelsX(1500, &w), 0);
        w.resize(ui::twipsToPixelsX(3000, &w), ui::twipsToPixelsY(1500, &w));
        // No record to keep a rectangle from, so the current one is stored with state 1.
        w.setWindowState(Qt::WindowMinimized);
        SaveWindowPosition(&w);
        const QString record = stored(QStringLiteral("Window Positions"), QStringLiteral("frmTest"));
        WindowPositionRecord current;
        // Expected record: the widget's geometry in twips with state 1.
        current.left = ui::pixelsToTwipsX(w.geometry().x(), &w);
        current.top = ui::pixelsToTwipsY(w.geometry().y(), &w);
        current.width = ui::pixelsToTwipsX(w.width(), &w);
        current.height = ui::pixelsToTwipsY(w.height(), &w);
        current.state = 1;
        QCOMPARE(record, current.encode());
        // 3000 twips survives the trip through pixels and back.
        QCOMPARE(current.width, 3000);
    }

    // Places saved on a 3200x1800 screen at 200% (1600x900 in Qt's pixels)
    // brought back on a 1366x768 screen at each scale, in a process of its
    // own: the offscreen platform takes its screen at start.
    void smallerScreen_data()
    {
        // Values for QT_SCALE_FACTOR in the child process.
        QTest::addColumn<QString>("scale");
        QTest::newRow("100%") << "1";
        QTest::newRow("150%") << "1.5";
        QTest::newRow("200%") << "2";
    }
    void smallerScreen()
    {
        QFETCH(QString, scale);
        // The child gets an offscreen 1366x768 screen at the row's scale; QVX_SMALL_SCREEN tells
        // onSmallerScreen it is the child.
        testsupport::runSelf(QStringLiteral("onSmallerScreen"),
                             {{QStringLiteral("QT_QPA_PLATFORM"), testsupport::offscreenScreen(m_dir.path(), {1366, 768})},
                              {QStringLiteral("QT_SCALE_FACTOR"), scale},
                              {QStringLiteral("QVX_SMALL_SCREEN"), QStringLiteral("1")}});
    }
    void onSmallerScreen_data()
    {
        // A stored record in twips, or empty for none, and whether it must come back unchanged.
        QTest::addColumn<QString>("record");
        QTest::addColumn<bool>("kept");
        // 24000x13500 twips from the corner: the whole large screen.
        QTest::newRow("whole large screen") << "000000000024000135000" << false;
        QTest::newRow("bottom right of it") << "105000600013500072000" << false;
        // Left and top both -300 twips.
        QTest::newRow("left of and above it") << "-0300-030004500022500" << false;
        // A 4500x2250-twip window at 1500,1500, expected to fit inside the small screen at all
        // three scales.
        QTest::newRow("fits as it is") << "015000150004500022500" << true;
        // No record: the designed size set below is what must be fitted.
        QTest::newRow("first opening") << "" << false;
    }
    void onSmallerScreen()
    {
        if (!qEnvironmentVariableIsSet("QVX_SMALL_SCREEN"))
            QSKIP("run by smallerScreen in a process of its own");
        QFETCH(QString, record);
        QFETCH(bool, kept);
        const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Confirms the child got the screen asked for: at 1.5, 1366x768 becomes 911x512.
        QCOMPARE(area.size(), QSize(qRound(1366 / scale), qRound(768 / scale)));
        if (!record.isEmpty())
            store(QStringLiteral("Window Positions"), QStringLiteral("frmTest"), record);
        QMainWindow w;
        w.setObjectName(QStringLiteral("frmTest"));
        // A status bar along the bottom, checked below to stay on the screen after fitting.
        w.statusBar()->showMessage(QStringLiteral("状態"));
        // The designer's first size, in pixels at every scale.
        w.resize(1000, 760);
        LoadWindowPosition(&w);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w, testsupport::kHangMs));
        // The whole frame must lie in the available area; on failure the message gives the frame's
        // place and size.
        QVERIFY2(area.contains(w.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(w.frameGeometry().x()).arg(w.frameGeometry().y())
                                .arg(w.frameGeometry().width()).arg(w.frameGeometry().height())));
        // The status bar's rectangle in global coordinates.
        const QRect status(w.statusBar()->mapToGlobal(QPoint(0, 0)), w.statusBar()->size());
        QVERIFY(area.contains(status));
        // An empty record decodes to zeros, but the comparison runs only for kept rows.
        const WindowPositionRecord r = WindowPositionRecord::decode(record);
        // A record that fits is used exactly, neither moved nor resized.
        if (kept)
            QCOMPARE(w.geometry(), QRect(ui::twipsToPixelsX(r.left, &w), ui::twipsToPixelsY(r.top, &w),
                                         ui::twipsToPixelsX(r.width, &w), ui::twipsToPixelsY(r.height, &w)));
    }

    void gridWidths()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("frmDenpyo"));
        // Nine columns sized 600, 750, and so on up to 1800 twips.
        QTableWidget grid(3, 9, &window);
        for (int c = 0; c < 9; ++c)
            grid.horizontalHeader()->resizeSection(c, ui::twipsToPixelsX(600 + 150 * c, &window));
        SaveGridColumnWidth(&window, grid.horizontalHeader());
        const QString record = stored(QStringLiteral("GridColumn Width"), QStringLiteral("frmDenpyo"));
        QCOMPARE(record.size(), 45); // the blank slots 9 to 19 are trimmed on reading
        // Slots 0 and 1: 600 and 750 twips.
        QCOMPARE(record.left(10), QStringLiteral("0060000750"));

        // Eleven columns, two more than were stored.
        QTableWidget wider(3, 11, &window);
        // Without this, the header's default minimum could raise a 300-twip section.
        wider.horizontalHeader()->setMinimumSectionSize(1);
        LoadGridColumnWidth(&window, wider.horizontalHeader());
        // Column 1 takes its stored 750 twips; column 10, inside the 20 slots but with nothing
        // stored, takes 300.
        QCOMPARE(wider.horizontalHeader()->sectionSize(1), ui::twipsToPixelsX(750, &window));
        QCOMPARE(wider.horizontalHeader()->sectionSize(10), ui::twipsToPixelsX(300, &window));
    }

    void listWidthsUseTheirOwnSection()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("frmMainForm"));
        QTableWidget list(1, 16, &window);
        // The header's width before any load.
        const int designed = list.horizontalHeader()->sectionSize(0);
        LoadListViewColumnWidth(&window, list.horizontalHeader()); // no record: nothing changes
        QCOMPARE(list.horizontalHeader()->sectionSize(0), designed);
        // The last of 16 columns, slot 15, at characters 75 to 79.
        list.horizontalHeader()->resizeSection(15, ui::twipsToPixelsX(1800, &window));
        SaveListViewColumnWidth(&window, list.horizontalHeader());
        QCOMPARE(stored(QStringLiteral("ListViewHeaderColumn Width"), QStringLiteral("frmMainForm")).mid(75, 5),
                 QStringLiteral("01800"));
        // List widths have their own section; nothing goes under the grid section for this window.
        QVERIFY(stored(QStringLiteral("GridColumn Width"), QStringLiteral("frmMainForm")).isEmpty());
    }

    // A folder where the places file should be: the windows open and close
    // in their designed places, the user is told once, naming the file and
    // what stands there, and the folder stays. (Last: the notice is given
    // once per run.)
    void folderForThePlacesFileIsToldOnce()
    {
        // A folder made at the file's path, so it cannot be read as a file.
        const QString place = m_dir.filePath(sizeFile() + QStringLiteral(".txt"));
        QVERIFY(QDir().mkdir(place));
        QStringList messages;
        // Collects every message instead of showing it, answering OK.
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        // Two load, show and save rounds: the notice must come in the first only.
        for (int i = 0; i < 2; ++i) {
            QMainWindow w;
            w.setObjectName(QStringLiteral("frmPlaces"));
            w.resize(400, 300);
            LoadWindowPosition(&w);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w, testsupport::kHangMs));
            SaveWindowPosition(&w);
        }
        // Restored before the checks, so a failing check does not leave this responder installed.
        ui::setMessageResponder({});
        // Exactly one message, naming the path and telling that it is a folder, not a file.
        QCOMPARE(messages, QStringList{QStringLiteral("ファイル(%1)を読み込めません。ファイルではなくフォルダーです。").arg(place)});
        QVERIFY(QFileInfo(place).isDir());
        // Saving wrote nothing into the folder.
        QVERIFY(QDir(place).isEmpty());
        // Fails the test if the folder cannot be removed.
        QVERIFY(QDir().rmdir(place));
    }
};

QVX_TEST_MAIN(tst_WindowMemory)
#include "tst_windowmemory.moc"
