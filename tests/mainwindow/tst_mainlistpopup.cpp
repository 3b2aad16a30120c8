/*
 * Tests the main list's keyboard popup menu against a list of kSlips seeded slips. Each test runs
 * between init and cleanup, which start and stop the fixture. init also installs a message
 * responder that answers Yes and records each text, then seeds the slips with one SQL insert. The
 * window tests call open() first and then drive the list with keys, wheel events and mouse clicks.
 * They compare the menu's screen geometry with currentRowOnScreen(), while placeBesideARow checks
 * ui::popupBesideRow on its own with fixed numbers.
 */
#include "MainWindowFixture.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "mainwindow/commands/DialogLaunchers.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PopupMenus.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/db/Statement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ScreenFit.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

namespace {

// The number of slips init inserts and the row count open() expects; the middle, end, delete and
// paste cases derive their expected slips from it.
constexpr int kSlips = 300;

QString slipText(int id)
{
    // Slip number as nine zero-padded decimal digits, e.g. 6 gives "000000006"; compared with the
    // list model's text and with launch keys.
    return QStringLiteral("%1").arg(id, 9, 10, QLatin1Char('0'));
}

} // namespace

// The keyboard's popup menu of the main list (Menu key, Shift+F10) in a
// maximized window over a long list of slips: where it opens, which row its
// commands act on, and which row is current after the list is shown again.
class tst_MainListPopup : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void placeBesideARow_data();
    void placeBesideARow();
    void menuBesideTheCurrentRow_data();
    void menuBesideTheCurrentRow();
    void singleRowCommandsActOnTheCurrentRow_data();
    void singleRowCommandsActOnTheCurrentRow();

private:
    void open();
    void makeCurrent(int row, QItemSelectionModel::SelectionFlags how);
    // The current row's place on the screen, the whole width of the list.
    QRect currentRowOnScreen() const;

    testsupport::MainWindowFixture m_main;
    QStringList m_messages;
};

void tst_MainListPopup::init()
{
    m_main.start();
    m_messages.clear();
    // Every message box is answered Yes and its text kept, so Delete goes ahead without a dialog
    // and the paste message can be checked.
    ui::setMessageResponder([this](const ui::MessageRequest &request) {
        m_messages << request.text;
        return ui::Answer::Yes;
    });
    // Slips 1 to kSlips, readable in full (a copy reads every field).
    db::Statement insert = connection().prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 明細数, 明細計, 値引率, 値引金額, 合計, 消費税, "
        "合計消費税込み, 作成日付) SELECT i, '2026/12/09', 'C001', '顧客' || i, 0, 0, 0, 0, 1000, 100, 1100, "
        "'2026/12/01 09:00:00' FROM n"));
    // The recursive query counts i from 1 up to this bound, giving slips 1 to kSlips, each with
    // number i and customer name '顧客' followed by i.
    insert.bindInt(1, kSlips);
    insert.exec();
    // Puts the stored counter in step with the seeded slips; the pasted case expects the new slip
    // to show as kSlips + 1.
    connection().exec(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = %1 WHERE 基本情報ID = 'CurrentDenpyoID'")
                          .arg(kSlips));
}

void tst_MainListPopup::cleanup()
{
    m_main.stop();
}

void tst_MainListPopup::open()
{
    // Maximized so the popup placement is checked against a full-size window; focus goes to the
    // list last so later key clicks reach it.
    m_main.open();
    m_main.form->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    // Selecting this tree node must fill the list with all kSlips slips, which the next check
    // confirms.
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    QCOMPARE(m_main.form->lvwList->rowCountShown(), kSlips);
    m_main.form->lvwList->setFocus();
}

void tst_MainListPopup::makeCurrent(int row, QItemSelectionModel::SelectionFlags how)
{
    MainListView *list = m_main.form->lvwList;
    // Rows makes the whole row the selection unit; row is zero-based, so row 5 shows slip 6.
    list->selectionModel()->setCurrentIndex(list->listModel()->index(row, 0), how | QItemSelectionModel::Rows);
}

QRect tst_MainListPopup::currentRowOnScreen() const
{
    MainListView *list = m_main.form->lvwList;
    const QRect row = list->visualRect(list->currentIndex());
    // Top and height come from the current index's rect, left and width from the viewport, all
    // mapped to global coordinates so they compare directly with the menu's geometry.
    return QRect(list->viewport()->mapToGlobal(QPoint(0, row.top())), QSize(list->viewport()->width(), row.height()));
}

// The rule alone, on a screen 600 pixels high: below when it fits, above
// when only that fits, else the side with more room.
void tst_MainListPopup::placeBesideARow_data()
{
    QTest::addColumn<int>("rowTop");
    QTest::addColumn<int>("menuHeight");
    QTest::addColumn<int>("menuTop");
    // For room below, a 20-pixel row at 100 ends at 119, so the menu starts at 120 and ends at
    // 419, inside 600; the x is the 20 passed in.
    QTest::newRow("room below") << 100 << 300 << 120;
    QTest::newRow("exactly room below") << 280 << 300 << 300;
    QTest::newRow("room above only") << 500 << 300 << 200;
    QTest::newRow("last row of the screen") << 580 << 300 << 280;
    QTest::newRow("neither, more below") << 250 << 400 << 270;
    // Here below has 600 - 350 = 250 pixels and above has 330, so the 400-pixel menu goes above at
    // 330 - 400 = -70, past the screen's top edge.
    QTest::newRow("neither, more above") << 330 << 400 << -70;
}

void tst_MainListPopup::placeBesideARow()
{
    QFETCH(int, rowTop);
    QFETCH(int, menuHeight);
    QFETCH(int, menuTop);
    const QRect row(0, rowTop, 800, 20);
    QCOMPARE(ui::popupBesideRow(row, 20, QSize(150, menuHeight), QRect(0, 0, 800, 600)), QPoint(20, menuTop));
}

// Where the user is when pressing the key: "current" is the row that must
// be current (and in view) when the menu opens.
void tst_MainListPopup::menuBesideTheCurrentRow_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("current");
    // Each case runs once per key; F10 is pressed with Shift at the key click below.
    for (const auto &[key, name] : {std::pair{int(Qt::Key_Menu), "Menu"}, std::pair{int(Qt::Key_F10), "Shift+F10"}}) {
        QTest::addRow("top, %s", name) << "top" << key << slipText(1);
        // makeCurrent(kSlips / 2) sets row 150, which is slip 151.
        QTest::addRow("middle, %s", name) << "middle" << key << slipText(kSlips / 2 + 1);
        QTest::addRow("end, %s", name) << "end" << key << slipText(kSlips);
        QTest::addRow("after a wheel scroll, %s", name) << "scrolled" << key << slipText(3);
        // Rows 100 to 103 are deleted, so slip 105 is the one the user goes on with.
        QTest::addRow("after a delete, %s", name) << "deleted" << key << slipText(105);
        // Rows 298 and 299 are deleted, so the row before them, slip 298, is expected.
        QTest::addRow("after the last rows are deleted, %s", name) << "deleted at the end" << key
                                                                     << slipText(kSlips - 2);
        // The copy of slip 11 is expected to come back as slip kSlips + 1.
        QTest::addRow("after a paste, %s", name) << "pasted" << key << slipText(kSlips + 1);
    }
}

void tst_MainListPopup::menuBesideTheCurrentRow()
{
    QFETCH(QString, where);
    QFETCH(int, key);
    QFETCH(QString, current);
    open();
    MainListView *list = m_main.form->lvwList;
    if (where == QLatin1String("top")) {
        QTest::keyClick(list, Qt::Key_Home);
    } else if (where == QLatin1String("middle")) {
        makeCurrent(kSlips / 2, QItemSelectionModel::ClearAndSelect);
        list->scrollTo(list->currentIndex(), QAbstractItemView::PositionAtCenter);
    } else if (where == QLatin1String("end")) {
        makeCurrent(kSlips - 1, QItemSelectionModel::ClearAndSelect);
        list->scrollToBottom();
    } else if (where == QLatin1String("scrolled")) {
        makeCurrent(2, QItemSelectionModel::ClearAndSelect);
        // The wheel moves the view, not the current row.
        for (int i = 0; i < 20; ++i) {
            // Twenty wheel steps of -120 downward, sent to the viewport; the check after them
            // proves the current row has left the view.
            QWheelEvent wheel(QPointF(10, 10), list->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                              QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
        }
        QVERIFY(!list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    } else if (where == QLatin1String("deleted")) {
        // Rows 101 to 104 selected, the current row among them.
        makeCurrent(100, QItemSelectionModel::ClearAndSelect);
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        // Three Shift+Down steps extend the selection from row 100 to row 103: four rows.
        QCOMPARE(list->selectedRowNumbers().size(), 4);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->rowCountShown(), kSlips - 4);
    } else if (where == QLatin1String("deleted at the end")) {
        makeCurrent(kSlips - 2, QItemSelectionModel::ClearAndSelect);
        list->scrollToBottom();
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(list->selectedRowNumbers(), (QList<int>{kSlips - 2, kSlips - 1}));
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(list->rowCountShown(), kSlips - 2);
    } else if (where == QLatin1String("pasted")) {
        makeCurrent(10, QItemSelectionModel::ClearAndSelect);
        // Ctrl+C copies row 10 (slip 11); Home moves to the top before Ctrl+V pastes.
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(list, Qt::Key_Home);
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        // value() gives an empty string when no message was recorded, so the check fails instead
        // of reading past the list.
        QCOMPARE(m_messages.value(m_messages.size() - 1), QStringLiteral("伝票を1件、貼り付けました。"));
        QCOMPARE(list->rowCountShown(), kSlips + 1);
    }
    // Checked before the key press so that opening the menu is not what puts the row in view.
    if (where.startsWith(QLatin1String("deleted")) || where == QLatin1String("pasted")) {
        // Shown again with the row the user goes on with current and in view.
        QCOMPARE(list->listModel()->text(list->currentRowNumber()), current);
        QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    }

    QMenu *menu = m_main.commands->popupMenus()->mnuItem;
    QTest::keyClick(list, Qt::Key(key), key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
    // The menu is polled for, since it may show after the key event returns.
    QTRY_VERIFY(menu->isVisible());
    // Opening the menu must not move the current row; in the scrolled case the row must be
    // scrolled back into view.
    QCOMPARE(list->listModel()->text(list->currentRowNumber()), current);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));
    const QRect row = currentRowOnScreen();
    const QRect shown = menu->geometry();
    QVERIFY2(!shown.intersects(row), qPrintable(QStringLiteral("menu %1,%2 %3x%4 over the row at %5 to %6")
                                                   .arg(shown.x()).arg(shown.y()).arg(shown.width())
                                                   .arg(shown.height()).arg(row.top()).arg(row.bottom())));
    // Right at the row, below it or above it.
    QVERIFY(shown.top() == row.bottom() + 1 || shown.bottom() == row.top() - 1);
    // The left edge lies strictly inside the row's span, not at the screen edge.
    QVERIFY(shown.left() > row.left() && shown.left() < row.right());
    // The single-row commands are there for the one current, selected row.
    QVERIFY(m_main.commands->popupMenus()->mnuItemDisplay->isEnabled());
    // Waiting for the menu to hide leaves no popup open for the next case.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

// Row 2 clicked, row 6 Ctrl+clicked twice: row 6 is current but not
// selected. The menu stands beside row 6, and the commands on one slip act
// on it, not on the selected row 2. "dialog" is the window the command
// opens on the slip; 表示 shows the slip's pane instead.
void tst_MainListPopup::singleRowCommandsActOnTheCurrentRow_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("表示") << "mnuItemDisplay" << "";
    QTest::newRow("編集") << "mnuItemEdit" << "frmDenpyo";
    QTest::newRow("進行状況") << "mnuItemProcess" << "frmDenpyoProcess";
    QTest::newRow("補足情報") << "mnuItemOtherInfo" << "frmDenpyoNote";
}

void tst_MainListPopup::singleRowCommandsActOnTheCurrentRow()
{
    QFETCH(QString, command);
    QFETCH(QString, dialog);
    QList<LaunchRequest> launched;
    // Each launch request is recorded instead of reaching a dialog; the driver returns false.
    setLaunchDriver([&launched](const LaunchRequest &request) {
        launched << request;
        return false;
    });
    // Clears the driver on every return, including a failed check, so later tests are not
    // affected.
    const auto noDriver = qScopeGuard([] { setLaunchDriver({}); });
    open();
    MainListView *list = m_main.form->lvwList;
    const auto click = [list](int row, Qt::KeyboardModifiers modifiers) {
        const QRect rect = list->visualRect(list->listModel()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, rect.center());
    };
    click(1, Qt::NoModifier);
    click(5, Qt::ControlModifier);
    // The second Ctrl+click removes row 5 from the selection but leaves it current.
    click(5, Qt::ControlModifier);
    QCOMPARE(list->selectedRowNumbers(), (QList<int>{1}));
    QCOMPARE(list->currentRowNumber(), 5);

    QMenu *menu = m_main.commands->popupMenus()->mnuItem;
    QTest::keyClick(list, Qt::Key_Menu);
    QTRY_VERIFY(menu->isVisible());
    // The list is maximized and row 5 is near the top, so the menu must take the below position.
    QCOMPARE(menu->geometry().top(), currentRowOnScreen().bottom() + 1);
    QAction *action = nullptr;
    // Looks the action up by object name; if none matches, action stays null and the next check
    // fails.
    for (QAction *a : menu->actions()) {
        if (a->objectName() == command)
            action = a;
    }
    QVERIFY(action && action->isEnabled());
    // The menu is hidden first, so the command runs as it would once the menu is closed.
    menu->hide();
    action->trigger();
    if (dialog.isEmpty()) {
        // The display command opens no dialog; level 2 of the form's location must name slip 6,
        // the current row, not slip 2.
        QCOMPARE(m_main.form->CurrentLevel, 2);
        QCOMPARE(m_main.form->CurrentLocation.value(2), slipText(6));
        return;
    }
    // One launch only, for the named dialog and keyed by slip 6.
    QCOMPARE(launched.size(), 1);
    QCOMPARE(launched.first().dialog, dialog);
    QCOMPARE(launched.first().key, slipText(6));
}

QVX_TEST_MAIN(tst_MainListPopup)
#include "tst_mainlistpopup.moc"
