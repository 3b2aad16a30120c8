/*
 * Drives the main window through QtTest against a prepared program folder. Each test seeds the
 * database tables, saved filters and setting files through small helpers, then opens the window
 * with the fixture. It acts on the window through tree keys, toolbar commands, menu actions, key
 * clicks and direct handler calls, and checks the place list, list rows, status panels and stored
 * settings. Message requests go to a recording responder installed in init, which answers with
 * m_answer, unless a test clears it and lets BoxAnswerer click real boxes. Data-driven tests pair
 * a _data method that fills QTest columns with a body that reads them through QFETCH and QTEST,
 * and init and cleanup wrap every function and every row.
 */
#include "CalendarTyping.h"
#include "DateKeys.h"
#include "FullFileSystem.h"
#include "MainWindowFixture.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "filtereditor/frmFind.h"
#include "filters/SavedFilters.h"
#include "filters/SearchFilterFile.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PopupMenus.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "slips/frmDenpyo.h"
#include "mainwindow/views/DateBar.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/NavigationTree.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "TestMain.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDialog>
#include <QComboBox>
#include <QDateEdit>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QToolBar>
#include <QtTest>
#include <sqlite3.h>

namespace {

// Answers every real message box with its default button as it shows,
// after noting its text, whether a popup menu was open then, and whether
// the test was still in the call it marked as `during`. The box runs its
// own event loop, as it does for the user.
class BoxAnswerer : public QObject {
public:
    // One recorded box: its text, whether a popup menu was active at the moment it showed, and the
    // value of the answerer's `during` flag at that moment.
    struct Box {
        QString text;
        bool overMenu = false;
        bool during = false;
    };
    // In the order the boxes showed; tests compare the size and the first entry's fields.
    QList<Box> boxes;
    // Set by a test just before the call it wants to mark and cleared after it, so a box recorded
    // with during true showed inside that call rather than after it.
    bool during = false;

    // Filtering on qApp sees events for every object, so boxes made anywhere in the window's code
    // are caught; the destructor removes the filter so a later test's boxes go unanswered by this
    // one.
    BoxAnswerer() { qApp->installEventFilter(this); }
    ~BoxAnswerer() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only Show matters: it comes once per box, before the box enters its own exec loop.
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                // The active popup is read at Show time, so overMenu records whether a menu such
                // as one opened from the menu bar was still up when the box appeared.
                boxes.append({box->text(), QApplication::activePopupWidget() != nullptr, during});
                // The click is queued rather than made here, because at Show the box's exec loop
                // has not started yet; it runs once that loop is spinning and ends it with the
                // default button, as a user's click would.
                QMetaObject::invokeMethod(box, [box] { box->defaultButton()->click(); }, Qt::QueuedConnection);
            }
        }
        // Returning false lets the Show event reach the box unchanged.
        return false;
    }
};

} // namespace

// The main window over a prepared program folder, with today fixed at
// 2026/12/09.
class tst_frmMainForm : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs init before each test function and before each data row of a data-driven one,
    // and cleanup after it, so every row gets a fresh fixture.
    void init();
    void cleanup();

    void startupShowsTodaysSlips();
    void startupInMonthModeShowsTheMonth();
    void storedSettingsOutOfRangeFallBack_data();
    void storedSettingsOutOfRangeFallBack();
    void unloadClosesDatabaseThenSavesSettings();
    void treeNodes();
    void treeRouting_data();
    void treeRouting();
    void rootMenuRowsAndFilterNames();
    void filterRowIsDispatchedAsFilter();
    void commandFlagsPerView_data();
    void commandFlagsPerView();
    void escapeGoesUp();
    void dateBarHandlers();
    void dateBarSteps();
    void dateBarTakesDatesAsTyped_data();
    void dateBarTakesDatesAsTyped();
    void closedWithADateHalfTypedInTheCalendar();
    void softLimit_data();
    void softLimit();
    void lineConditionJoinRunsOnce_data();
    void lineConditionJoinRunsOnce();
    void slipConditionListRunsOnce_data();
    void slipConditionListRunsOnce();
    void viewRequestDuringABuildRunsAfterIt();
    void slipRowFormats();
    void slipImages_data();
    void slipImages();
    void customerAndProductRows();
    void columnClickSorts();
    void columnsSortByValue_data();
    void columnsSortByValue();
    void popupMenus_data();
    void popupMenus();
    void popupMenuFromTheKeyboard_data();
    void popupMenuFromTheKeyboard();
    void databaseErrorShowsEmptyList();
    void ctrlKeysFollowCommandState();
    void slipColumnWidthsAreRemembered();
    void refusedStartupSavesNothing();
    void firstStartShowsBarsAndNumbersWhole();
    void startLeavesUnseenListsUntilUsed_data();
    void startLeavesUnseenListsUntilUsed();
    void treeKeys();
    void editorsOpenFromRowsAndF2_data();
    void editorsOpenFromRowsAndF2();
    void goingUpFromARecord_data();
    void goingUpFromARecord();
    void layoutResetDeletesTheLayoutFile();
    void layoutResetOnReadOnlyDiskSaysWhy();
    void settingsAndAboutOpenTheirDialogs_data();
    void settingsAndAboutOpenTheirDialogs();
    void menusOpenWhileSettingsCannotBeSaved_data();
    void menusOpenWhileSettingsCannotBeSaved();
    void listsShownByAFocusOrWindowChangeAskAfterIt_data();
    void listsShownByAFocusOrWindowChangeAskAfterIt();

private:
    // An empty insertDate stores NULL in the creation column instead of the default time.
    void insertSlip(int id, const QString &nouki, const QString &name, const QString &bumon, int amount,
                    const QString &flags = QString(), const QString &insertDate = QStringLiteral("2026/12/01 09:08:07"));
    // An empty bumon or shimeBi is stored as NULL; monthly is stored as 1 or 0 and decides whether
    // the customer appears under 月締め請求.
    void insertCustomer(const QString &id, const QString &name, const QString &bumon, const QString &shimeBi,
                        bool monthly);
    // tanka is bound as a double, so fractional prices such as 12.5 reach the price column
    // unrounded.
    void insertShohin(const QString &id, const QString &number, const QString &name, const QString &maker,
                      double tanka);
    // Writes a saved filter with no conditions; only its file name matters to the tree and the
    // menus that list it.
    void writeFilter(const QString &folder, const QString &name);
    // Fails the running test when the setting cannot be written; the failure returns from this
    // helper only, so the caller's next line still runs.
    void setSetting(const QString &file, const QString &section, const QString &key, const QString &value);
    // The columns of the soft-limit tables: the count above which a list
    // asks first, the answer, whether it asked, the rows listed.
    static void addLimitColumns();
    // Writes the slip count above which a list asks before showing; the softLimit rows show that 0
    // turns the check off.
    static void setListCheckCount(int limit);
    // Four entries: the root, the list name, the record, and a fourth part; entries not in use are
    // empty strings.
    QStringList location() const { return m_main.form->CurrentLocation; }

    // Owns the program folder, the window and its command objects; started in init, stopped in
    // cleanup, and opened by each test after it has seeded its data.
    testsupport::MainWindowFixture m_main;
    // Every message request made since init or the test's last clear(), in order.
    QList<ui::MessageRequest> m_messages;
    // What the recording responder answers; Yes unless a test sets another before the question
    // comes.
    ui::Answer m_answer = ui::Answer::Yes;
    // Optional hook run by the responder while the request is still open, so a test can act in the
    // middle of a question.
    std::function<void()> m_onMessage;
};

void tst_frmMainForm::init()
{
    // Starting comes first because the tests insert rows and write settings before calling open(),
    // so the database and folders must already exist.
    m_main.start();
    // The same test object runs every function and row, so state left by the previous one is reset
    // here.
    m_messages.clear();
    m_answer = ui::Answer::Yes;
    m_onMessage = nullptr;
    // Routes every message request to this lambda instead of a real box: it records the request,
    // runs the hook if set, and returns the chosen answer, so no question blocks the test.
    ui::setMessageResponder([this](const ui::MessageRequest &request) {
        m_messages.append(request);
        if (m_onMessage)
            m_onMessage();
        return m_answer;
    });
}

void tst_frmMainForm::cleanup()
{
    // Closes the window and the program folder made by start, so the next row starts from nothing.
    m_main.stop();
}

void tst_frmMainForm::insertSlip(int id, const QString &nouki, const QString &name, const QString &bumon,
                                 int amount, const QString &flags, const QString &insertDate)
{
    // flags: letters M J N S Y for the five stages, each dated 2026/12/0n.
    auto statement = connection().prepare(QStringLiteral(
        "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 顧客部門, 合計消費税込み, 見積もり, 見積もり日付, "
        "受注, 受注日付, 納品, 納品日付, 請求, 請求日付, 入金, 入金日付, 作成日付, 更新日付) "
        "VALUES (?, ?, 'C001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"));
    // 顧客ID is fixed at 'C001' in the SQL and 更新日付 at NULL, so the 16 placeholders are id, due
    // date, name, department, amount, five flag and date pairs, and the creation time.
    statement.bind(1, id).bind(2, nouki).bind(3, name).bind(4, bumon.isEmpty() ? QVariant() : QVariant(bumon));
    statement.bind(5, amount);
    // Stage i binds its flag at 6+2i and its date at 7+2i: for 'N', i is 2, so 1 goes to
    // placeholder 10 and 2026/12/03 to placeholder 11; a stage left out of flags gets 0 and a NULL
    // date.
    const char stages[] = {'M', 'J', 'N', 'S', 'Y'};
    for (int i = 0; i < 5; ++i) {
        const bool on = flags.contains(QLatin1Char(stages[i]));
        statement.bind(6 + 2 * i, on ? 1 : 0);
        statement.bind(7 + 2 * i, on ? QVariant(QStringLiteral("2026/12/0%1").arg(i + 1)) : QVariant());
    }
    // An empty insertDate leaves the creation column blank, as slip 43 in slipRowFormats uses.
    statement.bind(16, insertDate.isEmpty() ? QVariant() : QVariant(insertDate));
    statement.exec();
}

void tst_frmMainForm::insertCustomer(const QString &id, const QString &name, const QString &bumon,
                                     const QString &shimeBi, bool monthly)
{
    auto statement = connection().prepare(QStringLiteral(
        "INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 部門, 締め日, 月締め請求, 値引率) VALUES (?, ?, ?, ?, ?, 0)"));
    // An empty department becomes NULL, which slipRowFormats and customerAndProductRows show as no
    // department text.
    statement.bind(1, id).bind(2, name).bind(3, bumon.isEmpty() ? QVariant() : QVariant(bumon));
    statement.bind(4, shimeBi.isEmpty() ? QVariant() : QVariant(shimeBi)).bind(5, monthly ? 1 : 0);
    statement.exec();
}

void tst_frmMainForm::insertShohin(const QString &id, const QString &number, const QString &name,
                                   const QString &maker, double tanka)
{
    auto statement = connection().prepare(
        QStringLiteral("INSERT INTO 商品テーブル (商品ID, 品番, 品名, 製造元, 単価) VALUES (?, ?, ?, ?, ?)"));
    // Every field is bound as given; tests pass distinct IDs because the list is sorted by them.
    statement.bind(1, id).bind(2, number).bind(3, name).bind(4, maker).bind(5, tanka);
    statement.exec();
}

void tst_frmMainForm::writeFilter(const QString &folder, const QString &name)
{
    // The file name is the filter's name plus the .dkj extension the slip filter folder is read
    // for.
    SearchFilterFile().write(folder + name + QStringLiteral(".") + QStringLiteral("dkj"));
}

void tst_frmMainForm::setSetting(const QString &file, const QString &section, const QString &key,
                                 const QString &value)
{
    // Written through the program's own writer, so tests read back exactly what the window would
    // store.
    QVERIFY(fnWriteSetting(file, section, key, value));
}

void tst_frmMainForm::startupShowsTodaysSlips()
{
    // Inserted out of order with one slip due on another day: only 1 and 3 are due today, listed
    // ascending by number, and 100 + 300 gives the 400 total.
    insertSlip(3, QStringLiteral("2026/12/09"), QStringLiteral("丙"), QString(), 300);
    insertSlip(1, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 100);
    insertSlip(2, QStringLiteral("2026/12/08"), QStringLiteral("乙"), QString(), 200);
    m_main.open();

    QCOMPARE(m_main.form->windowTitle(), QStringLiteral("Quorvex5"));
    QCOMPARE(m_main.form->objectName(), QStringLiteral("frmMainForm"));
    // The start place is the slip root with the date bar's list for today; the leading * marks a
    // list made by the date bar.
    QCOMPARE(location(), (QStringList{"伝票", "*納期：2026/12/09", "", ""}));
    QCOMPARE(m_main.form->CurrentLevel, qint16(1));
    // flgInit is cleared once start-up has run, which lets later activations skip it.
    QVERIFY(!m_main.form->flgInit);
    QCOMPARE(m_main.form->lblTreeCaption(), QStringLiteral("伝票"));
    QCOMPARE(m_main.form->lblListCaption(), QStringLiteral("*納期：2026/12/09"));
    QCOMPARE(m_main.column(0), (QStringList{"000000001", "000000003"}));
    // The slip list has 16 columns, the last headed 更新日.
    QCOMPARE(m_main.form->lvwList->listModel()->columnCount(), 16);
    QCOMPARE(m_main.form->lvwList->listModel()->headerData(15, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("更新日"));
    QCOMPARE(m_main.form->statusPanelText(2), QStringLiteral("合計金額:400円"));
    QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("2件"));
    QVERIFY(m_main.form->dateBar->DayMode);
    // Item 0 of the month box is the empty month, as dateBarHandlers shows, so item 1 is the
    // earliest listed month and strMaxMonth the latest.
    QCOMPARE(m_main.form->dateBar->cmbNouki->currentText(), QStringLiteral("2026/12"));
    QCOMPARE(m_main.form->dateBar->cmbNouki->itemText(1), QStringLiteral("2024/03"));
    QCOMPARE(m_main.form->dateBar->strMaxMonth, QStringLiteral("2028/01"));
    QVERIFY(m_messages.isEmpty());
    // Later activations change nothing.
    m_main.form->ShowCustomerMenu();
    m_main.form->Form_Activate();
    QCOMPARE(location().value(0), QStringLiteral("顧客"));
}

void tst_frmMainForm::startupInMonthModeShowsTheMonth()
{
    // Both settings are read at start: DateItem 2 switches the caption to 受注日 and DayMode False
    // lists the whole month, 2026/12/01 to 2026/12/31, with the month bar shown and the day bar
    // hidden.
    setSetting(settingsFileName(QStringLiteral("Ini")), QStringLiteral("Initial Data"), QStringLiteral("DayMode"),
               QStringLiteral("False"));
    setSetting(settingsFileName(QStringLiteral("Ini")), QStringLiteral("Initial Data"), QStringLiteral("DateItem"),
               QStringLiteral("2"));
    m_main.open();
    QCOMPARE(location().value(1), QStringLiteral("*受注日：2026/12/01～2026/12/31"));
    QVERIFY(!m_main.form->dateBar->DayMode);
    QVERIFY(m_main.form->dateBar->tlbMonthBar->isVisibleTo(m_main.form->dateBar));
    QVERIFY(!m_main.form->dateBar->tlbDayBar->isVisibleTo(m_main.form->dateBar));
}

void tst_frmMainForm::storedSettingsOutOfRangeFallBack_data()
{
    QTest::addColumn<QString>("dateItem");
    QTest::addColumn<QString>("dayMode");
    QTest::addColumn<int>("expectedItem");
    QTest::addColumn<bool>("expectedDayMode");
    // DateItem must be a whole number from 0 to 7, or item 0 is used; DayMode keeps its value for
    // TRUE or FALSE in any case, and anything else such as MAYBE gives true, while a valid 7 is
    // kept.
    QTest::newRow("above 7") << "8" << "TRUE" << 0 << true;
    QTest::newRow("negative") << "-3" << "FALSE" << 0 << false;
    QTest::newRow("not a number") << "x1" << "TRUE" << 0 << true;
    QTest::newRow("fraction") << "2.5" << "TRUE" << 0 << true;
    QTest::newRow("not a Boolean") << "7" << "MAYBE" << 7 << true;
}

void tst_frmMainForm::storedSettingsOutOfRangeFallBack()
{
    QFETCH(QString, dateItem);
    QFETCH(QString, dayMode);
    const QString ini = settingsFileName(QStringLiteral("Ini"));
    setSetting(ini, QStringLiteral("Initial Data"), QStringLiteral("DateItem"), dateItem);
    setSetting(ini, QStringLiteral("Initial Data"), QStringLiteral("DayMode"), dayMode);
    // A stored height that is not a number must not stop start-up or raise a message either.
    setSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("MainMenu Positions"),
               QStringLiteral("ContentsFormHeight"), QStringLiteral("abc"));
    m_main.open();
    QTEST(m_main.form->dateBar->cmbDateItem->currentIndex(), "expectedItem");
    QTEST(m_main.form->dateBar->DayMode, "expectedDayMode");
    QVERIFY(m_messages.isEmpty());
}

void tst_frmMainForm::unloadClosesDatabaseThenSavesSettings()
{
    m_main.open();
    // Item 3 is chosen, then a closing day; the closing day switches the bar to month mode, which
    // the DayMode check confirms.
    m_main.form->dateBar->cmbDateItem->setCurrentIndex(3);
    m_main.form->dateBar->cmbDateItem_Click();
    m_main.form->dateBar->cmbShimeBi->setCurrentIndex(2);
    m_main.form->dateBar->cmbShimeBi_Click();
    QVERIFY(!m_main.form->dateBar->DayMode);
    // 2880 twips in column 2 is stored as the third five-digit slot of the width record.
    m_main.form->lvwList->header()->resizeSection(2, ui::twipsToPixelsX(2880));
    // close runs the unload: the global connection is already gone when close returns, and the
    // settings below were written during that unload.
    m_main.form->close();
    QVERIFY(!gConnection);
    const QString ini = settingsFileName(QStringLiteral("Ini"));
    QCOMPARE(fnReadSetting(ini, QStringLiteral("Initial Data"), QStringLiteral("DateItem")), QStringLiteral("3"));
    QCOMPARE(fnReadSetting(ini, QStringLiteral("Initial Data"), QStringLiteral("DayMode")).toUpper(),
             QStringLiteral("FALSE"));
    QVERIFY(!fnReadSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("Window Positions"),
                           QStringLiteral("frmMainForm"))
                 .isEmpty());
    // Slot k of the width record starts at character 5*k, so .mid(10, 5) is column 2's slot, with
    // 2880 padded to 02880.
    QCOMPARE(fnReadSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("ListViewHeaderColumn Width"),
                           QStringLiteral("frmMainForm"))
                 .mid(10, 5),
             QStringLiteral("02880"));
}

void tst_frmMainForm::treeNodes()
{
    // C2 and C1 are monthly and C3 is not: only monthly customers become 月締め請求 children, keyed ts
    // plus ID/name in ID order, and the slash inside 乙/支店 stays part of the key.
    insertCustomer(QStringLiteral("C2"), QStringLiteral("乙/支店"), QString(), QStringLiteral("20日締め"), true);
    insertCustomer(QStringLiteral("C1"), QStringLiteral("甲"), QString(), QString(), true);
    insertCustomer(QStringLiteral("C3"), QStringLiteral("丙"), QString(), QString(), false);
    // The slip children turn out to be the two fixed rows followed by a and b in name order: the
    // files named like the fixed rows add no row, and the 一時検索 files are not listed.
    for (const QString &name : {QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("全件"),
                                QStringLiteral("検索フィルター"), QStringLiteral("一時検索"),
                                QStringLiteral("一時検索2")})
        writeFilter(gstrDenpyoKensakuFilterFolder, name);
    m_main.open();

    NavigationTree *tree = m_main.form->tvwTree;
    QStringList roots;
    // Every root starts collapsed.
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        roots << tree->topLevelItem(i)->text(0);
        QVERIFY(!tree->topLevelItem(i)->isExpanded());
    }
    QCOMPARE(roots, (QStringList{"伝票", "顧客", "商品", "月締め請求", "印刷フォーム"}));
    QStringList slipKeys, invoiceKeys;
    for (int i = 0; i < tree->topLevelItem(0)->childCount(); ++i)
        slipKeys << NavigationTree::keyOf(tree->topLevelItem(0)->child(i));
    // Child keys are the root's two-letter prefix followed by the row's name.
    QCOMPARE(slipKeys, (QStringList{"de検索フィルター", "de全件", "dea", "deb"}));
    for (int i = 0; i < tree->topLevelItem(3)->childCount(); ++i)
        invoiceKeys << NavigationTree::keyOf(tree->topLevelItem(3)->child(i));
    QCOMPARE(invoiceKeys, (QStringList{"tsC1/甲", "tsC2/乙/支店"}));
    // The print-form root holds seven children, whose third is the monthly-invoice form kind.
    QCOMPARE(tree->topLevelItem(4)->childCount(), 7);
    QCOMPARE(tree->topLevelItem(4)->child(2)->text(0), QStringLiteral("月締め請求書印刷フォーム"));
}

void tst_frmMainForm::treeRouting_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("place");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("listTitle");
    QTest::addColumn<int>("rows");

    // Columns: the key passed to SelectTreeNode, the expected place, CurrentLevel, list caption
    // and rows shown. A root is a level-0 menu whose rows are its entries: five fixed slip rows
    // plus the saved filter a make 6.
    QTest::newRow("slip root with a saved filter") << "de" << QStringList{"伝票", "", "", ""} << 0 << "" << 6;
    // The three slips are due in November, so none is on today's start list but all three are
    // listed here.
    QTest::newRow("all slips") << "de全件" << QStringList{"伝票", "全件", "", ""} << 1 << "全件" << 3;
    // Filter a has no conditions, so it lists every slip.
    QTest::newRow("saved slip filter") << "dea" << QStringList{"伝票", "a", "", ""} << 1 << "a" << 3;
    QTest::newRow("customer root") << "cu" << QStringList{"顧客", "", "", ""} << 0 << "" << 5;
    // Both customers; they are not monthly, so the monthly root below lists none.
    QTest::newRow("all customers") << "cu全件" << QStringList{"顧客", "全件", "", ""} << 1 << "全件" << 2;
    QTest::newRow("product root") << "sh" << QStringList{"商品", "", "", ""} << 0 << "" << 5;
    QTest::newRow("all products") << "sh全件" << QStringList{"商品", "全件", "", ""} << 1 << "全件" << 1;
    // The filter folders: the add row, then the saved filters.
    QTest::newRow("slip filter folder") << "de検索フィルター" << QStringList{"伝票", "検索フィルター", "", ""} << 1
                                        << "検索フィルター" << 2;
    QTest::newRow("product filter folder")
        << "sh検索フィルター" << QStringList{"商品", "検索フィルター", "", ""} << 1 << "検索フィルター" << 1;
    // The monthly root lists 0 rows but, unlike the other roots, captions its list with its own
    // name.
    QTest::newRow("monthly invoices") << "ts" << QStringList{"月締め請求", "", "", ""} << 0 << "月締め請求" << 0;
    // The key is routed without a monthly customer behind it; the second place part is the key
    // with its ts prefix removed, slash and all.
    QTest::newRow("invoices of a customer whose name holds a slash")
        << "tsC2/乙/支店" << QStringList{"月締め請求", "C2/乙/支店", "", ""} << 1 << "C2/乙/支店" << 1;
    // The own-company row and the seven kinds; a kind's list holds its add row.
    QTest::newRow("print forms") << "sy" << QStringList{"印刷フォーム", "", "", ""} << 0 << "" << 8;
    QTest::newRow("print forms of one kind") << "sy伝票印刷フォーム" << QStringList{"印刷フォーム", "伝票印刷フォーム", "", ""}
                                             << 1 << "伝票印刷フォーム" << 1;
    // An unknown prefix leaves the start place as it was, whose list is empty since no slip is due
    // today.
    QTest::newRow("unknown branch changes nothing")
        << "xx" << QStringList{"伝票", "*納期：2026/12/09", "", ""} << 1 << "*納期：2026/12/09" << 0;
}

void tst_frmMainForm::treeRouting()
{
    insertSlip(1, QStringLiteral("2026/11/01"), QStringLiteral("甲"), QString(), 1);
    insertSlip(2, QStringLiteral("2026/11/02"), QStringLiteral("甲"), QString(), 1);
    insertSlip(3, QStringLiteral("2026/11/03"), QStringLiteral("甲"), QString(), 1);
    insertCustomer(QStringLiteral("C1"), QStringLiteral("甲"), QString(), QString(), false);
    insertCustomer(QStringLiteral("C2"), QStringLiteral("乙"), QString(), QString(), false);
    insertShohin(QStringLiteral("P1"), QStringLiteral("N"), QStringLiteral("品"), QStringLiteral("M"), 1);
    writeFilter(gstrDenpyoKensakuFilterFolder, QStringLiteral("a"));
    m_main.open();

    QFETCH(QString, key);
    m_main.form->SelectTreeNode(key);
    QTEST(location(), "place");
    QTEST(int(m_main.form->CurrentLevel), "level");
    QTEST(m_main.form->lblListCaption(), "listTitle");
    QTEST(m_main.form->lvwList->rowCountShown(), "rows");
    // The tree caption follows the first part of the place in every row.
    QCOMPARE(m_main.form->lblTreeCaption(), location().value(0));
    QVERIFY(m_messages.isEmpty());

    // Showing the place again reads the same rows.
    m_main.form->RefreshView();
    QTEST(location(), "place");
    QTEST(m_main.form->lvwList->rowCountShown(), "rows");
}

void tst_frmMainForm::rootMenuRowsAndFilterNames()
{
    // Of these five files only aa and zz appear in the menu, after the fixed rows and in name
    // order.
    for (const QString &name : {QStringLiteral("zz"), QStringLiteral("aa"), QStringLiteral("全件"),
                                QStringLiteral("一時検索"), QStringLiteral("一時検索X")})
        writeFilter(gstrDenpyoKensakuFilterFolder, name);
    m_main.open();
    m_main.form->ShowDenpyoMenu();
    QCOMPARE(m_main.column(0), (QStringList{"新規伝票", "伝票修正", "検索", "検索フィルター", "全件", "aa", "zz"}));
    QCOMPARE(m_main.column(1).value(5), QStringLiteral("aaの伝票を検索します..."));
    // Column 2 holds each row's hidden command code: 0 to 4 for the fixed rows and 9 plus the name
    // for a saved filter. Dispatch follows the code, so a filter named like a fixed row still
    // opens as a filter, as filterRowIsDispatchedAsFilter checks.
    QCOMPARE(m_main.column(2), (QStringList{"0", "1", "2", "3", "4", "9aa", "9zz"}));
    QVERIFY(m_main.form->lvwList->isColumnHidden(2));
    const MainListModel *model = m_main.form->lvwList->listModel();
    QCOMPARE(model->image(0), 22);
    QCOMPARE(model->image(3), 17);
    QCOMPARE(model->image(5), 2);
    // A root menu shows only the Ctrl+F hint and clears the total and the count.
    QCOMPARE(m_main.form->statusPanelText(1), QStringLiteral("[Ctrl]+F-検索"));
    QCOMPARE(m_main.form->statusPanelText(2), QString());
    QCOMPARE(m_main.form->statusPanelText(3), QString());

    m_main.form->ShowCustomerMenu();
    QCOMPARE(m_main.column(0), (QStringList{"新規顧客", "顧客修正", "検索", "検索フィルター", "全件"}));
    QCOMPARE(model->image(0), 23);
    QCOMPARE(model->image(2), 12);
    m_main.form->ShowShohinMenu();
    QCOMPARE(m_main.column(0), (QStringList{"新規商品", "商品修正", "検索", "検索フィルター", "全件"}));
    QCOMPARE(model->image(1), 6);
}

void tst_frmMainForm::filterRowIsDispatchedAsFilter()
{
    insertSlip(1, QStringLiteral("2026/11/01"), QStringLiteral("甲"), QString(), 1);
    // A saved filter named exactly like the first fixed row of the slip menu.
    writeFilter(gstrDenpyoKensakuFilterFolder, QStringLiteral("新規伝票"));
    m_main.open();
    m_main.form->ShowDenpyoMenu();
    MainListView *list = m_main.form->lvwList;
    QCOMPARE(m_main.column(0).value(5), QStringLiteral("新規伝票"));
    // Row 5 is the saved filter, after the five fixed rows; emitting openRequested runs the same
    // path as opening the row from the list.
    list->setCurrentIndex(list->listModel()->index(5, 0));
    emit list->openRequested();
    // It lists slips under the filter's name at level 1 instead of opening a new-slip editor.
    QCOMPARE(location(), (QStringList{"伝票", "新規伝票", "", ""}));
    QCOMPARE(list->rowCountShown(), 1);

    // The fixed 全件 row of the customer menu lists the customers.
    m_main.form->ShowCustomerMenu();
    // Row 4 of the customer menu is 全件, after 新規顧客, 顧客修正, 検索 and 検索フィルター.
    list->setCurrentIndex(list->listModel()->index(4, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(location(), (QStringList{"顧客", "全件", "", ""}));

    // Its 検索フィルター row goes to the customers' filter folder.
    m_main.form->ShowCustomerMenu();
    // Row 3 is 検索フィルター; Return on it moves to level 1 like the tree node with that key.
    list->setCurrentIndex(list->listModel()->index(3, 0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(location(), (QStringList{"顧客", "検索フィルター", "", ""}));
    QCOMPARE(m_main.form->CurrentLevel, qint16(1));
}

void tst_frmMainForm::commandFlagsPerView_data()
{
    QTest::addColumn<QString>("key");
    // select all, up, copy/paste, delete, find, list print, new, write file,
    // bulk progress, rename, basic settings
    QTest::addColumn<QString>("flags");
    QTest::addColumn<QString>("panel1");
    // Each string reads commandEnabled(1) to (11) in the order of the comment above: a root menu
    // allows find, new and basic settings only.
    QTest::newRow("slip menu") << "de" << "00001010001" << "[Ctrl]+F-検索";
    QTest::newRow("customer menu") << "cu" << "00001010001" << "[Ctrl]+F-検索";
    // A slip list allows everything except rename.
    QTest::newRow("slip list") << "de全件" << "11111111101"
                               << "ESC-上へ  F2-編集  [Ctrl]+F-検索  [Ctrl]+C-コピー  [Ctrl]+V-貼り付け  "
                                  "[Ctrl]+A-すべて選択";
    // Customer and product lists also lose bulk progress; their hints differ from the slip list's
    // in the single space before [Ctrl]+V.
    QTest::newRow("customer list") << "cu全件" << "11111111001"
                                   << "ESC-上へ  F2-編集  [Ctrl]+F-検索  [Ctrl]+C-コピー [Ctrl]+V-貼り付け  "
                                      "[Ctrl]+A-すべて選択";
    QTest::newRow("product list") << "sh全件" << "11111111001"
                                  << "ESC-上へ  F2-編集  [Ctrl]+F-検索  [Ctrl]+C-コピー [Ctrl]+V-貼り付け  "
                                     "[Ctrl]+A-すべて選択";
    // A filter folder allows select all, up, delete, find, new, rename and basic settings, but no
    // copy, paste, list print, write file or bulk progress.
    QTest::newRow("filter folder") << "cu検索フィルター" << "11011010011" << "ESC-上へ  [Ctrl]+F-検索";
    QTest::newRow("monthly-invoice root") << "ts" << "00000000001" << "";
    // A customer's saved invoices allow select all, up, delete and basic settings, and the hint
    // offers F2.
    QTest::newRow("saved invoices of a customer") << "tsC1/甲" << "11010000001" << "ESC-上へ  F2-編集";
    QTest::newRow("print-form root") << "sy" << "00000000001" << "";
    // One print-form kind matches the filter folder's flags except find, and its hint ends in two
    // spaces.
    QTest::newRow("print forms of one kind") << "sy顧客印刷フォーム" << "11010010011" << "ESC-上へ  ";
}

void tst_frmMainForm::commandFlagsPerView()
{
    m_main.open();
    QFETCH(QString, key);
    QFETCH(QString, flags);
    m_main.form->SelectTreeNode(key);
    QString actual;
    // Builds the same 11-character string from the window's own answers, so one comparison covers
    // every flag.
    for (int flag = 1; flag <= 11; ++flag)
        actual += m_main.form->commandEnabled(flag) ? QLatin1Char('1') : QLatin1Char('0');
    QCOMPARE(actual, flags);
    QTEST(m_main.form->statusPanelText(1), "panel1");

    auto on = [&](int flag) { return flags.at(flag - 1) == QLatin1Char('1'); };
    // Multiple selection in the list follows flag 1, select all.
    QCOMPARE(m_main.form->lvwList->multiSelect(), on(1));
    const struct {
        const char *button;
        QAction *menu;
        int flag;
    } items[] = {{"SelectAll", m_main.form->mnuSelectAll, 1}, {"UpFolder", nullptr, 2}, {"Copy", m_main.form->mnuCopy, 3},
                 {"Paste", m_main.form->mnuPaste, 3},         {"Delete", m_main.form->mnuDelete, 4}, {"Find", m_main.form->mnuFind, 5},
                 {"ListPrint", m_main.form->mnuListPrint, 6}, {"New", m_main.form->mnuNew, 7},
                 {"WriteFile", m_main.form->mnuWriteFile, 8}, {"Shinko", m_main.form->mnuShinko, 9},
                 {nullptr, m_main.form->mnuRename, 10},       {"SystemInfo", m_main.form->mnuSystemInfo, 11}};
    for (const auto &item : items) {
        if (item.button)
            QCOMPARE(m_main.form->toolbarButton(QString::fromLatin1(item.button))->isEnabled(), on(item.flag));
        if (item.menu)
            QCOMPARE(item.menu->isEnabled(), on(item.flag));
    }
    // Refresh and Help stay enabled in every view listed.
    QVERIFY(m_main.form->toolbarButton(QStringLiteral("Refresh"))->isEnabled());
    QVERIFY(m_main.form->toolbarButton(QStringLiteral("Help"))->isEnabled());
}

void tst_frmMainForm::escapeGoesUp()
{
    m_main.open();
    m_main.form->SelectTreeNode(QStringLiteral("sh全件"));
    // Escape on a level-1 list returns to its root menu at level 0; a second Escape at the root
    // changes nothing.
    QTest::keyClick(m_main.form->lvwList, Qt::Key_Escape);
    QCOMPARE(location(), (QStringList{"商品", "", "", ""}));
    QCOMPARE(m_main.form->CurrentLevel, qint16(0));
    QTest::keyClick(m_main.form->lvwList, Qt::Key_Escape);
    QCOMPARE(location(), (QStringList{"商品", "", "", ""}));
    // A slip list shown directly rather than from the tree; the toolbar's UpFolder then goes up
    // like Escape.
    m_main.form->ShowDenpyoList(QStringLiteral("全件"), QStringLiteral("全件"), true);
    emit m_main.form->toolbarCommand(QStringLiteral("UpFolder"));
    QCOMPARE(location(), (QStringList{"伝票", "", "", ""}));

    // The filter folder, the saved invoices and the print forms of one kind
    // go up to their roots; F2 there changes nothing.
    const struct {
        const char *node;
        QStringList root;
    } places[] = {{"de検索フィルター", {"伝票", "", "", ""}},
                  {"tsC1/甲", {"月締め請求", "", "", ""}},
                  {"sy商品印刷フォーム", {"印刷フォーム", "", "", ""}}};
    for (const auto &place : places) {
        // F2 has no record to edit in these views, so the place must stay the same before Escape
        // takes it to the root.
        m_main.form->SelectTreeNode(QString::fromUtf8(place.node));
        const QStringList list = location();
        QTest::keyClick(m_main.form->lvwList, Qt::Key_F2);
        QCOMPARE(location(), list);
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Escape);
        QCOMPARE(location(), place.root);
        QCOMPARE(m_main.form->CurrentLevel, qint16(0));
    }
}

void tst_frmMainForm::dateBarHandlers()
{
    // C001 matches the 顧客ID fixed into every inserted slip, so choosing this customer keeps all
    // three slips.
    insertCustomer(QStringLiteral("C001"), QStringLiteral("甲"), QString(), QString(), false);
    insertSlip(1, QStringLiteral("2026/11/25"), QStringLiteral("甲"), QString(), 1);
    insertSlip(2, QStringLiteral("2026/12/20"), QStringLiteral("甲"), QString(), 1);
    insertSlip(3, QStringLiteral("2026/12/21"), QStringLiteral("甲"), QString(), 1);
    m_main.open();
    DateBar *bar = m_main.form->dateBar;

    m_main.form->ShowCustomerMenu();
    // 20日締め runs from the 21st of the previous month to the 20th of the chosen one: 2026/11/21 to
    // 2026/12/20, so slips due 11/25 and 12/20 are listed and 12/21 is not, and a closing day puts
    // the bar in month mode.
    bar->cmbShimeBi->setCurrentIndex(bar->cmbShimeBi->findText(QStringLiteral("20日締め")));
    bar->cmbShimeBi_Click();
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/11/21～2026/12/20"));
    QCOMPARE(m_main.column(0), (QStringList{"000000001", "000000002"}));
    QVERIFY(!bar->DayMode);

    // Index 1 is the first customer after the empty entry; count() below shows two entries in all.
    bar->cmbKokyaku->setCurrentIndex(1);
    bar->cmbKokyaku_Click();
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/11/21～2026/12/20  顧客:C001/甲"));

    // The empty month drops the closing day and the date part.
    bar->cmbNouki->setCurrentIndex(0);
    bar->cmbNouki_Click();
    QCOMPARE(bar->cmbShimeBi->currentText(), QString());
    QCOMPARE(location().value(1), QStringLiteral("*顧客:C001/甲"));
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 3);

    // A day outside the month list leaves the month box as it is.
    bar->setPickerQuietly(QDate(2030, 5, 1));
    bar->dtpNouki_Change();
    QVERIFY(bar->DayMode);
    QCOMPARE(bar->cmbNouki->currentText(), QString());
    // 2026/11/25 is in the list, so the month box follows it, and day mode lists only slip 1.
    bar->setPickerQuietly(QDate(2026, 11, 25));
    bar->dtpNouki_Change();
    QCOMPARE(bar->cmbNouki->currentText(), QStringLiteral("2026/11"));
    QCOMPARE(m_main.column(0), (QStringList{"000000001"}));

    // Closing the calendar on the same day in month mode lists that day.
    bar->cmbNouki->setCurrentIndex(bar->cmbNouki->findText(QStringLiteral("2026/12")));
    bar->cmbNouki_Click();
    QCOMPARE(bar->dtpNouki->date(), QDate(2026, 12, 1));
    // Dropping the calendar and closing it with the date unchanged still lists that day and leaves
    // month mode.
    bar->dtpNouki_DropDown();
    bar->dtpNouki_CloseUp();
    QVERIFY(bar->DayMode);
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/12/01  顧客:C001/甲"));

    // Reloading the customer box drops the chosen customer.
    m_main.form->LoadKokyakuCombo();
    QCOMPARE(bar->cmbKokyaku->currentText(), QString());
    QCOMPARE(bar->cmbKokyaku->count(), 2);
}

void tst_frmMainForm::dateBarSteps()
{
    m_main.open();
    DateBar *bar = m_main.form->dateBar;
    // From today, 2026/12/09, NextDay lists the 10th, and two BeforeDay steps list the 8th.
    emit m_main.form->toolbarCommand(QStringLiteral("NextDay"));
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/12/10"));
    emit m_main.form->toolbarCommand(QStringLiteral("BeforeDay"));
    emit m_main.form->toolbarCommand(QStringLiteral("BeforeDay"));
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/12/08"));

    // NextMonth from day mode moves to month mode on the following month, listing 2027/01/01 to
    // 2027/01/31.
    emit m_main.form->toolbarCommand(QStringLiteral("NextMonth"));
    QVERIFY(!bar->DayMode);
    QCOMPARE(location().value(1), QStringLiteral("*納期：2027/01/01～2027/01/31"));
    // On the last month NextMonth stays put.
    bar->cmbNouki->setCurrentIndex(bar->cmbNouki->count() - 1);
    emit m_main.form->toolbarCommand(QStringLiteral("NextMonth"));
    QCOMPARE(bar->cmbNouki->currentIndex(), bar->cmbNouki->count() - 1);
    // Index 0 is the empty month; the index is set without its handler, so the place is still
    // January's, and BeforeMonth there changes neither the index nor the place.
    bar->cmbNouki->setCurrentIndex(0);
    const QStringList before = location();
    emit m_main.form->toolbarCommand(QStringLiteral("BeforeMonth"));
    QCOMPARE(bar->cmbNouki->currentIndex(), 0);
    QCOMPARE(location(), before);
}

// The day of the date bar, typed or picked in its calendar: only the days a
// user ends on are listed, not each valid day passed on the way ("2026/1"
// is in January), and the list shown is the final day's.
void tst_frmMainForm::dateBarTakesDatesAsTyped_data()
{
    // The shared key rows, tagged for this bar, so typed and calendar sequences are checked here
    // like on other date pickers.
    datekeys::addDateKeyRows({"date bar"});
}

void tst_frmMainForm::dateBarTakesDatesAsTyped()
{
    m_main.open();
    // Keys are only sent once this succeeds; the test stops here otherwise.
    QVERIFY(DialogDriver::open(m_main.form.get()));
    DateBar *bar = m_main.form->dateBar;
    const QDate start = bar->dtpNouki->date();
    QList<QDate> listed;
    // Each listRequested records the picker's date at that moment, so the days actually listed can
    // be counted afterwards.
    connect(bar, &DateBar::listRequested, this, [&] { listed << bar->dtpNouki->date(); });

    // The helper sends the row's keys and checks the widgets' own state; after a failure there the
    // checks below would only repeat it.
    datekeys::checkDateKeys(m_main.form.get(), bar->dtpNouki, bar->cmbNouki);
    if (QTest::currentTestFailed())
        return;

    const QDate final = bar->dtpNouki->date();
    // QTRY waits because the final list may be shown after the last key has been handled.
    QTRY_COMPARE(location().value(1), QStringLiteral("*納期：") + final.toString(QStringLiteral("yyyy/MM/dd")));
    // Only the start day and the final day may be listed, at most once each, and the final day
    // exactly once when it differs: a day passed on the way, such as January while typing 2026/1,
    // fails here.
    for (const QDate &day : std::as_const(listed))
        QVERIFY2(day == start || day == final, qPrintable(day.toString(Qt::ISODate)));
    QVERIFY(listed.size() <= 2);
    if (final != start)
        QCOMPARE(listed.count(final), 1);
}

// The main window closed with the date bar's calendar open and a date half
// typed in it: nothing of the typed date is left behind.
void tst_frmMainForm::closedWithADateHalfTypedInTheCalendar()
{
    m_main.open();
    QVERIFY(DialogDriver::open(m_main.form.get()));
    // Leaves the calendar open with a partial date in it.
    calendartyping::typeHalfADate(m_main.form->dateBar->dtpNouki);
    m_main.form->close();
    // The window is destroyed straight after close, while the typed state is still there; the test
    // fails only through a failing check or a crash inside these calls.
    m_main.form.reset();
}

void tst_frmMainForm::addLimitColumns()
{
    // Static so that both soft-limit _data methods can add the same columns.
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("rows");
}

void tst_frmMainForm::setListCheckCount(int limit)
{
    // Writes the number column of the DenpyoListCheckCount row of 基本情報テーブル, where the window reads
    // the count; limit is bound, not formatted into the SQL.
    connection().prepare(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = ? WHERE 基本情報ID = "
                                        "'DenpyoListCheckCount'"))
        .bind(1, limit)
        .exec();
}

void tst_frmMainForm::softLimit_data()
{
    addLimitColumns();
    // Three slips: a limit of 3 equals the count and does not ask, since asking needs more rows
    // than the limit; limit 2 asks, and Yes lists all three while No lists none; limit 0 never
    // asks, even with No set.
    QTest::newRow("count equals the limit") << 3 << int(ui::Answer::Yes) << false << 3;
    QTest::newRow("over the limit, yes") << 2 << int(ui::Answer::Yes) << true << 3;
    QTest::newRow("over the limit, no") << 2 << int(ui::Answer::No) << true << 0;
    QTest::newRow("no limit") << 0 << int(ui::Answer::No) << false << 3;
}

void tst_frmMainForm::softLimit()
{
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("甲"), QString(), 1000);
    QFETCH(int, limit);
    setListCheckCount(limit);
    m_main.open();
    QFETCH(int, answer);
    // The answer is set after open, and the messages cleared, so only the question raised by this
    // selection is counted.
    m_answer = ui::Answer(answer);
    m_messages.clear();
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));

    QFETCH(bool, asked);
    QCOMPARE(m_messages.size(), asked ? 1 : 0);
    if (asked) {
        const ui::MessageRequest &question = m_messages.first();
        // The count in the message is the limit, 2, not the number of slips.
        QCOMPARE(question.text, QStringLiteral("伝票の件数が2件を超えています。処理を続行しますか？\n\n"
                                               "(このチェック件数は基本設定で変更できます。)"));
        QCOMPARE(question.title, QStringLiteral("検索"));
        QCOMPARE(question.icon, ui::Icon::Question);
        QCOMPARE(question.buttons, ui::Buttons::YesNo);
        QCOMPARE(question.defaultAnswer, ui::Answer::Yes);
    }
    QFETCH(int, rows);
    QCOMPARE(m_main.form->lvwList->rowCountShown(), rows);
    QCOMPARE(location(), (QStringList{"伝票", "全件", "", ""}));
    // Three slips of 1000 give 3,000 with grouping; a refused list shows a total of 0.
    QCOMPARE(m_main.form->statusPanelText(2), rows ? QStringLiteral("合計金額:3,000円") : QStringLiteral("合計金額:0円"));
    QCOMPARE(m_main.form->statusPanelText(3), QString::number(rows) + QStringLiteral("件"));
}

void tst_frmMainForm::lineConditionJoinRunsOnce_data()
{
    addLimitColumns();
    // Two slips match the filter below, so a limit of 1 asks, 2 does not, and 0 turns the check
    // off.
    QTest::newRow("over the limit, yes") << 1 << int(ui::Answer::Yes) << true << 2;
    QTest::newRow("over the limit, no") << 1 << int(ui::Answer::No) << true << 0;
    QTest::newRow("within the limit") << 2 << int(ui::Answer::No) << false << 2;
    QTest::newRow("no limit") << 0 << int(ui::Answer::No) << false << 2;
}

// A saved filter with a line condition is counted for the soft limit and
// listed by one run of its join.
void tst_frmMainForm::lineConditionJoinRunsOnce()
{
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("甲"), QString(), 1000);
    // The name goes inside quotes in the SQL, so each name used here contains no quote.
    const QString line = QStringLiteral("INSERT INTO 明細テーブル (伝票番号, 明細番号, 品名, 単価, 数量, 金額) "
                                        "VALUES (%1, %2, '%3', 1, 1, 1)");
    // Slip 1 has two matching lines and slip 3 one, slip 2 none: the filter lists slips 1 and 3,
    // and slip 1 only once despite its two lines.
    connection().exec(line.arg(1).arg(1).arg(QStringLiteral("六角ボルト")));
    connection().exec(line.arg(1).arg(2).arg(QStringLiteral("ボルト M8")));
    connection().exec(line.arg(2).arg(1).arg(QStringLiteral("ナット")));
    connection().exec(line.arg(3).arg(1).arg(QStringLiteral("ボルト")));
    QFETCH(int, limit);
    setListCheckCount(limit);
    m_main.open();
    // One condition on the line field 品名 with value ボルト; the filter is written after open, so it
    // is read when the list is shown.
    SearchFilterFile filter;
    filter.addCondition(QStringLiteral("rt5D"), QStringLiteral("品名"), QStringLiteral("S33品名@ボルト"),
                        QStringLiteral("ボルト"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    filter.write(gstrDenpyoKensakuFilterFolder + QStringLiteral("ボルト.dkj"));
    QFETCH(int, answer);
    m_answer = ui::Answer(answer);
    m_messages.clear();

    int joins = 0;
    // SQLITE_TRACE_STMT passes the statement's text as the fourth argument; a captureless lambda
    // converts to the plain function pointer sqlite3_trace_v2 takes, and the counter comes through
    // the context pointer.
    const auto countJoins = [](unsigned, void *counter, void *, void *sql) -> int {
        if (QString::fromUtf8(static_cast<const char *>(sql)).contains(QStringLiteral("JOIN 明細テーブル")))
            ++*static_cast<int *>(counter);
        return 0;
    };
    // Tracing covers only the call under test and is turned off with a zero mask right after.
    sqlite3_trace_v2(connection().handle(), SQLITE_TRACE_STMT, countJoins, &joins);
    m_main.form->ShowDenpyoList(QStringLiteral("ボルト"), QStringLiteral("ボルト"), true);
    sqlite3_trace_v2(connection().handle(), 0, nullptr, nullptr);

    // One join whether the question is asked and whatever the answer: the count and the rows come
    // from the same run.
    QCOMPARE(joins, 1);
    QFETCH(bool, asked);
    QCOMPARE(m_messages.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_messages.first().text.startsWith(QStringLiteral("伝票の件数が1件を超えています。")));
    QFETCH(int, rows);
    QCOMPARE(m_main.form->lvwList->rowCountShown(), rows);
    QCOMPARE(m_main.column(0), rows ? (QStringList{"000000001", "000000003"}) : QStringList());
    QCOMPARE(m_main.form->statusPanelText(3), QString::number(rows) + QStringLiteral("件"));
}

void tst_frmMainForm::slipConditionListRunsOnce_data()
{
    // The same rows apply: slips 1 and 3 match, so limits 1, 2 and 0 behave as before.
    lineConditionJoinRunsOnce_data();
}

// A saved filter on the slip table alone is listed by one run of its
// statement too: the soft limit is judged on the rows as they are read, and
// the question comes once they pass it.
void tst_frmMainForm::slipConditionListRunsOnce()
{
    // Slip 2 gets another customer name, so the condition on 顧客名 matches slips 1 and 3.
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/10/01"), id == 2 ? QStringLiteral("乙") : QStringLiteral("甲"), QString(),
                   1000);
    QFETCH(int, limit);
    setListCheckCount(limit);
    m_main.open();
    SearchFilterFile filter;
    filter.addCondition(QStringLiteral("rt2D"), QStringLiteral("顧客名"), QStringLiteral("S22顧客名@甲"),
                        QStringLiteral("甲"), QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
    filter.write(gstrDenpyoKensakuFilterFolder + QStringLiteral("甲.dkj"));
    QFETCH(int, answer);
    m_answer = ui::Answer(answer);
    m_messages.clear();

    int runs = 0;
    // Any statement reading the slip table counts, so a separate count query before the list query
    // would make two.
    const auto countRuns = [](unsigned, void *counter, void *, void *sql) -> int {
        if (QString::fromUtf8(static_cast<const char *>(sql)).contains(QStringLiteral("FROM 伝票テーブル")))
            ++*static_cast<int *>(counter);
        return 0;
    };
    sqlite3_trace_v2(connection().handle(), SQLITE_TRACE_STMT, countRuns, &runs);
    m_main.form->ShowDenpyoList(QStringLiteral("甲"), QStringLiteral("甲"), true);
    sqlite3_trace_v2(connection().handle(), 0, nullptr, nullptr);

    // The list is read by exactly one statement, with or without the question.
    QCOMPARE(runs, 1);
    QFETCH(bool, asked);
    QCOMPARE(m_messages.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY(m_messages.first().text.startsWith(QStringLiteral("伝票の件数が1件を超えています。")));
    QFETCH(int, rows);
    QCOMPARE(m_main.column(0), rows ? (QStringList{"000000001", "000000003"}) : QStringList());
    // Two matching slips of 1000 give 2,000.
    QCOMPARE(m_main.form->statusPanelText(2), rows ? QStringLiteral("合計金額:2,000円") : QStringLiteral("合計金額:0円"));
    QCOMPARE(m_main.form->statusPanelText(3), QString::number(rows) + QStringLiteral("件"));
}

void tst_frmMainForm::viewRequestDuringABuildRunsAfterIt()
{
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("甲"), QString(), 1);
    // A limit of 1 makes the three-slip list below ask its question.
    connection().exec(QStringLiteral(
        "UPDATE 基本情報テーブル SET 数値型データ = 1 WHERE 基本情報ID = 'DenpyoListCheckCount'"));
    m_main.open();
    // A click that arrives while the question is open.
    bool ranInside = false;
    // Runs while the question is open: a second view request through runView, as a click arriving
    // then would make.
    m_onMessage = [&] {
        m_main.form->runView([&] { m_main.form->ShowCustomerMenu(); });
        ranInside = location().value(0) == QStringLiteral("顧客");
    };
    // The outer request is wrapped in runView too, so both go through the same queue.
    m_main.form->runView([&] { m_main.form->SelectTreeNode(QStringLiteral("de全件")); });
    // The inner request did not run inside the question; it ran after the outer view finished, so
    // the customer menu ends up shown.
    QVERIFY(!ranInside);
    QCOMPARE(location(), (QStringList{"顧客", "", "", ""}));
    QCOMPARE(m_main.column(0).value(0), QStringLiteral("新規顧客"));
}

void tst_frmMainForm::slipRowFormats()
{
    // Number 42 is padded to nine digits, the due date shown as yy/MM/dd, the department in
    // parentheses after the name, and the amount grouped; the M and N flags each show >> with
    // their stage date.
    insertSlip(42, QStringLiteral("2026/12/24"), QStringLiteral("山田商店"), QStringLiteral("営業部"), 1234567,
               QStringLiteral("MN"), QStringLiteral("2026/12/01 09:08:07"));
    // No due date, amount 0, no flags and no creation time: every column but number, name and
    // amount is blank.
    insertSlip(43, QString(), QStringLiteral("佐藤"), QString(), 0, QString(), QString());
    m_main.open();
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    const MainListModel *model = m_main.form->lvwList->listModel();
    QStringList first;
    for (int col = 0; col < 16; ++col)
        first << model->text(0, col);
    // Stage flag and date pairs fill columns 4 to 13 in the order M, J, N, S, Y, so N's 26/12/03
    // lands in column 9; column 14 is the creation time and 15 the blank update time.
    QCOMPARE(first, (QStringList{"000000042", "26/12/24", "山田商店 (営業部)", "1,234,567", ">>", "26/12/01", "",
                                 "", ">>", "26/12/03", "", "", "", "", "26/12/01 09:08:07", ""}));
    QStringList second;
    for (int col = 0; col < 16; ++col)
        second << model->text(1, col);
    QCOMPARE(second, (QStringList{"000000043", "", "佐藤", "0", "", "", "", "", "", "", "", "", "", "", "", ""}));
    QCOMPARE(m_main.form->statusPanelText(2), QStringLiteral("合計金額:1,234,567円"));
    // The amount column's header is right-aligned.
    QCOMPARE(model->headerData(3, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
             int(Qt::AlignRight));
}

void tst_frmMainForm::slipImages_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("image");
    // The image follows the latest stage present: adding M to J changes nothing, and Y gives the
    // same image alone or after J.
    QTest::newRow("none") << "" << 18;
    QTest::newRow("estimate only") << "M" << 18;
    QTest::newRow("order") << "MJ" << 4;
    QTest::newRow("delivered") << "J" << 4;
    QTest::newRow("delivered after order") << "JN" << 33;
    QTest::newRow("invoiced") << "MJNS" << 34;
    QTest::newRow("paid wins") << "JY" << 19;
    QTest::newRow("paid alone") << "Y" << 19;
}

void tst_frmMainForm::slipImages()
{
    QFETCH(QString, flags);
    insertSlip(1, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 1, flags);
    m_main.open();
    // The slip is due today, so the start list shows it without choosing a node.
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 1);
    QTEST(m_main.form->lvwList->listModel()->image(0), "image");
    // The image index is also given as an icon in the first column.
    QVERIFY(!m_main.form->lvwList->listModel()->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
}

void tst_frmMainForm::customerAndProductRows()
{
    // C2 has a department and a closing day and is not monthly; C1 has neither and is monthly. The
    // list is in ID order.
    insertCustomer(QStringLiteral("C2"), QStringLiteral("乙"), QStringLiteral("総務"), QStringLiteral("20日締め"), false);
    insertCustomer(QStringLiteral("C1"), QStringLiteral("甲"), QString(), QString(), true);
    insertShohin(QStringLiteral("P1"), QStringLiteral("N-1"), QStringLiteral("ねじ"), QStringLiteral("A社"), 12.5);
    insertShohin(QStringLiteral("P2"), QStringLiteral("N-2"), QStringLiteral("板"), QStringLiteral("B社"), 1234567.5);
    insertShohin(QStringLiteral("P3"), QStringLiteral("N-3"), QStringLiteral("棒"), QStringLiteral("C社"), 1200);
    insertShohin(QStringLiteral("P4"), QStringLiteral("N-4"), QStringLiteral("箱"), QStringLiteral("D社"),
                 123456789012.25);
    m_main.open();
    m_main.form->SelectTreeNode(QStringLiteral("cu全件"));
    const MainListModel *model = m_main.form->lvwList->listModel();
    QCOMPARE(m_main.column(0), (QStringList{"C1", "C2"}));
    QCOMPARE((QStringList{model->text(1, 1), model->text(1, 2), model->text(1, 3)}),
             (QStringList{"乙", "総務", "20日締め"}));
    // C1 has no closing day, so that column is empty.
    QCOMPARE(model->text(0, 3), QString());
    QCOMPARE(model->image(0), 3);
    QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("2件"));
    // Customer lists show a count but no total.
    QCOMPARE(m_main.form->statusPanelText(2), QString());

    m_main.form->SelectTreeNode(QStringLiteral("sh全件"));
    // Prices are right-aligned by padding to 11 characters, with no decimals for whole numbers;
    // 123,456,789,012.25 is longer and shown whole.
    QCOMPARE(m_main.column(4), (QStringList{"       12.5", "1,234,567.5", "      1,200", "123,456,789,012.25"}));
    QCOMPARE(model->text(0, 1), QStringLiteral("N-1"));
    QCOMPARE(model->text(0, 3), QStringLiteral("A社"));
    QCOMPARE(model->image(0), 6);
    QCOMPARE(model->columnCount(), 5);

    // Going back without a rebuild keeps the short hint of the command state.
    m_main.form->ShowShohinList(QStringLiteral("全件"), false);
    QCOMPARE(m_main.form->statusPanelText(1), QStringLiteral("ESC-上へ  [Ctrl]+F-検索"));
    QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("4件"));
}

void tst_frmMainForm::popupMenus_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("forms");
    QTest::addColumn<QString>("menu");
    // The enabled items of the record menu, print entries aside.
    QTest::addColumn<QStringList>("enabled");
    QTest::addColumn<bool>("printEnabled");

    // The full list of item-menu entries, as enabled for one selected slip.
    const QStringList all{"新規作成", "表示", "編集", "コピー", "貼り付け", "削除", "参照作成",
                          "進行状況", "補足情報", "伝票複写", "伝票分割"};
    // Twelve forms named F01 to F12, more than the print entries available.
    QStringList twelve;
    for (int i = 1; i <= 12; ++i)
        twelve << QStringLiteral("F%1").arg(i, 2, 10, QLatin1Char('0'));
    // With two slips selected only new, paste and delete stay enabled, and print entries are
    // disabled.
    QTest::newRow("two slips selected") << "de全件" << QList<int>{0, 1} << QStringList{"請求書"} << "mnuItem"
                                        << QStringList{"新規作成", "貼り付け", "削除"} << false;
    QTest::newRow("one slip, twelve forms") << "de全件" << QList<int>{1} << twelve << "mnuItem" << all << true;
    QTest::newRow("empty customer list") << "cu全件" << QList<int>{} << QStringList{"顧客台帳"} << "mnuItem"
                                         << QStringList{"新規作成", "貼り付け"} << false;
    // A product offers only the first seven entries; with no forms there are no print captions to
    // check.
    QTest::newRow("one product") << "sh全件" << QList<int>{0} << QStringList{} << "mnuItem"
                                 << all.mid(0, 7) << true;
    // A root menu, an empty filter folder and no saved invoices give no popup menu at all.
    QTest::newRow("root menu") << "de" << QList<int>{0} << QStringList{} << "" << QStringList{} << false;
    QTest::newRow("empty filter folder") << "de検索フィルター" << QList<int>{} << QStringList{} << ""
                                         << QStringList{} << false;
    QTest::newRow("no saved invoices") << "tsC1/甲" << QList<int>{} << QStringList{} << "" << QStringList{} << false;
}

void tst_frmMainForm::popupMenus()
{
    insertSlip(1, QStringLiteral("2026/11/01"), QStringLiteral("甲"), QString(), 1);
    insertSlip(2, QStringLiteral("2026/11/02"), QStringLiteral("甲"), QString(), 1);
    insertShohin(QStringLiteral("P1"), QStringLiteral("N"), QStringLiteral("品"), QStringLiteral("M"), 1);
    QFETCH(QString, node);
    QFETCH(QStringList, forms);
    // Forms go to the print-form folder of the list's kind, picked by the node's prefix.
    const QString folder = node.startsWith(QLatin1String("cu")) ? gstrCustomerPrintFormFolder
                           : node.startsWith(QLatin1String("sh")) ? gstrShohinPrintFormFolder
                                                                   : gstrDenpyoPrintFormFolder;
    for (const QString &form : forms) {
        // Empty .rpx files are enough; readme.txt checks that other extensions are not offered.
        QFile file(folder + form + QStringLiteral(".rpx"));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QFile other(folder + QStringLiteral("readme.txt"));
    QVERIFY(other.open(QIODevice::WriteOnly));
    m_main.open();
    m_main.form->SelectTreeNode(node);
    MainListView *list = m_main.form->lvwList;
    QFETCH(QList<int>, selected);
    for (int row : selected) {
        // The current index is moved without touching the selection, then the row is added to it,
        // so rows {0, 1} end up both selected.
        list->selectionModel()->setCurrentIndex(list->listModel()->index(row, 0), QItemSelectionModel::NoUpdate);
        list->selectionModel()->select(list->listModel()->index(row, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    PopupMenus *popups = m_main.commands->popupMenus();
    QMenu *menu = popups->PreparePopupMenu();
    QTEST(menu ? menu->objectName() : QString(), "menu");
    // Only the item menu has entries to check further.
    if (menu != popups->mnuItem)
        return;
    QStringList enabled;
    for (QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator() && action->isEnabled()
            && !action->objectName().startsWith(QLatin1String("mnuItemPrint")))
            enabled << action->text();
    QTEST(enabled, "enabled");
    // bar5 shows only in slip views.
    QCOMPARE(popups->bar5->isVisible(), node.startsWith(QLatin1String("de")));

    // One print entry per form, ten at most, each the form's name and " 印刷".
    QStringList captions;
    QFETCH(bool, printEnabled);
    for (QAction *print : popups->mnuItemPrint) {
        if (!print->isVisible())
            continue;
        captions << print->text();
        QCOMPARE(print->isEnabled(), printEnabled);
    }
    // One visible print entry per form, capped at kPrintEntries: twelve forms give the cap, one
    // form gives one.
    QCOMPARE(captions.size(), std::min<qsizetype>(forms.size(), PopupMenus::kPrintEntries));
    for (const QString &caption : captions) {
        QVERIFY(caption.endsWith(QStringLiteral(" 印刷")));
        // chopped(3) removes the space and the two characters of 印刷, leaving a form's name.
        QVERIFY(forms.contains(caption.chopped(3)));
    }
}

void tst_frmMainForm::columnClickSorts()
{
    insertSlip(1, QStringLiteral("2026/10/01"), QStringLiteral("c"), QString(), 5);
    insertSlip(2, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), 30);
    insertSlip(3, QStringLiteral("2026/10/01"), QStringLiteral("b"), QString(), 200);
    m_main.open();
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    // The user's way in: a click on the column's header.
    m_main.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    QHeaderView *header = m_main.form->lvwList->header();
    // Clicks at the middle of the section, at half the header's height.
    const auto clickHeader = [header](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                                 header->height() / 2));
    };
    // The first click on a column sorts ascending, the second descending.
    clickHeader(2);
    QCOMPARE(m_main.column(2), (QStringList{"a", "b", "c"}));
    clickHeader(2);
    QCOMPARE(m_main.column(2), (QStringList{"c", "b", "a"}));
    // Amounts sort as numbers.
    m_main.form->lvwList_ColumnClick(3);
    QCOMPARE(m_main.column(3), (QStringList{"5", "30", "200"}));
    // A chosen sort survives a refill of the slip list.
    m_main.form->RefreshView();
    QCOMPARE(m_main.column(3), (QStringList{"5", "30", "200"}));
    // Another list starts with its first column ascending.
    m_main.form->SelectTreeNode(QStringLiteral("de"));
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    QCOMPARE(m_main.column(0), (QStringList{"000000001", "000000002", "000000003"}));
}

void tst_frmMainForm::columnsSortByValue_data()
{
    // kind: what each value fills in, one record per value; shown: the
    // column's texts in ascending order (descending is the reverse).
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("col");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QStringList>("shown");
    // As text "-5" and "10,032" would be misplaced; as numbers -5 comes first and 10,032 last.
    QTest::newRow("slip amounts") << "amount" << 3 << QStringList{"10032", "1171", "-5", "2808", "0"}
                                  << QStringList{"-5", "0", "1,171", "2,808", "10,032"};
    // Dates are shown with two-digit years but sorted by the full date, so 99/12/31 comes before
    // 00/01/01.
    QTest::newRow("delivery dates across years")
        << "nouki" << 1 << QStringList{"2026/01/05", "1999/12/31", "2025/12/31", "2000/01/01"}
        << QStringList{"99/12/31", "00/01/01", "25/12/31", "26/01/05"};
    // The blank stage date sorts before every date.
    QTest::newRow("stage dates, blank first")
        << "stage" << 5 << QStringList{"2026/03/01", "", "1999/07/01", "2010/01/01"}
        << QStringList{"", "99/07/01", "10/01/01", "26/03/01"};
    // Creation times are sorted by the full date and time, so the two times on 26/01/01 keep their
    // order.
    QTest::newRow("creation times")
        << "created" << 14
        << QStringList{"2026/01/01 09:00:00", "1999/12/31 23:59:59", "2026/01/01 08:59:59", "2000/01/01 00:00:00"}
        << QStringList{"99/12/31 23:59:59", "00/01/01 00:00:00", "26/01/01 08:59:59", "26/01/01 09:00:00"};
    // 1,171 sorts before 1,171.5, and the negative price first.
    QTest::newRow("product prices") << "price" << 4 << QStringList{"10032", "1171", "2808", "1171.5", "-20"}
                                    << QStringList{"-20", "1,171", "1,171.5", "2,808", "10,032"};
}

void tst_frmMainForm::columnsSortByValue()
{
    QFETCH(QString, kind);
    QFETCH(int, col);
    QFETCH(QStringList, values);
    QFETCH(QStringList, shown);
    for (int i = 0; i < values.size(); ++i) {
        const QString &value = values.at(i);
        const int id = i + 1;
        // Each kind fills one field per record and keeps the others fixed, so only the column
        // under test differs.
        if (kind == QLatin1String("amount")) {
            insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), value.toInt());
        } else if (kind == QLatin1String("nouki")) {
            insertSlip(id, value, QStringLiteral("a"), QString(), 1);
        } else if (kind == QLatin1String("created")) {
            insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), 1, QString(), value);
        } else if (kind == QLatin1String("stage")) {
            // The M flag also writes its own date, which the update then replaces with the row's
            // value; a blank value clears both flag and date.
            insertSlip(id, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), 1,
                       value.isEmpty() ? QString() : QStringLiteral("M"));
            auto update = connection().prepare(
                QStringLiteral("UPDATE 伝票テーブル SET 見積もり日付 = ? WHERE 伝票番号 = ?"));
            update.bind(1, value.isEmpty() ? QVariant() : QVariant(value)).bind(2, id);
            update.exec();
        } else {
            // Price rows become products P1, P2 and so on.
            insertShohin(QStringLiteral("P%1").arg(id), QStringLiteral("N"), QStringLiteral("品"), QStringLiteral("M"),
                         value.toDouble());
        }
    }
    m_main.open();
    m_main.form->SelectTreeNode(kind == QLatin1String("price") ? QStringLiteral("sh全件") : QStringLiteral("de全件"));
    QCOMPARE(m_main.form->lvwList->rowCountShown(), int(values.size()));
    // Price texts are padded to a fixed width, so spaces are trimmed before comparing.
    const auto trimmed = [this, col] {
        QStringList texts = m_main.column(col);
        for (QString &t : texts)
            t = t.trimmed();
        return texts;
    };
    // The first call sorts the column ascending and the second reverses it.
    m_main.form->lvwList_ColumnClick(col);
    QCOMPARE(trimmed(), shown);
    m_main.form->lvwList_ColumnClick(col);
    QStringList reversed(shown.rbegin(), shown.rend());
    QCOMPARE(trimmed(), reversed);
    // The chosen order holds through a refill of the slip list.
    if (kind != QLatin1String("price")) {
        m_main.form->RefreshView();
        QCOMPARE(trimmed(), reversed);
    }
}

void tst_frmMainForm::popupMenuFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier);
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
}

void tst_frmMainForm::popupMenuFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/11/01"), QStringLiteral("甲"), QString(), 1);
    m_main.open();
    m_main.form->show();
    // An active window is needed for the list to get real key focus.
    QVERIFY(QTest::qWaitForWindowActive(m_main.form.get(), testsupport::kHangMs));
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    MainListView *list = m_main.form->lvwList;
    list->setFocus();
    // Home then Down leaves row 1 alone selected.
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->selectedRowNumbers(), (QList<int>{1}));

    QMenu *menu = m_main.commands->popupMenus()->mnuItem;
    QTest::keyClick(list, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // The menu opens through the event loop, so the check waits for it.
    QTRY_VERIFY(menu->isVisible());
    QCOMPARE(QApplication::activePopupWidget(), menu);
    // Beside the selected row: its top just under the row, its left inside it.
    const QRect row = list->visualRect(list->currentIndex());
    const QPoint rowBottomLeft = list->viewport()->mapToGlobal(row.bottomLeft());
    QVERIFY2(qAbs(menu->geometry().top() - rowBottomLeft.y()) <= 2,
             qPrintable(QStringLiteral("menu at %1, row bottom at %2").arg(menu->geometry().top()).arg(rowBottomLeft.y())));
    QVERIFY(menu->geometry().left() >= rowBottomLeft.x());
    QVERIFY(menu->geometry().left() < rowBottomLeft.x() + row.width());
    // One selected slip enables Edit.
    QVERIFY(m_main.commands->popupMenus()->mnuItemEdit->isEnabled());

    // Escape closes the menu and gives the focus back to the list.
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(QApplication::focusWidget(), list);
    // F10 alone is no menu key.
    QTest::keyClick(list, Qt::Key_F10);
    QVERIFY(!menu->isVisible());
}

void tst_frmMainForm::databaseErrorShowsEmptyList()
{
    insertSlip(1, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), 5);
    m_main.open();
    m_messages.clear();
    // The condition text ends in an unclosed quote, so the query fails: one exclamation message,
    // the place still takes the name, and the list shows 0 rows.
    m_main.form->ShowDenpyoList(QStringLiteral("壊れた条件"), QStringLiteral("/納期 = 'x"), true);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().icon, ui::Icon::Exclamation);
    QCOMPARE(location(), (QStringList{"伝票", "壊れた条件", "", ""}));
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 0);
    QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("0件"));
    // The window goes on.
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 1);
}

void tst_frmMainForm::ctrlKeysFollowCommandState()
{
    insertSlip(1, QStringLiteral("2026/10/01"), QStringLiteral("a"), QString(), 5);
    insertSlip(2, QStringLiteral("2026/10/02"), QStringLiteral("a"), QString(), 5);
    m_main.open();
    m_main.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    QStringList seen;
    // Collects every ctrlCommand character the window emits.
    connect(m_main.form.get(), &frmMainForm::ctrlCommand, this, [&](QChar c) { seen << QString(c); });

    // In the slip root Ctrl+C and Ctrl+A are disabled, so they emit nothing.
    m_main.form->SelectTreeNode(QStringLiteral("de"));
    m_main.form->lvwList->setFocus();
    QTest::keyClick(m_main.form->lvwList, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(m_main.form->lvwList, Qt::Key_A, Qt::ControlModifier);
    // Ctrl+F opens the one-off search of the register.
    QString searched;
    // The zero timer fires inside the modal loop that Ctrl+F opens, reads the editor's object and
    // filter names, and closes it so keyClick returns.
    QTimer::singleShot(0, this, [&searched] {
        if (auto *editor = qobject_cast<frmFind *>(QApplication::activeModalWidget())) {
            searched = editor->ObjectName + editor->FindName;
            editor->FormClose();
        }
    });
    QTest::keyClick(m_main.form->lvwList, Qt::Key_F, Qt::ControlModifier);
    // Ctrl+Shift+F emits nothing, so only F is collected.
    QTest::keyClick(m_main.form->lvwList, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(seen, (QStringList{"F"}));
    QCOMPARE(searched, QStringLiteral("伝票一時検索"));
    // The closed editor hands the activation back (the offscreen platform
    // does not by itself).
    QApplication::setActiveWindow(m_main.form.get());

    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    m_main.form->lvwList->setFocus();
    seen.clear();
    // In a slip list Ctrl+A emits A and selects both rows.
    QTest::keyClick(m_main.form->lvwList, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(seen, (QStringList{"A"}));
    QCOMPARE(m_main.form->lvwList->selectedRowNumbers(), (QList<int>{0, 1}));
    // The items are selected as one run: a range per row made reading and
    // painting the selection of a long list take minutes.
    QCOMPARE(m_main.form->lvwList->selectionModel()->selection().size(), 1);
}

void tst_frmMainForm::slipColumnWidthsAreRemembered()
{
    const QString size = settingsFileName(QStringLiteral("Size"));
    const QString section = QStringLiteral("ListViewHeaderColumn Width");
    // Slot 2 holds 1500 twips, slot 3 no width, slot 4 is blank; slots 17
    // to 20 belong to nobody here.
    QString record = QStringLiteral("01300") + QStringLiteral("01500") + QStringLiteral("abcde")
                     + QStringLiteral("     ") + QStringLiteral("00600").repeated(12) + QStringLiteral("12345").repeated(4);
    setSetting(size, section, QStringLiteral("frmMainForm"), record);
    m_main.open();
    QHeaderView *header = m_main.form->lvwList->header();
    // 1500 twips are used as stored; the non-number falls back to 2000 twips and the blank slot to
    // 300 here.
    QCOMPARE(header->sectionSize(1), ui::twipsToPixelsX(1500));
    QCOMPARE(header->sectionSize(2), ui::twipsToPixelsX(2000));
    QCOMPARE(header->sectionSize(3), ui::twipsToPixelsX(300));

    header->resizeSection(0, ui::twipsToPixelsX(2880));
    // Losing the focus is what stores the widths.
    emit m_main.form->lvwList->focusLost();
    const QString saved = fnReadSetting(size, section, QStringLiteral("frmMainForm"));
    // The record stays 100 characters: slot 1 takes the new 2880, slot 2 keeps 1500, and the four
    // spare slots from character 80 on are kept as they were.
    QCOMPARE(saved.size(), 100);
    QCOMPARE(saved.left(5), QStringLiteral("02880"));
    QCOMPARE(saved.mid(5, 5), QStringLiteral("01500"));
    QCOMPARE(saved.mid(80), QStringLiteral("12345").repeated(4));

    // Leaving another list stores nothing.
    m_main.form->SelectTreeNode(QStringLiteral("cu全件"));
    m_main.form->lvwList->header()->resizeSection(0, ui::twipsToPixelsX(4320));
    emit m_main.form->lvwList->focusLost();
    QCOMPARE(fnReadSetting(size, section, QStringLiteral("frmMainForm")), saved);
    // The slip list builds its columns again, from the stored widths.
    m_main.form->SelectTreeNode(QStringLiteral("de全件"));
    QCOMPARE(m_main.form->lvwList->header()->sectionSize(0), ui::twipsToPixelsX(2880));
}

void tst_frmMainForm::startLeavesUnseenListsUntilUsed_data()
{
    QTest::addColumn<bool>("queued");
    QTest::newRow("keys one by one") << false;
    QTest::newRow("keys queued") << true;
}

// A shown window lists first: the customers' drop-down is read and the day
// picker's calendar made when the user first comes to them, in time for
// the key that comes with it.
void tst_frmMainForm::startLeavesUnseenListsUntilUsed()
{
    QFETCH(bool, queued);
    insertCustomer(QStringLiteral("C100"), QStringLiteral("甲商事"), QString(), QString(), false);
    insertCustomer(QStringLiteral("D200"), QStringLiteral("乙商事"), QString(), QString(), false);
    m_main.open(false);
    m_main.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    // Start-up ends after the window shows, so the test waits for flgInit to clear.
    QTRY_VERIFY(!m_main.form->flgInit);
    DateBar *bar = m_main.form->dateBar;
    // Neither the customer list nor the calendar exists yet.
    QCOMPARE(bar->cmbKokyaku->count(), 0);
    QVERIFY(!bar->dtpNouki->findChild<QCalendarWidget *>());

    // "D" typed into the drop-down finds the customer read just before it.
    if (queued) {
        QCoreApplication::postEvent(bar->cmbKokyaku,
                                    new QKeyEvent(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d")));
        QCoreApplication::postEvent(bar->cmbKokyaku,
                                    new QKeyEvent(QEvent::KeyRelease, Qt::Key_D, Qt::NoModifier, QStringLiteral("d")));
        QCoreApplication::processEvents();
    } else {
        QTest::keyClick(bar->cmbKokyaku, Qt::Key_D);
    }
    // Three entries: the empty one and both customers; D picks D200.
    QCOMPARE(bar->cmbKokyaku->count(), 3);
    QCOMPARE(bar->cmbKokyaku->currentText(), QStringLiteral("D200/乙商事"));

    // A click on the picker's arrow opens the calendar, weeks from Sunday,
    // and its opening is noted.
    bar->datDropDownDate = QDate();
    QDateEdit *picker = bar->dtpNouki;
    // 4 pixels in from the right edge, at half height, is on the drop-down arrow.
    QTest::mouseClick(picker, Qt::LeftButton, {}, QPoint(picker->width() - 4, picker->height() / 2));
    QCalendarWidget *calendar = picker->findChild<QCalendarWidget *>();
    QVERIFY(calendar);
    QTRY_VERIFY(calendar->isVisible());
    QCOMPARE(calendar->firstDayOfWeek(), Qt::Sunday);
    QCOMPARE(bar->datDropDownDate, bar->dtpNouki->date());
    // Hides the calendar popup so it does not outlive the test.
    calendar->window()->hide();
}

void tst_frmMainForm::firstStartShowsBarsAndNumbersWhole()
{
    // A nine-digit number and a full creation time are the widest texts the two columns must hold.
    insertSlip(123456789, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 1, QString(),
               QStringLiteral("2026/12/01 23:58:57"));
    const QString longName = QStringLiteral("東京都千代田区丸の内一丁目大型総合商社株式会社 本店営業第一部");
    insertCustomer(QStringLiteral("C100"), longName, QString(), QString(), false);
    m_main.open(false);
    m_main.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    QCoreApplication::processEvents();

    // Without a stored place the date bar's last control is not cut off.
    DateBar *bar = m_main.form->dateBar;
    QVERIFY(bar->cmbKokyaku->isVisible());
    // The customer box's right edge stays inside the window when no size was stored.
    QVERIFY(bar->cmbKokyaku->mapTo(m_main.form.get(), QPoint(bar->cmbKokyaku->width(), 0)).x() <= m_main.form->width());
    // The box is at least 2895 twips wide, allowing 1 pixel for rounding, and less than 40 pixels
    // more.
    QVERIFY(bar->cmbKokyaku->width() >= ui::twipsToPixelsX(2895) - 1);
    // A long customer name widens the opened list, not the bar.
    QVERIFY(bar->cmbKokyaku->width() < ui::twipsToPixelsX(2895) + 40);
    QTest::mouseClick(bar->cmbKokyaku, Qt::LeftButton);
    // The opened list is wide enough for the whole entry, ID and slash included.
    QVERIFY(bar->cmbKokyaku->view()->minimumWidth()
            > bar->cmbKokyaku->fontMetrics().horizontalAdvance(QStringLiteral("C100/") + longName));
    bar->cmbKokyaku->hidePopup();

    // Without stored widths the slip numbers and times fit their columns.
    MainListView *list = m_main.form->lvwList;
    QCOMPARE(list->rowCountShown(), 1);
    for (int column : {0, 14}) {
        const QModelIndex index = list->listModel()->index(0, column);
        const QString text = index.data().toString();
        QVERIFY(!text.isEmpty());
        // Column 0 also holds the row's icon, so its width is added to the text's.
        const int needed = list->fontMetrics().horizontalAdvance(text) + (column == 0 ? list->iconSize().width() : 0);
        QVERIFY2(list->header()->sectionSize(column) > needed, qPrintable(text));
    }
    // Column 1 gets 900 twips when none is stored.
    QCOMPARE(list->header()->sectionSize(1), ui::twipsToPixelsX(900));
}

void tst_frmMainForm::refusedStartupSavesNothing()
{
    // The database file is removed and the connection closed, so a fresh window's Form_Load
    // refuses with one message.
    QFile::remove(m_main.folder->databasePath());
    CloseDatabase();
    frmMainForm form;
    QVERIFY(!form.Form_Load());
    QCOMPARE(m_messages.size(), 1);
    form.close();
    // Neither settings file is created in the current folder by the refused start and its close;
    // each is looked for under its upper-cased name plus .txt.
    QVERIFY(!QFile::exists(QDir::current().filePath(settingsFileName(QStringLiteral("Size")).toUpper()
                                                    + QStringLiteral(".txt"))));
    QVERIFY(!QFile::exists(QDir::current().filePath(settingsFileName(QStringLiteral("Ini")).toUpper()
                                                    + QStringLiteral(".txt"))));
}

void tst_frmMainForm::treeKeys()
{
    writeFilter(gstrDenpyoKensakuFilterFolder, QStringLiteral("a"));
    m_main.open();
    NavigationTree *tree = m_main.form->tvwTree;
    QTreeWidgetItem *slips = tree->topLevelItem(0);
    slips->setExpanded(true);
    // Child 2 of the slip root is a, after 検索フィルター and 全件.
    tree->setCurrentItem(slips->child(2));
    // Typed letters go nowhere; Esc climbs as Left does.
    QTest::keyClick(tree, Qt::Key_B);
    QCOMPARE(tree->currentItem(), slips->child(2));
    // The first Escape moves to the parent and the second collapses it, as Left would.
    QTest::keyClick(tree, Qt::Key_Escape);
    QCOMPARE(tree->currentItem(), slips);
    QTest::keyClick(tree, Qt::Key_Escape);
    QVERIFY(!slips->isExpanded());

    // A node reached with the keys shows its view, as a click does; Enter
    // does nothing more.
    QCOMPARE(location(), (QStringList{"伝票", "", "", ""}));
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(location(), (QStringList{"顧客", "", "", ""}));
    // Right expands 顧客, and two Downs reach 全件, whose list is shown.
    QTest::keyClick(tree, Qt::Key_Right);
    QTest::keyClick(tree, Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Down);
    QCOMPARE(location(), (QStringList{"顧客", "全件", "", ""}));
    // Return on the tree after the list changed does not show the tree's current node again, so
    // the product menu stays.
    m_main.form->ShowShohinMenu();
    QTest::keyClick(tree, Qt::Key_Return);
    QCOMPARE(location(), (QStringList{"商品", "", "", ""}));

    // A click shows the node's view.
    slips->setExpanded(true);
    emit tree->itemClicked(slips->child(2), 0);
    QCOMPARE(location(), (QStringList{"伝票", "a", "", ""}));
    // The tree is rebuilt by a refresh, collapsed again, with new filters.
    writeFilter(gstrDenpyoKensakuFilterFolder, QStringLiteral("b"));
    m_main.form->mnuRefresh->trigger();
    QCOMPARE(m_main.form->tvwTree->topLevelItem(0)->childCount(), 4);
    QVERIFY(!m_main.form->tvwTree->topLevelItem(0)->isExpanded());
    QCOMPARE(location(), (QStringList{"伝票", "a", "", ""}));
}

void tst_frmMainForm::editorsOpenFromRowsAndF2_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");         // pressed on the list when no command is given
    QTest::addColumn<QString>("command"); // an item-menu command
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("recordKey");
    const int enter = Qt::Key_Return;
    const int f2 = Qt::Key_F2;
    // Rows 0 and 1 of a root menu open an empty editor in New and SelectableUpdate mode; no record
    // key is passed.
    QTest::newRow("新規顧客") << "cu" << 0 << enter << "" << "frmCustomer" << "New" << "";
    QTest::newRow("顧客修正") << "cu" << 1 << enter << "" << "frmCustomer" << "SelectableUpdate" << "";
    QTest::newRow("新規商品") << "sh" << 0 << enter << "" << "frmShohin" << "New" << "";
    QTest::newRow("商品修正") << "sh" << 1 << enter << "" << "frmShohin" << "SelectableUpdate" << "";
    // Row 1 of the customer list is C2, since customers are in ID order.
    QTest::newRow("F2 on a customer") << "cu全件" << 1 << f2 << "" << "frmCustomer" << "SelectedUpdate" << "C2";
    QTest::newRow("F2 on a product") << "sh全件" << 0 << f2 << "" << "frmShohin" << "SelectedUpdate" << "P1";
    // F2 in a root menu opens nothing.
    QTest::newRow("F2 in a root menu") << "cu" << 0 << f2 << "" << "" << "" << "";
    QTest::newRow("menu new customer") << "cu全件" << 1 << 0 << "New" << "frmCustomer" << "New" << "";
    QTest::newRow("menu edit customer") << "cu全件" << 1 << 0 << "Edit" << "frmCustomer" << "SelectedUpdate" << "C2";
    QTest::newRow("menu reference customer")
        << "cu全件" << 1 << 0 << "RefNew" << "frmCustomer" << "ReferenceNew" << "C2";
    QTest::newRow("menu new product") << "sh全件" << 0 << 0 << "New" << "frmShohin" << "New" << "";
    QTest::newRow("menu reference product")
        << "sh全件" << 0 << 0 << "RefNew" << "frmShohin" << "ReferenceNew" << "P1";
    // Delete from the item menu opens no editor.
    QTest::newRow("menu command of a later issue") << "cu全件" << 1 << 0 << "Delete" << "" << "" << "";
    QTest::newRow("新規伝票") << "de" << 0 << enter << "" << "frmDenpyo" << "New" << "";
    QTest::newRow("伝票修正") << "de" << 1 << enter << "" << "frmDenpyo" << "SelectableUpdate" << "";
    QTest::newRow("F2 on a slip") << "de全件" << 0 << f2 << "" << "frmDenpyo" << "SelectedUpdate" << "000000001";
    QTest::newRow("menu new slip") << "de全件" << 0 << 0 << "New" << "frmDenpyo" << "New" << "";
    QTest::newRow("menu edit slip") << "de全件" << 0 << 0 << "Edit" << "frmDenpyo" << "SelectedUpdate" << "000000001";
    QTest::newRow("menu reference slip")
        << "de全件" << 0 << 0 << "RefNew" << "frmDenpyo" << "ReferenceNew" << "000000001";
    // mnuNew opens a new slip whatever row is current, from the root or a list.
    QTest::newRow("menu bar new, slip root") << "de" << 3 << 0 << "mnuNew" << "frmDenpyo" << "New" << "";
    QTest::newRow("menu bar new, slip list") << "de全件" << 0 << 0 << "mnuNew" << "frmDenpyo" << "New" << "";
    QTest::newRow("toolbar new, slip list") << "de全件" << 0 << 0 << "toolbarNew" << "frmDenpyo" << "New" << "";
}

void tst_frmMainForm::editorsOpenFromRowsAndF2()
{
    insertCustomer(QStringLiteral("C1"), QStringLiteral("甲"), QString(), QString(), false);
    insertCustomer(QStringLiteral("C2"), QStringLiteral("乙"), QString(), QString(), false);
    insertShohin(QStringLiteral("P1"), QStringLiteral("N"), QStringLiteral("品"), QStringLiteral("M"), 1);
    insertSlip(1, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 100);
    insertSlip(2, QStringLiteral("2026/12/08"), QStringLiteral("乙"), QString(), 200);
    m_main.open();
    QFETCH(QString, node);
    QFETCH(int, row);
    QFETCH(int, key);
    m_main.form->SelectTreeNode(node);
    MainListView *list = m_main.form->lvwList;
    list->setCurrentIndex(list->listModel()->index(row, 0));
    QString editor, mode, recordKey;
    QObject watcher; // the check dies with this test when no dialog opens
    // The zero timer fires inside the opened dialog's modal loop, reads its class name, mode and
    // record key, and rejects it so the triggering call returns.
    QTimer::singleShot(0, &watcher, [&] {
        if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            editor = QString::fromLatin1(dialog->metaObject()->className());
            if (auto *customer = qobject_cast<frmCustomer *>(dialog)) {
                mode = customer->Mode;
                recordKey = customer->strCustomerID;
            } else if (auto *shohin = qobject_cast<frmShohin *>(dialog)) {
                mode = shohin->Mode;
                recordKey = shohin->strShohinID;
            } else if (auto *denpyo = qobject_cast<frmDenpyo *>(dialog)) {
                mode = denpyo->strMode;
                recordKey = denpyo->strDenpyoID;
            }
            // Rejecting saves nothing, so the place below must not change.
            dialog->reject();
        }
    });
    const QStringList before = location();
    QFETCH(QString, command);
    // No command sends the row's key; otherwise the menu bar, the toolbar or the item command
    // runs.
    if (command.isEmpty())
        QTest::keyClick(list, Qt::Key(key));
    else if (command == QLatin1String("mnuNew"))
        m_main.form->mnuNew->trigger();
    else if (command == QLatin1String("toolbarNew"))
        emit m_main.form->toolbarCommand(QStringLiteral("New"));
    else
        ItemCommand(*m_main.form, command);
    QTEST(editor, "editor");
    QTEST(mode, "mode");
    QTEST(recordKey, "recordKey");
    // Nothing was saved, so the place is as it was.
    QCOMPARE(location(), before);
}

void tst_frmMainForm::goingUpFromARecord_data()
{
    QTest::addColumn<QString>("listName");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("shownName");
    QTest::addColumn<int>("rows");
    // Going up re-lists the date bar's current day, so the name becomes today's list; unchanged
    // keeps the one row already shown.
    QTest::newRow("date-bar list, unchanged")
        << "*納期：2026/12/01" << false << "*納期：2026/12/09" << 1;
    // With the change flag set the list is read again and finds both slips due today.
    QTest::newRow("date-bar list, changed") << "*納期：2026/12/01" << true << "*納期：2026/12/09" << 2;
    // A named list is re-read under its own name, with all three slips.
    QTest::newRow("all slips, changed") << "全件" << true << "全件" << 3;
}

void tst_frmMainForm::goingUpFromARecord()
{
    insertSlip(1, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 1);
    m_main.open();
    // Opened from the list: the rows stay behind the record.
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 1);
    // These slips are added after the list was read, so they show only if going up reads it again.
    insertSlip(2, QStringLiteral("2026/12/09"), QStringLiteral("甲"), QString(), 1);
    insertSlip(3, QStringLiteral("2026/11/09"), QStringLiteral("甲"), QString(), 1);
    QFETCH(QString, listName);
    QFETCH(bool, changed);
    // The place is set by hand as if slip 1 were open at level 2.
    m_main.form->CurrentLocation = QStringList{QStringLiteral("伝票"), listName, QStringLiteral("000000001"), QString()};
    m_main.form->CurrentLevel = 2;
    m_main.form->flgListRefresh = changed;
    QTest::keyClick(m_main.form->lvwListItemMenu, Qt::Key_Escape);
    QTEST(location().value(1), "shownName");
    QCOMPARE(m_main.form->CurrentLevel, qint16(1));
    // Going up clears the change flag whether it was set or not.
    QVERIFY(!m_main.form->flgListRefresh);
    QTEST(m_main.form->lvwList->rowCountShown(), "rows");
}

void tst_frmMainForm::layoutResetDeletesTheLayoutFile()
{
    m_main.open();
    const QString size = QDir(gstrStartupDir).filePath(settingsFileName(QStringLiteral("Size")) + QStringLiteral(".txt"));
    // Writing a setting makes sure the layout file exists before the reset.
    setSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("Window Positions"), QStringLiteral("frmX"),
               QStringLiteral("1"));
    setSetting(settingsFileName(QStringLiteral("Ini")), QStringLiteral("Initial Data"), QStringLiteral("DateItem"),
               QStringLiteral("1"));
    QVERIFY(QFile::exists(size));
    m_messages.clear();
    // The reset deletes the layout file only; the Ini setting is kept.
    m_main.form->mnuRegClear->trigger();
    QVERIFY(!QFile::exists(size));
    QCOMPARE(fnReadSetting(settingsFileName(QStringLiteral("Ini")), QStringLiteral("Initial Data"),
                           QStringLiteral("DateItem")),
             QStringLiteral("1"));
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.first().text, QStringLiteral("画面サイズ等を初期値に戻しました。"));
    QCOMPARE(m_messages.first().icon, ui::Icon::Information);
    // With no file the reset still reports.
    m_main.form->mnuRegClear->trigger();
    QCOMPARE(m_messages.size(), 2);
}

// A layout file that cannot be deleted is reported with the reason.
void tst_frmMainForm::layoutResetOnReadOnlyDiskSaysWhy()
{
    testsupport::FullFileSystem fs;
    QVX_NEED_FULL_FS(fs);
    m_main.open();
    const QString startupDir = gstrStartupDir;
    // Settings are redirected into the test file system, and the old folder is put back at the
    // end.
    gstrStartupDir = fs.path();
    const QString size = fs.filePath(settingsFileName(QStringLiteral("Size")) + QStringLiteral(".txt"));
    setSetting(settingsFileName(QStringLiteral("Size")), QStringLiteral("Window Positions"), QStringLiteral("frmX"),
               QStringLiteral("1"));
    QVERIFY(QFile::exists(size));
    // Made read-only after the file exists, so the delete is what fails.
    QVERIFY(fs.makeReadOnly());
    m_messages.clear();
    m_main.form->mnuRegClear->trigger();
    QVERIFY(QFile::exists(size));
    QCOMPARE(m_messages.size(), 1);
    QVERIFY(m_messages.first().text.startsWith(QStringLiteral("画面サイズ等を初期値に戻せませんでした。")));
    // The message starts with the failure and gives the read-only reason.
    QVERIFY(testsupport::saysWhyInJapanese(m_messages.first().text, QStringLiteral("保存先は読み取り専用です。")));
    gstrStartupDir = startupDir;
}

void tst_frmMainForm::settingsAndAboutOpenTheirDialogs_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("dialog");
    QTest::newRow("menu 基本設定") << "mnuSystemInfo" << "frmSystemInfo";
    QTest::newRow("toolbar SystemInfo") << "SystemInfo" << "frmSystemInfo";
    QTest::newRow("menu バージョン情報") << "mnuVersion" << "frmVersion";
}

void tst_frmMainForm::settingsAndAboutOpenTheirDialogs()
{
    m_main.open();
    QFETCH(QString, source);
    QString opened;
    QObject watcher;
    // The zero timer fires inside the dialog's modal loop, notes its class name and rejects it.
    QTimer::singleShot(0, &watcher, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog *>(modal)->reject();
        }
    });
    // Menu sources are actions found by object name; the toolbar source is sent as a command.
    if (source.startsWith(QLatin1String("mnu")))
        m_main.form->findChild<QAction *>(source)->trigger();
    else
        emit m_main.form->toolbarCommand(source);
    QTEST(opened, "dialog");
    // Nothing is shown again afterwards.
    QCOMPARE(location().value(1), QStringLiteral("*納期：2026/12/09"));
}

void tst_frmMainForm::menusOpenWhileSettingsCannotBeSaved_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("byMouse");
    QTest::addColumn<bool>("fullDisk");
    const struct {
        const char *name;
        int key;
    } menus[] = {{"mnuList", Qt::Key_L}, {"mnuEdit", Qt::Key_E}, {"mnuSetting", Qt::Key_S}, {"mnuHelp", Qt::Key_H}};
    for (const auto &m : menus) {
        for (const bool mouse : {false, true}) {
            const char *how = mouse ? "mouse" : "Alt+letter";
            // Each menu is opened by mouse and by keyboard, against a settings file at its limit
            // and against a full disk.
            QTest::addRow("%s by %s, settings file at its limit", m.name, how) << m.name << m.key << mouse << false;
            QTest::addRow("%s by %s, full disk", m.name, how) << m.name << m.key << mouse << true;
        }
    }
}

// A menu opened while the slip list has the focus takes the focus from the
// list, which saves its column widths then. Where the settings file takes
// no write, that is told once, in a real message box, after the menu has
// opened and gone; the menu opens as always and the program goes on.
void tst_frmMainForm::menusOpenWhileSettingsCannotBeSaved()
{
    QFETCH(QString, menu);
    QFETCH(int, key);
    QFETCH(bool, byMouse);
    QFETCH(bool, fullDisk);
    testsupport::FullFileSystem fs;
    // The full-disk rows need the test file system; the others do not.
    if (fullDisk)
        QVX_NEED_FULL_FS(fs);
    m_main.open();
    // The slip list is shown with the focus, so opening a menu makes it save its widths.
    m_main.showList(QStringLiteral("de全件"));
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    const QString size = settingsFileName(QStringLiteral("Size"));
    const QString section = QStringLiteral("MainMenu Positions");
    const QString height = fnReadSetting(size, section, QStringLiteral("ContentsFormHeight"));
    const QString startupDir = gstrStartupDir;
    // Settings are redirected for the full-disk rows and restored at the end.
    if (fullDisk)
        gstrStartupDir = fs.path();
    const QString sizePath = QDir(gstrStartupDir).filePath(size + QStringLiteral(".txt"));
    // What the window writes as it is laid out is there already: the
    // widths are the first write to fail.
    setSetting(size, section, QStringLiteral("ContentsFormHeight"), height);
    QString why;
    if (fullDisk) {
        // The disk is filled after that write, so the next write fails for lack of space.
        QVERIFY(fs.fill());
        why = QStringLiteral("ディスクの空き容量が足りません。");
    } else {
        QFile file(sizePath);
        QVERIFY(file.open(QIODevice::Append));
        // Appends a line of nearly 1 MiB (1,048,576 bytes, less 100 plus the prefix), so the next
        // write pushes the file past the limit.
        file.write("PAD,PAD," + QByteArray((1 << 20) - 100, 'X') + "\r\n");
        why = QStringLiteral("設定ファイルが上限の1MBを超えます。");
    }
    const QString told = QStringLiteral("ファイル(%1)に書き込めません。").arg(sizePath) + why;
    // Nothing is told before a menu opens.
    QCOMPARE(m_messages.size(), 0);
    // Requests now show real boxes, clicked by the answerer.
    ui::setMessageResponder({});
    BoxAnswerer answerer;
    auto *popup = m_main.form->findChild<QMenu *>(menu);
    QVERIFY(popup);
    QMenuBar *bar = m_main.form->menuBar();
    // By mouse the menu's title in the bar is clicked; by keyboard Alt plus its letter goes to the
    // focused widget.
    const auto openMenu = [&] {
        if (byMouse)
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(popup->menuAction()).center());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
    };
    const auto closeMenu = [&] {
        QTest::keyClick(popup, Qt::Key_Escape);
        QTRY_VERIFY(!popup->isVisible());
        QTest::keyClick(bar, Qt::Key_Escape); // the menu bar leaves its keyboard mode
    };

    // Two rounds: the first failed save is told once; the second round's failed save is not told
    // again.
    for (int time = 1; time <= 2; ++time) {
        QCOMPARE(QApplication::focusWidget(), m_main.form->lvwList);
        openMenu();
        QTRY_VERIFY(popup->isVisible());
        // Nothing is said while the menu opens or stays open, however long
        // the program waits.
        QCoreApplication::processEvents();
        QVERIFY(popup->isVisible());
        // In the second round the box from the first is already counted, and no new one comes
        // while the menu is open.
        QCOMPARE(answerer.boxes.size(), 0 + (time > 1));
        closeMenu();
        // After the menu closes there is exactly one box in all, with the file path and the
        // reason.
        QTRY_COMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().text, told);
        // The box showed after the menu was gone, not over it.
        QVERIFY(!answerer.boxes.first().overMenu);
        // The window is activated and the list focused again, so the next round starts from the
        // list.
        QApplication::setActiveWindow(m_main.form.get());
        m_main.form->lvwList->setFocus();
    }
    QVERIFY(m_main.form->isVisible());
    gstrStartupDir = startupDir;
}

void tst_frmMainForm::listsShownByAFocusOrWindowChangeAskAfterIt_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("listed");
    // Typing 05 into the day and pressing a menu's Alt key moves the focus away, which lists the
    // 5th.
    QTest::newRow("a day typed into the date bar, then a menu by its key") << "menu" << "*納期：2026/12/05";
    QTest::newRow("the date bar's calendar closed on its day") << "calendar" << "*納期：2026/12/05";
    // The filter file is rewritten while another window is active; activating the main window
    // again lists it anew.
    QTest::newRow("the window activated over a filter changed meanwhile") << "activation" << "X";
}

// A change of the focus or of the active window, or a popup closing, that
// lists slips (more of them than the check count, so that the list asks
// first) asks once that change is over, in a real message box; the list
// is then shown, and the program goes on.
void tst_frmMainForm::listsShownByAFocusOrWindowChangeAskAfterIt()
{
    QFETCH(QString, change);
    QFETCH(QString, listed);
    // Three slips due 2026/12/05 against a limit of 2, so each slip list shown asks first.
    for (int id = 1; id <= 3; ++id)
        insertSlip(id, QStringLiteral("2026/12/05"), QStringLiteral("甲"), QString(), 1000);
    setListCheckCount(2);
    // An empty filter X lists every slip.
    searchfilter::write(SearchFilterKind::Denpyo, QStringLiteral("X"), SearchFilterFile());
    m_main.open();
    m_main.showList(change == QLatin1String("activation") ? QStringLiteral("deX") : QStringLiteral("de全件"));
    QVERIFY(QTest::qWaitForWindowExposed(m_main.form.get(), testsupport::kHangMs));
    // From here questions show as real boxes answered by the answerer.
    ui::setMessageResponder({});
    BoxAnswerer answerer;
    QDateEdit *day = m_main.form->dateBar->dtpNouki;
    QWidget other;
    if (change == QLatin1String("menu")) {
        day->setFocus();
        day->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(day, "05");
        // during covers just the key click that changes the focus, so a box shown inside it is
        // marked.
        answerer.during = true;
        QTest::keyClick(day, Qt::Key_E, Qt::AltModifier);
    } else if (change == QLatin1String("calendar")) {
        // Setting the day lists it at once and asks; that box is cleared before the calendar part.
        day->setDate(QDate(2026, 12, 5));
        QTRY_COMPARE(answerer.boxes.size(), 1); // the day set is listed first
        answerer.boxes.clear();
        // F4 opens the calendar; Return on its grid closes it on the same day, which lists that
        // day again.
        QTest::keyClick(day, Qt::Key_F4);
        QCalendarWidget *calendar = day->calendarWidget();
        QTRY_VERIFY(calendar->isVisible());
        answerer.during = true;
        QTest::keyClick(calendar->findChild<QAbstractItemView *>(), Qt::Key_Return);
    } else {
        // The filter is written again while the main window is still active, then another window
        // takes and gives back the activation.
        searchfilter::write(SearchFilterKind::Denpyo, QStringLiteral("X"), SearchFilterFile());
        other.show();
        QApplication::setActiveWindow(&other);
        answerer.during = true;
        QApplication::setActiveWindow(m_main.form.get());
    }
    answerer.during = false;
    QTRY_COMPARE(answerer.boxes.size(), 1);
    QCOMPARE(answerer.boxes.first().text, QStringLiteral("伝票の件数が2件を超えています。処理を続行しますか？\n\n"
                                                         "(このチェック件数は基本設定で変更できます。)"));
    // The box showed after the change was over, not inside it.
    QVERIFY(!answerer.boxes.first().during);
    // After the answer, the list is shown with all three slips and the window stays open.
    QTRY_COMPARE(location().value(1), listed);
    QCOMPARE(m_main.form->lvwList->rowCountShown(), 3);
    QVERIFY(m_main.form->isVisible());
}

QVX_TEST_MAIN(tst_frmMainForm)
#include "tst_frmmainform.moc"
