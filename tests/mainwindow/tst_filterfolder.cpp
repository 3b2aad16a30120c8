/*
 * Drives the main window through the customers' folder of saved search filters, checking the list
 * rows, status bar, navigation tree and filter files on disk against one another. Each test gets a
 * fresh fixture, because init starts it and cleanup stops it. A test writes filter files before
 * opening the window, then acts through menus, keys or commands while a DialogDriver records
 * message boxes and gives the chosen answer. Callbacks for a dialog or editor are registered with
 * onNextModal before the action that opens it, and may register a further one for a dialog opened
 * from inside.
 */
#include "DialogDriver.h"
#include "FullFileSystem.h"
#include "MainWindowFixture.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "filtereditor/frmFind.h"
#include "filters/SavedFilters.h"
#include "filters/SearchFilterFile.h"
#include "filters/SearchFilterKind.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/NavigationTree.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Customer.h"
#include "TestMain.h"

#include <QAction>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>

using D = DialogDriver;

// The main window's folders of saved filters: rows, deleting, renaming,
// new and edited filters, and the one-off search.
class tst_FilterFolder : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;

    static QString customerFilter(const QString &name)
    {
        // Maps a filter name to its file path for the customer kind, so the tests and
        // searchfilter::savedNames look at the same files.
        return searchfilter::filePath(SearchFilterKind::Customer, name);
    }
    // Writes a SearchFilterFile with no conditions added, which is enough for the filter to be
    // listed.
    static void writeFilter(const QString &name) { SearchFilterFile().write(customerFilter(name)); }

    // The customers' saved-filter nodes of the navigation tree.
    QStringList treeFilters() const
    {
        QStringList names;
        QTreeWidget *tree = m_main.form->tvwTree;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *root = tree->topLevelItem(i);
            // Only the customers' root, keyed "cu", is searched; filters of other kinds are
            // ignored.
            if (NavigationTree::keyOf(root) != QLatin1String("cu"))
                continue;
            for (int c = 0; c < root->childCount(); ++c) {
                const QString text = root->child(c)->text(0);
                // The folder node itself and the all-records node are children of the same root
                // but are not filters, so they are skipped.
                if (text != QStringLiteral("検索フィルター") && text != QStringLiteral("全件"))
                    names << text;
            }
        }
        return names;
    }
    void showFolder()
    {
        m_main.showList(QStringLiteral("cu検索フィルター"));
    }
private slots:
    void init()
    {
        m_main.start();
    }
    void cleanup()
    {
        m_main.stop();
    }

    void rows()
    {
        // The one-off search's filter file exists but is not listed, so the folder shows only the
        // add row and the status bar counts 1.
        writeFilter(QStringLiteral("一時検索"));
        m_main.open();
        showFolder();
        QCOMPARE(m_main.column(0), QStringList{QStringLiteral(" フィルターの追加")});
        QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("1件"));

        writeFilter(QStringLiteral("b"));
        writeFilter(QStringLiteral("a"));
        m_main.form->RefreshView();
        // "a" is listed before "b" even though "b" was written first.
        QCOMPARE(m_main.column(0), (QStringList{" フィルターの追加", "a", "b"}));
        QCOMPARE(m_main.column(1), (QStringList{"新規検索フィルターを作成します...", "aの検索条件を表示します...",
                                         "bの検索条件を表示します..."}));
        const MainListModel *model = m_main.form->lvwList->listModel();
        QCOMPARE(model->image(0), 25);
        QCOMPARE(model->image(1), 13);
        // The count includes the add row: two filters plus the add row give 3.
        QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("3件"));
        QCOMPARE(m_main.form->statusPanelText(1), QStringLiteral("ESC-上へ  [Ctrl]+F-検索"));
    }

    void deleting()
    {
        for (int i = 1; i <= 8; ++i)
            writeFilter(QStringLiteral("f%1").arg(i));
        D d;
        m_main.open();
        showFolder();
        QCOMPARE(treeFilters().size(), 8);

        m_main.selectTexts({QStringLiteral(" フィルターの追加")});
        m_main.form->mnuDelete->trigger();
        // Deleting with only the add row selected removes nothing and asks for a filter to be
        // selected instead.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("削除するフィルターを選択してください")});

        QStringList all;
        for (int i = 1; i <= 8; ++i)
            all << QStringLiteral("f%1").arg(i);
        m_main.selectTexts(QStringList{QStringLiteral(" フィルターの追加")} + all);
        d.messages.clear();
        d.answer = ui::Answer::No;
        D::type(QStringLiteral("{Delete}"));
        // The add row is left out of the count, so the prompt says 8; only the first six names are
        // listed, followed by a "    :" line.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("次の8件の顧客検索フィルターを削除してもよろしいですか？\r\n\r\n"
                                                       "f1\r\nf2\r\nf3\r\nf4\r\nf5\r\nf6\r\n    :\r\n")});
        QCOMPARE(d.messages.first().icon, ui::Icon::Question);
        // Answering No leaves every file in place.
        QVERIFY(QFile::exists(customerFilter(QStringLiteral("f8"))));

        // A file gone meanwhile does not keep the others.
        QFile::remove(customerFilter(QStringLiteral("f2")));
        m_main.selectTexts({QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")});
        d.answer = ui::Answer::Yes;
        // The f2 row is still shown although its file is gone; the deletion carries on past it and
        // removes f1 and f3.
        ObjectCommand(*m_main.form, QStringLiteral("Delete"));
        QVERIFY(!QFile::exists(customerFilter(QStringLiteral("f1"))));
        QVERIFY(!QFile::exists(customerFilter(QStringLiteral("f3"))));
        // The add row plus f4 to f8 makes 6 rows.
        QCOMPARE(m_main.column(0).size(), 6);
        QCOMPARE(treeFilters(), (QStringList{"f4", "f5", "f6", "f7", "f8"}));
    }

    void renaming_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("readOnly"); // the filters on a disk that only reads
        QTest::newRow("renamed") << "新名" << "" << QStringList{"b", "新名"} << false;
        QTest::newRow("taken") << "b" << "この名前は既に存在しています。" << QStringList{"a", "b"} << false;
        // Typing the current name unchanged is reported as taken, like any existing name.
        QTest::newRow("unchanged") << "a" << "この名前は既に存在しています。" << QStringList{"a", "b"} << false;
        QTest::newRow("reserved") << "全件" << "この名前は検索フィルター名には使えません。" << QStringList{"a", "b"}
                                  << false;
        QTest::newRow("read-only disk") << "新名" << "フィルター名の変更に失敗しました。保存先は読み取り専用です。"
                                        << QStringList{"a", "b"} << true;
    }
    void renaming()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, files);
        QFETCH(bool, readOnly);
        testsupport::FullFileSystem fs;
        if (readOnly)
            QVX_NEED_FULL_FS(fs);
        writeFilter(QStringLiteral("a"));
        writeFilter(QStringLiteral("b"));
        D d;
        m_main.open();
        if (readOnly) {
            // The same filters, on a disk that only reads.
            gstrCustomerKensakuFilterFolder = fs.path() + QLatin1Char('/');
            writeFilter(QStringLiteral("a"));
            writeFilter(QStringLiteral("b"));
            // The one-off filter is created before the folder is made read-only, since nothing can
            // be written there afterwards.
            searchfilter::ensureTemporaryFilter(SearchFilterKind::Customer);
            QVERIFY(fs.makeReadOnly());
        }
        showFolder();
        m_main.selectTexts({QStringLiteral("a")});
        D::onNextModal([typed](QWidget *modal) {
            // The dialog starts from the old name, all of it selected.
            QCOMPARE(D::shown(modal, "txtString"), QStringLiteral("a"));
            D::type(typed);
            D::type(QStringLiteral("{Enter}{Enter}"));
        });
        m_main.form->mnuRename->trigger();
        // With no message shown, value(0) gives an empty string, which matches the "renamed" row's
        // expected message.
        QTEST(d.texts().value(0), "message");
        QCOMPARE(searchfilter::savedNames(SearchFilterKind::Customer), files);
        // mid(1) drops the add row so the list can be compared with the file names.
        QCOMPARE(m_main.column(0).mid(1), files);
        QCOMPARE(treeFilters(), files);
    }

    void renameNeedsOneFilter()
    {
        writeFilter(QStringLiteral("a"));
        writeFilter(QStringLiteral("b"));
        D d;
        m_main.open();
        showFolder();
        m_main.selectTexts({QStringLiteral(" フィルターの追加")});
        m_main.form->mnuRename->trigger();
        m_main.selectTexts({QStringLiteral("a"), QStringLiteral("b")});
        m_main.form->mnuRename->trigger();
        // Each trigger adds one message: the add row alone counts as no filter, and two filters
        // count as too many.
        QCOMPARE(d.texts(), (QStringList{QStringLiteral("名前を変更するフィルターを選択してください。"),
                                         QStringLiteral("複数のフィルターを選択することはできません。")}));
    }

    // The add row opens the editor on a new filter; once saved, the folder
    // and the tree list it.
    void newFilterFromTheAddRow()
    {
        D d;
        m_main.open();
        showFolder();
        m_main.selectTexts({QStringLiteral(" フィルターの追加")});
        QString mode;
        D::onNextModal([&mode](QWidget *modal) {
            auto *editor = qobject_cast<frmFind *>(modal);
            QVERIFY(editor);
            // Records the editor's object name and OK-button text, expected to read "顧客/登録(F12)"
            // for a new customer filter.
            mode = editor->ObjectName + QLatin1Char('/') + editor->cmdOK->text();
            // Types the name and presses F12 to save, which closes the editor and adds the filter
            // to both the folder and the tree.
            D::type(QStringLiteral("新しい{F12}"));
        });
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(mode, QStringLiteral("顧客/登録(F12)"));
        QCOMPARE(m_main.column(0), (QStringList{" フィルターの追加", "新しい"}));
        QCOMPARE(treeFilters(), QStringList{QStringLiteral("新しい")});
    }

    // 名前をつけて保存 writes a filter although the editor reports nothing
    // saved: the tree, and the view when it lists the filters or shows what
    // the overwritten one selects, follow once the editor has closed.
    void saveAsShowsTheFilter_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("rows");
        const QStringList both{"a", "b"}, one{"a"};
        QTest::newRow("new name, editing a saved filter")
            << "cu検索フィルター" << "b" << false << both << QStringList{" フィルターの追加", "a", "b"};
        QTest::newRow("new name, one-off search") << "cu全件" << "b" << false << both << QStringList{"A1", "B1"};
        QTest::newRow("over the listed filter, declined") << "cua" << "a" << false << one << QStringList{"A1"};
        QTest::newRow("over the listed filter") << "cua" << "a" << true << one << QStringList{"B1"};
    }
    void saveAsShowsTheFilter()
    {
        for (const char *id : {"A1", "B1"}) {
            Customer c;
            c.setCustomerID(QString::fromLatin1(id));
            QVERIFY(c.Apply());
        }
        // "a" selects A1, the one-off search B1.
        for (const auto &[name, id] : {std::pair{"a", "A1"}, std::pair{"一時検索", "B1"}}) {
            SearchFilterFile filter;
            filter.addCondition(QStringLiteral("rt1D"), QStringLiteral("顧客ID"),
                                QStringLiteral("I21顧客ID@") + QString::fromLatin1(id), QString::fromLatin1(id),
                                QDateTime(QDate(2026, 12, 9), QTime(9, 0)));
            filter.write(customerFilter(QString::fromUtf8(name)));
        }
        D d;
        QFETCH(bool, overwrite);
        // The answer is given only if an overwrite prompt appears, which happens only in the rows
        // that type "a".
        d.answer = overwrite ? ui::Answer::Yes : ui::Answer::No;
        m_main.open();
        QFETCH(QString, node);
        m_main.showList(node);

        QFETCH(QString, typed);
        QString editing;
        D::onNextModal([&editing, typed](QWidget *modal) {
            auto *editor = qobject_cast<frmFind *>(modal);
            QVERIFY(editor);
            editing = editor->FindName;
            // The inner callback handles the name dialog that save-as opens, typing the name and
            // confirming it; the editor is then closed with cmdEnd.
            D::onNextModal([typed](QWidget *) {
                D::type(typed);
                D::type(QStringLiteral("{Enter}{Enter}"));
            });
            editor->mnuSaveAs->trigger();
            editor->cmdEnd->click();
        });
        // From the folder the editor opens on the saved filter "a"; from any other node Ctrl+F
        // opens it on the one-off search.
        const bool folder = node == QStringLiteral("cu検索フィルター");
        if (folder) {
            m_main.selectTexts({QStringLiteral("a")});
            D::type(QStringLiteral("{Enter}"));
        } else {
            QTest::keyClick(m_main.form->lvwList, Qt::Key_F, Qt::ControlModifier);
        }
        QCOMPARE(editing, folder ? QStringLiteral("a") : QStringLiteral("一時検索"));
        // Only a name taken asks before it is written over.
        const QStringList asked{QStringLiteral("検索フィルター a は既に登録されています。\r\n上書きしますか？")};
        QCOMPARE(d.texts(), typed == QStringLiteral("a") ? asked : QStringList{});
        QTEST(searchfilter::savedNames(SearchFilterKind::Customer), "files");
        QTEST(treeFilters(), "files");
        // The list stays where it was: for "cua", mid(2) gives "a".
        QCOMPARE(m_main.form->CurrentLocation.value(1), node.mid(2));
        // Declining leaves "a" selecting A1. Overwriting "a" with the one-off search's condition
        // makes it select B1, so the list shows B1.
        QTEST(m_main.column(0), "rows");
    }

    // Ctrl+F, the toolbar's 検索 and the root menu's 検索 row run the one-off
    // search and show its list.
    void oneOffSearch_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+F") << "ctrl";
        QTest::newRow("toolbar") << "toolbar";
        QTest::newRow("root menu row") << "row";
    }
    void oneOffSearch()
    {
        QFETCH(QString, how);
        for (const auto &[id, bumon] : {std::pair{"A1", "営業一課"}, std::pair{"A2", "総務"}, std::pair{"B1", "営業二課"}}) {
            Customer c;
            c.setCustomerID(QString::fromLatin1(id));
            c.setBumon(QString::fromUtf8(bumon));
            QVERIFY(c.Apply());
        }
        m_main.open();
        m_main.showList(QStringLiteral("cu"));
        m_main.form->tvwTree->findKey(QStringLiteral("cu"))->setExpanded(true);
        D::onNextModal([](QWidget *modal) {
            auto *editor = qobject_cast<frmFind *>(modal);
            QVERIFY(editor);
            // The editor opens on the one-off filter, whatever way the search was started.
            QCOMPARE(editor->FindName, QStringLiteral("一時検索"));
            auto *tree = editor->tvwSelect;
            tree->setFocus();
            tree->setCurrentItem(tree->findItems(QStringLiteral("部門"), Qt::MatchExactly).value(0));
            D::onNextModal([](QWidget *) {
                // Enters 営業 as the department value and confirms it, closing the value dialog.
                D::type(QStringLiteral("営業{Enter}{Enter}"));
            });
            D::type(QStringLiteral("{Enter}"));
            // After the value dialog closes, the editor is made active again so the F12 keystroke
            // reaches it and runs the search.
            QApplication::setActiveWindow(editor);
            D::type(QStringLiteral("{F12}"));
        });
        if (how == QLatin1String("toolbar")) {
            m_main.commands->ToolbarCommand(QStringLiteral("Find"));
        } else if (how == QLatin1String("ctrl")) {
            QTest::keyClick(m_main.form->lvwList, Qt::Key_F, Qt::ControlModifier);
        } else {
            m_main.selectTexts({QStringLiteral("検索")});
            D::type(QStringLiteral("{Enter}"));
        }
        QCOMPARE(m_main.form->CurrentLocation.value(1), QStringLiteral("一時検索"));
        // A1 (営業一課) and B1 (営業二課) match 営業, while A2 (総務) does not.
        QCOMPARE(m_main.column(0), (QStringList{"A1", "B1"}));
        // The one-off search is no saved filter: the tree is not even
        // built again.
        QCOMPARE(treeFilters(), QStringList{});
        // Running the one-off search leaves the tree's expansion state unchanged.
        QVERIFY(m_main.form->tvwTree->findKey(QStringLiteral("cu"))->isExpanded());
    }
};

QVX_TEST_MAIN(tst_FilterFolder)
#include "tst_filterfolder.moc"
