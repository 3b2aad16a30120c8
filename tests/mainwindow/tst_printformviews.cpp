/*
 * Drives the main window's print-form views and monthly-invoice views through their commands, then
 * checks the lists, messages and files that result. Before each test, init starts the fixture and
 * installs a preview driver that records the pages of every preview into m_previews and accepts
 * it; cleanup stops the fixture and removes the driver. Tests build their data on disk with the
 * helpers (customers, archived invoices, blank layouts), show a list, select rows and run a
 * command. They then compare the window's columns, the DialogDriver's recorded messages and the
 * folders' contents. Modal dialogs are answered by handlers queued with onNextModal before the
 * command that opens them.
 */
#include "DialogDriver.h"
#include "GridForm.h"
#include "FullFileSystem.h"
#include "MainWindowFixture.h"
#include "Unprivileged.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "core/Startup.h"
#include "filters/SavedFilters.h"
#include "filters/SearchFilterFile.h"
#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "mainwindow/commands/ItemCommands.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PrintFormCommands.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PageFile.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "printing/PrintFormKind.h"
#include "printing/SeikyushoArchive.h"
#include "printing/frmList.h"
#include "printing/frmPrintForm.h"
#include "printing/frmTsukiSeikyushoPrint.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QListWidget>
#include <sys/stat.h>
#include <QtTest>

using D = DialogDriver;

namespace {
// Builds a one-page report holding a single text item with the given text, so pages differ only by
// their text and can be compared after a preview or a reprint.
report::Page pageSaying(const QString &text)
{
    report::Page page;
    report::PageItem item;
    item.type = report::PageItem::Type::Text;
    item.box = QRect(720, 720, 3000, 300);
    item.text = text;
    page.items << item;
    return page;
}
} // namespace

// The print-form and monthly-invoice branches of the main window over a
// prepared program folder.
class tst_PrintFormViews : public QObject {
    Q_OBJECT

    testsupport::MainWindowFixture m_main;
    // Filled by the preview driver set in init, one entry per preview in the order they were
    // shown, and emptied before each test.
    QList<QVector<report::Page>> m_previews; // what each preview showed

    // Stores a customer with a fixed closing day and invoice form name; monthly decides whether
    // the customer is billed monthly, and only monthly-billed customers appear in the invoice root
    // list. A failed Apply marks the test failed but returns only from this helper.
    void addCustomer(const QString &id, const QString &name, bool monthly)
    {
        Customer c;
        c.setCustomerID(id);
        c.setNameKnj(name);
        c.setShimeBi(QStringLiteral("20日締め"));
        c.setTsukiSeikyu(monthly);
        c.setSeikyushoForm(QStringLiteral("請求"));
        QVERIFY(c.Apply());
    }

    // An archived invoice as a registration leaves it: its folder with the
    // pages 0 to pages - 1, each saying the invoice's name and page number.
    void addInvoice(const QString &id, const QDate &date, int pages)
    {
        // Creates the invoice's folder before its pages are written under pageBasePath.
        QVERIFY(QDir().mkpath(seikyusho::invoiceFolder(id, date)));
        QVector<report::Page> content;
        // For two pages, page 0 says the invoice name followed by /0 and page 1 the name followed
        // by /1, so every page of every invoice is distinct.
        for (int i = 0; i < pages; ++i)
            content << pageSaying(seikyusho::invoiceName(id, date) + QStringLiteral("/%1").arg(i));
        report::writePageFiles(seikyusho::pageBasePath(id, date), content);
    }

    // The folder is joined to the name without a separator, so it must already end in one;
    // changeOnReadOnlyDiskSaysWhy adds the slash itself for this reason.
    void addForm(const QString &folder, const QString &name)
    {
        report::saveLayout(folder + name + QStringLiteral(".rpx"), report::LayoutDesigner::blankLayout());
    }

    // Lists only the .rpx file names, sorted by name, so comparisons see the forms on disk in a
    // fixed order.
    QStringList files(const QString &folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*.rpx")}, QDir::Files, QDir::Name);
    }

private slots:
    // Starts the fixture and empties the recorded previews, then routes every preview dialog to a
    // lambda that records its pages and accepts it without showing it, and only then opens the
    // window.
    void init()
    {
        m_main.start(QDateTime());
        m_previews.clear();
        report::setPreviewDriver([this](report::PreviewDialog &preview) {
            m_previews << preview.viewer()->pages();
            return int(QDialog::Accepted);
        });
        m_main.open();
    }

    // Clearing the preview driver with an empty function keeps later previews from writing into
    // this object's list.
    void cleanup()
    {
        m_main.stop();
        report::setPreviewDriver({});
    }

    // The print-form root lists the eight kinds in a fixed order, and row index 6 opens one kind.
    // Its forms B and A, saved in that order, are listed sorted after the add row, with a
    // description in column 1. The status panel counts the add row too, giving 3 for two forms.
    void rootAndKindLists()
    {
        m_main.form->ShowPrintFormView();
        QCOMPARE(m_main.column(), (QStringList{"自社印刷情報", "伝票印刷フォーム", "伝票リスト印刷フォーム", "月締め請求書印刷フォーム",
                                       "顧客印刷フォーム", "顧客リスト印刷フォーム", "商品印刷フォーム", "商品リスト印刷フォーム"}));
        addForm(gstrShohinPrintFormFolder, QStringLiteral("B"));
        addForm(gstrShohinPrintFormFolder, QStringLiteral("A"));
        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(6, 0));
        OpenSelectedItem(*m_main.form);
        QCOMPARE(m_main.form->CurrentLocation.value(1), QStringLiteral("商品印刷フォーム"));
        QCOMPARE(m_main.column(), (QStringList{" フォームの追加", "A", "B"}));
        QCOMPARE(m_main.form->lvwList->listModel()->text(1, 1), QStringLiteral("Aの印刷設定を表示します..."));
        QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("3件"));
    }

    // The print-form and filter lists take their view mode from the settings;
    // any other list, and a stored value out of range, is in report view.
    void viewModeSettings_data()
    {
        // Each row gives the settings key, the stored text and the expected mode; stored modes 0
        // to 2 are kept, while absent, out-of-range and non-numeric values all give report view,
        // 3.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("mode");
        QTest::newRow("form large icons") << "Form" << "0" << 0;
        QTest::newRow("form names only") << "Form" << "2" << 2;
        QTest::newRow("form absent") << "Form" << "" << 3;
        QTest::newRow("form out of range") << "Form" << "7" << 3;
        QTest::newRow("filter small icons") << "Filter" << "1" << 1;
        QTest::newRow("filter not a number") << "Filter" << "x" << 3;
    }
    void viewModeSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(int, mode);
        // An empty value writes nothing, so the key stays absent and the default applies.
        if (!stored.isEmpty())
            QVERIFY(fnWriteSetting(settingsFileName(QString()), QStringLiteral("View Setting"), key, stored));
        MainListView *list = m_main.form->lvwList;
        if (key == QLatin1String("Form"))
            m_main.form->ShowPrintFormList(QStringLiteral("商品印刷フォーム"));
        else
            m_main.form->ShowKensakuFilterList(QStringLiteral("伝票"));
        // Only report view (3) shows the header and the second column, and only mode 0 uses
        // 32-pixel icons; every other mode uses 16.
        QCOMPARE(list->listViewMode(), mode);
        QCOMPARE(list->isHeaderHidden(), mode != 3);
        QCOMPARE(list->isColumnHidden(1), mode != 3);
        QCOMPARE(list->iconSize(), mode == 0 ? QSize(32, 32) : QSize(16, 16));
        // Back at the root, the same list widget returns to report view whatever mode was stored
        // for the forms or filters.
        m_main.form->ShowPrintFormView();
        QCOMPARE(list->listViewMode(), 3);
        QVERIFY(!list->isHeaderHidden());
    }

    // The add row opens the designer for a new form, a form row for itself;
    // a save lists the forms again.
    void openingRows()
    {
        // With only form A present, the add row is index 0.
        addForm(gstrDenpyoPrintFormFolder, QStringLiteral("A"));
        m_main.form->ShowPrintFormList(QStringLiteral("伝票印刷フォーム"));
        QString opened;
        // When the designer opens modally, the handler records the kind code and form name, names
        // the new form, saves it and closes the dialog; the list must then show the new form after
        // A.
        D::onNextModal([&opened](QWidget *modal) {
            auto *designer = qobject_cast<frmPrintForm *>(modal);
            QVERIFY(designer);
            opened = designer->ObjectName + QLatin1Char('/') + designer->FormName;
            designer->txtName->setText(QStringLiteral("新"));
            designer->SaveOverwrite();
            designer->reject();
        });
        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(0, 0));
        OpenSelectedItem(*m_main.form);
        // The designer got the slip kind's code and an empty form name, which is how a new form is
        // opened.
        QCOMPARE(opened, QStringLiteral("Denpyo/"));
        QCOMPARE(m_main.column(), (QStringList{" フォームの追加", "A", "新"}));

        // Running Edit on form A opens the designer with that form's name; this handler only
        // records it and closes.
        D::onNextModal([&opened](QWidget *modal) {
            auto *designer = qobject_cast<frmPrintForm *>(modal);
            QVERIFY(designer);
            opened = designer->ObjectName + QLatin1Char('/') + designer->FormName;
            designer->reject();
        });
        m_main.selectTexts({QStringLiteral("A")});
        ObjectCommand(*m_main.form, QStringLiteral("Edit"));
        QCOMPARE(opened, QStringLiteral("Denpyo/A"));
    }

    // With eight forms selected, the one confirmation lists the first six names and then a
    // continuation line. No keeps all eight files; Yes removes them all, and the list keeps only
    // the add row.
    void deleteAsksOnceAndListsSixNames()
    {
        D d;
        QStringList all;
        for (int i = 1; i <= 8; ++i) {
            all << QStringLiteral("F%1").arg(i);
            addForm(gstrCustomerPrintFormFolder, all.last());
        }
        m_main.form->ShowPrintFormList(QStringLiteral("顧客印刷フォーム"));

        // With only the add row selected, DeletePrintForms returns false and no question is shown.
        m_main.selectTexts({QStringLiteral(" フォームの追加")});
        QVERIFY(!DeletePrintForms(*m_main.form, QStringLiteral("顧客印刷フォーム")));
        QVERIFY(d.messages.isEmpty());

        m_main.selectTexts(all);
        // The one question is answered No, so no file is removed.
        d.answer = ui::Answer::No;
        ObjectCommand(*m_main.form, QStringLiteral("Delete"));
        QCOMPARE(files(gstrCustomerPrintFormFolder).size(), 8);
        QCOMPARE(d.texts().last(), QStringLiteral("次の8件の顧客印刷フォームを削除してもよろしいですか？\r\n\r\n"
                                                  "F1\r\nF2\r\nF3\r\nF4\r\nF5\r\nF6\r\n    :\r\n"));
        d.answer = ui::Answer::Yes;
        m_main.selectTexts(all);
        ObjectCommand(*m_main.form, QStringLiteral("Delete"));
        QVERIFY(files(gstrCustomerPrintFormFolder).isEmpty());
        QCOMPARE(m_main.column(), QStringList{" フォームの追加"});
    }

    // A new name is taken when it equals any form's name ignoring case, even the form's own. A
    // clash shows one message and leaves both files, while a free name replaces abc.rpx and sorts
    // after other.rpx.
    void rename_data()
    {
        QTest::addColumn<QString>("newName");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("messages");
        const QStringList taken{QStringLiteral("この名前は既に存在しています。")};
        QTest::newRow("own name") << "abc" << QStringList{"abc.rpx", "other.rpx"} << taken;
        QTest::newRow("own name in other case") << "ABC" << QStringList{"abc.rpx", "other.rpx"} << taken;
        QTest::newRow("another form in other case") << "Other" << QStringList{"abc.rpx", "other.rpx"} << taken;
        QTest::newRow("free name") << "新しい名前" << QStringList{"other.rpx", "新しい名前.rpx"} << QStringList{};
    }

    // The name dialog is answered with newName, and afterwards both the messages and the sorted
    // .rpx names must match the row.
    void rename()
    {
        QFETCH(QString, newName);
        QFETCH(QStringList, after);
        QFETCH(QStringList, messages);
        D d;
        addForm(gstrShohinListPrintFormFolder, QStringLiteral("abc"));
        addForm(gstrShohinListPrintFormFolder, QStringLiteral("other"));
        m_main.form->ShowPrintFormList(QStringLiteral("商品リスト印刷フォーム"));
        m_main.selectTexts({QStringLiteral("abc")});
        D::onNextModal([newName](QWidget *modal) {
            auto *dialog = qobject_cast<frmNameInput *>(modal);
            QVERIFY(dialog);
            // The dialog must carry the form-name title before it is answered.
            QCOMPARE(dialog->windowTitle(), QStringLiteral("フォーム名入力"));
            dialog->txtString->setText(newName);
            dialog->InputOK();
        });
        ObjectCommand(*m_main.form, QStringLiteral("Rename"));
        QCOMPARE(d.texts(), messages);
        QCOMPARE(files(gstrShohinListPrintFormFolder), after);
    }

    // Renaming from the menu needs exactly one form. The add row alone gives the first message,
    // two forms the second, and each attempt shows exactly one message in this order.
    void renameFromTheMenuNeedsOneForm()
    {
        D d;
        addForm(gstrShohinPrintFormFolder, QStringLiteral("a"));
        addForm(gstrShohinPrintFormFolder, QStringLiteral("b"));
        m_main.form->ShowPrintFormList(QStringLiteral("商品印刷フォーム"));
        m_main.selectTexts({QStringLiteral(" フォームの追加")});
        m_main.form->mnuRename->trigger();
        m_main.selectTexts({QStringLiteral("a"), QStringLiteral("b")});
        m_main.form->mnuRename->trigger();
        QCOMPARE(d.texts(), (QStringList{QStringLiteral("名前を変更するフォームを選択してください。"),
                                         QStringLiteral("複数のフォームを選択することはできません。")}));
    }

    // The root lists the customers billed monthly; a customer's row opens the
    // list of its archived invoices after the row that makes a new one, and
    // only folders that are invoices are listed.
    void invoiceViewsList()
    {
        // Customers are added out of id order and B02 is not billed monthly, so the root must list
        // only A01 and then C03.
        addCustomer(QStringLiteral("C03"), QStringLiteral("丙"), true);
        addCustomer(QStringLiteral("B02"), QStringLiteral("乙"), false);
        addCustomer(QStringLiteral("A01"), QStringLiteral("甲"), true);
        addInvoice(QStringLiteral("A01"), QDate(2024, 2, 20), 1);
        addInvoice(QStringLiteral("A01"), QDate(2024, 1, 20), 1);
        // A registration under way, and a folder without a valid date.
        seikyusho::prepareStaging(QStringLiteral("A01"), QDate(2024, 3, 20));
        QVERIFY(QDir().mkpath(seikyusho::customerFolder(QStringLiteral("A01")) + QStringLiteral("A01_20240231")));

        // Selecting node ts shows the root list of monthly-billed customers, with ids in column 0
        // and names in column 1.
        m_main.form->SelectTreeNode(QStringLiteral("ts"));
        QCOMPARE(m_main.column(0), (QStringList{"A01", "C03"}));
        QCOMPARE(m_main.column(1), (QStringList{"甲", "丙"}));

        m_main.form->lvwList->setCurrentIndex(m_main.form->lvwList->listModel()->index(0, 0));
        OpenSelectedItem(*m_main.form);
        // Opening row 0 (A01) moves to level 1, and the location holds the root name and then the
        // customer as id/name.
        QCOMPARE(m_main.form->CurrentLocation, (QStringList{"月締め請求", "A01/甲", "", ""}));
        QCOMPARE(m_main.form->CurrentLevel, qint16(1));
        // The row that makes a new invoice comes first with a blank date. The two archived
        // invoices follow in date order, January before February, though they were written in the
        // other order; the staging folder and the invalid date are left out.
        QCOMPARE(m_main.column(0), (QStringList{"月締め請求書の作成", "請求書", "請求書"}));
        QCOMPARE(m_main.column(1), (QStringList{" ", "2024/01/20", "2024/02/20"}));
        QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("3件"));
        // Delete is enabled in a customer's invoice list.
        QVERIFY(m_main.form->mnuDelete->isEnabled());

        // A customer without an archive folder.
        m_main.form->SelectTreeNode(QStringLiteral("tsC03/丙"));
        QCOMPARE(m_main.column(0), QStringList{"月締め請求書の作成"});
        QCOMPARE(m_main.form->statusPanelText(3), QStringLiteral("1件"));
        // The staging folder made above is discarded so it does not outlast the test.
        seikyusho::discardStaging(QStringLiteral("A01"), QDate(2024, 3, 20));
    }

    // An invoice registered from the list's first row is listed, and its row
    // shows the archived pages again exactly as they were printed.
    void registeredInvoiceShowsAgain()
    {
        D d;
        // The clock is fixed after the customer's closing day on the 20th, and the invoice
        // registered then is listed with that month's closing date.
        setFixedNow(QDateTime(QDate(2024, 3, 25), QTime(10, 0)));
        addCustomer(QStringLiteral("A01"), QStringLiteral("甲"), true);
        // One slip a page.
        fixture::GridForm(fixture::slotSpecs({QStringLiteral("伝票番号"), QStringLiteral("品名")}, 1)
                          + QStringList{QStringLiteral("P_顧客名")})
            .save(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("請求.rpx"));
        // Two slips due in that month, one line each, so with one slip a page the registered
        // invoice has two pages that differ.
        for (qint32 id : {1, 2}) {
            Denpyo slip;
            slip.setDenpyoID(id);
            slip.setCustomerID(QStringLiteral("A01"));
            slip.setCustomerName(QStringLiteral("甲"));
            slip.setNouki(QDateTime(QDate(2024, 3, 1 + id), QTime(0, 0)));
            Meisai &line = slip.Meisais().Add();
            line.setItemName(QStringLiteral("品%1").arg(id));
            line.setItemKingaku(1000 * id);
            QVERIFY(slip.Apply());
        }
        m_main.form->ShowSeikyushoList(QStringLiteral("A01"), QStringLiteral("甲"));
        // Row 0 opens the monthly invoice window, and its handler registers and prints, which goes
        // through the preview driver exactly once.
        D::onNextModal([](QWidget *modal) {
            auto *window = qobject_cast<frmTsukiSeikyushoPrint *>(modal);
            QVERIFY(window);
            window->SeikyushoRegistPrint();
        });
        m_main.selectRows({0});
        OpenSelectedItem(*m_main.form);
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(m_previews.size(), 1);
        const QVector<report::Page> printed = m_previews[0];
        QCOMPARE(printed.size(), 2);
        // The two printed pages must differ, so a reprint that showed them in the wrong order
        // would be caught.
        QVERIFY(printed[0] != printed[1]);
        QCOMPARE(m_main.column(1), (QStringList{" ", "2024/03/20"}));
        // The archive holds one page file per printed page.
        QCOMPARE(seikyusho::pagePaths(QStringLiteral("A01"), QDate(2024, 3, 20)).size(), printed.size());

        // Opening the new invoice's row and running its Print command each preview the archived
        // pages, and both previews must equal what was printed.
        m_main.selectRows({1});
        OpenSelectedItem(*m_main.form);
        ItemCommand(*m_main.form, QStringLiteral("Print")); // the popup's print entry
        QCOMPARE(m_previews.size(), 3);
        QCOMPARE(m_previews[1], printed);
        QCOMPARE(m_previews[2], printed);
        QVERIFY(d.messages.isEmpty());
    }

    // Pages up to the first gap are shown; an invoice without pages is an
    // empty preview; a page that cannot be read is reported and nothing is
    // shown.
    void reprintOfIncompleteInvoices_data()
    {
        QTest::addColumn<QStringList>("files"); // page numbers; "!" marks a broken one
        QTest::addColumn<int>("shown");         // pages shown, -1 for no preview
        // With pages 0 and 2, only page 0 is shown; a broken page 1 stops the whole preview, and a
        // folder without pages still opens an empty preview.
        QTest::newRow("a gap") << QStringList{"0", "2"} << 1;
        QTest::newRow("no pages") << QStringList{} << 0;
        QTest::newRow("a broken page") << QStringList{"0", "1!"} << -1;
    }
    void reprintOfIncompleteInvoices()
    {
        QFETCH(QStringList, files);
        QFETCH(int, shown);
        D d;
        const QString id = QStringLiteral("A01");
        const QDate date(2024, 1, 20);
        addCustomer(id, QStringLiteral("甲"), true);
        QVERIFY(QDir().mkpath(seikyusho::invoiceFolder(id, date)));
        for (const QString &file : files) {
            // Page files are named pageBasePath_N, where N is the first character of the entry, so
            // "1!" gives the path of page 1.
            const QString path = seikyusho::pageBasePath(id, date) + QLatin1Char('_') + file.left(1);
            if (file.endsWith(QLatin1Char('!'))) {
                QFile broken(path);
                QVERIFY(broken.open(QIODevice::WriteOnly));
                // Bytes that are no page file make reading that page fail.
                broken.write("not a page");
            } else {
                report::savePage(path, pageSaying(file));
            }
        }
        m_main.form->ShowSeikyushoList(id, QStringLiteral("甲"));
        // Row 1 is the only archived invoice, and row 0 is the row that makes a new one.
        m_main.selectRows({1});
        OpenSelectedItem(*m_main.form);
        if (shown < 0) {
            QVERIFY(m_previews.isEmpty());
            QCOMPARE(d.messages.size(), 1);
            // The failure is told in one message with no icon and a non-empty text.
            QCOMPARE(d.messages[0].icon, ui::Icon::None);
            QVERIFY(!d.messages[0].text.isEmpty());
        } else {
            QVERIFY(d.messages.isEmpty());
            QCOMPARE(m_previews.size(), 1);
            QCOMPARE(m_previews[0].size(), shown);
        }
    }

    // Deleting or renaming a print form or an invoice on a disk that only
    // reads says why, and what was there stays.
    void changeOnReadOnlyDiskSaysWhy_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        QTest::newRow("delete print form") << "delete form" << "次の印刷フォームを削除できませんでした。";
        QTest::newRow("rename print form") << "rename form" << "印刷フォームの名前を変更できませんでした。";
        QTest::newRow("delete invoice") << "delete invoice" << "次の月締め請求書を削除できませんでした。";
    }
    void changeOnReadOnlyDiskSaysWhy()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        // The test needs its own file system that it can make read-only.
        testsupport::FullFileSystem fs;
        QVX_NEED_FULL_FS(fs);
        D d;
        // A slash is added because the helpers append names to folders directly.
        const QString folder = fs.path() + QLatin1Char('/');
        const QString a = QStringLiteral("A01");
        if (command == QLatin1String("delete invoice")) {
            addCustomer(a, QStringLiteral("甲"), true);
            // Pointing the invoice-folder global at the test file system puts the archive written
            // by addInvoice there.
            gstrTsukiSeikyushoFolder = folder;
            addInvoice(a, QDate(2024, 1, 20), 1);
            m_main.form->ShowSeikyushoList(a, QStringLiteral("甲"));
            m_main.selectRows({1});
        } else {
            // Pointing the customer print-form folder global there puts the listed form on the
            // same file system.
            gstrCustomerPrintFormFolder = folder;
            addForm(folder, QStringLiteral("請求"));
            m_main.form->ShowPrintFormList(QStringLiteral("顧客印刷フォーム"));
            m_main.selectTexts({QStringLiteral("請求")});
            // For a rename, the name dialog is answered in advance with another free name.
            D::onNextModal([](QWidget *modal) {
                auto *dialog = qobject_cast<frmNameInput *>(modal);
                QVERIFY(dialog);
                dialog->txtString->setText(QStringLiteral("納品"));
                dialog->InputOK();
            });
        }
        // The file system is made read-only only after the data is written and listed, so the
        // change alone fails.
        QVERIFY(fs.makeReadOnly());
        // Yes answers the delete confirmation, so the failure comes from the disk and not from the
        // user.
        d.answer = ui::Answer::Yes;
        if (command == QLatin1String("delete invoice"))
            m_main.form->mnuDelete->trigger();
        else
            ObjectCommand(*m_main.form, command == QLatin1String("delete form") ? QStringLiteral("Delete")
                                                                            : QStringLiteral("Rename"));
        QVERIFY(!d.messages.isEmpty());
        const QString shown = d.messages.last().text;
        // The last message must begin with the failed action and, as saysWhyInJapanese checks,
        // give the read-only reason; QVERIFY2 prints the whole message on failure.
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QVERIFY(testsupport::saysWhyInJapanese(shown, QStringLiteral("保存先は読み取り専用です。")));
        // The invoice's date or the single form file is still there.
        if (command == QLatin1String("delete invoice"))
            QCOMPARE(seikyusho::invoiceDates(a), QVector<QDate>{QDate(2024, 1, 20)});
        else
            QCOMPARE(files(folder), QStringList{"請求.rpx"});
    }

    // One question names the first six dates; No changes nothing; Yes
    // deletes exactly the selected invoices (never the first row, another
    // customer's invoice of the same date or a registration under way). An
    // invoice that cannot be removed is reported and the others still go.
    // A folder the program lists that is there but cannot be read (the
    // user may not read it; a symbolic link in a loop in its place) lists
    // none of its files, and says so, once per folder and run, however
    // often it is listed: its filters, forms or invoices do not vanish
    // unsaid.
    void unreadableFoldersAreToldOnce_data()
    {
        // Each of the five places runs twice: once with the folder's permissions removed, once
        // with the folder replaced by a symbolic link to itself.
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("how");
        for (const char *place : {"伝票 > 検索フィルター", "顧客 > 検索フィルター", "印刷フォーム > 伝票印刷フォーム",
                                  "月締め請求 > 甲", "サンプル印刷フォームのインポート"}) {
            QTest::addRow("%s, no permission", place) << QString::fromUtf8(place) << "no permission";
            QTest::addRow("%s, symbolic link in a loop", place) << QString::fromUtf8(place) << "loop";
        }
    }
    void unreadableFoldersAreToldOnce()
    {
        QFETCH(QString, place);
        QFETCH(QString, how);
        // Every place gets content, so each listing has known rows while the folder can still be
        // read.
        searchfilter::write(SearchFilterKind::Denpyo, QStringLiteral("甲"), SearchFilterFile());
        searchfilter::write(SearchFilterKind::Denpyo, QStringLiteral("乙"), SearchFilterFile());
        searchfilter::write(SearchFilterKind::Customer, QStringLiteral("甲"), SearchFilterFile());
        addForm(gstrDenpyoPrintFormFolder, QStringLiteral("納品書"));
        addCustomer(QStringLiteral("A01"), QStringLiteral("甲"), true);
        addInvoice(QStringLiteral("A01"), QDate(2024, 1, 20), 1);
        // The slip kind, found by its code, gives the folder of sample forms that the import
        // picker reads.
        const PrintFormKind &slipForms = *printFormKindByCode(QStringLiteral("Denpyo"));
        QVERIFY(QDir().mkpath(slipForms.sampleFolder()));
        addForm(slipForms.sampleFolder(), QStringLiteral("納品書"));

        // The folder, how the user has it listed, and the rows its files give.
        QString folder;
        // list reads the place anew on each call and returns the names shown. files holds the
        // names that must appear while the folder is readable and be gone while it is not.
        std::function<QStringList()> list;
        QStringList files{QStringLiteral("納品書")};
        // shown builds a lister for one tree node; selecting the node on every call makes the
        // window read the folder again.
        const auto shown = [this](const QString &node) {
            return [this, node] {
                m_main.form->SelectTreeNode(node);
                return m_main.column(0);
            };
        };
        if (place == QStringLiteral("伝票 > 検索フィルター")) {
            folder = gstrDenpyoKensakuFilterFolder;
            list = shown(QStringLiteral("de検索フィルター"));
            files = QStringList{QStringLiteral("乙"), QStringLiteral("甲")};
        } else if (place == QStringLiteral("顧客 > 検索フィルター")) {
            folder = gstrCustomerKensakuFilterFolder;
            list = shown(QStringLiteral("cu検索フィルター"));
            files = QStringList{QStringLiteral("甲")};
        } else if (place == QStringLiteral("印刷フォーム > 伝票印刷フォーム")) {
            folder = gstrDenpyoPrintFormFolder;
            list = shown(QStringLiteral("sy伝票印刷フォーム"));
        } else if (place == QStringLiteral("月締め請求 > 甲")) {
            folder = seikyusho::customerFolder(QStringLiteral("A01"));
            list = shown(QStringLiteral("tsA01/甲"));
            files = QStringList{QStringLiteral("請求書")};
        } else {
            folder = slipForms.sampleFolder();
            // The import case lists through a frmList picker shown on the sample folder and reads
            // the rows of its list widget.
            list = [&folder] {
                frmList picker;
                picker.FormDir = folder;
                picker.show();
                QStringList names;
                for (int row = 0; row < picker.lvwFormList->count(); ++row)
                    names << picker.lvwFormList->item(row)->text();
                return names;
            };
        }
        // Before the folder is changed, each expected name must be listed.
        for (const QString &file : std::as_const(files))
            QVERIFY(list().contains(file));
        QStringList notices;
        // From here every message is recorded and answered Ok, so the notices given by the
        // unreadable listings can be counted.
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            notices << r.text;
            return ui::Answer::Ok;
        });

        // The cleaned path, without a trailing separator, is used both for the system calls and in
        // the expected notice.
        const QByteArray path = QFile::encodeName(QDir::cleanPath(folder));
        QString reason;
        if (how == QLatin1String("loop")) {
            QVERIFY(QDir(folder).removeRecursively());
            // The folder is removed and a link to its own path takes its place, so following it
            // loops.
            QCOMPARE(::symlink(path.constData(), path.constData()), 0);
            reason = QStringLiteral("シンボリックリンクが循環していて、たどり着けません。");
        } else {
            // Root reads any folder: the listing runs as nobody, who may
            // pass the folders on the way.
            QCOMPARE(::chmod(QFile::encodeName(m_main.folder->path()).constData(), 0755), 0);
            QCOMPARE(::chmod(path.constData(), 0), 0);
            reason = QStringLiteral("フォルダーを読む権限がありません。");
        }
        QStringList unreadable;
        {
            // Unprivileged acts as nobody for this block. The loop case needs no switch, so the
            // optional stays empty.
            std::optional<testsupport::Unprivileged> nobody;
            if (how != QLatin1String("loop")) {
                nobody.emplace();
                QVERIFY(nobody->acts());
            }
            // Listing twice must give the same rows, while the notice checked below must have been
            // given only once.
            unreadable = list();
            QCOMPARE(list(), unreadable);
        }
        ::chmod(path.constData(), 0755);
        // None of the folder's names may be listed while it cannot be read.
        for (const QString &file : std::as_const(files))
            QVERIFY(!unreadable.contains(file));
        // QTRY_VERIFY waits because the notice may arrive after the listing. Then exactly one
        // notice must have been given, naming the cleaned folder and followed by the reason for
        // this case.
        QTRY_VERIFY(!notices.isEmpty());
        QCOMPARE(notices, QStringList{QStringLiteral("フォルダー(%1)を読み込めません。").arg(QDir::cleanPath(folder)) + reason});
    }

    // An archived month whose folder the user may not read says so, with
    // why, as soon as it is opened: waiting will not make it readable.
    void unreadableMonthSaysWhyWhenOpened_data()
    {
        QTest::addColumn<bool>("othersFolder");
        QTest::newRow("mode 000") << false;
        QTest::newRow("another user's, 0700") << true;
    }
    void unreadableMonthSaysWhyWhenOpened()
    {
        QFETCH(bool, othersFolder);
        // Making the folder another user's needs root, so that row is skipped otherwise.
        if (othersFolder && ::geteuid() != 0)
            QSKIP("Only root can make the folder another user's.");
        D d;
        const QString id = QStringLiteral("A01");
        const QDate date(2024, 1, 20);
        addCustomer(id, QStringLiteral("甲"), true);
        addInvoice(id, date, 1);
        m_main.form->ShowSeikyushoList(id, QStringLiteral("甲"));
        m_main.selectRows({1});
        const QString month = QDir::cleanPath(seikyusho::invoiceFolder(id, date));
        const QByteArray path = QFile::encodeName(month);
        // As root, the folder is root's and the reading runs as nobody.
        QCOMPARE(::chmod(QFile::encodeName(m_main.folder->path()).constData(), 0755), 0);
        // Mode 0 blocks every user but root, and 0700 blocks all but root as the owner; either way
        // nobody, who does the reading, is refused.
        QCOMPARE(::chmod(path.constData(), othersFolder ? 0700 : 0), 0);
        {
            testsupport::Unprivileged nobody;
            QVERIFY(nobody.acts());
            // The invoice is opened inside nobody's scope, so reading its folder fails with a
            // permission reason and no preview is made.
            OpenSelectedItem(*m_main.form);
        }
        ::chmod(path.constData(), 0755);
        QVERIFY(m_previews.isEmpty());
        // Exactly one message, checked at once without waiting, names the cleaned month folder and
        // gives the permission reason.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("フォルダー(%1)を読み込めません。フォルダーを読む権限がありません。").arg(month)});
    }

    // A month's name in a customer's archive that holds no folder (a
    // symbolic link in a loop, a file) is no invoice: it is not listed, and
    // each is told with why, once however often the customer is shown.
    void monthsThatAreNoFoldersAreToldOnce()
    {
        const QString id = QStringLiteral("A01");
        addCustomer(id, QStringLiteral("甲"), true);
        addInvoice(id, QDate(2024, 1, 20), 1);
        // The folder paths of two more months are only computed; one becomes a link to itself and
        // the other an empty plain file.
        const QString loop = QDir::cleanPath(seikyusho::invoiceFolder(id, QDate(2024, 2, 20)));
        const QString file = QDir::cleanPath(seikyusho::invoiceFolder(id, QDate(2024, 3, 20)));
        QCOMPARE(::symlink(QFile::encodeName(loop).constData(), QFile::encodeName(loop).constData()), 0);
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        QStringList notices;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            notices << r.text;
            return ui::Answer::Ok;
        });
        // The root and then the customer are shown twice, and each time only the real invoice
        // follows the new-invoice row.
        for (int visit = 0; visit < 2; ++visit) {
            m_main.form->SelectTreeNode(QStringLiteral("ts"));
            m_main.form->SelectTreeNode(QStringLiteral("tsA01/甲"));
            QCOMPARE(m_main.column(1), (QStringList{" ", "2024/01/20"}));
        }
        const QString unreadable = QStringLiteral("フォルダー(%1)を読み込めません。");
        // Although the customer was shown twice, there must be exactly two notices, one per entry,
        // in this order and each with its own reason; QTRY_COMPARE waits for them.
        QTRY_COMPARE(notices,
                     (QStringList{unreadable.arg(loop) + QStringLiteral("シンボリックリンクが循環していて、たどり着けません。"),
                                  unreadable.arg(file) + QStringLiteral("フォルダーではなくファイルです。")}));
    }

    void deleteInvoices_data()
    {
        QTest::addColumn<bool>("oneStuck");
        QTest::newRow("all removable") << false;
        QTest::newRow("one cannot be removed") << true;
    }
    void deleteInvoices()
    {
        QFETCH(bool, oneStuck);
        D d;
        const QString a = QStringLiteral("A01");
        addCustomer(a, QStringLiteral("甲"), true);
        QList<QDate> dates;
        // Eight monthly invoices of two pages each for A01, one per month on the 20th.
        for (int month = 1; month <= 8; ++month) {
            dates << QDate(2024, month, 20);
            addInvoice(a, dates.last(), 2);
        }
        // Another customer's invoice and a staging registration share the second month's date, and
        // both must survive the deletion.
        addInvoice(QStringLiteral("C03"), dates[1], 1);
        const QString staging = seikyusho::stagingFolder(a, dates[1]);
        seikyusho::prepareStaging(a, dates[1]);
        // A folder with a file system on it cannot be removed.
        std::optional<testsupport::TmpfsMount> stuck;
        if (oneStuck) {
            // The fifth invoice is deleted and its folder recreated as the mount point of a small
            // tmpfs, then filled again. Its pages can then be removed but the folder itself
            // cannot.
            QVERIFY(seikyusho::deleteInvoice(a, dates[4]));
            QVERIFY(QDir().mkpath(seikyusho::invoiceFolder(a, dates[4])));
            stuck.emplace(seikyusho::invoiceFolder(a, dates[4]), 64);
            // Without root the mount fails, and the row is skipped.
            if (!stuck->isMounted())
                QSKIP("needs root to mount a small tmpfs");
            addInvoice(a, dates[4], 2);
        }
        m_main.form->ShowSeikyushoList(a, QStringLiteral("甲"));

        // Rows 0 to 7 are the new-invoice row and seven invoices. The question counts only those
        // seven and names the first six dates.
        m_main.selectRows({0, 1, 2, 3, 4, 5, 6, 7});
        d.answer = ui::Answer::No;
        ItemCommand(*m_main.form, QStringLiteral("Delete")); // the popup's delete entry
        QCOMPARE(d.texts(), QStringList{"次の7件の月締め請求書を削除してもよろしいですか？\r\n\r\n"
                                        "2024/01/20\r\n2024/02/20\r\n2024/03/20\r\n2024/04/20\r\n"
                                        "2024/05/20\r\n2024/06/20\r\n    :\r\n"});
        // The confirmation carries the question icon.
        QCOMPARE(d.messages[0].icon, ui::Icon::Question);
        QCOMPARE(seikyusho::invoiceDates(a).size(), 8);

        d.messages.clear();
        d.answer = ui::Answer::Yes;
        // Rows 0, 2, 5 and 8 select the new-invoice row and the invoices of dates[1], dates[4] and
        // dates[7]; the new-invoice row is left out of the deletion.
        m_main.selectRows({0, 2, 5, 8});
        m_main.form->mnuDelete->trigger();
        QList<QDate> kept = dates;
        kept.removeOne(dates[1]);
        kept.removeOne(dates[7]);
        if (!oneStuck) {
            kept.removeOne(dates[4]);
            // When every folder goes, the question is the only message. With the mount, a second
            // message gives the reason and names the month that stays.
            QCOMPARE(d.messages.size(), 1);
        } else {
            QCOMPARE(d.messages.size(), 2);
            QCOMPARE(d.messages[1].text, QStringLiteral("次の月締め請求書を削除できませんでした。"
                                                        "ほかのプログラムが使用しています。\r\n\r\n2024/05/20"));
        }
        QCOMPARE(seikyusho::invoiceDates(a), QVector<QDate>(kept.begin(), kept.end()));
        // The stuck month keeps its folder with no pages left, and every other kept month keeps
        // both pages.
        for (const QDate &date : kept)
            QCOMPARE(seikyusho::pagePaths(a, date).size(), date == dates[4] ? 0 : 2);
        QCOMPARE(seikyusho::invoiceDates(QStringLiteral("C03")), QVector<QDate>{dates[1]});
        // The staging folder of the same date is untouched by the deletion and is discarded only
        // here.
        QVERIFY(QFileInfo::exists(staging));
        seikyusho::discardStaging(a, dates[1]);
        // The list is shown again as the new-invoice row plus each kept month, with the latest
        // kept month last.
        QCOMPARE(m_main.column(1).size(), kept.size() + 1); // the list is shown again
        QCOMPARE(m_main.column(1).last(), kept.last().toString(QStringLiteral("yyyy/MM/dd")));
    }
};

QVX_TEST_MAIN(tst_PrintFormViews)
#include "tst_printformviews.moc"
