/*
 * Opens every window and dialog of the program on an X display of a given size and scale, under a
 * window manager, and checks that each frame and each control a user can reach lies on the screen;
 * it also checks that a message box opens centred over the window that owns it. The parent slots
 * start this same program again through runSelf, passing QVX_SCREEN and, for boxes,
 * QVX_WINDOW_MANAGER. In that child, main starts an XSession with that size, scale and manager
 * before QApplication exists, and the childOnly slots then run against it. g_session and
 * g_notRunning carry the session and its start-up error from main to those slots. settledFrame,
 * reportedFrame and offTheScreen read back from the X server where the window manager really put
 * each window.
 */
#include "DialogDriver.h"
#include "SlipFixture.h"
#include "RunSelf.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "XSession.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/WindowMemory.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowServices.h"
#include "core/dialogs/frmNameInput.h"
#include "core/dialogs/frmSystemInfo.h"
#include "core/dialogs/frmVersion.h"
#include "filtereditor/frmDateFromTo.h"
#include "filtereditor/frmDenpyoIDFromTo.h"
#include "filtereditor/frmFind.h"
#include "filtereditor/frmIDInput.h"
#include "filtereditor/frmKingakuFromTo.h"
#include "filtereditor/frmStringInput.h"
#include "filtereditor/frmYesNo.h"
#include "mainwindow/views/frmMainForm.h"
#include "masters/frmCustomer.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohin.h"
#include "masters/frmShohinList.h"
#include "printing/ListPrintSource.h"
#include "printing/PrintItemNames.h"
#include "printing/frmItemName.h"
#include "printing/frmList.h"
#include "printing/frmListPrint.h"
#include "printing/frmPrintForm.h"
#include "printing/frmPrintInfo.h"
#include "printing/frmTsukiSeikyushoPrint.h"
#include "slips/frmDenpyo.h"
#include "slips/frmDenpyoCopy.h"
#include "slips/frmDenpyoGroupProcess.h"
#include "slips/frmDenpyoList.h"
#include "slips/frmDenpyoNote.h"
#include "slips/frmDenpyoProcess.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Set only in a child started with QVX_SCREEN; when it is null, the childOnly slots skip, because
// they were run directly rather than through their parent slot.
XSession *g_session = nullptr;
// The error text from starting the session; when it is non-empty, the child slots skip with it as
// their reason.
QString g_notRunning;

using WindowMaker = std::function<std::unique_ptr<QWidget>()>;

// A maker that default-constructs W and does nothing else to it.
template <class W>
WindowMaker plain()
{
    return [] { return std::make_unique<W>(); };
}

// A maker that constructs W and applies `set` before returning it, so each window has its callers'
// setup before it is shown; the result is widened to unique_ptr<QWidget> so that every maker has
// the same type.
template <class W>
WindowMaker with(std::function<void(W &)> set)
{
    return [set] {
        auto w = std::make_unique<W>();
        set(*w);
        return std::unique_ptr<QWidget>(std::move(w));
    };
}

// A list source with no rows, so the list print window opens with nothing to list; every override
// returns empty or does nothing.
class NoRows : public ListPrintSource {
public:
    int rowCount() const override { return 0; }
    QString rowText(int) const override { return QString(); }
    bool rowSelected(int) const override { return false; }
    void setRowBold(int, bool) override {}
    void sortByFirstColumn() override {}
};

// Lives for the whole program, so the pointer that the list print maker stores in Source stays
// valid after the maker returns.
NoRows g_noRows;

// Every window and dialog of the program, as its callers set it up.
const QList<QPair<QString, WindowMaker>> &everyWindow()
{
    // Built once, on the first call; each entry pairs the name used in failure messages with a
    // maker that returns a fresh window on each call.
    static const QList<QPair<QString, WindowMaker>> windows = {
        {"main window", [] {
             auto w = std::make_unique<frmMainForm>();
             // The main window counts only if Form_Load succeeds; a null maker result is recorded
             // as "did not open" rather than shown.
             return w->Form_Load() ? std::unique_ptr<QWidget>(std::move(w)) : nullptr;
         }},
        {"customer editor", with<frmCustomer>([](frmCustomer &w) { w.Mode = QStringLiteral("New"); })},
        {"product editor", with<frmShohin>([](frmShohin &w) { w.Mode = QStringLiteral("New"); })},
        {"customer picker", plain<frmCustomerList>()},
        {"product picker", plain<frmShohinList>()},
        {"slip editor", with<frmDenpyo>([](frmDenpyo &w) { w.strMode = QStringLiteral("New"); })},
        {"slip note", with<frmDenpyoNote>([](frmDenpyoNote &w) { w.strDenpyoID = QStringLiteral("000000010"); })},
        {"slip progress",
         with<frmDenpyoProcess>([](frmDenpyoProcess &w) { w.strDenpyoID = QStringLiteral("000000010"); })},
        {"progress of many slips", with<frmDenpyoGroupProcess>([](frmDenpyoGroupProcess &w) {
             w.SelectedDenpyoIDs = {QStringLiteral("000000010")};
         })},
        {"line transfer", with<frmDenpyoCopy>([](frmDenpyoCopy &w) {
             w.Mode = QStringLiteral("Copy");
             w.FromDenpyoID = QStringLiteral("10");
         })},
        {"slip picker", plain<frmDenpyoList>()},
        {"filter editor", with<frmFind>([](frmFind &w) { w.ObjectName = QStringLiteral("伝票"); })},
        {"slip numbers condition", plain<frmDenpyoIDFromTo>()},
        {"amounts condition", plain<frmKingakuFromTo>()},
        {"dates condition", plain<frmDateFromTo>()},
        {"ID condition", plain<frmIDInput>()},
        {"text condition", plain<frmStringInput>()},
        {"yes/no condition", plain<frmYesNo>()},
        {"list print", with<frmListPrint>([](frmListPrint &w) {
             w.ObjectType = QStringLiteral("顧客");
             w.Source = &g_noRows;
         })},
        {"form designer", with<frmPrintForm>([](frmPrintForm &w) { w.ObjectName = QStringLiteral("Denpyo"); })},
        {"designer's item names", with<frmItemName>([](frmItemName &w) {
             w.arrPageItemName = fnGetItemNames(QStringLiteral("Denpyo"), QStringLiteral("P"));
             w.arrDetailItemName = fnGetItemNames(QStringLiteral("Denpyo"), QStringLiteral("D"));
         })},
        {"designer's form import", with<frmList>([](frmList &w) { w.FormDir = gstrDenpyoPrintFormFolder; })},
        {"company details", plain<frmPrintInfo>()},
        {"basic settings", plain<frmSystemInfo>()},
        {"about box", plain<frmVersion>()},
        {"name box", plain<frmNameInput>()},
        {"monthly invoice", [] { return std::unique_ptr<QWidget>(new frmTsukiSeikyushoPrint(QStringLiteral("C01"))); }},
    };
    return windows;
}

// The window and, with `frame`, the frame the window manager put it in.
QRect xGeometry(QWidget *window, bool frame)
{
    return g_session->geometry(window->winId(), frame);
}

// The frame once the window manager has framed the window (a window without
// a frame, as the condition boxes are, is its own) and nothing moves it any
// more.
QRect settledFrame(QWidget *window)
{
    // Polls the X geometry every 60 ms, for at most kHangMs; after a timeout, the last reading is
    // returned even if it never settled.
    QElapsedTimer waited;
    waited.start();
    QRect last;
    int still = 0;
    while (waited.elapsed() < testsupport::kHangMs) {
        QTest::qWait(60);
        const QRect frame = xGeometry(window, true);
        // A window counts as framed once its frame geometry differs from its own, or when it is
        // frameless and so has no frame to wait for.
        const bool framed = frame != xGeometry(window, false) || (window->windowFlags() & Qt::FramelessWindowHint);
        // Counts consecutive identical framed readings; any change or unframed reading resets the
        // count to 0, so three equal reads in a row (about 180 ms) end the wait.
        still = framed && frame == last ? still + 1 : 0;
        last = frame;
        if (still >= 3)
            break;
    }
    return last;
}

// The window with the frame the window manager reports around it
// (_NET_FRAME_EXTENTS), once the frame has settled: under managers that
// keep invisible borders to resize by (mutter) the frame window is larger.
QRect reportedFrame(QWidget *window)
{
    // Called only to wait; its result is dropped, because under mutter the frame window includes
    // invisible borders, so the EWMH extents are used instead.
    settledFrame(window);
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_FRAME_EXTENTS")});
    // If xprop does not finish within kHangMs, the output is empty, nothing matches, and the
    // margins stay zero, so the window's own rectangle is returned.
    const QString out = xprop.waitForFinished(testsupport::kHangMs) ? QString::fromLocal8Bit(xprop.readAllStandardOutput()) : QString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("= (\\d+), (\\d+), (\\d+), (\\d+)")).match(out);
    // _NET_FRAME_EXTENTS lists left, right, top, bottom, while QMargins takes left, top, right,
    // bottom, hence captures 1, 3, 2, 4; for example, "= 1, 1, 30, 1" grows the window by 30 at
    // the top and by 1 on every other side.
    const QMargins frame = m.hasMatch() ? QMargins(m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
                                                   m.captured(4).toInt())
                                        : QMargins();
    return xGeometry(window, false).marginsAdded(frame);
}

// True when some ancestor between the control and the window is a scroll area's viewport: such a
// control can be scrolled into view, so its place outside the window is not counted.
bool insideScrolledArea(const QWidget *control, const QWidget *window)
{
    for (const QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(w->parentWidget());
            area && area->viewport() == w)
            return true;
    }
    return false;
}

// What of the window is off the screen: its frame, or a control the user
// tabs to or presses.
QStringList offTheScreen(QWidget *window, const QRect &screen)
{
    QStringList off;
    // The frame is checked against the screen, while each control is checked only against the
    // window's own rectangle, in window coordinates.
    const QRect frame = settledFrame(window);
    if (!screen.contains(frame))
        off << QStringLiteral("frame %1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height());
    for (QWidget *control : window->findChildren<QWidget *>()) {
        // Skips hidden controls, child windows and scrolled content, then every control a user
        // neither tabs to nor presses.
        if (!control->isVisibleTo(window) || control->isWindow() || insideScrolledArea(control, window))
            continue;
        if (!(control->focusPolicy() & Qt::TabFocus) && !qobject_cast<QAbstractButton *>(control))
            continue;
        // The control's rectangle in window coordinates, with its top-left mapped from its own
        // origin.
        const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
        if (!window->rect().contains(at))
            off << control->objectName() + QStringLiteral(" (") + control->metaObject()->className()
                       + QStringLiteral(")");
    }
    return off;
}

// How the window's saved place is prepared before it is shown: none, or one of the two places
// savedPlace writes.
enum class Opening { First, SavedOnLargerScreen, SavedLeftOfScreen };

// The place a window was closed at, as the program writes it: on a
// 3200x1800 screen at 200% (1600x900), or on a monitor left of this one.
QString savedPlace(Opening opening)
{
    WindowPositionRecord r;
    // The second record starts at a negative first field, the place left of this screen; only the
    // encoded string is written to the settings.
    if (opening == Opening::SavedOnLargerScreen)
        r = {12000, 6000, 22500, 13200, 0};
    else
        r = {-9000, 4500, 18000, 12000, 0};
    return r.encode();
}

} // namespace

// Every window on the screens offices have, under a window manager that
// frames it: opened for the first time and brought back to places saved on
// a larger screen and left of the screen, its whole frame and every button
// and field lie on the screen.
class tst_WindowsOnScreens : public QObject {
    Q_OBJECT
    // Run in a process of their own, by the functions that start it.
    Q_CLASSINFO("childOnly", "windowsOnThisScreen,boxesOverOwnersOnThisScreen")

private slots:
    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1366x768 at 100%") << "1366x768@96";
        QTest::newRow("1920x1080 at 100%") << "1920x1080@96";
        QTest::newRow("1920x1080 at 150%") << "1920x1080@144";
        QTest::newRow("2560x1440 at 200%") << "2560x1440@192";
    }
    void everyWindowFits()
    {
        QFETCH(QString, screen);
        // Runs windowsOnThisScreen in a child process with this row's screen, allowing it 240000
        // ms.
        testsupport::runSelf(QStringLiteral("windowsOnThisScreen"), {{QStringLiteral("QVX_SCREEN"), screen}}, 240000);
    }

    void windowsOnThisScreen()
    {
        if (!g_session)
            QSKIP("run by everyWindowFits on each screen");
        if (!g_notRunning.isEmpty())
            QSKIP(qPrintable(g_notRunning));
        // The part before '@' split on 'x': "1920x1080@144" gives "1920" and "1080".
        const QStringList size = qEnvironmentVariable("QVX_SCREEN").section(QLatin1Char('@'), 0, 0).split(QLatin1Char('x'));
        // openbox alone keeps no panel: the whole screen is available.
        const QRect screen(0, 0, size.at(0).toInt(), size.at(1).toInt());
        // The desktop's scale has taken: 1920x1080 at 150% is 1280x720.
        const int dpi = qEnvironmentVariable("QVX_SCREEN").section(QLatin1Char('@'), 1).toInt();
        // Logical size equals the pixel size times 96 over the dpi: 1920*96/144 = 1280 and
        // 1080*96/144 = 720.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), screen.size() * 96 / dpi);
        testsupport::OpenedProgramFolder folder;
        // Stores slip 10, the slip that the note, progress, group and transfer makers name.
        slipfixture::storeSlip(10, slipfixture::numbered(3));
        DialogDriver answers;
        QStringList failures;
        const QPair<Opening, QString> openings[] = {{Opening::First, QStringLiteral("first")},
                                                    {Opening::SavedOnLargerScreen, QStringLiteral("from 3200x1800")},
                                                    {Opening::SavedLeftOfScreen, QStringLiteral("from x<0")}};
        // Every window is opened once for each of the three openings, and failures are named by
        // window and opening.
        for (const auto &[opening, openingName] : openings) {
            for (const auto &[name, make] : everyWindow()) {
                // Removing the Size file gives each window a clean start, so no place written by
                // an earlier window or opening carries over.
                QFile::remove(settingsFileName(QStringLiteral("Size")));
                std::unique_ptr<QWidget> window = make();
                if (!window) {
                    failures << name + QStringLiteral(": did not open");
                    continue;
                }
                // Written after construction, because the window's objectName is the key, and
                // before show.
                if (opening != Opening::First)
                    QVERIFY(fnWriteSetting(settingsFileName(QStringLiteral("Size")),
                                           QStringLiteral("Window Positions"), window->objectName(),
                                           savedPlace(opening)));
                window->show();
                for (const QString &off : offTheScreen(window.get(), screen))
                    failures << name + QStringLiteral(", ") + openingName + QStringLiteral(": ") + off;
                // Hidden before the next window; the unique_ptr then destroys it at the end of the
                // iteration.
                window->hide();
            }
        }
        // Failures are gathered rather than verified one by one, so a single run lists every
        // window and control off the screen.
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
    }

    // A message box opens centred over the window that asks, frames
    // included, under openbox and under mutter (whose frames are larger than
    // Qt's own centring guesses), and is moved only as far as its frame would
    // leave the screen.
    void boxesOpenOverTheirOwner_data()
    {
        QTest::addColumn<QString>("manager");
        for (auto manager : {XSession::WindowManager::Openbox, XSession::WindowManager::Mutter})
            QTest::newRow(qPrintable(XSession::name(manager))) << XSession::name(manager);
    }
    void boxesOpenOverTheirOwner()
    {
        QFETCH(QString, manager);
        // Boxes are checked on one screen, 1920x1080 at 100%, under the row's manager, within
        // 120000 ms.
        testsupport::runSelf(QStringLiteral("boxesOverOwnersOnThisScreen"),
                             {{QStringLiteral("QVX_SCREEN"), QStringLiteral("1920x1080@96")},
                              {QStringLiteral("QVX_WINDOW_MANAGER"), manager}},
                             120000);
    }

    void boxesOverOwnersOnThisScreen_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("centred");
        const QString done = QStringLiteral("画面サイズ等を初期値に戻しました。");
        // The bare QWidget owner takes the row's place; the basic settings owner keeps its own
        // place, so its row has an empty QRect.
        QTest::newRow("画面サイズ等を初期値に戻しました。 over the main window's place")
            << "window" << QRect(500, 300, 1000, 640) << done << true;
        QTest::newRow("基本設定's 更新しますか？ over 基本設定") << "basic settings" << QRect()
                                                             << QStringLiteral("更新しますか？") << true;
        // An owner whose right edge is at 1900: the box with four times the text is too wide to
        // centre there without passing 1920, so it is expected to sit flush with the screen's
        // right edge instead.
        QTest::newRow("a wide box over a window in the screen's corner, moved onto the screen")
            << "window" << QRect(1500, 760, 400, 300) << done.repeated(4) << false;
    }

    void boxesOverOwnersOnThisScreen()
    {
        if (!g_session)
            QSKIP("run by boxesOpenOverTheirOwner");
        if (!g_notRunning.isEmpty())
            QSKIP(qPrintable(g_notRunning));
        QFETCH(QString, owner);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        QFETCH(bool, centred);
        // At 96 dpi this is the full 1920x1080.
        const QRect screen(QPoint(0, 0), QGuiApplication::primaryScreen()->geometry().size());
        testsupport::OpenedProgramFolder folder;
        std::unique_ptr<QWidget> window;
        if (owner == QLatin1String("window")) {
            window = std::make_unique<QWidget>();
            window->setGeometry(place);
        } else {
            window = std::make_unique<frmSystemInfo>();
        }
        window->show();
        // Waiting until the owner is active gives the manager time to frame it before its frame is
        // read.
        QVERIFY(QTest::qWaitForWindowActive(window.get(), testsupport::kHangMs));
        const QRect ownerFrame = reportedFrame(window.get());
        QRect boxFrame;
        // showMessage blocks in the box's modal loop, so this timer fires inside that loop: it
        // finds the box, reads its frame, and done(0) closes it so that showMessage returns.
        QTimer::singleShot(0, window.get(), [&] {
            QVERIFY2(QTest::qWaitFor([] { return qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); },
                                   testsupport::kHangMs),
                     "the box never opened: hung");
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            boxFrame = reportedFrame(box);
            box->done(0);
        });
        ui::showMessage(text, ui::Icon::Information, ui::Buttons::Ok, ui::Answer::Ok, QString(), window.get());
        const QString seen = QStringLiteral("box %1,%2 %3x%4 over %5,%6 %7x%8")
                                 .arg(boxFrame.x()).arg(boxFrame.y()).arg(boxFrame.width()).arg(boxFrame.height())
                                 .arg(ownerFrame.x()).arg(ownerFrame.y()).arg(ownerFrame.width()).arg(ownerFrame.height());
        QVERIFY2(screen.contains(boxFrame), qPrintable(seen));
        // The box's frame centred over the owner's, to the pixel that an odd
        // difference of their sizes leaves.
        const QPoint off = boxFrame.center() - ownerFrame.center();
        QVERIFY2(qAbs(off.y()) <= 1, qPrintable(seen));
        // Vertical centring is required in every row; horizontally, an uncentred box must instead
        // end exactly at the screen's right edge.
        if (centred)
            QVERIFY2(qAbs(off.x()) <= 1, qPrintable(seen));
        else
            QVERIFY2(boxFrame.right() == screen.right(), qPrintable(seen));
    }
};

int main(int argc, char *argv[])
{
    process::prepare();
    // Handles the test functions named in the childOnly class info before QTest sees the
    // arguments.
    testsupport::leaveOutChildOnly(tst_WindowsOnScreens::staticMetaObject, argc, argv);
    XSession x;
    const QString screen = qEnvironmentVariable("QVX_SCREEN");
    // Only a child given QVX_SCREEN starts its own X server, using the size before '@' and the dpi
    // after it; the parent runs with no session.
    if (!screen.isEmpty()) {
        const QStringList size = screen.section(QLatin1Char('@'), 0, 0).split(QLatin1Char('x'));
        g_session = &x;
        g_notRunning = x.start(QSize(size.value(0).toInt(), size.value(1).toInt()),
                               screen.section(QLatin1Char('@'), 1).toInt(),
                               XSession::named(qEnvironmentVariable("QVX_WINDOW_MANAGER")));
    }
    QApplication app(argc, argv);
    ui::installWindowServices();
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    installQtTranslation();
    tst_WindowsOnScreens test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowsonscreens.moc"
