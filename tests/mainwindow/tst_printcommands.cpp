/*
 * Tests the main window's printing entry points against a database that init seeds with one slip,
 * three customers and one product. Message boxes and the report preview are replaced by stubs that
 * answer at once, and the preview stub counts its calls. Each modal dialog is reached by a
 * zero-delay timer queued before the triggering call: the timer fires inside the dialog's event
 * loop, reads the dialog's state, then prints or closes it. Data rows choose the tree node, the
 * record type and the command source.
 */
#include "GridForm.h"
#include "MainWindowFixture.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "mainwindow/commands/ItemCommands.h"
#include "model/Denpyo.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PopupMenus.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/report/PreviewDialog.h"
#include "platform/ui/MessageBox.h"
#include "printing/frmItemPrint.h"
#include "printing/frmListPrint.h"
#include "printing/frmPrintInfo.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

// The main window's ways into printing: the print entries of the record
// popup, the list print command and the own-company details.
class tst_PrintCommands : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;
    // Counts the previews the stub driver replaced. init resets it, because the same test object
    // runs every test.
    int m_previews = 0;

private slots:
    void init()
    {
        m_main.start();
        m_previews = 0;
        ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Ok; });
        // Stands in for showing the preview: nothing appears, the call is counted, and Accepted is
        // returned as if the user had confirmed.
        report::setPreviewDriver([this](report::PreviewDialog &) {
            ++m_previews;
            return int(QDialog::Accepted);
        });
        // The slip has ID 12 and one detail row. Apply must succeed, or the slip list would be
        // empty.
        Denpyo slip;
        slip.setDenpyoID(12);
        slip.setNouki(QDateTime(QDate(2026, 12, 9), QTime(0, 0)));
        slip.setCustomerName(QStringLiteral("甲"));
        slip.Meisais().Add();
        QVERIFY(slip.Apply());
        // The customers are inserted out of ID order, so row 0 of the customer list comes from the
        // list's own ordering; the tests expect C1 there.
        connection().exec(QStringLiteral("INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 値引率) VALUES "
                                         "('C2', '乙', 0), ('C1', '甲', 0), ('C3', '丙', 0);"));
        connection().exec(QStringLiteral("INSERT INTO 商品テーブル (商品ID, 品名, 単価) VALUES ('P1', 'ボルト', 10);"));
    }

    void cleanup()
    {
        m_main.stop();
        // The driver lambda captures this, so it is cleared before the next test installs its own.
        report::setPreviewDriver({});
    }

    void printEntryOpensTheItemPrint_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("message");
        QTest::newRow("slip") << "de全件" << "伝票" << "伝票 12 の 見本 を印刷します...";
        QTest::newRow("customer") << "cu全件" << "顧客" << "顧客 C1 の 見本 を印刷します...";
        QTest::newRow("product") << "sh全件" << "商品" << "商品 P1 の 見本 を印刷します...";
    }

    // The popup's print entry prints the selected record with its form.
    void printEntryOpensTheItemPrint()
    {
        QFETCH(QString, node);
        QFETCH(QString, type);
        QFETCH(QString, message);
        // Each record type reads its print forms from its own folder. Saving 見本.rpx there gives
        // the first print entry the caption "見本 印刷".
        const QString folder = type == QStringLiteral("伝票")   ? gstrDenpyoPrintFormFolder
                               : type == QStringLiteral("顧客") ? gstrCustomerPrintFormFolder
                                                                 : gstrShohinPrintFormFolder;
        fixture::GridForm({"P_印刷日付"}).save(folder + QStringLiteral("見本.rpx"));
        m_main.open();
        m_main.form->SelectTreeNode(node);
        // The customer list holds three rows; the slip and product lists hold one each.
        QCOMPARE(m_main.form->lvwList->listModel()->rowCount(), node == QStringLiteral("cu全件") ? 3 : 1);
        m_main.selectRows({0});
        QMenu *menu = m_main.commands->popupMenus()->PreparePopupMenu();
        QVERIFY(menu);
        QAction *entry = m_main.commands->popupMenus()->mnuItemPrint[0];
        QCOMPARE(entry->text(), QStringLiteral("見本 印刷"));
        QVERIFY(entry->isEnabled());
        QString shown, opened;
        // The timer is queued before trigger, so it runs in the modal dialog's loop. If no
        // frmItemPrint is active, shown stays empty and the comparison below fails.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmItemPrint *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->ObjectType + QLatin1Char('/') + dialog->ObjectID + QLatin1Char('/') + dialog->FormName;
            shown = dialog->lblMessage->text();
            // Printing goes through the stub driver, which is how m_previews reaches 1.
            dialog->ItemPrint();
        });
        entry->trigger();
        QCOMPARE(shown, message);
        QVERIFY(opened.startsWith(type + QLatin1Char('/')));
        QCOMPARE(m_previews, 1);
    }

    // The list print marks the rows it would print and restores the list.
    void listPrintMarksTheMainList()
    {
        fixture::GridForm({"1_顧客ID"}, QStringLiteral("1;0;0;"))
            .save(gstrCustomerListPrintFormFolder + QStringLiteral("選択.rpx"));
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("cu全件"));
        m_main.form->lvwList_ColumnClick(1);
        m_main.form->lvwList_ColumnClick(1); // by name, descending: 甲 C1, 乙 C2, 丙 C3
        MainListModel *model = m_main.form->lvwList->listModel();
        QCOMPARE(model->text(0), QStringLiteral("C1"));
        // After the descending sort, rows 0 and 2 are C1 and C3, the two rows expected in bold
        // while the dialog is open.
        m_main.selectRows({0, 2});
        QStringList bold;
        QString caption;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<frmListPrint *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            caption = dialog->windowTitle();
            // Bold is read through FontRole while the dialog is still open, since the marks are
            // gone once it closes.
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->data(model->index(row, 0), Qt::FontRole).value<QFont>().bold())
                    bold << model->text(row);
            dialog->reject();
        });
        m_main.form->mnuListPrint->trigger();
        QCOMPARE(caption, QStringLiteral(" 顧客リスト印刷"));
        QCOMPARE(bold, (QStringList{"C1", "C3"}));
        // Closed: no mark, sorted by the first column, still descending.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY(!model->isBold(row));
        // After reject, the list is sorted by column 0 and keeps the descending order, so C3 comes
        // first.
        QCOMPARE(model->sortColumn(), 0);
        QCOMPARE(model->sortOrder(), Qt::DescendingOrder);
        QCOMPARE(model->text(0), QStringLiteral("C3"));
    }

    void dialogsOpenFrom_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("menu 自社印刷情報") << "cu" << "mnuJishaInfo" << "frmPrintInfo";
        QTest::newRow("print-form root row") << "sy" << "open 自社印刷情報" << "frmPrintInfo";
        QTest::newRow("toolbar in a slip list") << "de全件" << "ListPrint" << "frmListPrint";
        QTest::newRow("toolbar in a product list") << "sh全件" << "ListPrint" << "frmListPrint";
        // An empty expected name means no dialog opens from this node, so opened must stay empty.
        QTest::newRow("toolbar in a root menu") << "de" << "ListPrint" << "";
        QTest::newRow("toolbar in a filter folder") << "de検索フィルター" << "ListPrint" << "";
    }

    void dialogsOpenFrom()
    {
        QFETCH(QString, node);
        QFETCH(QString, source);
        m_main.open();
        m_main.form->SelectTreeNode(node);
        QString opened;
        // The guard is the timer's context: if it is destroyed before the timer fires, the lambda
        // and its captured locals are never run.
        QObject guard;
        QTimer::singleShot(0, &guard, [&] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = QString::fromLatin1(modal->metaObject()->className());
                modal->reject();
            }
        });
        if (source.startsWith(QLatin1String("mnu"))) {
            m_main.form->findChild<QAction *>(source)->trigger();
        } else if (source.startsWith(QLatin1String("open "))) {
            const MainListModel *model = m_main.form->lvwList->listModel();
            // Selects the row whose text follows "open ", that is 自社印刷情報 in the sy list, then
            // opens it.
            for (int row = 0; row < model->rowCount(); ++row)
                if (model->text(row) == source.mid(5))
                    m_main.selectRows({row});
            OpenSelectedItem(*m_main.form);
        } else {
            emit m_main.form->toolbarCommand(source);
        }
        // Lets the queued timer fire when no modal loop ran it, so each case settles before opened
        // is checked.
        QTest::qWait(0);
        QTEST(opened, "dialog");
    }
};

QVX_TEST_MAIN(tst_PrintCommands)
#include "tst_printcommands.moc"
