/*
 * Tests the main window's one-record views: a slip, customer or product row opened from the list,
 * the action menu and contents pane it shows, and the commands started from that menu. init starts
 * the fixture and routes every message box into m_messages, answering Yes. It then stores one slip
 * with two lines and one customer, and writes two empty customer print forms. cleanup stops the
 * fixture and drops any preview driver. openRow, onDialog and chooseAction drive the form the way
 * a user would. onDialog must be scheduled before the command whose modal dialog it acts on,
 * because that command blocks until its dialog closes.
 */
#include "GridForm.h"
#include "MainWindowFixture.h"
#include "slips/frmDenpyo.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "core/controls/ucJaInput.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/MessageBox.h"
#include "printing/frmItemPrint.h"
#include "platform/ui/ProgressWindow.h"
#include "slips/frmDenpyoGroupProcess.h"
#include "slips/frmDenpyoNote.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QDeadlineTimer>
#include <QTimer>
#include <QtTest>

// The record views of the main window (one slip, customer or product with
// its action menu) and the commands they start.
class tst_RecordPanes : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;
    // Text of each message box shown since init, in order; since the responder answers Yes, a
    // question never stops a command.
    QStringList m_messages;
    // Pages handed to each preview dialog, one entry per dialog; printRows clears it and installs
    // the driver that fills it.
    QList<QVector<report::Page>> m_previews;

    // Joins the first `columns` cells of each model row with '|', so cells "a", "b" and "" read
    // "a|b|"; whole panes can then be compared as string lists.
    static QStringList rows(const MainListView *view, int columns)
    {
        QStringList out;
        const MainListModel *model = view->listModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << model->text(r, c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // Return on the list opens the current row; the tests then expect CurrentLevel 2 and the menu
    // focused.
    void openRow(const QString &node, int row)
    {
        m_main.form->SelectTreeNode(node);
        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(row, 0));
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Return);
    }
    // Runs `step` on the dialog that the next command opens.
    static void onDialog(std::function<void(QDialog *)> step,
                         QDeadlineTimer deadline = QDeadlineTimer(testsupport::kHangMs))
    {
        // A zero timer fires only once the event loop runs again, which is inside the next
        // command's modal exec, so the step reaches the dialog that command opened.
        QTimer::singleShot(0, [step, deadline] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            // A command that reads its records first opens its dialog once
            // they are read.
            if ((!dialog || qobject_cast<ui::ProgressWindow *>(dialog)) && !deadline.hasExpired()) {
                // Tries again on the next turn of the event loop until a dialog other than a
                // progress window is active or the deadline passes.
                onDialog(step, deadline);
                return;
            }
            // The deadline passed with no dialog, so the test fails here instead of waiting on a
            // command that opened nothing.
            if (!dialog) {
                QTest::qFail("no dialog opened: hung", __FILE__, __LINE__);
                return;
            }
            // If the step left the dialog open, rejecting it lets the blocked command return so
            // the test can go on.
            step(dialog);
            if (dialog->isVisible())
                dialog->reject();
        });
    }
    // Makes the last row whose caption matches current; if none matches, Return acts on whichever
    // row was already current.
    void chooseAction(const QString &caption)
    {
        MainListView *menu = m_main.form->lvwListItemMenu;
        for (int r = 0; r < menu->listModel()->rowCount(); ++r)
            if (menu->listModel()->text(r) == caption)
                menu->setCurrentIndex(menu->listModel()->index(r, 0));
        QTest::keyClick(menu, Qt::Key_Return);
    }

private slots:
    // The fixture is started before the records are stored, so they land in the program's fresh
    // database.
    void init()
    {
        m_main.start();
        m_messages.clear();
        // Collects each message and answers Yes, so no box waits for a click and tests can assert
        // on exactly what was said.
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r.text;
            return ui::Answer::Yes;
        });
        Denpyo d;
        d.setDenpyoID(1);
        d.setNouki(QDateTime(QDate(2026, 12, 9), QTime()));
        d.setCustomerID(QStringLiteral("C1"));
        d.setCustomerName(QStringLiteral("甲商店"));
        d.setCustomerBumon(QStringLiteral("本社"));
        d.setCustomerAddress1(QStringLiteral("東京都"));
        d.setCustomerTelephone(QStringLiteral("03-1111"));
        Meisai &a = d.Meisais().Add();
        a.setItemID(QStringLiteral("S1"));
        a.setItemNumber(QStringLiteral("X-1"));
        a.setItemName(QStringLiteral("ボルト"));
        a.setItemTanka(1200);
        a.setItemSuryo(3);
        a.setItemTanni(QStringLiteral("個"));
        a.setItemBikou(QStringLiteral("至急"));
        a.setItemKingaku(3600);
        Meisai &b = d.Meisais().Add();
        b.setItemName(QStringLiteral("端数"));
        b.setItemTanka(0.5);
        b.setItemSuryo(2.25);
        b.setItemKingaku(1);
        // Totals are set directly, not computed: 3600 + 1 = 3601, a 10% discount of 360, and 3601
        // - 360 = 3241.
        d.setMeisaiSum(3601);
        d.setNebikiRitsu(10);
        d.setNebikiKingaku(360);
        d.setSummery(3241);
        d.setSummeryWithShouhizei(3241);
        d.setMemo(QStringLiteral("一行目\r\n\r\n三行目\r\n"));
        d.setJuchu(true);
        d.setJuchuDate(QDateTime(QDate(2026, 12, 2), QTime()));
        QVERIFY(d.Apply());
        Customer c;
        c.setCustomerID(QStringLiteral("C1"));
        c.setNameKnj(QStringLiteral("甲商店"));
        c.setPostNumber(QStringLiteral("1000001"));
        c.setAddress1(QStringLiteral("東京都"));
        c.setPhone(QStringLiteral("03-1111"));
        c.setNebikiRitsu(5);
        // The memo's blank middle line must appear as an empty row ("|") in the customer pane.
        c.setMemo(QStringLiteral("a\r\n\r\nb"));
        c.setTsukiSeikyu(true);
        c.setShimeBi(QStringLiteral("20日締め"));
        QVERIFY(c.Apply());
        // B is written before A, so the A-then-B menu order expected in customerAndProductPanes
        // cannot come from creation order.
        for (const char *name : {"B.rpx", "A.rpx"}) {
            QFile f(QDir(gstrCustomerPrintFormFolder).filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
    }
    // Clearing the preview driver keeps a capture installed by printRows from reaching the next
    // test.
    void cleanup()
    {
        m_main.stop();
        report::setPreviewDriver({});
    }

    // Opening the first slip shows it at level 2; location entry 2 holds the ID padded to nine
    // digits.
    void slipPane()
    {
        m_main.open();
        openRow(QStringLiteral("de全件"), 0);
        QCOMPARE(m_main.form->CurrentLevel, qint16(2));
        QCOMPARE(m_main.form->CurrentLocation.value(2), QStringLiteral("000000001"));
        QCOMPARE(m_main.form->lblListCaption(), QStringLiteral("全件  ≫  000000001 - 甲商店 (本社)"));
        QCOMPARE(m_main.form->focusWidget(), static_cast<QWidget *>(m_main.form->lvwListItemMenu));
        QCOMPARE(rows(m_main.form->lvwListItemMenu, 1),
                 (QStringList{"伝票明細", "補足情報", "進行状況", "参照作成", "伝票複写", "伝票分割"}));
        // Five columns per row; sep rows divide the sections, and the memo's CRLF lines become one
        // row each, with the empty line kept.
        const QStringList contents = rows(m_main.form->lvwListContents, 5);
        const QString sep = QStringLiteral("-------|--------|---------------------|----------|---------------------");
        QCOMPARE(contents,
                 (QStringList{"伝票№|1|納期 26/12/09||", sep, "顧客|C1|甲商店 本社||東京都 ", "||||Tel 03-1111  ", sep,
                              "明細-1|S1|X-1 ボルト|3,600|1,200x3(個)/至急", "明細-2||端数|1|0.5x2.25", sep,
                              "||明細計|3,601|", "||値引率|10％|", "||値引き|360|", "||合計|3,241|",
                              "||税込合計|3,241|", sep, "メモ||一行目||", "||||", "||三行目||", sep,
                              "進行状況||見積もり  ||", "||受注      2026/12/02||", "||納品      ||",
                              "||請求      ||", "||入金      ||", sep, "|作成日|26/12/09 10:00:00||",
                              "|更新日|||"}));
        // The slip pane is pale yellow and monospaced; the customer pane is checked for cyan
        // further down.
        QCOMPARE(m_main.form->lvwListContents->palette().color(QPalette::Base), QColor(255, 255, 192));
        QVERIFY(QFontInfo(m_main.form->lvwListContents->font()).fixedPitch()
                || m_main.form->lvwListContents->font().styleHint() == QFont::TypeWriter);
        QCOMPARE(m_main.form->statusPanelText(1), QStringLiteral("ESC-上へ  [Ctrl]+F-検索"));
        QVERIFY(m_main.form->statusPanelText(3).isEmpty());

        // The contents' widths are kept when the pane loses the focus.
        m_main.form->show();
        m_main.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_main.form.get(), testsupport::kHangMs));
        m_main.form->lvwListContents->setFocus();
        // Doubles only column 0 while the contents pane has the focus; moving the focus to the
        // menu is what stores the widths.
        m_main.form->lvwListContents->header()->resizeSection(0, m_main.form->lvwListContents->header()->sectionSize(0) * 2);
        m_main.form->lvwListItemMenu->setFocus();
        // Stored as five widths of five digits each, 25 characters in all: the first must have
        // grown past 1500 and the other four must stay within 20 of 1000, 2500, 1200 and 3200.
        const QString stored = fnReadSetting(settingsFileName(QStringLiteral("Size")),
                                             QStringLiteral("MainMenu Positions"), QStringLiteral("DenpyoColumnWidth"));
        QCOMPARE(stored.size(), 25);
        QVERIFY(stored.left(5).toInt() > 1500);
        // The others as they were, to the pixel.
        const int others[] = {1000, 2500, 1200, 3200};
        // For k = 1..4 this reads the characters at 5, 10, 15 and 20, the untouched columns.
        for (int k = 1; k < 5; ++k)
            QVERIFY(qAbs(stored.mid(5 * k, 5).toInt() - others[k - 1]) < 20);
    }

    // The product is inserted with plain SQL; its 1234.5 price must show as "1,234.5円".
    void customerAndProductPanes()
    {
        connection().exec(QStringLiteral(
            "INSERT INTO 商品テーブル (商品ID, 品番, 品名, 製造元, 単価, 説明) VALUES ('P1', 'N-1', 'ナット', '山田', 1234.5, '説明文')"));
        m_main.open();
        openRow(QStringLiteral("cu全件"), 0);
        QCOMPARE(m_main.form->lblListCaption(), QStringLiteral("全件  ≫  C1 - 甲商店"));
        QCOMPARE(rows(m_main.form->lvwListItemMenu, 1), (QStringList{"顧客情報", "参照作成", "A印刷", "B印刷"}));
        // With three columns, a print-form row shows its caption, a description and "2A".
        QCOMPARE(rows(m_main.form->lvwListItemMenu, 3).at(2), QStringLiteral("A印刷|Aを印刷します...|2A"));
        const QString sep = QStringLiteral("--------------|------------------------------------");
        QCOMPARE(rows(m_main.form->lvwListContents, 2),
                 (QStringList{"顧客ID|C1", sep, "会社名(かな)|", "会社名(漢字)|甲商店", "部門|", sep,
                              "所在地|〒100-0001", "|東京都", "Tel|03-1111", sep, "値引率|5％", sep, "メモ|a", "|",
                              "|b", sep, "[月締め請求]|", "締め日|20日締め", "請求書フォーム|"}));
        QCOMPARE(m_main.form->lvwListContents->palette().color(QPalette::Base), QColor(192, 255, 255));

        // Esc goes back to the list without loading it again.
        QTest::keyClick(m_main.form->lvwListItemMenu, Qt::Key_Escape);
        QCOMPARE(m_main.form->CurrentLevel, qint16(1));
        m_main.form->SelectTreeNode(QStringLiteral("sh全件"));
        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(0, 0));
        ItemCommand(*m_main.form, QStringLiteral("Display"));
        QCOMPARE(m_main.form->lblListCaption(), QStringLiteral("全件  ≫  P1 - "));
        QCOMPARE(rows(m_main.form->lvwListContents, 2),
                 (QStringList{"商品ID|P1", sep, "品番|N-1", "品名|ナット", "製造元|山田", "単価|1,234.5円", sep,
                              "説明|説明文"}));
        // Showing the view again keeps the title.
        m_main.form->RefreshView();
        QCOMPARE(m_main.form->lblListCaption(), QStringLiteral("全件  ≫  P1 - "));
    }

    // The slip row is selected while it still exists, then all slips are deleted before Return
    // opens it.
    void recordThatHasGone()
    {
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(0, 0));
        connection().exec(QStringLiteral("DELETE FROM 伝票テーブル"));
        QTest::keyClick(m_main.form->lvwList, Qt::Key_Return);
        // Opening the gone slip reports it once, stays at level 1, and leaves the reloaded list
        // empty.
        QCOMPARE(m_messages, QStringList{Denpyo::MissingMessage()});
        QCOMPARE(m_main.form->CurrentLevel, qint16(1));
        QCOMPARE(m_main.form->lvwList->rowCountShown(), 0);

        m_messages.clear();
        openRow(QStringLiteral("cu全件"), 0);
        QCOMPARE(m_main.form->CurrentLevel, qint16(2));
        // The customer is deleted after it is open; RefreshView rereads it, reports it missing,
        // and goes back up.
        connection().exec(QStringLiteral("DELETE FROM 顧客テーブル"));
        m_main.form->RefreshView();
        QCOMPARE(m_messages, QStringList{Customer::MissingMessage()});
        QCOMPARE(m_main.form->CurrentLevel, qint16(1));
    }

    // A command that changed the slip refreshes the contents at once and
    // the list when going back up; one that changed nothing does neither.
    void commandsOnAnOpenedSlip()
    {
        // A dialog cancelled without saving leaves flgListRefresh false; a saved note sets it and
        // redraws the contents at once.
        m_main.open();
        openRow(QStringLiteral("de全件"), 0);
        onDialog([](QDialog *dialog) { dialog->reject(); });
        chooseAction(QStringLiteral("補足情報"));
        QVERIFY(!m_main.form->flgListRefresh);

        onDialog([](QDialog *dialog) {
            auto *note = qobject_cast<frmDenpyoNote *>(dialog);
            QVERIFY(note);
            QCOMPARE(note->strDenpyoID, QStringLiteral("000000001"));
            note->txtTokkiJikou1->setText(QStringLiteral("営業"));
            note->DenpyoNoteSave();
        });
        chooseAction(QStringLiteral("補足情報"));
        QVERIFY(m_main.form->flgListRefresh);
        // The note text saved in txtTokkiJikou1 shows in the contents at once, as the row
        // "部門||営業".
        QVERIFY(rows(m_main.form->lvwListContents, 3).contains(QStringLiteral("部門||営業")));
        // Going back up reloads the list and clears the flag.
        QTest::keyClick(m_main.form->lvwListContents, Qt::Key_Escape);
        QCOMPARE(m_main.form->CurrentLevel, qint16(1));
        QVERIFY(!m_main.form->flgListRefresh);
    }

    // The lambdas capture locals by reference; this is sound only because onDialog's step runs
    // inside chooseAction's call.
    void slipEditorFromAnOpenedSlip()
    {
        m_main.open();
        openRow(QStringLiteral("de全件"), 0);
        QString mode, key;
        onDialog([&](QDialog *dialog) {
            auto *editor = qobject_cast<frmDenpyo *>(dialog);
            QVERIFY(editor);
            mode = editor->strMode;
            key = editor->strDenpyoID;
        });
        chooseAction(QStringLiteral("伝票明細"));
        QCOMPARE(mode, QStringLiteral("SelectedUpdate"));
        QCOMPARE(key, QStringLiteral("000000001"));
        // Opening the editor on the existing slip and closing it unsaved must not mark the list
        // for reloading.
        QVERIFY(!m_main.form->flgListRefresh);

        // A slip made from the opened one is saved under the next number;
        // the list is loaded again when the user goes back up.
        onDialog([&](QDialog *dialog) {
            auto *editor = qobject_cast<frmDenpyo *>(dialog);
            QVERIFY(editor);
            mode = editor->strMode;
            QWidget *focus = dialog->focusWidget();
            // F12 sent to the focused editor widget saves the new slip; the dialog itself takes
            // the key if nothing has the focus.
            QTest::keyClick(focus ? focus : dialog, Qt::Key_F12);
        });
        chooseAction(QStringLiteral("参照作成"));
        QCOMPARE(mode, QStringLiteral("ReferenceNew"));
        QVERIFY(m_main.form->flgListRefresh);
        Denpyo made;
        QVERIFY(made.Load(2));
        QCOMPARE(made.CustomerName(), QStringLiteral("甲商店"));
        QCOMPARE(made.Meisais().Item(1).ItemBikou(), QStringLiteral("至急"));
    }

    // Per row: the tree node to open, the one field the print form holds, the dialog's message,
    // the value expected on the page, and the table emptied for the failure case.
    void printRows_data()
    {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QString>("spec");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("table");
        QTest::newRow("slip") << "de全件" << "P_顧客名" << "伝票 1 の 控え を印刷します..." << "甲商店" << "伝票テーブル";
        QTest::newRow("customer") << "cu全件" << "P_顧客名漢字" << "顧客 C1 の 控え を印刷します..." << "甲商店"
                                  << "顧客テーブル";
        QTest::newRow("product") << "sh全件" << "P_品名" << "商品 P1 の 控え を印刷します..." << "ナット"
                                 << "商品テーブル";
    }

    // A print row prints the opened record with the form it names, through
    // the one-record print dialog; a record deleted meanwhile is reported
    // and nothing prints.
    void printRows()
    {
        QFETCH(QString, node);
        QFETCH(QString, spec);
        QFETCH(QString, asked);
        QFETCH(QString, printed);
        QFETCH(QString, table);
        // The product is inserted for every row so the sh node has a record to open; the other
        // rows do not use it.
        connection().exec(QStringLiteral(
            "INSERT INTO 商品テーブル (商品ID, 品番, 品名, 製造元, 単価, 説明) VALUES ('P1', 'N-1', 'ナット', '山田', 10, '')"));
        // The node's prefix (de, cu, other) picks the print-form folder the form is saved in.
        const QString folder = node.startsWith(QStringLiteral("de"))   ? gstrDenpyoPrintFormFolder
                               : node.startsWith(QStringLiteral("cu")) ? gstrCustomerPrintFormFolder
                                                                       : gstrShohinPrintFormFolder;
        // The saved form is named 控え.rpx, which yields the menu row "控え印刷", as A.rpx yields "A印刷".
        const fixture::GridForm form({spec});
        form.save(folder + QStringLiteral("控え.rpx"));
        m_previews.clear();
        // The driver records the pages and returns Accepted instead of showing the preview, so
        // printing completes unattended.
        report::setPreviewDriver([this](report::PreviewDialog &d) {
            m_previews << d.viewer()->pages();
            return int(QDialog::Accepted);
        });
        m_main.open();
        openRow(node, 0);
        QString shown;
        onDialog([&shown](QDialog *dialog) {
            auto *print = qobject_cast<frmItemPrint *>(dialog);
            QVERIFY(print);
            shown = print->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
            QWidget *focus = dialog->focusWidget();
            // F12 confirms the one-record print dialog.
            QTest::keyClick(focus ? focus : dialog, Qt::Key_F12);
        });
        chooseAction(QStringLiteral("控え印刷"));
        QCOMPARE(shown, asked);
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_previews[0].size(), 1);
        // The one page must carry the record's value in the form's single field.
        QCOMPARE(form.values(m_previews[0][0]).value(spec), printed);
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_main.form->CurrentLevel, qint16(2));
        QVERIFY(!m_main.form->flgListRefresh);

        // No onDialog is scheduled for this second print, so the command has to report the missing
        // record before opening any dialog.
        connection().exec(QStringLiteral("DELETE FROM ") + table);
        chooseAction(QStringLiteral("控え印刷"));
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(m_messages[0].startsWith(table + QStringLiteral("の読み込みに失敗しました。")));
    }

    // Slips 2 and 3 are added with only a Nouki date; with every row selected, mnuShinko opens the
    // group-progress dialog for all three.
    void bulkProgressOfTheSelectedSlips()
    {
        for (qint32 id : {2, 3}) {
            Denpyo d;
            d.setDenpyoID(id);
            d.setNouki(QDateTime(QDate(2026, 12, 9), QTime()));
            QVERIFY(d.Apply());
        }
        m_main.open();
        m_main.form->SelectTreeNode(QStringLiteral("de全件"));
        m_main.form->lvwList->selectAll();
        QStringList seen;
        onDialog([&seen](QDialog *dialog) {
            auto *group = qobject_cast<frmDenpyoGroupProcess *>(dialog);
            QVERIFY(group);
            seen = group->SelectedDenpyoIDs;
            // Checking stage box 2 and saving sets 納品 on each selected slip; Juchu stays set only
            // on slip 1, where init set it.
            group->chkShinko[2]->click();
            group->DenpyoGroupProcessSave();
        });
        m_main.form->mnuShinko->trigger();
        QCOMPARE(seen, (QStringList{"000000001", "000000002", "000000003"}));
        QCOMPARE(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル WHERE 納品 = 1 AND 納品日付 = '2026/12/09'")).toInt(), 3);
        QCOMPARE(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル WHERE 受注 = 1")).toInt(), 1);
    }
};

// The test's own main, declared in TestMain.h.
QVX_TEST_MAIN(tst_RecordPanes)
#include "tst_recordpanes.moc"
