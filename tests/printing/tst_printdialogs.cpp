/*
 * A Qt Test suite that drives the program's print dialogs, its PDF save paths and its own-company
 * settings dialog by the keyboard, then checks focus, message texts, stored settings and the pages
 * each print produced. initTestCase opens the program folder, fixes the clock and stores the
 * records and layouts the cases print. It also installs a preview hook that appends every
 * preview's pages to m_previews and accepts, so no preview window waits for a user. Each case
 * builds a DialogDriver first; its messages and texts() record the program's message boxes, and
 * its answer field decides their questions. Modal windows opened by exec are handled in
 * onNextModal callbacks. Qt Test runs the slots in declaration order, and some cases rely on files
 * or settings left by earlier ones.
 */
#include "DateKeys.h"
#include "DialogDriver.h"
#include "GridForm.h"
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/controls/ucTextInput.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PageOutput.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/PreviewWidget.h"
#include "printing/ListPrintSource.h"
#include "printing/OwnCompanyInfo.h"
#include "printing/frmItemPrint.h"
#include "printing/frmListPrint.h"
#include "printing/frmPrintInfo.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using D = DialogDriver;
using fixture::GridForm;

namespace {

// A list of rows as the main window would offer them.
class FakeList : public ListPrintSource {
public:
    // One row of the list. text is what rowText returns, selected feeds rowSelected, and bold
    // records the dialog's last setRowBold call so a test can read which rows were marked; a brace
    // list such as {"C1", true} sets text and selected.
    struct Row {
        QString text;
        bool selected = false;
        bool bold = false;
    };
    // Rows in list order. The indices the dialog passes to the overrides below index straight into
    // this list.
    QList<Row> rows;
    // Counts sortByFirstColumn calls; the list cases expect exactly one after the dialog is done.
    int sorts = 0;

    int rowCount() const override { return int(rows.size()); }
    QString rowText(int row) const override { return rows[row].text; }
    bool rowSelected(int row) const override { return rows[row].selected; }
    // Only stores the mark, so bold() can report what the dialog set.
    void setRowBold(int row, bool bold) override { rows[row].bold = bold; }
    // Nothing is reordered, only counted. The rows therefore keep the order a test set, which is
    // why a print of every row is expected as "C2 C1 C3".
    void sortByFirstColumn() override { ++sorts; }

    // Texts of the rows now marked bold, in row order; empty when none is marked. For example,
    // rows C2 (selected), C1 and C3 (selected) under the selected-rows form give {"C2", "C3"}.
    QStringList bold() const
    {
        QStringList out;
        for (const Row &r : rows)
            if (r.bold)
                out << r.text;
        return out;
    }
};

// Reads the first label inside the status bar named StatusBar1. Neither lookup is checked, so the
// dialog must have both.
QString statusText(QWidget *dialog)
{
    return dialog->findChild<QStatusBar *>(QStringLiteral("StatusBar1"))->findChild<QLabel *>()->text();
}

} // namespace

class tst_PrintDialogs : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;
    // One entry per preview shown, holding that preview's pages; appended by the hook from
    // initTestCase and emptied by init before every case.
    QList<QVector<report::Page>> m_previews;
    // Lives as long as the test object, so the folder that pdfFileProposedWhereChosenLast leaves
    // remembered stays on disk for the later PDF cases.
    QTemporaryDir m_pdfFolder; // where PDF files are proposed once one was chosen

    // What the fields of a GridForm printed on the first page of the last
    // preview.
    QHash<QString, QString> lastPrinted(const GridForm &form) const
    {
        // Empty when no preview was shown or the last one had no pages. Otherwise GridForm reads
        // the named fields' values off the first page of the most recent preview.
        return m_previews.isEmpty() || m_previews.last().isEmpty() ? QHash<QString, QString>()
                                                                   : form.values(m_previews.last().first());
    }

private slots:
    void initTestCase()
    {
        // The program folder is opened before anything is saved, so the records and layouts below
        // land in it.
        m_folder.open();
        // Every default print date below is this day, shown on pages as 2024/06/01.
        setFixedNow(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
        // Acts as the user at every preview: it keeps the pages and returns Accepted, so printing
        // carries on without a visible window.
        report::setPreviewDriver([this](report::PreviewDialog &d) {
            m_previews << d.viewer()->pages();
            return int(QDialog::Accepted);
        });
        // Slip 1234 is stored with a customer name and one line. itemPrintLoadsByKey reads it
        // back, and itemPrintOfAnUnsavedSlip reuses its ID to show the object in hand is printed
        // instead.
        Denpyo d;
        d.setDenpyoID(1234);
        d.setCustomerName(QStringLiteral("保存済み"));
        d.Meisais().Add().setItemName(QStringLiteral("ボルト"));
        QVERIFY(d.Apply());
        // Three customers, C1 to C3, are stored through one object, with Initialize called before
        // each next ID; C3 gets no kanji name. They are the keys the list print cases find in
        // their rows.
        Customer c;
        c.setCustomerID(QStringLiteral("C1"));
        c.setNameKnj(QStringLiteral("山田"));
        QVERIFY(c.Apply());
        c.Initialize();
        c.setCustomerID(QStringLiteral("C2"));
        c.setNameKnj(QStringLiteral("鈴木"));
        QVERIFY(c.Apply());
        c.Initialize();
        c.setCustomerID(QStringLiteral("C3"));
        QVERIFY(c.Apply());
        Shohin s;
        s.setShohinID(QStringLiteral("P1"));
        s.setName(QStringLiteral("ナット"));
        QVERIFY(s.Apply());
        // Layouts named by the FormName of the item print cases, one per folder; the field list
        // given to GridForm is what lastPrinted later reads back.
        GridForm({"P_伝票番号", "P_顧客名", "P_印刷日付", "1_品名"})
            .save(gstrDenpyoPrintFormFolder + QStringLiteral("納品書.rpx"));
        GridForm({"P_顧客名漢字"}).save(gstrCustomerPrintFormFolder + QStringLiteral("顧客.rpx"));
        GridForm({"P_品名"}).save(gstrShohinPrintFormFolder + QStringLiteral("商品.rpx"));
    }

    // Clears the fixed time by passing a null QDateTime.
    void cleanupTestCase() { setFixedNow(QDateTime()); }

    // Lets counts such as m_previews.size() == 1 see only the current case's previews.
    void init() { m_previews.clear(); }

    // An unsaved slip of the slip editor prints as it stands, nothing read.
    void itemPrintOfAnUnsavedSlip()
    {
        // The driver is built before any dialog, so every message box the dialog raises is caught.
        D d;
        Denpyo slip;
        slip.setDenpyoID(1234); // stored as 保存済み: the object wins
        slip.setCustomerName(QStringLiteral("未保存"));
        slip.Meisais().Add().setItemName(QStringLiteral("新しい行"));
        frmItemPrint form;
        form.ObjectType = QStringLiteral("伝票");
        form.FormName = QStringLiteral("納品書");
        // The object is handed over without an ObjectID. The message therefore shows an empty ID
        // between two spaces: "伝票  の 納品書 を印刷します...".
        form.SetObjectAny(slip);
        QString message, caption, focus;
        // Runs once form.exec shows its modal window. It records the caption, message and focus,
        // then F12 prints, so exec returns Accepted.
        D::onNextModal([&](QWidget *modal) {
            message = modal->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
            caption = modal->windowTitle();
            focus = D::focusName();
            D::type(QStringLiteral("{F12}"));
        });
        QCOMPARE(form.exec(), int(QDialog::Accepted));
        QCOMPARE(caption, QStringLiteral("伝票印刷"));
        QCOMPARE(message, QStringLiteral("伝票  の 納品書 を印刷します..."));
        QCOMPARE(focus, QStringLiteral("cmdOK"));
        QCOMPARE(m_previews.size(), 1);
        // The same field list as the 納品書 layout saved in initTestCase, so the values line up with
        // the printed page.
        const auto printed = lastPrinted(GridForm({"P_伝票番号", "P_顧客名", "P_印刷日付", "1_品名"}));
        QCOMPARE(printed.value("P_顧客名"), QStringLiteral("未保存"));
        QCOMPARE(printed.value("1_品名"), QStringLiteral("新しい行"));
        // No date was picked, so the fixed clock from initTestCase gives the print date.
        QCOMPARE(printed.value("P_印刷日付"), QStringLiteral("2024/06/01"));
        // A print that runs through raises no message box.
        QVERIFY(d.messages.isEmpty());
    }

    // A stored slip by its number; the chosen print date reaches the print.
    void itemPrintLoadsByKey()
    {
        D d;
        frmItemPrint form;
        form.ObjectType = QStringLiteral("伝票");
        // With no object handed over, the slip is loaded by this ID, and its stored customer name
        // 保存済み is printed.
        form.ObjectID = QStringLiteral("1234");
        form.FormName = QStringLiteral("納品書");
        QString message;
        D::onNextModal([&](QWidget *modal) {
            message = modal->findChild<QLabel *>(QStringLiteral("lblMessage"))->text();
            // The date is changed before OK is clicked, so 2024/07/07 replaces the fixed day on
            // the page.
            modal->findChild<QDateEdit *>(QStringLiteral("dtpPrintDate"))->setDate(QDate(2024, 7, 7));
            modal->findChild<QPushButton *>(QStringLiteral("cmdOK"))->click();
        });
        form.exec();
        QCOMPARE(message, QStringLiteral("伝票 1234 の 納品書 を印刷します..."));
        const auto printed = lastPrinted(GridForm({"P_伝票番号", "P_顧客名", "P_印刷日付", "1_品名"}));
        QCOMPARE(printed.value("P_顧客名"), QStringLiteral("保存済み"));
        QCOMPARE(printed.value("P_印刷日付"), QStringLiteral("2024/07/07"));
    }

    // Each row gives the widget focused first, the keys typed, the widget expected to hold focus
    // afterwards, and whether a preview was made. An empty focus means the dialog must have
    // closed. F12 prints from the date or from the close button, and Esc closes without printing.
    void itemPrintKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("printed");
        QTest::newRow("Right in the date") << "dtpPrintDate" << QStringLiteral("{Right}") << "cmdExit" << false;
        QTest::newRow("Enter in the date") << "dtpPrintDate" << QStringLiteral("{Enter}") << "cmdOK" << false;
        QTest::newRow("Home, End") << "cmdOK" << QStringLiteral("{Home}") << "dtpPrintDate" << false;
        QTest::newRow("End") << "dtpPrintDate" << QStringLiteral("{End}") << "cmdExit" << false;
        // From cmdOK, Down, Right and Enter end with focus back on cmdOK, the dialog still open
        // and nothing printed.
        QTest::newRow("arrows on buttons") << "cmdOK" << QStringLiteral("{Down}{Right}{Enter}")
                                           << "cmdOK" << false;
        QTest::newRow("F12 in the date") << "dtpPrintDate" << QStringLiteral("{F12}") << "" << true;
        QTest::newRow("F12 on close") << "cmdExit" << QStringLiteral("{F12}") << "" << true;
        QTest::newRow("Esc") << "dtpPrintDate" << QStringLiteral("{Esc}") << "" << false;
    }

    void itemPrintKeys()
    {
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(bool, printed);
        D d;
        frmItemPrint form;
        form.ObjectType = QStringLiteral("商品");
        form.ObjectID = QStringLiteral("P1");
        form.FormName = QStringLiteral("商品");
        QString reached;
        // open starts true and takes the modal's visibility once the keys are typed; reached takes
        // the name of the focused widget at that moment.
        bool open = true;
        D::onNextModal([&](QWidget *modal) {
            modal->findChild<QWidget *>(start)->setFocus();
            D::type(keys);
            reached = D::focusName();
            open = modal->isVisible();
        });
        form.exec();
        // An expected focus means the dialog must still be open on that widget; otherwise it must
        // have closed.
        if (!focus.isEmpty()) {
            QVERIFY(open);
            QCOMPARE(reached, focus);
        } else {
            QVERIFY(!open);
        }
        // A preview was shown exactly when the row says it printed.
        QCOMPARE(m_previews.size(), printed ? 1 : 0);
    }

    // The print date of both print dialogs, typed or picked in the calendar.
    void printDateAsTyped_data() { datekeys::addDateKeyRows({"item", "list"}); }
    // Rows come from datekeys::addDateKeyRows, with the window column naming which dialog is
    // built. checkDateKeys is given the date box and the widget focus should reach after it.
    void printDateAsTyped()
    {
        QFETCH(QString, window);
        D d;
        FakeList list;
        // One selected row, so the list dialog has something it could print.
        list.rows = {{"C1", true}};
        std::unique_ptr<QDialog> dialog;
        QWidget *next = nullptr; // 印刷 waits for a form to be chosen in the list
        if (window == QLatin1String("item")) {
            auto form = std::make_unique<frmItemPrint>();
            form->ObjectType = QStringLiteral("商品");
            form->ObjectID = QStringLiteral("P1");
            form->FormName = QStringLiteral("商品");
            // In the item dialog, focus moves from the date to cmdOK.
            next = form->cmdOK;
            dialog = std::move(form);
        } else {
            auto form = std::make_unique<frmListPrint>();
            form->ObjectType = QStringLiteral("顧客");
            form->Source = &list;
            // In the list dialog, cmdExit is where focus goes after the date.
            next = form->cmdExit;
            dialog = std::move(form);
        }
        // The dialog is shown through the driver rather than exec, so the test keeps control while
        // the date keys are checked.
        QVERIFY(D::open(dialog.get()));
        datekeys::checkDateKeys(dialog.get(), dialog->findChild<QDateEdit *>(QStringLiteral("dtpPrintDate")), next);
        QVERIFY(d.messages.isEmpty());
        // No date key, typed or picked, is allowed to print.
        QCOMPARE(m_previews.size(), 0);
    }

    // Each type is paired with an ID no stored record has, and with the single message its load
    // failure must show.
    void itemPrintOfARecordThatIsGone_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("message");
        QTest::newRow("slip") << "伝票" << "99" << "伝票テーブルの読み込みに失敗しました。(この伝票は存在しません。)";
        QTest::newRow("customer") << "顧客" << "X" << "顧客テーブルの読み込みに失敗しました。(この顧客は存在しません。)";
        QTest::newRow("product") << "商品" << "X" << "商品テーブルの読み込みに失敗しました。(この商品は存在しません。)";
    }

    void itemPrintOfARecordThatIsGone()
    {
        QFETCH(QString, type);
        QFETCH(QString, id);
        QFETCH(QString, message);
        D d;
        frmItemPrint form;
        form.ObjectType = type;
        form.ObjectID = id;
        form.FormName = QStringLiteral("x");
        // exec returns Rejected without the dialog staying shown, after exactly one message.
        QCOMPARE(form.exec(), int(QDialog::Rejected));
        QVERIFY(!form.isVisible());
        QCOMPARE(d.texts(), QStringList{message});
        QVERIFY(m_previews.isEmpty());
    }

    // Three layouts are placed in the customer list folder. 選択 is saved with an extra argument and
    // is the one listed as 選択行のみ. The dotted name a.b is listed as "a.b". Z is a bare Report
    // element with no fields, and it is still listed.
    void listPrintForms()
    {
        GridForm({"1_顧客ID"}, QStringLiteral("1;0;0;"))
            .save(gstrCustomerListPrintFormFolder + QStringLiteral("選択.rpx"));
        GridForm({"1_顧客ID", "2_顧客ID", "3_顧客ID"}).save(gstrCustomerListPrintFormFolder + QStringLiteral("a.b.rpx"));
        // Written by hand rather than through GridForm, so the list must also accept a file
        // holding only an empty Report element.
        QFile plain(gstrCustomerListPrintFormFolder + QStringLiteral("Z.rpx"));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.write("<Report/>\n");
        plain.close();

        FakeList list;
        list.rows = {{"C2", true}, {"C1", false}, {"C3", true}};
        D d;
        frmListPrint form;
        form.ObjectType = QStringLiteral("顧客");
        form.Source = &list;
        QVERIFY(D::open(&form));
        // The expected title begins with a space.
        QCOMPARE(form.windowTitle(), QStringLiteral(" 顧客リスト印刷"));
        QStringList shown;
        for (int i = 0; i < form.lvwFormList->topLevelItemCount(); ++i)
            shown << form.lvwFormList->topLevelItem(i)->text(0) + QLatin1Char('/')
                         + form.lvwFormList->topLevelItem(i)->text(1);
        // The expected order Z, a.b, 選択 is the names' code point order, since uppercase comes
        // before lowercase and both come before kanji.
        QCOMPARE(shown, (QStringList{"Z/全表示行", "a.b/全表示行", "選択/選択行のみ"}));
        // Every header, shown or hidden, is what a screen reader announces.
        QStringList headers;
        for (int c = 0; c < form.lvwFormList->columnCount(); ++c)
            headers << form.lvwFormList->headerItem()->text(c);
        QCOMPARE(headers, (QStringList{"名前", "出力対象"}));
        // The first form prints every row: none bold.
        QVERIFY(list.bold().isEmpty());
        QVERIFY(form.cmdOK->isEnabled());
        // The selected-rows form marks the selected rows.
        form.lvwFormList->setCurrentItem(form.lvwFormList->topLevelItem(2));
        // Making 選択 current marks exactly the two selected rows.
        QCOMPARE(list.bold(), (QStringList{"C2", "C3"}));
        // Nothing selected: nothing to print.
        list.rows[0].selected = list.rows[2].selected = false;
        // Setting the item that is already current emits no change. The test therefore moves to
        // row 1 and back so the dialog checks the selection again.
        form.lvwFormList->setCurrentItem(form.lvwFormList->topLevelItem(1));
        form.lvwFormList->setCurrentItem(form.lvwFormList->topLevelItem(2));
        QVERIFY(!form.cmdOK->isEnabled());
        QCOMPARE(statusText(&form), QStringLiteral("行が選択されていないか、出力対象行がありません。"));
        form.lvwFormList->setFocus();
        // With OK disabled, F12 prints nothing.
        D::type(QStringLiteral("{F12}"));
        QVERIFY(m_previews.isEmpty());
        // C1 is now selected, so after the same move away and back the status text is cleared and
        // OK is enabled again.
        list.rows[1].selected = true;
        form.lvwFormList->setCurrentItem(form.lvwFormList->topLevelItem(1));
        form.lvwFormList->setCurrentItem(form.lvwFormList->topLevelItem(2));
        QCOMPARE(statusText(&form), QString());
        QVERIFY(form.cmdOK->isEnabled());
        // Closing clears the marks and sorts the list again.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!form.isVisible());
        QVERIFY(list.bold().isEmpty());
        QCOMPARE(list.sorts, 1);
        QVERIFY(m_previews.isEmpty());
    }

    // Each page is shown as its slots' customer IDs joined by spaces. a.b has three slots, so all
    // three rows fit on one page, "C2 C1 C3". 選択 has one slot, so each selected row gets its own
    // page, C2 and then C3.
    void listPrintPrints_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("pages"); // the IDs of each page's slots
        QTest::newRow("all rows") << "a.b" << QStringList{"C2 C1 C3"};
        QTest::newRow("selected rows") << "選択" << QStringList{"C2", "C3"};
    }

    // The keys go to the print in the list's order.
    void listPrintPrints()
    {
        QFETCH(QString, form);
        QFETCH(QStringList, pages);
        FakeList list;
        list.rows = {{"C2", true}, {"C1", false}, {"C3", true}};
        D d;
        frmListPrint dialog;
        dialog.ObjectType = QStringLiteral("顧客");
        dialog.Source = &list;
        QVERIFY(D::open(&dialog));
        // Matches the form names in column 0 exactly. These layouts were saved by listPrintForms,
        // which runs before this case.
        const auto found = dialog.lvwFormList->findItems(form, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        dialog.lvwFormList->setCurrentItem(found.first());
        // Enter on the list moves focus to the print date, and F12 there prints and closes.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("dtpPrintDate"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_previews.size(), 1);
        // The field list must match the layout that was printed: three slots for a.b and one for
        // 選択.
        const GridForm grid(form == QStringLiteral("a.b") ? QStringList{"1_顧客ID", "2_顧客ID", "3_顧客ID"}
                                                          : QStringList{"1_顧客ID"});
        QStringList printed;
        for (const report::Page &page : m_previews.first()) {
            const auto v = grid.values(page);
            // Empty slots are dropped by the trim. For example, a one-slot page gives {"C2", "",
            // ""}, joined to "C2  " and trimmed to "C2".
            printed << QStringList{v.value("1_顧客ID"), v.value("2_顧客ID"), v.value("3_顧客ID")}.join(' ').trimmed();
        }
        QCOMPARE(printed, pages);
        // Printing also sorts the list again exactly once.
        QCOMPARE(list.sorts, 1);
    }

    // The file offered is in the folder a PDF file was last chosen in, at
    // first the user's home, never the program's own folder.
    void pdfFileProposedWhereChosenLast()
    {
        // HOME is pointed at an empty temporary folder, so the first proposal is home/一覧.pdf and
        // never the program's folder.
        QTemporaryDir home, chosen;
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        // Runs on any return from this case, including a failed check. It restores HOME and
        // remembers a file in m_pdfFolder, so later cases propose files there.
        auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            // The later cases' PDF files go to a folder that stays.
            report::rememberPdfFolder(m_pdfFolder.filePath(QStringLiteral("x.pdf")));
        });
        // A printer list marked Answered with one printer, office; states is sized to match names.
        report::PrinterList printers;
        printers.reach = report::Reach::Answered;
        printers.names = QStringList{QStringLiteral("office")};
        printers.states.resize(1);
        // Each call builds a fresh dialog titled 一覧 with 5 pages and returns the file name it
        // proposes before anything is chosen.
        const auto offered = [&] {
            report::PrintDialog dialog(printers, QStringLiteral("office"), QStringLiteral("一覧"), 5, nullptr);
            return dialog.findChild<QLineEdit *>(QStringLiteral("filename"))->text();
        };
        QCOMPARE(offered(), QDir(home.path()).filePath(QStringLiteral("一覧.pdf")));
        D d;
        report::PrintDialog dialog(printers, QStringLiteral("office"), QStringLiteral("一覧"), 5, nullptr);
        QVERIFY(D::open(&dialog));
        auto *combo = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        // The combo's last entry is chosen before a file is named, as the PDF row of
        // printDialogKeys does with {End}.
        combo->setCurrentIndex(combo->count() - 1);
        dialog.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(chosen.filePath(QStringLiteral("x.pdf")));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Accepting chosen/x.pdf makes the next dialog propose chosen/一覧.pdf, keeping the title as
        // the name.
        QCOMPARE(offered(), QDir(chosen.path()).filePath(QStringLiteral("一覧.pdf")));
        // A name alone goes there too.
        report::PrintDialog again(printers, QStringLiteral("office"), QStringLiteral("一覧"), 5, nullptr);
        QVERIFY(D::open(&again));
        combo = again.findChild<QComboBox *>(QStringLiteral("printers"));
        combo->setCurrentIndex(combo->count() - 1);
        // A bare name "y", with no folder and no extension, becomes chosen/y.pdf.
        again.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(QStringLiteral("y"));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(again.choice().file, QDir(chosen.path()).filePath(QStringLiteral("y.pdf")));
    }

    // The print dialog by the keyboard alone, as the typing flows use it:
    // Alt with a caption's letter reaches its box, Enter prints, Esc
    // cancels; a page list or a count of copies that cannot be printed is
    // told with the dialog open, its box focused with what was typed.
    void printDialogKeys_data()
    {
        // chosen reads "printer or file name, range, copies, collation" for an accepted dialog and
        // "open" when it stayed open. told is a text the single message must contain. mend is
        // "focused box name: its text".
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("chosen"); // empty: not printed
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("mend"); // the box focused, and its text, when told
        QTest::newRow("Enter") << "{Enter}" << "office, all, 1, collated" << "" << "";
        QTest::newRow("copies by Alt+C") << "{Alt+c}3{Enter}" << "office, all, 3, collated" << "" << "";
        QTest::newRow("copies, Tab, Enter") << "{Alt+c}3{Tab}{Enter}" << "office, all, 3, collated" << "" << "";
        QTest::newRow("not collated by Alt+L") << "{Alt+c}2{Alt+l}{Enter}" << "office, all, 2, not collated" << ""
                                               << "";
        QTest::newRow("a page list by Alt+G") << "{Alt+g}{Tab}2-3{Enter}" << "office, 2-3, 1, collated" << "" << "";
        QTest::newRow("the current page by Alt+U") << "{Alt+u}{Enter}" << "office, current, 1, collated" << "" << "";
        QTest::newRow("another printer by Alt+N") << "{Alt+n}{Down}{Enter}" << "another, all, 1, collated" << ""
                                                  << "";
        QTest::newRow("a PDF file by Alt+N, Alt+F") << "{Alt+n}{End}{Alt+f}{Ctrl+a}out.pdf{Enter}"
                                                    << "out.pdf, all, 1, collated" << "" << "";
        QTest::newRow("Esc") << "{Alt+c}3{Esc}" << "" << "" << "";
        // "x" cannot be read as pages. 99 and 2-99 run past the 5 pages the dialog is built with,
        // while 2-5 ends on the last page and is accepted.
        QTest::newRow("a page list not read") << "{Alt+g}{Tab}x{Enter}" << "open" << "ページ指定が正しくありません"
                                              << "pagesLineEdit: x";
        // Every page named must be there: told before the dialog closes.
        QTest::newRow("a page past the last") << "{Alt+g}{Tab}99{Enter}" << "open"
                                             << "指定されたページはありません（5 ページまでです）。"
                                             << "pagesLineEdit: 99";
        QTest::newRow("a range past the last") << "{Alt+g}{Tab}2-99{Enter}" << "open"
                                              << "指定されたページはありません（5 ページまでです）。"
                                              << "pagesLineEdit: 2-99";
        QTest::newRow("the last page") << "{Alt+g}{Tab}2-5{Enter}" << "office, 2-5, 1, collated" << "" << "";
        // Copies the dialog cannot print are told as a page list is, every
        // digit typed kept, never printed as another count.
        const QString copies = QStringLiteral("印刷部数が正しくありません。\r\n1 から 999 までの部数を指定してください。");
        QTest::newRow("copies past the most, Tab, Enter") << "{Alt+c}1000{Tab}{Enter}" << "open" << copies
                                                          << "copies: 1000";
        QTest::newRow("copies past the most, Enter") << "{Alt+c}1000{Enter}" << "open" << copies << "copies: 1000";
        QTest::newRow("no copies, full-width") << "{Alt+c}０{Tab}{Enter}" << "open" << copies << "copies: 0";
        QTest::newRow("copies below none") << "{Alt+c}-1{Tab}{Enter}" << "open" << copies << "copies: -1";
        QTest::newRow("the most copies") << "{Alt+c}999{Tab}{Enter}" << "office, all, 999, collated" << "" << "";
        // Full-width forms, as typed with the input method on.
        QTest::newRow("a full-width range") << "{Alt+g}{Tab}２－３{Enter}" << "office, 2-3, 1, collated" << "" << "";
        QTest::newRow("full-width pages") << "{Alt+g}{Tab}１，３{Enter}" << "office, 1,3, 1, collated" << "" << "";
        QTest::newRow("full-width copies") << "{Alt+c}３{Enter}" << "office, all, 3, collated" << "" << "";
        QTest::newRow("full-width copies, Tab, Enter") << "{Alt+c}３{Tab}{Enter}" << "office, all, 3, collated" << ""
                                                       << "";
    }

    void printDialogKeys()
    {
        QFETCH(QString, keys);
        QFETCH(QString, chosen);
        QFETCH(QString, told);
        QFETCH(QString, mend);
        D d;
        report::PrinterList printers;
        printers.reach = report::Reach::Answered;
        // Two printers, so Alt+N and Down reach another.
        printers.names = QStringList{QStringLiteral("office"), QStringLiteral("another")};
        printers.states.resize(2);
        report::PrintDialog dialog(printers, QStringLiteral("office"), QStringLiteral("一覧"), 5, nullptr);
        QVERIFY(D::open(&dialog));
        D::type(keys);
        // got stays "open" while the dialog is shown. It is cleared when the dialog closed
        // rejected and built from choice() when it closed accepted.
        QString got = QStringLiteral("open");
        if (!dialog.isVisible() && dialog.result() == QDialog::Rejected)
            got.clear();
        if (!dialog.isVisible() && dialog.result() == QDialog::Accepted) {
            const report::PrintChoice c = dialog.choice();
            // The range is shown as all, current, or the page list's own text.
            const QString range = c.range == report::PrintChoice::Range::All       ? QStringLiteral("all")
                                  : c.range == report::PrintChoice::Range::Current ? QStringLiteral("current")
                                                                                   : c.pages.toString();
            // An empty printer means a file was chosen, so only the file's name is shown, such as
            // out.pdf.
            got = QStringList{c.printer.isEmpty() ? QFileInfo(c.file).fileName() : c.printer, range,
                              QString::number(c.copies),
                              c.collate ? QStringLiteral("collated") : QStringLiteral("not collated")}
                      .join(QStringLiteral(", "));
        }
        QCOMPARE(got, chosen);
        // A refused entry raises exactly one message, and every other row raises none.
        QCOMPARE(d.messages.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty())
            QVERIFY2(d.messages[0].text.contains(told), qPrintable(d.messages[0].text));
        // What was told about is there to be mended.
        if (got == QLatin1String("open")) {
            // A spin box holds the focus for its line.
            auto *box = qobject_cast<QLineEdit *>(D::focus());
            // When the focus is a spin box, its inner line edit holds the text.
            if (!box)
                box = D::focus()->findChild<QLineEdit *>();
            QVERIFY(box);
            QCOMPARE(D::focusName() + QStringLiteral(": ") + box->text(), mend);
            // The whole text is selected, so typing replaces what was refused.
            QCOMPARE(box->selectedText(), box->text());
        }
        // Closes a dialog that is still open so it does not outlive the case.
        dialog.reject();
    }

    void pdfFileAsASaveBox_data()
    {
        // Each row is run for both routes: the preview's save box and the print dialog's file box.
        QTest::addColumn<bool>("preview"); // the preview's PDF保存, else the print dialog's file
        QTest::addColumn<QString>("name"); // in a folder of the test's own
        QTest::addColumn<bool>("exists");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("written"); // empty: the box stays open
        QTest::addColumn<QString>("told");
        // The answers are stored as ints so they pass through the data table, and are turned back
        // into ui::Answer in the case.
        const int yes = int(ui::Answer::Yes), no = int(ui::Answer::No);
        const QString replace = QStringLiteral("old.pdf は既にあります。\r\n上書きしますか？");
        const QString noFolder = QStringLiteral("PDFファイルを保存できません。\r\n保存先のフォルダーがありません。");
        for (const bool preview : {false, true}) {
            const char *route = preview ? "preview" : "print dialog";
            QTest::addRow("%s: a new file", route) << preview << "new.pdf" << false << yes << "new.pdf" << "";
            // "noext" gains .pdf, while "old" without an extension meets the existing old.pdf and
            // asks the same replace question. none/ is a folder that does not exist, and plain/
            // names a file, not a folder.
            QTest::addRow("%s: no extension", route) << preview << "noext" << false << yes << "noext.pdf" << "";
            QTest::addRow("%s: a file there, replaced", route)
                << preview << "old.pdf" << true << yes << "old.pdf" << replace;
            QTest::addRow("%s: a file there, kept", route) << preview << "old.pdf" << true << no << "" << replace;
            QTest::addRow("%s: no extension, a file there", route) << preview << "old" << true << no << "" << replace;
            QTest::addRow("%s: a folder missing", route) << preview << "none/out.pdf" << false << yes << "" << noFolder;
            QTest::addRow("%s: a file for a folder", route)
                << preview << "plain/out.pdf" << false << yes << "" << noFolder;
        }
        // A folder named like the file is refused in the print dialog with its own message.
        QTest::newRow("print dialog: a folder for the file")
            << false << "folder.pdf" << false << yes << ""
            << "PDFファイルを保存できません。\r\n「folder.pdf」はフォルダーです。";
        // The save box goes into a folder named, as save boxes do.
        QTest::newRow("preview: a folder for the file") << true << "folder.pdf" << false << yes << "" << "";
    }

    // A PDF file is checked by one rule wherever it is named, before the
    // box closes and any page is made: a file there is replaced only when
    // the user says so, in the same words, ".pdf" ends a name without an
    // extension, and a folder that cannot take the file is told with the box
    // open. The preview's PDF保存 writes the file the box gave.
    void pdfFileAsASaveBox()
    {
        QFETCH(bool, preview);
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(int, answer);
        QFETCH(QString, written);
        QFETCH(QString, told);
        // Every row gets its own empty folder holding a folder.pdf directory and an empty file
        // named plain.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.pdf")));
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        // The path the file would have, with .pdf added when missing: "old" becomes old.pdf.
        const QString there = dir.filePath(name.endsWith(QLatin1String(".pdf")) ? name : name + QStringLiteral(".pdf"));
        if (exists) {
            QFile old(there);
            // An existing file is given three bytes, "old", so the case can tell whether it was
            // replaced.
            QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
        }
        // A listing taken before the dialog, compared at the end when nothing should have been
        // written.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        D d;
        // Answers the program's replace question when it is asked.
        d.answer = ui::Answer(answer);
        if (preview) {
            QStringList otherBoxes; // asked by anything but the program's own messages
            bool stayedOpen = false;
            report::PreviewWidget viewer;
            viewer.setTitle(QStringLiteral("一覧"));
            viewer.setPages({report::Page()});
            QVERIFY(D::open(&viewer));
            // Handles the save box opened by PDF保存: it types the full path into the box's name
            // edit and presses Return.
            D::onNextModal([&](QWidget *box) {
                auto *edit = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                edit->setText(dir.filePath(name));
                // Queued before Return is pressed. If any message box other than the driver's is
                // then the active modal, its text is kept and No is clicked; the case expects
                // none.
                QTimer::singleShot(0, &viewer, [&] {
                    if (auto *asked = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                        otherBoxes << asked->text();
                        asked->button(QMessageBox::No)->click();
                    }
                });
                QTest::keyClick(edit, Qt::Key_Return);
                // Read after Return has been handled: still visible means the box refused the
                // name.
                stayedOpen = box->isVisible();
            });
            // The PDF保存... button is found by its text among the viewer's tool buttons.
            const auto buttons = viewer.findChildren<QToolButton *>();
            const auto save = std::find_if(buttons.cbegin(), buttons.cend(), [](const QToolButton *b) {
                return b->text() == QStringLiteral("PDF保存...");
            });
            QVERIFY(save != buttons.cend());
            (*save)->click();
            QCOMPARE(otherBoxes, QStringList());
            QCOMPARE(d.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            // The box stays open exactly in the rows where nothing is written.
            QCOMPARE(stayedOpen, written.isEmpty());
            if (!written.isEmpty()) {
                QFile pdf(dir.filePath(written));
                QVERIFY(pdf.open(QIODevice::ReadOnly));
                // A written file must begin with the PDF header.
                QVERIFY(pdf.readAll().startsWith("%PDF"));
            }
        } else {
            report::PrinterList printers;
            printers.reach = report::Reach::Answered;
            printers.names = QStringList{QStringLiteral("office")};
            printers.states.resize(1);
            report::PrintDialog dialog(printers, QStringLiteral("office"), QStringLiteral("一覧"), 5, nullptr);
            QVERIFY(D::open(&dialog));
            auto *file = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
            // The same keys as the PDF row of printDialogKeys: last printer entry, then the file
            // box with its text selected. QTRY waits until focus has landed there.
            D::type(QStringLiteral("{Alt+n}{End}{Alt+f}{Ctrl+a}"));
            QTRY_VERIFY(file->hasFocus());
            file->setText(dir.filePath(name));
            D::type(QStringLiteral("{Enter}"));
            QCOMPARE(d.texts(), told.isEmpty() ? QStringList() : QStringList{told});
            if (written.isEmpty()) {
                QVERIFY(dialog.isVisible());
                // A refused name leaves focus on the file box so it can be corrected.
                QCOMPARE(D::focusName(), QStringLiteral("filename"));
                dialog.reject();
            } else {
                QCOMPARE(dialog.result(), int(QDialog::Accepted));
                // Accepting only gives the chosen path; this route makes no pages.
                QCOMPARE(dialog.choice().file, dir.filePath(written));
            }
        }
        // Nothing is written where the box stayed open, and an old file is
        // kept whole unless the user agreed to replace it.
        if (written.isEmpty())
            QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
        // The old content must survive where the box stayed open. It must also survive in the
        // print dialog route, where accepting only chooses the file and writes nothing.
        if (exists && (written.isEmpty() || !preview)) {
            QFile old(there);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old"));
        }
    }

    void printInfoSavesAll21Keys()
    {
        // Removes every own-company key, so the save below has to write each one.
        connection().exec(QStringLiteral("DELETE FROM 基本情報テーブル WHERE 基本情報ID LIKE 'My%';"));
        // An account type that is neither 0 nor 1 prints as 普通 and shows so.
        connection().exec(QStringLiteral("INSERT INTO 基本情報テーブル VALUES ('MyKoza3Shurui', NULL, 2);"));
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        QCOMPARE(form.windowTitle(), QStringLiteral(" 自社情報"));
        QCOMPARE(D::focusName(), QStringLiteral("txtName"));
        // optKozaShurui is indexed [account][option]. Accounts 1 and 2 have no stored type and
        // show option 0, and account 3's stored 2 shows option 1.
        QVERIFY(form.optKozaShurui[0][0]->isChecked());
        QVERIFY(form.optKozaShurui[1][0]->isChecked());
        QVERIFY(form.optKozaShurui[2][1]->isChecked());
        // Enter moves from the name to the post code.
        D::type(QStringLiteral("ABC{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtPostNumber"));
        D::type(QStringLiteral("150-0002"));
        form.txtKozaGinko[1]->setText(QStringLiteral("見本銀行"));
        form.optKozaShurui[1][1]->setChecked(true);
        form.txtKozaNumber[2]->setText(QStringLiteral("7654321"));
        // F12 asks 更新しますか？ once. The driver's answer lets the save go ahead, and the dialog
        // closes.
        D::type(QStringLiteral("{F12}"));
        QVERIFY(!form.isVisible());
        QCOMPARE(d.texts(), QStringList{"更新しますか？"});
        // Twenty-one keys exist afterwards, though only a few were edited, which matches the nine
        // company fields plus four for each of three accounts.
        QCOMPARE(connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 基本情報テーブル WHERE 基本情報ID LIKE 'My%';"))
                     .toInt(),
                 21);
        BasicInfo info;
        QVERIFY(info.Load(QStringLiteral("MyKoza2Shurui")));
        // Account 2 was switched to option 1, while account 1 was left alone and stores 0.
        QCOMPARE(info.LongValue(), 1);
        QVERIFY(info.Load(QStringLiteral("MyKoza1Shurui")));
        QCOMPARE(info.LongValue(), 0);
        QVERIFY(info.Load(QStringLiteral("MyPostNumber")));
        QCOMPARE(info.StringValue(), QStringLiteral("150-0002"));
        QVERIFY(info.Load(QStringLiteral("MyKoza3Number")));
        QCOMPARE(info.StringValue(), QStringLiteral("7654321"));

        // Opened again it shows what was saved.
        frmPrintInfo again;
        QVERIFY(D::open(&again));
        QCOMPARE(D::shown(&again, "txtName"), QStringLiteral("ABC"));
        QVERIFY(again.optKozaShurui[1][1]->isChecked());
        QCOMPARE(D::shown(&again, "txtKoza2Ginko"), QStringLiteral("見本銀行"));
        // Closing discards without a question.
        D::type(QStringLiteral("XYZ{Esc}"));
        QVERIFY(!again.isVisible());
        QVERIFY(info.Load(QStringLiteral("MyName")));
        QCOMPARE(info.StringValue(), QStringLiteral("ABC"));
    }

    void printInfoAnsweredNo()
    {
        D d;
        // Answering No to the question keeps the dialog open with the edit in place and the stored
        // name unchanged.
        d.answer = ui::Answer::No;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        form.txtName->setText(QStringLiteral("変更"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(form.isVisible());
        QCOMPARE(D::shown(&form, "txtName"), QStringLiteral("変更"));
        BasicInfo info;
        info.Load(QStringLiteral("MyName"));
        QVERIFY(info.StringValue() != QStringLiteral("変更"));
    }

    // A setting that cannot be written is reported; nothing is kept and
    // the window stays open.
    void printInfoReportsAFailedSave()
    {
        // The temporary trigger aborts any update of MyMail. It is dropped right after F12, so
        // later cases can save again.
        connection().exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON 基本情報テーブル "
                                         "WHEN NEW.基本情報ID = 'MyMail' BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        form.txtName->setText(QStringLiteral("新しい名前"));
        D::type(QStringLiteral("{F12}"));
        connection().exec(QStringLiteral("DROP TRIGGER refuse;"));
        QVERIFY(form.isVisible());
        // The question first, then the error carrying the trigger's text. MyName, which the
        // trigger did not touch, is also left unchanged.
        QCOMPARE(d.messages.size(), 2);
        QVERIFY(d.messages[1].text.contains(QStringLiteral("refused")));
        BasicInfo info;
        info.Load(QStringLiteral("MyName"));
        QVERIFY(info.StringValue() != QStringLiteral("新しい名前"));
        // Closes the dialog left open by the failed save.
        D::type(QStringLiteral("{Esc}"));
    }

    // Settings that could not be read are never written back empty.
    void printInfoUnreadIsNotWrittenBack()
    {
        // The table is renamed before opening so the settings cannot be read. It is renamed back
        // before any check, so a failing check cannot leave it missing for the later cases.
        connection().exec(QStringLiteral("ALTER TABLE 基本情報テーブル RENAME TO 退避"));
        D d;
        frmPrintInfo form;
        const bool opened = D::open(&form);
        connection().exec(QStringLiteral("ALTER TABLE 退避 RENAME TO 基本情報テーブル"));
        QVERIFY(opened);
        // The failed read is told once, at opening.
        QCOMPARE(d.messages.size(), 1);
        BasicInfo before;
        before.Load(QStringLiteral("MyName"));
        // F12 must refuse with a second message containing 更新できません instead of writing the empty
        // fields.
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.messages.size(), 2);
        QVERIFY(d.messages[1].text.contains(QStringLiteral("更新できません")));
        QVERIFY(form.isVisible());
        BasicInfo after;
        after.Load(QStringLiteral("MyName"));
        QCOMPARE(after.StringValue(), before.StringValue());
        // MyName holds a value stored by an earlier case, so an empty write-back would show here.
        QVERIFY(!after.StringValue().isEmpty());
        D::type(QStringLiteral("{Esc}"));
    }

    void printInfoKeys_data()
    {
        // page is the account tab made current before start is focused, since fields on a hidden
        // tab cannot take focus.
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        QTest::newRow("Down in a branch") << 1 << "txtKoza2Shiten" << QStringLiteral("{Down}") << "txtKoza2Number";
        QTest::newRow("Up in a bank") << 2 << "txtKoza3Ginko" << QStringLiteral("{Up}") << "txtMail";
        QTest::newRow("Enter in a number") << 0 << "txtKoza1Number" << QStringLiteral("{Enter}") << "cmdOK";
        QTest::newRow("Enter in the number") << 0 << "txtTourokuBango" << QStringLiteral("{Enter}") << "cmdOK";
        // Up in the first field keeps focus there.
        QTest::newRow("Up in the name") << 0 << "txtName" << QStringLiteral("{Up}") << "txtName";
        QTest::newRow("Up in the post code") << 0 << "txtPostNumber" << QStringLiteral("{Up}") << "txtName";
        QTest::newRow("Home") << 0 << "txtKoza1Shiten" << QStringLiteral("{Home}") << "txtName";
        QTest::newRow("End") << 0 << "txtFax" << QStringLiteral("{End}") << "cmdOK";
    }

    void printInfoKeys()
    {
        QFETCH(int, page);
        QFETCH(QString, start);
        QFETCH(QString, key);
        QFETCH(QString, focus);
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        form.tabKoza->setCurrentIndex(page);
        form.findChild<QWidget *>(start)->setFocus();
        // Confirms focus really reached the starting field before the key is typed.
        QCOMPARE(D::focusName(), start);
        D::type(key);
        QCOMPARE(D::focusName(), focus);
        QVERIFY(d.messages.isEmpty());
        form.reject();
    }

    // Tab walks every account's stops in turn, showing the page it enters;
    // Shift+Tab walks back across the pages the same way.
    void printInfoTabWalksTheAccounts()
    {
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        form.findChild<QWidget *>(QStringLiteral("txtTourokuBango"))->setFocus();
        QStringList expected{QStringLiteral("txtTourokuBango")};
        // An account's type is one stop, on the chosen option.
        for (int k = 1; k <= 3; ++k) {
            // An account's type is one stop, on its checked option, named with that option's
            // index, for example optKoza3Shurui1 while account 3's option 1 is checked.
            expected << QStringLiteral("txtKoza%1Ginko").arg(k) << QStringLiteral("txtKoza%1Shiten").arg(k)
                     << QStringLiteral("optKoza%1Shurui%2").arg(k).arg(form.optKozaShurui[k - 1][0]->isChecked() ? 0 : 1)
                     << QStringLiteral("txtKoza%1Number").arg(k);
        }
        expected << QStringLiteral("cmdOK") << QStringLiteral("cmdCancel");
        QStringList pages;
        QStringList visited;
        // Before each Tab, records the focused widget and the current account tab.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            visited << D::focusName();
            pages << QString::number(form.tabKoza->currentIndex());
            D::type(QStringLiteral("{Tab}"));
        }
        QCOMPARE(visited, expected);
        // Entry 0 is txtTourokuBango, outside the accounts. The next twelve are three accounts of
        // four stops each, and each account's stops show its own tab.
        QCOMPARE(pages.mid(1, 12).join(QString()), QStringLiteral("000011112222"));


        form.findChild<QWidget *>(QStringLiteral("txtKoza3Ginko"))->setFocus();
        // Shift+Tab from account 3's bank lands on account 2's number and shows tab 1.
        D::type(QStringLiteral("{Shift+Tab}"));
        QCOMPARE(D::focusName(), QStringLiteral("txtKoza2Number"));
        QCOMPARE(form.tabKoza->currentIndex(), 1);
        QVERIFY(d.messages.isEmpty());
        form.reject();
    }

    // What is typed after a Tab lands in the account the Tab entered, also
    // when the keys wait in the queue while the page changes.
    void printInfoTypingAcrossAccounts_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("one by one") << false;
        QTest::newRow("queued") << true;
    }

    void printInfoTypingAcrossAccounts()
    {
        QFETCH(bool, queued);
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        form.findChild<QWidget *>(QStringLiteral("txtKoza1Number"))->setFocus();
        // Tab, the second bank, Tab, its branch.
        const QString keys = QStringLiteral("{Tab}muf{Tab}na");
        // post queues the keys to the window instead of typing them one by one, so the tab change
        // happens while keys are still waiting; QTRY waits for them to be handled.
        if (queued)
            keynotation::post(form.windowHandle(), keys);
        else
            D::type(keys);
        QTRY_COMPARE(form.txtKozaShiten[1]->Text(), QStringLiteral("na"));
        QCOMPARE(form.txtKozaGinko[1]->Text(), QStringLiteral("muf"));
        // No key may be left in account 1's number when the Tab switches pages.
        QCOMPARE(form.txtKozaNumber[0]->Text(), QString());
        QCOMPARE(form.tabKoza->currentIndex(), 1);
        QVERIFY(d.messages.isEmpty());
        form.reject();
    }

    // The whole dialog typed through with Tab, each account's type chosen
    // with the arrows, and F12 in the last field: every setting is stored
    // as typed, one by one and with the keys waiting in the queue.
    void printInfoTypedThroughByTab_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::newRow("one by one") << false;
        QTest::newRow("queued") << true;
    }

    void printInfoTypedThroughByTab()
    {
        QFETCH(bool, queued);
        // Removes every own-company key, so each stored value below can only come from the typing.
        connection().exec(QStringLiteral("DELETE FROM 基本情報テーブル WHERE 基本情報ID LIKE 'My%';"));
        D d;
        frmPrintInfo form;
        QVERIFY(D::open(&form));
        QCOMPARE(D::focusName(), QStringLiteral("txtName"));
        const QStringList company{"見本商会", "150-0002", "東京都渋谷区", "1-2-3", "03-1111-2222", "03-1111-3333",
                                  "www.example.jp", "info@example.jp", "T1234567890123"};
        // 普通 by Right; Down twice goes round to 当座; Left goes round to 普通.
        const QStringList typeKeys{"{Right}", "{Down}{Down}", "{Left}"};
        // The nine company fields are separated by Tab, and a last Tab enters account 1.
        QString keys = company.join(QStringLiteral("{Tab}")) + QStringLiteral("{Tab}");
        for (int k = 1; k <= 3; ++k) {
            // For account 1 this adds "銀行1{Tab}支店1{Tab}{Right}{Tab}1000001". Accounts 1 and 2 then
            // end with Tab and account 3 with F12.
            keys += QStringLiteral("銀行%1{Tab}支店%1{Tab}%2{Tab}%3").arg(k).arg(typeKeys[k - 1]).arg(1000000 + k);
            keys += k < 3 ? QStringLiteral("{Tab}") : QStringLiteral("{F12}");
        }
        // Types the keys one by one or queues them, as the row says.
        D::press(&form, keys, queued);
        QTRY_VERIFY(!form.isVisible());
        QCOMPARE(d.texts(), QStringList{"更新しますか？"});
        QStringList stored;
        BasicInfo info;
        // Reads every own-company key in kOwnCompanyKeys order; account types are compared as
        // numbers and the rest as text.
        for (const OwnCompanyKey &key : kOwnCompanyKeys) {
            info.Load(QString::fromLatin1(key.key));
            stored << (key.accountType ? QString::number(info.LongValue()) : info.StringValue());
        }
        // The expected order is the nine company fields, then bank, branch, type and number for
        // each account: twenty-one values.
        QStringList expected = company;
        const QStringList types{"1", "0", "1"};
        for (int k = 1; k <= 3; ++k)
            expected << QStringLiteral("銀行%1").arg(k) << QStringLiteral("支店%1").arg(k) << types[k - 1]
                     << QString::number(1000000 + k);
        QCOMPARE(stored, expected);
    }
};

QVX_TEST_MAIN(tst_PrintDialogs)
#include "tst_printdialogs.moc"
