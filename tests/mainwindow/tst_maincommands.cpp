/*
 * Drives the main window's commands and checks what follows from each: which dialog a launcher was
 * asked for, with which mode and key; which views were shown again; what the user was asked or
 * told; and which rows are left in the database. init starts the fixture and installs a message
 * responder and a launch driver, which record every request and answer with m_answer and
 * m_launchResult as they stand at that moment. Records are inserted straight through connection(),
 * some after the window opened, so a view lists them only if it is rebuilt. The deletion tests
 * also hook SQLite's commit, update and authorizer callbacks, and one forks a child that dies
 * partway through a deletion.
 */
#include "DialogDriver.h"
#include "PictureTone.h"
#include "MainWindowFixture.h"
#include "ProgressStop.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/controls/ucJaInput.h"
#include "filtereditor/frmFind.h"
#include "filters/SearchFilterFile.h"
#include "mainwindow/commands/DialogLaunchers.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PopupMenus.h"
#include "mainwindow/commands/RecordDeletion.h"
#include "core/RecordSteps.h"
#include "mainwindow/views/DateBar.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/NavigationTree.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Denpyo.h"
#include "platform/ui/MessageBox.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QtTest>
#include <cstring>
#include <sqlite3.h>

#include <numeric>
#include <sys/wait.h>
#include <unistd.h>

// The main window's commands from every way into them, with the launchers
// driven instead of the dialogs.
class tst_MainCommands : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;
    // Every message request since init, in order. Tests index it: entry 0 is the deletion question
    // and entry 1 is whatever the command told the user after it.
    QList<ui::MessageRequest> m_messages;
    // Reset to No in init, so a question never confirms anything unless a test sets Yes before the
    // command.
    ui::Answer m_answer = ui::Answer::No;
    // Each launch recorded as "dialog|mode|key", the shape of the launch column in the data
    // tables. An empty mode or key leaves its field empty, as in "frmDenpyoProcess||000000001".
    QStringList m_launches;
    // Returned by the launch driver. The tables read it as whether the launched dialog saved;
    // false is the closed-without-saving case.
    bool m_launchResult = false;

    // True when an entry of the date bar's customer combo begins with the id and a slash, as in
    // "C1/名C1". The slash keeps "C1" from matching an entry for "C10".
    bool comboOffers(const QString &id) const
    {
        QComboBox *combo = m_main.form->dateBar->cmbKokyaku;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).startsWith(id + QLatin1Char('/')))
                return true;
        return false;
    }

    // Walks every item of the navigation tree and matches keys of the form "ts" + id + "/", as in
    // "tsC9/名C9". These are the invoice-branch customer nodes this test looks for.
    bool treeOffers(const QString &id) const
    {
        for (QTreeWidgetItemIterator it(m_main.form->tvwTree); *it; ++it)
            if (NavigationTree::keyOf(*it).startsWith(QStringLiteral("ts") + id + QLatin1Char('/')))
                return true;
        return false;
    }

    // Builds a slip in memory with a fixed due date, a customer name made from the id and the
    // given number of empty lines, then saves it. Inside this helper a failed QVERIFY records the
    // failure and returns from the helper only; the caller carries on.
    static void insertSlip(int id, int lines)
    {
        Denpyo slip;
        slip.setDenpyoID(id);
        slip.setNouki(QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
        slip.setCustomerName(QStringLiteral("客%1").arg(id));
        // One Add per line. The deletion tests insert two lines per slip and count 明細テーブル rows
        // against that.
        for (int i = 0; i < lines; ++i)
            slip.Meisais().Add();
        QVERIFY(slip.Apply());
    }

    // Writes a customer straight into the table, with the closing day fixed and a discount rate of
    // 0. The name is "名" + id, which is why the combo shows "C1/名C1". monthly puts 1 or 0 into the
    // 月締め請求 column.
    static void insertCustomer(const QString &id, bool monthly)
    {
        auto statement = connection().prepare(QStringLiteral(
            "INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 締め日, 月締め請求, 値引率) VALUES (?, ?, '20日締め', ?, 0)"));
        statement.bind(1, id).bind(2, QStringLiteral("名") + id).bind(3, monthly ? 1 : 0);
        statement.exec();
    }

    // Writes a product with name "品" + id and unit price 1 directly to the table, so an
    // already-built view shows it only after a rebuild.
    static void insertShohin(const QString &id)
    {
        auto statement =
            connection().prepare(QStringLiteral("INSERT INTO 商品テーブル (商品ID, 品名, 単価) VALUES (?, ?, 1)"));
        statement.bind(1, id).bind(2, QStringLiteral("品") + id);
        statement.exec();
    }

    // Returns the first column of the first result row as an int, or -1 when the query yields no
    // row. A failed count therefore never equals an expected 0.
    static int count(const QString &sql)
    {
        auto statement = connection().prepare(sql);
        return statement.step() ? int(statement.int64(0)) : -1;
    }

    // Runs one way into a command: a menu-bar item, a toolbar key, a popup
    // item, a list key or an action-menu row.
    void run(const QString &path)
    {
        // The text before the first colon picks the route and the rest names the target. For
        // example, "key:Enter" gives how "key" and what "Enter", and "menu:mnuNew" names an action
        // by its object name.
        const QString how = path.section(QLatin1Char(':'), 0, 0);
        const QString what = path.section(QLatin1Char(':'), 1);
        if (how == QLatin1String("menu")) {
            // Menu-bar items are looked up by object name anywhere below the form. A missing name
            // fails with that name as the message.
            auto *action = m_main.form->findChild<QAction *>(what);
            QVERIFY2(action, qPrintable(what));
            action->trigger();
        } else if (how == QLatin1String("toolbar")) {
            // Toolbar commands go through the form's signal by key name. These are the same names
            // that toolbarButton accepts in enabledButtonsDoNotLookDisabled.
            emit m_main.form->toolbarCommand(what);
        } else if (how == QLatin1String("popup")) {
            // Builds the popup the current selection would get, the same call objectPopups checks.
            // A null menu fails the test.
            QMenu *menu = m_main.commands->popupMenus()->PreparePopupMenu();
            QVERIFY(menu);
            auto *action = menu->findChild<QAction *>(what);
            // findChild finds actions the menu owns. The loop over actions() also finds actions
            // that are listed in the menu but owned elsewhere.
            if (!action)
                for (QAction *a : menu->actions())
                    if (a->objectName() == what)
                        action = a;
            // An entry that is hidden or disabled is a route the user cannot take, so the test
            // fails rather than triggering it.
            QVERIFY2(action && action->isVisible() && action->isEnabled(), qPrintable(what));
            action->trigger();
        } else if (how == QLatin1String("key")) {
            // Only F2 and Delete are named here; any other name, "Enter" included, sends Return to
            // the main list.
            const Qt::Key key = what == QLatin1String("F2")       ? Qt::Key_F2
                                : what == QLatin1String("Delete") ? Qt::Key_Delete
                                                                  : Qt::Key_Return;
            QTest::keyClick(m_main.form->lvwList, key);
        } else if (how == QLatin1String("action")) {
            // The opened record's action list. The row whose text equals the target becomes
            // current, and the compare below fails if no row matched.
            MainListView *menu = m_main.form->lvwListItemMenu;
            const MainListModel *model = menu->listModel();
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->text(row) == what)
                    menu->setCurrentIndex(model->index(row, 0));
            QCOMPARE(menu->listModel()->text(menu->currentRowNumber()), what);
            // Return on the action list runs its current row.
            QTest::keyClick(menu, Qt::Key_Return);
        }
    }

private slots:
    // Runs before each data row: a fresh fixture and freshly installed hooks, so that messages and
    // launches from earlier rows are never counted.
    void init()
    {
        m_main.start();
        m_messages.clear();
        m_answer = ui::Answer::No;
        m_launches.clear();
        m_launchResult = false;
        // Answers with m_answer as read when the request arrives, so a test can change the answer
        // between two commands, as deletionQuestion does.
        ui::setMessageResponder([this](const ui::MessageRequest &request) {
            m_messages.append(request);
            return m_answer;
        });
        // The launch key joins dialog, mode and key with "|", matching the strings in the data
        // tables.
        setLaunchDriver([this](const LaunchRequest &request) {
            m_launches << request.dialog + QLatin1Char('|') + request.mode + QLatin1Char('|') + request.key;
            return m_launchResult;
        });
    }

    // Stops the fixture and clears the launch driver with an empty function. The message responder
    // stays until the next init replaces it.
    void cleanup()
    {
        m_main.stop();
        setLaunchDriver({});
    }

    // Each row gives the tree node, the rows to select, the route, what the launched dialog
    // returns, the one launch expected (empty for none), whether the list was rebuilt, and whether
    // the tree and customer combo were rebuilt.
    void commandEffects_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("launch");
        // What was shown again: the list (it lists the record added behind
        // its back), the tree and the date bar's customer choice (they
        // offer the customer added behind their back).
        QTest::addColumn<bool>("list");
        QTest::addColumn<bool>("tree");

        // At a root node these tables use row 0 for New and row 1 for SelectableUpdate. In a list,
        // row 0 is the first record, key 000000001, C1 or P1.
        const QList<int> none, first{0}, two{0, 1};
        // Slips.
        QTest::newRow("slip root: new row") << "de" << first << "key:Enter" << true << "frmDenpyo|New|" << false << false;
        QTest::newRow("slip root: update row")
            << "de" << QList<int>{1} << "key:Enter" << true << "frmDenpyo|SelectableUpdate|" << false << false;
        QTest::newRow("slip root: menu new") << "de" << none << "menu:mnuNew" << true << "frmDenpyo|New|" << false << false;
        QTest::newRow("slip list: toolbar new") << "de全件" << none << "toolbar:New" << true << "frmDenpyo|New|" << true << false;
        // saved false: the dialog closed, and the list keeps its old rows, so slip 9 stays unseen.
        QTest::newRow("slip list: toolbar new, closed")
            << "de全件" << none << "toolbar:New" << false << "frmDenpyo|New|" << false << false;
        QTest::newRow("slip list: F2") << "de全件" << first << "key:F2" << true << "frmDenpyo|SelectedUpdate|000000001"
                                      << true << false;
        // F2 with nothing selected launches nothing.
        QTest::newRow("slip list: F2, nothing selected") << "de全件" << none << "key:F2" << true << "" << false << false;
        QTest::newRow("slip list: popup edit")
            << "de全件" << first << "popup:mnuItemEdit" << true << "frmDenpyo|SelectedUpdate|000000001" << true << false;
        QTest::newRow("slip list: popup reference")
            << "de全件" << first << "popup:mnuItemRefNew" << true << "frmDenpyo|ReferenceNew|000000001" << true << false;
        QTest::newRow("slip list: popup progress")
            << "de全件" << first << "popup:mnuItemProcess" << true << "frmDenpyoProcess||000000001" << true << false;
        QTest::newRow("slip list: popup note")
            << "de全件" << first << "popup:mnuItemOtherInfo" << true << "frmDenpyoNote||000000001" << true << false;
        QTest::newRow("slip list: popup copy")
            << "de全件" << first << "popup:mnuItemDenpyoCopy" << true << "frmDenpyoCopy|Copy|000000001" << true << false;
        QTest::newRow("slip list: popup split")
            << "de全件" << first << "popup:mnuItemDenpyoSplit" << true << "frmDenpyoCopy|Split|000000001" << true << false;
        // With two rows selected, both keys are passed joined by a comma.
        QTest::newRow("slip list: bulk progress")
            << "de全件" << two << "toolbar:Shinko" << true << "frmDenpyoGroupProcess||000000001,000000002" << true
            << false;
        // Printing a list changes nothing: saved is false and no view is shown again.
        QTest::newRow("slip list: list print")
            << "de全件" << none << "menu:mnuListPrint" << false << "frmListPrint|伝票|" << false << false;
        // On an opened record the level stays 2, so list is false. The reload is flagged for the
        // way back up instead, as the last compare checks.
        QTest::newRow("opened slip: lines")
            << "de全件/1" << none << "action:伝票明細" << true << "frmDenpyo|SelectedUpdate|000000001" << false << false;
        QTest::newRow("opened slip: split")
            << "de全件/1" << none << "action:伝票分割" << true << "frmDenpyoCopy|Split|000000001" << false << false;
        QTest::newRow("opened slip: new does nothing") << "de全件/1" << none << "toolbar:New" << true << "" << false << false;
        // Customers: every change rebuilds the tree and the customer choice.
        QTest::newRow("customer root: new row") << "cu" << first << "key:Enter" << true << "frmCustomer|New|" << false << true;
        QTest::newRow("customer root: toolbar new") << "cu" << none << "toolbar:New" << true << "frmCustomer|New|" << false << true;
        QTest::newRow("customer list: menu new") << "cu全件" << none << "menu:mnuNew" << true << "frmCustomer|New|" << true << true;
        QTest::newRow("customer list: popup new") << "cu全件" << none << "popup:mnuItemNew" << true << "frmCustomer|New|" << true << true;
        // A customer dialog closed without saving rebuilds nothing, not even the tree.
        QTest::newRow("customer list: popup new, closed")
            << "cu全件" << none << "popup:mnuItemNew" << false << "frmCustomer|New|" << false << false;
        QTest::newRow("customer list: F2") << "cu全件" << first << "key:F2" << true << "frmCustomer|SelectedUpdate|C1" << true << true;
        QTest::newRow("customer list: popup reference")
            << "cu全件" << first << "popup:mnuItemRefNew" << true << "frmCustomer|ReferenceNew|C1" << true << true;
        QTest::newRow("opened customer: details")
            << "cu全件/C1" << none << "action:顧客情報" << true << "frmCustomer|SelectedUpdate|C1" << false << true;
        QTest::newRow("opened customer: reference")
            << "cu全件/C1" << none << "action:参照作成" << true << "frmCustomer|ReferenceNew|C1" << false << true;
        // Products.
        QTest::newRow("product root: update row")
            << "sh" << QList<int>{1} << "key:Enter" << true << "frmShohin|SelectableUpdate|" << false << false;
        QTest::newRow("product list: toolbar new") << "sh全件" << none << "toolbar:New" << true << "frmShohin|New|" << true << false;
        QTest::newRow("product list: popup edit")
            << "sh全件" << first << "popup:mnuItemEdit" << true << "frmShohin|SelectedUpdate|P1" << true << false;
        QTest::newRow("product list: list print")
            << "sh全件" << none << "toolbar:ListPrint" << false << "frmListPrint|商品|" << false << false;
        QTest::newRow("opened product: details")
            << "sh全件/P1" << none << "action:商品情報" << true << "frmShohin|SelectedUpdate|P1" << false << false;
        // Print forms and settings.
        QTest::newRow("print-form root: own company")
            << "sy" << first << "key:Enter" << false << "frmPrintInfo||" << false << false;
        QTest::newRow("own company from the menu")
            << "de全件" << none << "menu:mnuJishaInfo" << false << "frmPrintInfo||" << false << false;
        QTest::newRow("print-form list: new")
            << "sy伝票印刷フォーム" << none << "menu:mnuNew" << true << "frmPrintForm|Denpyo|" << false << false;
        QTest::newRow("print-form list: add row")
            << "sy顧客リスト印刷フォーム" << first << "key:Enter" << true << "frmPrintForm|CustomerList|" << false << false;
        // New at the invoice root launches nothing.
        QTest::newRow("invoice root: new does nothing") << "ts" << none << "toolbar:New" << true << "" << false << false;
    }

    void commandEffects()
    {
        // Two slips, one customer and one product exist before the window opens, so every list has
        // a first record to select.
        for (int id = 1; id <= 2; ++id)
            insertSlip(id, 1);
        insertCustomer(QStringLiteral("C1"), true);
        insertShohin(QStringLiteral("P1"));
        m_main.open();
        QFETCH(QString, node);
        // "node/key" opens that record of the node's list.
        m_main.form->SelectTreeNode(node.section(QLatin1Char('/'), 0, 0));
        const QString key = node.section(QLatin1Char('/'), 1);
        if (!key.isEmpty()) {
            bool number = false;
            key.toInt(&number);
            // A numeric key is a slip number padded to nine digits as the list shows it, e.g. "1"
            // becomes "000000001". Other keys such as "C1" are looked up as written.
            const int row = m_main.column().indexOf(number ? key.rightJustified(9, QLatin1Char('0')) : key);
            QVERIFY(row >= 0);
            m_main.selectRows({row});
            // Opening the record moves the window to level 2, where the action list's rows become
            // the routes.
            OpenSelectedItem(*m_main.form);
            QCOMPARE(m_main.form->CurrentLevel, qint16(2));
        } else {
            QFETCH(QList<int>, selected);
            m_main.selectRows(selected);
        }
        // No command may move the window; this location is compared after the run.
        const QStringList before = m_main.form->CurrentLocation;

        // Records that appear only when a view is shown again.
        insertSlip(9, 1);
        insertCustomer(QStringLiteral("C9"), true);
        insertShohin(QStringLiteral("P9"));
        QFETCH(bool, saved);
        // The launch driver returns this for the launch run makes.
        m_launchResult = saved;
        QFETCH(QString, path);
        run(path);

        QFETCH(QString, launch);
        QCOMPARE(m_launches, launch.isEmpty() ? QStringList() : QStringList{launch});
        QCOMPARE(m_main.form->CurrentLocation, before);
        const QStringList rows = m_main.column();
        // Any of the three late keys in the first column shows the list was read again.
        const bool reshown = rows.contains(QStringLiteral("000000009")) || rows.contains(QStringLiteral("C9"))
                             || rows.contains(QStringLiteral("P9"));
        // The list counts as shown again only at level 1, so a rebuild at an opened record is not
        // counted here.
        QTEST(m_main.form->CurrentLevel == 1 && reshown, "list");
        QFETCH(bool, tree);
        // The C9 node under the invoice branch and the C9 combo entry both exist exactly when the
        // tree column says so.
        QCOMPARE(m_main.form->tvwTree->findKey(QStringLiteral("tsC9/名C9")) != nullptr, tree);
        QCOMPARE(comboOffers(QStringLiteral("C9")), tree);
        // A change made on an opened record reloads the list on the way up.
        QCOMPARE(m_main.form->flgListRefresh, m_main.form->CurrentLevel == 2 && saved && !launch.isEmpty());
    }

    // row is the single row to select, -1 for none. tree says whether the filter written after
    // opening shows up as a node.
    void filterCommands_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("launch");
        // Whether the tree was built again (it lists the filter written
        // behind its back).
        QTest::addColumn<bool>("tree");

        // Row 0 of a filter folder launches the editor with no filter name. Row 1 launches it with
        // the saved filter "a".
        QTest::newRow("folder: add row") << "de検索フィルター" << 0 << "key:Enter" << "frmFind|伝票|" << true;
        QTest::newRow("folder: a filter") << "cu検索フィルター" << 1 << "key:Enter" << "frmFind|顧客|a" << true;
        QTest::newRow("folder: popup edit") << "sh検索フィルター" << 1 << "popup:mnuObjectEdit" << "frmFind|商品|a"
                                            << true;
        QTest::newRow("folder: menu new") << "de検索フィルター" << -1 << "menu:mnuNew" << "frmFind|伝票|" << true;
        // F2 on a saved filter launches nothing and leaves the tree as built.
        QTest::newRow("folder: F2 does nothing") << "de検索フィルター" << 1 << "key:F2" << "" << false;
        // A find outside the filter folders launches under the name 一時検索 and does not rebuild the
        // tree.
        QTest::newRow("slip list: find") << "de全件" << -1 << "toolbar:Find" << "frmFind|伝票|一時検索" << false;
        QTest::newRow("product root: find row") << "sh" << 2 << "key:Enter" << "frmFind|商品|一時検索" << false;
        // Row 0 is opened by the test body before the menu find, so this find runs at level 2.
        QTest::newRow("opened slip: find") << "de全件" << 0 << "menu:mnuFind" << "frmFind|伝票|一時検索" << false;
    }

    // Every change to a saved filter builds the tree again.
    void filterCommands()
    {
        insertSlip(1, 1);
        // One filter named "a" per kind is written before the window opens, each with the
        // extension its folder uses, so row 1 of each folder is a saved filter.
        for (const QString &folder :
             {gstrDenpyoKensakuFilterFolder, gstrCustomerKensakuFilterFolder, gstrShohinKensakuFilterFolder}) {
            const char *extension = folder == gstrDenpyoKensakuFilterFolder     ? "a.dkj"
                                    : folder == gstrCustomerKensakuFilterFolder ? "a.ckj"
                                                                                : "a.skj";
            SearchFilterFile().write(folder + QString::fromLatin1(extension));
        }
        m_main.open();
        QFETCH(QString, node);
        QFETCH(int, row);
        m_main.form->SelectTreeNode(node);
        m_main.selectRows(row >= 0 ? QList<int>{row} : QList<int>{});
        QFETCH(QString, path);
        // Only the menu find row opens the selected record before running its route.
        if (path == QLatin1String("menu:mnuFind") && row >= 0) {
            OpenSelectedItem(*m_main.form);
            QCOMPARE(m_main.form->CurrentLevel, qint16(2));
        }
        // The node's first two letters pick the folder and extension for the late filter: "de",
        // "cu", or otherwise the product folder.
        const QString branch = node.left(2);
        const QString folder = branch == QLatin1String("de")   ? gstrDenpyoKensakuFilterFolder
                               : branch == QLatin1String("cu") ? gstrCustomerKensakuFilterFolder
                                                               : gstrShohinKensakuFilterFolder;
        const QString extension = branch == QLatin1String("de") ? "dkj" : branch == QLatin1String("cu") ? "ckj" : "skj";
        // Written after the tree was built, so the node branch + "later" exists only if the
        // command rebuilt the tree.
        SearchFilterFile().write(folder + QStringLiteral("later.") + extension);
        // Every launch in this test reports a save.
        m_launchResult = true;
        run(path);
        QFETCH(QString, launch);
        QCOMPARE(m_launches, launch.isEmpty() ? QStringList() : QStringList{launch});
        QTEST(m_main.form->tvwTree->findKey(branch + QStringLiteral("later")) != nullptr, "tree");
    }

    void customersMadeInsideOtherDialogs_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("path");
        // The dialog the command opens, whose picker makes the customer.
        QTest::addColumn<QString>("outer");
        // outer is compared with the class name of the first dialog that becomes modal. made says
        // whether the editor opened from the picker saves customer N1.
        QTest::addColumn<bool>("made");
        QTest::newRow("slip editor") << "de全件" << "toolbar:New" << "frmDenpyo" << true;
        QTest::newRow("slip editor, picker closed") << "de全件" << "toolbar:New" << "frmDenpyo" << false;
        QTest::newRow("filter editor's ID condition") << "de" << "toolbar:Find" << "frmFind" << true;
        QTest::newRow("customer editor's F11") << "cu全件" << "menu:mnuNew" << "frmCustomer" << true;
    }

    // A customer made with F2 in a picker opened from another dialog, which
    // then closes without saving: once the command is over, the tree, the
    // date bar's customer choice and a customer list offer it. The customer
    // chosen on the date bar stays chosen; nothing is rebuilt when nothing
    // was made.
    void customersMadeInsideOtherDialogs()
    {
        insertSlip(1, 1);
        insertCustomer(QStringLiteral("C1"), true);
        // With the launch driver cleared, the commands show their dialogs, and the handlers queued
        // on DialogDriver act in them as each becomes modal.
        setLaunchDriver({});
        DialogDriver d;
        m_main.open();
        QFETCH(QString, node);
        m_main.showList(node);
        QComboBox *customers = m_main.form->dateBar->cmbKokyaku;
        // C1 is chosen on the date bar first, so the test can check the choice survives a rebuild
        // of the combo.
        customers->setCurrentIndex(customers->findText(QStringLiteral("C1/名C1")));
        // Expanded first: the compare at the end expects the rebuilt tree to come back collapsed
        // and an untouched one to stay expanded.
        m_main.form->tvwTree->findKey(QStringLiteral("ts"))->setExpanded(true);

        QFETCH(bool, made);
        // Runs in the customer picker and fails unless it is frmCustomerList. When made is true it
        // queues a handler for the editor and presses F2; otherwise it does nothing in the picker.
        const auto makeCustomer = [made](QWidget *picker) {
            QCOMPARE(picker->metaObject()->className(), "frmCustomerList");
            if (!made)
                return;
            // The editor gets ID N1, a name, the monthly flag and the second closing-day entry,
            // then F12 is typed.
            DialogDriver::onNextModal([](QWidget *editor) {
                DialogDriver::type(QStringLiteral("N1"));
                auto *name = editor->findChild<ucJaInput *>(QStringLiteral("txtCustomerNameKnj"));
                name->setText(QStringLiteral("新顧客"));
                editor->findChild<QCheckBox *>(QStringLiteral("chkTsukiSeikyu"))->setChecked(true);
                editor->findChild<QComboBox *>(QStringLiteral("cmbShimeBi"))->setCurrentIndex(1);
                DialogDriver::type(QStringLiteral("{F12}"));
            });
            DialogDriver::type(QStringLiteral("{F2}"));
        };
        QString outerShown;
        // Each handler is queued before the keys that open its dialog, so it is in place when that
        // dialog becomes modal. The nesting follows the order in which the dialogs open.
        DialogDriver::onNextModal([&](QWidget *outer) {
            outerShown = QString::fromLatin1(outer->metaObject()->className());
            // In the filter editor the 顧客ID condition is made current and Enter opens its dialog,
            // where F11 opens the picker. The other editors open the picker with F11 directly.
            if (auto *editor = qobject_cast<frmFind *>(outer)) {
                QTreeWidget *items = editor->tvwSelect;
                items->setFocus();
                items->setCurrentItem(
                    items->findItems(QStringLiteral("顧客ID"), Qt::MatchExactly | Qt::MatchRecursive).value(0));
                DialogDriver::onNextModal([&](QWidget *) {
                    DialogDriver::onNextModal(makeCustomer);
                    DialogDriver::type(QStringLiteral("{F11}"));
                });
                DialogDriver::type(QStringLiteral("{Enter}"));
            } else {
                DialogDriver::onNextModal(makeCustomer);
                DialogDriver::type(QStringLiteral("{F11}"));
            }
        });
        QFETCH(QString, path);
        run(path);
        QTEST(outerShown, "outer");
        // N1 reaches the database only when its editor saved, whatever the outer dialog did
        // afterwards.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 顧客テーブル WHERE 顧客ID = 'N1'")), made ? 1 : 0);

        // The window stays at the node shown: for "de全件", the second location part is "全件".
        QCOMPARE(m_main.form->CurrentLocation.value(1), node.mid(2));
        QCOMPARE(treeOffers(QStringLiteral("N1")), made);
        QCOMPARE(comboOffers(QStringLiteral("N1")), made);
        QCOMPARE(customers->currentText(), QStringLiteral("C1/名C1"));
        // The invoice branch stays expanded only when nothing was made and so nothing was rebuilt.
        QCOMPARE(m_main.form->tvwTree->findKey(QStringLiteral("ts"))->isExpanded(), !made);
        // A customer list open during the command lists N1 after C1 once the command is over.
        if (node == QStringLiteral("cu全件"))
            QCOMPARE(m_main.column(), (QStringList{"C1", "N1"}));
    }

    // menu is the object name of the popup expected, or empty when PreparePopupMenu returns none.
    void objectPopups_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("menu");
        QTest::newRow("form list, add row") << "sy伝票印刷フォーム" << 0 << "";
        QTest::newRow("form list, a form") << "sy伝票印刷フォーム" << 1 << "mnuObject";
        QTest::newRow("form list, nothing selected") << "sy伝票印刷フォーム" << -1 << "";
        QTest::newRow("filter folder, add row") << "de検索フィルター" << 0 << "";
        QTest::newRow("filter folder, a filter") << "de検索フィルター" << 1 << "mnuObject";
        QTest::newRow("invoice root") << "ts" << -1 << "";
        // The slash form opens row 0 before the popup is asked for.
        QTest::newRow("opened record") << "de全件/1" << -1 << "";
    }

    // The object menu opens on a saved filter or form only, with its three
    // entries enabled.
    void objectPopups()
    {
        insertSlip(1, 1);
        // Opening for writing creates an empty print form file, which makes row 1 of the slip
        // print-form list a saved form.
        QFile form(gstrDenpyoPrintFormFolder + QStringLiteral("請求書.rpx"));
        QVERIFY(form.open(QIODevice::WriteOnly));
        SearchFilterFile().write(gstrDenpyoKensakuFilterFolder + QStringLiteral("a.dkj"));
        m_main.open();
        QFETCH(QString, node);
        m_main.form->SelectTreeNode(node.section(QLatin1Char('/'), 0, 0));
        QFETCH(int, row);
        if (node.contains(QLatin1Char('/'))) {
            m_main.selectRows({0});
            OpenSelectedItem(*m_main.form);
        } else {
            m_main.selectRows(row >= 0 ? QList<int>{row} : QList<int>{});
        }
        QMenu *menu = m_main.commands->popupMenus()->PreparePopupMenu();
        QTEST(menu ? menu->objectName() : QString(), "menu");
        if (!menu)
            return;
        QStringList entries;
        // Only visible, enabled entries are collected, in the order the menu holds them.
        for (QAction *action : menu->actions())
            if (action->isVisible() && action->isEnabled())
                entries << action->text();
        QCOMPARE(entries, (QStringList{"編集", "削除", "名前を変更"}));
    }

    // An enabled toolbar button is drawn clearly darker or more colourful
    // than the same button disabled.
    void enabledButtonsDoNotLookDisabled()
    {
        insertSlip(1, 1);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        QStringList pale;
        // Every listed key must exist as a button and be enabled at the slip list before its
        // picture is judged.
        for (const char *key : {"New", "UpFolder", "Refresh", "SelectAll", "Copy", "Paste", "Delete", "Find",
                                "WriteFile", "Shinko", "ListPrint", "SystemInfo", "Help"}) {
            QAction *button = m_main.form->toolbarButton(QString::fromLatin1(key));
            QVERIFY2(button && button->isEnabled(), key);
            // pictureTone gives two figures for a 16×16 pixmap. The check below passes a button
            // when the first is under 110 or the second is 20 or more.
            const auto [ink, coloured] = pictureTone(button->icon().pixmap(QSize(16, 16), QIcon::Normal));
            // The disabled picture's first figure only appears in the failure text, for
            // comparison.
            const auto [disabledInk, unused] = pictureTone(button->icon().pixmap(QSize(16, 16), QIcon::Disabled));
            Q_UNUSED(unused);
            // A pale picture with a few coloured dots still reads as disabled.
            if (!(ink < 110 || coloured >= 20))
                pale << QStringLiteral("%1: %2/%3 against %4").arg(key).arg(ink).arg(coloured).arg(disabledInk);
        }
        // Every button that fails is named in the one failure message.
        QVERIFY2(pale.isEmpty(), qPrintable(pale.join(QStringLiteral(", "))));
    }

    // selected is the number of leading rows selected. title and question are the expected
    // message, both empty when no question may be asked.
    void deletionQuestion_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("question");

        // With nothing selected no question is asked at all.
        QTest::newRow("no slip") << "de全件" << 0 << "" << "";
        QTest::newRow("six slips") << "de全件" << 6 << "伝票削除"
                                   << "次の6件の伝票を削除してもよろしいですか？\r\n\r\n"
                                      "000000001\r\n000000002\r\n000000003\r\n000000004\r\n000000005\r\n000000006\r\n";
        // Nine selected: the question names the first six and then a line of four spaces and a
        // colon.
        QTest::newRow("nine slips") << "de全件" << 9 << "伝票削除"
                                    << "次の9件の伝票を削除してもよろしいですか？\r\n\r\n"
                                       "000000001\r\n000000002\r\n000000003\r\n000000004\r\n000000005\r\n"
                                       "000000006\r\n    :\r\n";
        QTest::newRow("no customer") << "cu全件" << 0 << "" << "";
        QTest::newRow("six customers") << "cu全件" << 6 << "顧客削除"
                                       << "次の6件の顧客を削除してもよろしいですか？\r\n\r\nC1\r\nC2\r\nC3\r\nC4\r\nC5\r\nC6\r\n";
        QTest::newRow("nine products") << "sh全件" << 9 << "商品削除"
                                       << "次の9件の商品を削除してもよろしいですか？\r\n\r\n"
                                          "P1\r\nP2\r\nP3\r\nP4\r\nP5\r\nP6\r\n    :\r\n";
    }

    // One question names the first six; No, the default, deletes nothing,
    // Yes deletes every selected record.
    void deletionQuestion()
    {
        // Nine of each kind; every slip has two lines, and no customer bills monthly.
        for (int i = 1; i <= 9; ++i) {
            insertSlip(i, 2);
            insertCustomer(QStringLiteral("C%1").arg(i), false);
            insertShohin(QStringLiteral("P%1").arg(i));
        }
        m_main.open();
        QFETCH(QString, node);
        QFETCH(int, selected);
        m_main.form->SelectTreeNode(node);
        QList<int> rows;
        for (int i = 0; i < selected; ++i)
            rows << i;
        m_main.selectRows(rows);
        // The list's first column before the command. Answering No must leave it unchanged.
        const QStringList before = m_main.column();

        m_answer = ui::Answer::No;
        // The Delete key with the answer No is the first attempt.
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
        QFETCH(QString, question);
        if (question.isEmpty()) {
            QVERIFY(m_messages.isEmpty());
            return;
        }
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, question);
        QTEST(m_messages[0].title, "title");
        QCOMPARE(m_messages[0].icon, ui::Icon::Question);
        QCOMPARE(m_messages[0].buttons, ui::Buttons::YesNo);
        QCOMPARE(m_messages[0].defaultAnswer, ui::Answer::No);
        QCOMPARE(m_main.column(), before);

        m_answer = ui::Answer::Yes;
        // The menu's Delete asks again, giving a second message, and this time Yes deletes.
        m_main.form->mnuDelete->trigger();
        QCOMPARE(m_messages.size(), 2);
        // The first rows were selected, so what is left is the tail: with six of nine selected,
        // the last three keys.
        QCOMPARE(m_main.column(), before.mid(selected));
        const QString table = node.startsWith(QLatin1String("de"))   ? QStringLiteral("伝票テーブル")
                              : node.startsWith(QLatin1String("cu")) ? QStringLiteral("顧客テーブル")
                                                                      : QStringLiteral("商品テーブル");
        // 9 − selected rows remain. For slips their lines go too: six deleted leaves 3 slips and 2
        // × 3 = 6 lines.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), 9 - selected);
        if (node.startsWith(QLatin1String("de")))
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 明細テーブル")), 2 * (9 - selected));
    }

    // A record that cannot be deleted stays whole and is named after the
    // others are gone; the list shows what is left.
    void failedDeletionIsReportedAfterTheOthers_data()
    {
        // trigger is SQL run on the window's connection before it opens. The trigger aborts
        // deleting slip 2's lines, or deleting customer C2.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        QTest::newRow("slip whose lines are locked")
            << "de全件"
            << "CREATE TRIGGER lock BEFORE DELETE ON 明細テーブル WHEN old.伝票番号 = 2 "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END;"
            << "次の伝票を削除できませんでした。";
        QTest::newRow("locked customer")
            << "cu全件"
            << "CREATE TRIGGER lock BEFORE DELETE ON 顧客テーブル WHEN old.顧客ID = 'C2' "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END;"
            << "次の顧客を削除できませんでした。";
    }

    void failedDeletionIsReportedAfterTheOthers()
    {
        // Three slips of two lines and three customers, all selected below.
        for (int i = 1; i <= 3; ++i) {
            insertSlip(i, 2);
            insertCustomer(QStringLiteral("C%1").arg(i), true);
        }
        QFETCH(QString, trigger);
        connection().exec(trigger);
        m_main.open();
        QFETCH(QString, node);
        m_main.form->SelectTreeNode(node);
        m_main.selectRows({0, 1, 2});
        m_answer = ui::Answer::Yes;
        // The toolbar Delete with Yes: message 0 is the question and message 1 the failure report.
        emit m_main.form->toolbarCommand(QStringLiteral("Delete"));

        QCOMPARE(m_messages.size(), 2);
        QFETCH(QString, message);
        // The report starts with the sentence and a blank line, then names the records kept.
        QVERIFY2(m_messages[1].text.startsWith(message + QStringLiteral("\r\n\r\n")), qPrintable(m_messages[1].text));
        QCOMPARE(m_messages[1].icon, ui::Icon::Exclamation);
        // The one row left in the list is the record that could not go, and the report names it.
        const QString kept = m_main.column().value(0);
        QCOMPARE(m_main.column().size(), 1);
        QVERIFY(m_messages[1].text.contains(kept));
        if (node.startsWith(QLatin1String("de"))) {
            QCOMPARE(kept, QStringLiteral("000000002"));
            // Slip 2 keeps both its lines, and these are the only lines left, since slips 1 and 3
            // went with theirs.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 明細テーブル WHERE 伝票番号 = 2")), 2);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 明細テーブル")), 2);
        } else {
            QCOMPARE(kept, QStringLiteral("C2"));
            // The tree and the customer choice follow the register.
            QVERIFY(!m_main.form->tvwTree->findKey(QStringLiteral("tsC1/名C1")));
            QVERIFY(m_main.form->tvwTree->findKey(QStringLiteral("tsC2/名C2")));
            QVERIFY(!comboOffers(QStringLiteral("C3")));
            QVERIFY(comboOffers(QStringLiteral("C2")));
        }
    }

    // What the user is told of real failures met through the main list:
    // values put into the database by another tool (the stock sqlite3
    // shell), a rule that refuses a deletion, a database another program
    // holds. Each is a Japanese sentence naming the record and what to do,
    // without the engine's number; nothing else is changed. "setup" runs on
    // a connection of its own, as the shell would; "remaining" counts the
    // records of the list's kind afterwards.
    void failuresAreToldInJapanese_data()
    {
        // hold makes the other connection take the write lock just before the action. action is
        // copy, paste, delete, or list, where showing the node is the whole action. message is the
        // one non-question text expected, with %1 the database path, or empty for none. remaining
        // is the row count afterwards.
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("hold");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("remaining");
        // %1 is replaced by the database path in the test body.
        const QString held = QStringLiteral("データベースファイル(%1)は、ほかのプログラムが使用しています。"
                                            "しばらくしてからもう一度行ってください。");
        QTest::newRow("fractional amount, copy")
            << "de全件" << "UPDATE 伝票テーブル SET 消費税 = 10.5 WHERE 伝票番号 = 2" << false << "copy"
            << "伝票№ 000000002 の「消費税」に整数でない値「10.5」が保存されています。この伝票は読み込めません。"
               "データベースの値を直してください（一覧に表示されていれば、この伝票を削除して作り直すこともできます）。"
            << 3;
        QTest::newRow("text in a number column, copy")
            << "de全件" << "UPDATE 伝票テーブル SET 合計 = '千円' WHERE 伝票番号 = 3" << false << "copy"
            << "伝票№ 000000003 の「合計」に整数でない値「千円」が保存されています。この伝票は読み込めません。"
               "データベースの値を直してください（一覧に表示されていれば、この伝票を削除して作り直すこともできます）。"
            << 3;
        QTest::newRow("text in a number column, customer list")
            << "cu全件" << "UPDATE 顧客テーブル SET 値引率 = 'なし' WHERE 顧客ID = 'C2'" << false << "list"
            << "顧客「C2」の「値引率」に整数でない値「なし」が保存されています。この顧客は読み込めません。"
               "データベースの値を直してください（一覧に表示されていれば、この顧客を削除して登録し直すこともできます）。"
            << 3;
        // An unreadable slip is still deleted along with the rest, with no message beyond the
        // question, so none remain.
        QTest::newRow("unreadable slip, delete")
            << "de全件" << "UPDATE 伝票テーブル SET 合計 = 'abc' WHERE 伝票番号 = 2" << false << "delete" << "" << 0;
        // The trigger's text ends the report line in parentheses, after the slip number.
        QTest::newRow("slip that a rule keeps, delete")
            << "de全件"
            << "CREATE TRIGGER keep BEFORE DELETE ON 伝票テーブル WHEN old.伝票番号 = 2 "
               "BEGIN SELECT RAISE(ABORT, '請求済みの伝票です'); END;"
            << false << "delete"
            << "次の伝票を削除できませんでした。\r\n\r\n"
               "000000002  データベースに設けられた制約のため、この変更はできません。(請求済みの伝票です)\r\n"
            << 1;
        QTest::newRow("database held, delete") << "de全件" << "" << true << "delete" << held << 3;
        // Paste wraps the held-database text in a sentence of its own.
        QTest::newRow("database held, paste")
            << "de全件" << "" << true << "paste" << QStringLiteral("伝票の貼り付けに失敗しました。(") + held + ")" << 3;
    }

    void failuresAreToldInJapanese()
    {
        QFETCH(QString, node);
        QFETCH(QString, setup);
        QFETCH(bool, hold);
        QFETCH(QString, action);
        QFETCH(QString, message);
        QFETCH(int, remaining);
        for (int i = 1; i <= 3; ++i) {
            insertSlip(i, 1);
            insertCustomer(QStringLiteral("C%1").arg(i), false);
        }
        sqlite3 *shell = nullptr;
        // A second connection to the same file, standing in for the shell. The scope guard closes
        // it on every way out of the test, a failed compare included.
        QCOMPARE(sqlite3_open(qPrintable(m_main.folder->databasePath()), &shell), SQLITE_OK);
        const auto closeShell = qScopeGuard([&shell] { sqlite3_close(shell); });
        // The setup goes through that second connection, not through the window's.
        if (!setup.isEmpty())
            QCOMPARE(sqlite3_exec(shell, setup.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        m_main.open();
        // Messages raised while opening are dropped, so only the action's messages count.
        m_messages.clear();
        m_main.form->SelectTreeNode(node);
        // Emptied first, so a failed copy shows as an empty clipboard.
        QGuiApplication::clipboard()->clear();
        if (action != QLatin1String("list")) {
            QCOMPARE(m_main.column().size(), 3);
            if (action == QLatin1String("paste")) {
                m_main.selectRows({0});
                // For paste, the first slip is copied before the lock is taken, so the clipboard
                // holds something to paste.
                m_main.form->mnuCopy->trigger();
                QVERIFY(!QGuiApplication::clipboard()->text().isEmpty());
            } else {
                m_main.selectRows({0, 1, 2});
            }
            // BEGIN IMMEDIATE takes the write lock on the second connection, so the window's
            // writes find the database busy until the rollback below.
            if (hold)
                QCOMPARE(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            m_messages.clear();
            m_answer = ui::Answer::Yes;
            if (action == QLatin1String("copy"))
                m_main.form->mnuCopy->trigger();
            else if (action == QLatin1String("paste"))
                m_main.form->mnuPaste->trigger();
            else
                QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
        }
        // The rollback releases the lock, on every branch; the list action never took it.
        if (hold)
            sqlite3_exec(shell, "ROLLBACK", nullptr, nullptr, nullptr);

        QStringList told;
        // Yes/No questions are skipped; only what the user was told is compared.
        for (const ui::MessageRequest &m : m_messages) {
            if (m.buttons != ui::Buttons::YesNo)
                told << m.text;
        }
        QCOMPARE(told, message.isEmpty() ? QStringList() : QStringList{message.arg(m_main.folder->databasePath())});
        if (action == QLatin1String("copy"))
            QVERIFY(QGuiApplication::clipboard()->text().isEmpty());
        const QString table = node.startsWith(QLatin1String("de")) ? QStringLiteral("伝票テーブル")
                                                                   : QStringLiteral("顧客テーブル");
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + table), remaining);
        // No failure may leave the window's connection inside a transaction.
        QVERIFY(!connection().inTransaction());
    }

    // Each slip is whole (its row and both its lines) or gone with its
    // lines; the numbers of the whole ones.
    static QList<int> wholeSlips(int slips)
    {
        QList<int> whole;
        for (int id = 1; id <= slips; ++id) {
            const int rows = count(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル WHERE 伝票番号 = %1").arg(id));
            const int lines = count(QStringLiteral("SELECT COUNT(*) FROM 明細テーブル WHERE 伝票番号 = %1").arg(id));
            // Whole means one row with exactly two lines. Any other non-empty state records the
            // negative id, so a half-deleted slip 3 shows as -3 and breaks the compare.
            if (rows == 1 && lines == 2)
                whole << id;
            else if (rows != 0 || lines != 0)
                whole << -id; // half deleted
        }
        return whole;
    }

    // The deletion of a selection is one transaction: one commit however
    // many slips go, a slip that cannot be deleted passed over whole, one
    // that has gone already passed over in silence.
    void deletionOfASelectionCommitsOnce_data()
    {
        // before is SQL run after selecting and before deleting. kept lists the slips expected
        // whole afterwards. messages counts the question too.
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("kept");
        QTest::addColumn<int>("messages");
        QTest::newRow("every slip goes") << "" << QList<int>{} << 1;
        QTest::newRow("lines of one locked")
            << "CREATE TRIGGER lock BEFORE DELETE ON 明細テーブル WHEN old.伝票番号 = 3 "
               "BEGIN SELECT RAISE(ABORT, 'locked'); END;"
            << QList<int>{3} << 2;
        // Slip 4's row goes before the command, and its lines go in the test body, so the list
        // still shows a slip the database no longer has.
        QTest::newRow("one gone already") << "DELETE FROM 伝票テーブル WHERE 伝票番号 = 4" << QList<int>{} << 1;
    }

    void deletionOfASelectionCommitsOnce()
    {
        for (int i = 1; i <= 5; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.selectRows({0, 1, 2, 3, 4});
        QFETCH(QString, before);
        if (!before.isEmpty())
            connection().exec(before);
        // Its lines go too, so slip 4 is gone whole rather than half deleted.
        if (before.startsWith(QLatin1String("DELETE")))
            connection().exec(QStringLiteral("DELETE FROM 明細テーブル WHERE 伝票番号 = 4"));
        int commits = 0;
        // Counts commits on the window's connection; returning 0 lets each one go through.
        sqlite3_commit_hook(
            connection().handle(), [](void *n) { return ++*static_cast<int *>(n), 0; }, &commits);
        m_answer = ui::Answer::Yes;
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
        // The hook is removed right after the command, so the counter holds only the command's
        // commits.
        sqlite3_commit_hook(connection().handle(), nullptr, nullptr);

        // One commit for all five slips, including when one is passed over or was already gone.
        QCOMPARE(commits, 1);
        QTEST(int(m_messages.size()), "messages");
        QFETCH(QList<int>, kept);
        QCOMPARE(wholeSlips(5), kept);
        // Two lines per kept slip: with slip 3 kept, 2 lines.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 明細テーブル")), 2 * int(kept.size()));
        QCOMPARE(m_main.column().size(), kept.size());
        QVERIFY(!connection().inTransaction());
    }

    // A long deletion goes a batch at a time behind the progress window:
    // the windows' loop turns between two batches, each batch is its own
    // commit, and stopping keeps exactly the slips deleted by then, each
    // gone with its lines, the others whole, and says how many went.
    void stoppedDeletionKeepsWholeBatches_data()
    {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("キャンセル") << false;
        QTest::newRow("Esc") << true;
    }

    void stoppedDeletionKeepsWholeBatches()
    {
        QFETCH(bool, byEsc);
        // Twelve slips in batches of two make six batches, so a stop can fall between any two of
        // them.
        const int slips = 12;
        for (int i = 1; i <= slips; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        QList<int> all;
        for (int row = 0; row < slips; ++row)
            all << row;
        m_main.selectRows(all);
        int commits = 0;
        sqlite3_commit_hook(
            connection().handle(), [](void *n) { return ++*static_cast<int *>(n), 0; }, &commits);
        // The batch size is saved and put back after the command, so later tests run with the
        // usual size.
        const int batch = recordsteps::batchSize();
        recordsteps::setBatchSize(2);
        m_answer = ui::Answer::Yes;
        {
            // ProgressStop is given 4 and how to stop. The checks below read stoppedAt and turns
            // from it.
            testsupport::ProgressStop stop(4, byEsc);
            QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
            recordsteps::setBatchSize(batch);
            sqlite3_commit_hook(connection().handle(), nullptr, nullptr);

            const int deleted = stop.stoppedAt;
            // The stop falls between batches: at least 4, fewer than 12, and even, since batches
            // hold two slips.
            QVERIFY2(deleted >= 4 && deleted < slips && deleted % 2 == 0, qPrintable(QString::number(deleted)));
            QVERIFY2(stop.turns >= 2, qPrintable(QString::number(stop.turns)));
            // One commit per finished batch: six deleted means three commits.
            QCOMPARE(commits, deleted / 2);
            // Message 0 is the question and message 1 the stop notice with the count.
            QCOMPARE(m_messages.size(), 2);
            QCOMPARE(m_messages[1].text, QStringLiteral("削除を中止しました。\n伝票を%1件、削除しました。").arg(deleted));
            const QList<int> kept = wholeSlips(slips);
            QCOMPARE(kept.size(), slips - deleted);
            // No kept slip is half deleted; the first id is printed if one is.
            QVERIFY2(std::all_of(kept.begin(), kept.end(), [](int id) { return id > 0; }), qPrintable(QString::number(kept.constFirst())));
            QCOMPARE(m_main.column().size(), kept.size());
        }
        // Outside the stop's scope, the connection must have left its transaction.
        QVERIFY(!connection().inTransaction());
    }

    // No batch of a deletion, its commit included, holds the windows longer
    // than another step of the progress window: what the last commit took
    // is kept from the next batch's work. Timed by a clock of the test's
    // own, which each deleted slip and each commit move on.
    void deletionBatchesCommitWithinTheStep_data()
    {
        // Simulated milliseconds per deleted slip and per commit. The else branch below is for
        // commitMs of at least recordsteps::kBatchMs.
        QTest::addColumn<int>("slipMs");
        QTest::addColumn<int>("commitMs");
        QTest::newRow("quick commit") << 1 << 10;
        QTest::newRow("commit as long as the work") << 2 << 40;
        QTest::newRow("commit longer than a step") << 1 << 100;
    }

    void deletionBatchesCommitWithinTheStep()
    {
        QFETCH(int, slipMs);
        QFETCH(int, commitMs);
        // Two hundred slips make many batches to check.
        const int slips = 200;
        for (int i = 1; i <= slips; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        QList<int> all;
        for (int row = 0; row < slips; ++row)
            all << row;
        m_main.selectRows(all);
        // A fake clock. Each slip deletion and each commit moves now forward, and each commit
        // records the span since the previous commit and the slips deleted in between.
        struct Clock {
            int slipMs;
            int commitMs;
            qint64 now = 0;
            int inBatch = 0;
            QList<qint64> spans; // each batch's work and commit
            QList<int> sizes;
            qint64 batchStart = 0;
        } clock{slipMs, commitMs};
        // recordsteps reads time from this clock for the whole command.
        recordsteps::setClock([&clock] { return clock.now; });
        sqlite3_update_hook(
            connection().handle(),
            [](void *c, int op, const char *, const char *table, sqlite3_int64) {
                auto &k = *static_cast<Clock *>(c);
                // Only slip rows move the clock; deleting lines costs nothing.
                if (op == SQLITE_DELETE && std::strcmp(table, "伝票テーブル") == 0) {
                    k.now += k.slipMs;
                    ++k.inBatch;
                }
            },
            &clock);
        sqlite3_commit_hook(
            connection().handle(),
            [](void *c) {
                auto &k = *static_cast<Clock *>(c);
                k.now += k.commitMs;
                // A span holds the batch's slips and its commit: 30 slips at 1 ms with a 10 ms
                // commit give 40.
                k.spans << k.now - k.batchStart;
                k.sizes << k.inBatch;
                k.batchStart = k.now;
                k.inBatch = 0;
                return 0;
            },
            &clock);
        m_answer = ui::Answer::Yes;
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
        // Hooks and clock are removed before the checks, so the counting queries below do not
        // touch the clock.
        sqlite3_commit_hook(connection().handle(), nullptr, nullptr);
        sqlite3_update_hook(connection().handle(), nullptr, nullptr);
        recordsteps::setClock({});

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")), 0);
        // The sizes add up to all 200 slips, so every deletion fell inside a recorded commit.
        QCOMPARE(std::accumulate(clock.sizes.begin(), clock.sizes.end(), 0), slips);
        // Each batch written as slips/ms, for the failure messages.
        const QString seen = QStringLiteral("batches (slips, ms):") + [&] {
            QString text;
            for (qsizetype i = 0; i < clock.sizes.size(); ++i)
                text += QStringLiteral(" %1/%2").arg(clock.sizes[i]).arg(clock.spans[i]);
            return text;
        }();
        // Before any commit is known, the first batch works for half a step.
        QVERIFY2(clock.spans.first() - commitMs <= recordsteps::kBatchMs / 2, qPrintable(seen));
        // For later batches, when the commit fits in a step, each span is within kBatchMs. Every
        // batch but the last also holds at least (kBatchMs − commitMs) / slipMs slips: with slipMs
        // 1 and commitMs 10, kBatchMs − 10.
        for (qsizetype i = 1; i < clock.spans.size(); ++i) {
            if (commitMs < recordsteps::kBatchMs) {
                QVERIFY2(clock.spans[i] <= recordsteps::kBatchMs, qPrintable(seen));
                // Not cut finer than the commit asks, but for the last.
                if (i + 1 < clock.spans.size())
                    QVERIFY2(clock.sizes[i] >= (recordsteps::kBatchMs - commitMs) / slipMs, qPrintable(seen));
            } else {
                // A commit of a step or more leaves room for one slip per batch.
                QVERIFY2(clock.sizes[i] == 1, qPrintable(seen));
            }
        }
    }

    // A deletion compiles each statement it runs per slip once for the
    // whole selection: compiling them again for every slip cost more than
    // deleting it. The engine asks its authorizer about every statement it
    // compiles.
    void deletionCompilesItsStatementsOnce()
    {
        for (int i = 1; i <= 5; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.selectRows({0, 1, 2, 3, 4});
        QMap<QString, int> compiled;
        // For a delete, the authorizer's third argument is the table name; for a savepoint it is
        // the operation. Keys therefore read "DELETE 伝票テーブル" or "SAVEPOINT BEGIN". Every request
        // is allowed.
        const auto tally = [](void *map, int action, const char *a, const char *, const char *, const char *) {
            auto &m = *static_cast<QMap<QString, int> *>(map);
            if (action == SQLITE_DELETE)
                ++m[QStringLiteral("DELETE ") + QString::fromUtf8(a)];
            else if (action == SQLITE_SAVEPOINT)
                ++m[QStringLiteral("SAVEPOINT ") + QString::fromUtf8(a)];
            return SQLITE_OK;
        };
        // Installed only around the command, so the fixture's own statements are not tallied.
        sqlite3_set_authorizer(connection().handle(), tally, &compiled);
        m_answer = ui::Answer::Yes;
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Delete);
        sqlite3_set_authorizer(connection().handle(), nullptr, nullptr);

        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")), 0);
        // Five slips, yet each statement was compiled once.
        QCOMPARE(compiled.value(QStringLiteral("DELETE 伝票テーブル")), 1);
        QCOMPARE(compiled.value(QStringLiteral("DELETE 明細テーブル")), 1);
        // One savepoint, begun and released once around the whole selection.
        QCOMPARE(compiled.value(QStringLiteral("SAVEPOINT BEGIN")), 1);
        QCOMPARE(compiled.value(QStringLiteral("SAVEPOINT RELEASE")), 1);
    }

    // A transaction that cannot be committed (here the engine's commit is
    // refused) deletes none of the slips; the user is told once, and the
    // list shows them all again.
    void failedCommitDeletesNothing()
    {
        for (int i = 1; i <= 3; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.selectRows({0, 1, 2});
        // A commit hook returning non-zero turns the commit into a rollback.
        sqlite3_commit_hook(connection().handle(), [](void *) { return 1; }, nullptr);
        m_answer = ui::Answer::Yes;
        emit m_main.form->toolbarCommand(QStringLiteral("Delete"));
        sqlite3_commit_hook(connection().handle(), nullptr, nullptr);

        // The question and one failure message.
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1].icon, ui::Icon::Exclamation);
        // Not the per-record report, since no single record was refused.
        QVERIFY2(!m_messages[1].text.startsWith(QStringLiteral("次の伝票を削除できませんでした。")),
                 qPrintable(m_messages[1].text));
        QVERIFY(!connection().inTransaction());
        // Every slip is whole again, lines included, and the list shows all three.
        QCOMPARE(wholeSlips(3), (QList<int>{1, 2, 3}));
        QCOMPARE(m_main.column().size(), 3);
    }

    // The program killed part-way through a deletion (the power lost):
    // every slip is whole or gone with all its lines; before the commit
    // they are all whole.
    void killedDeletionLeavesSlipsWholeOrGone_data()
    {
        QTest::addColumn<int>("killAt"); // the slip row deleted before the kill; 0: at the commit
        QTest::newRow("after the first slip's row") << 1;
        QTest::newRow("in the middle") << 3;
        QTest::newRow("after the last slip's row") << 6;
        QTest::newRow("at the commit") << 0;
    }

    void killedDeletionLeavesSlipsWholeOrGone()
    {
        for (int i = 1; i <= 6; ++i)
            insertSlip(i, 2);
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.selectRows({0, 1, 2, 3, 4, 5});
        m_answer = ui::Answer::Yes;
        QFETCH(int, killAt);
        // Static because the update hook is a captureless function given no context. Set before
        // fork, so the child starts from this value.
        static int rowsLeft = 0;
        rowsLeft = killAt;
        // Flushed so the child does not write out the parent's buffered output a second time.
        fflush(nullptr);
        // The child deletes on the connection it inherited and dies with exit code 9 at the chosen
        // point. The parent then reads the file.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The six slips in one batch, as on a quiet machine: on a busy
            // one a timed batch may end, and commit, before the kill.
            recordsteps::setBatchSize(6);
            sqlite3 *db = connection().handle();
            // killAt above 0 exits when that slip row is deleted; 0 exits when the commit starts.
            if (killAt > 0)
                sqlite3_update_hook(
                    db,
                    [](void *, int op, const char *, const char *table, sqlite3_int64) {
                        // --rowsLeft reaches 0 at the killAt-th slip row, so 3 dies right after
                        // the third slip row is deleted.
                        if (op == SQLITE_DELETE && std::strcmp(table, "伝票テーブル") == 0 && --rowsLeft == 0)
                            ::_exit(9);
                    },
                    nullptr);
            else
                sqlite3_commit_hook(db, [](void *) -> int { ::_exit(9); }, nullptr);
            // Called directly rather than through a key. An exit code of 0 means the kill point
            // was never reached, which the parent rejects.
            DeleteRecordsCommand(*m_main.form);
            ::_exit(0);
        }
        int status = 0;
        // The child must have exited, with code 9.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 9);
        // All six slips are whole in every case: nothing the child deleted reached the file.
        QCOMPARE(wholeSlips(6), (QList<int>{1, 2, 3, 4, 5, 6}));
        // The file also passes SQLite's integrity check after the kill.
        QCOMPARE(connection().scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    }

    void deletionNameList_data()
    {
        QTest::addColumn<int>("names");
        QTest::addColumn<QString>("list");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("one") << 1 << "n1\r\n";
        QTest::newRow("six") << 6 << "n1\r\nn2\r\nn3\r\nn4\r\nn5\r\nn6\r\n";
        // Seven names give the first six and then the line of four spaces and a colon.
        QTest::newRow("seven") << 7 << "n1\r\nn2\r\nn3\r\nn4\r\nn5\r\nn6\r\n    :\r\n";
    }

    void deletionNameList()
    {
        QFETCH(int, names);
        QStringList list;
        for (int i = 1; i <= names; ++i)
            list << QStringLiteral("n%1").arg(i);
        // Compared with the list exactly, line breaks included.
        QTEST(DeletionNameList(list), "list");
    }
};

QVX_TEST_MAIN(tst_MainCommands)
#include "tst_maincommands.moc"
