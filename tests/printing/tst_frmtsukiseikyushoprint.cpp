/*
 * Tests the monthly invoice window for customer A01 against a fresh program folder and a clock
 * fixed per test. init installs a message responder that records every request and a preview
 * driver that counts previews, so each test drives the window without a user. It then checks the
 * list model, the stored slip and line rows, the archived invoice pages and the stored choices. It
 * seeds one customer, a form named 請求 with one page field, and three slips around the period
 * 2024-02-21 to 2024-03-20. cleanup removes the responders and the fixed clock before it drops the
 * folder.
 */
#include "DateKeys.h"
#include "CalendarTyping.h"
#include "FullFileSystem.h"
#include "GridForm.h"
#include "TestSupport.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "platform/report/PageFile.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/MessageBox.h"
#include "printing/SeikyushoArchive.h"
#include "printing/frmTsukiSeikyushoPrint.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>
#include <optional>

namespace {
// A cell's text as the list shows it.
QString cell(const frmTsukiSeikyushoPrint &w, int row, int column)
{
    // Reads the display role, the text a user sees, not any underlying value.
    const QAbstractItemModel *m = w.lvwMeisaiList->model();
    return m->data(m->index(row, column)).toString();
}

// Midnight of the given day, used for every stored date so that period limits compare exactly.
QDateTime at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Slip id has one line of 1000×id, a subtotal of 1000×id, tax of 100×id and a total of 1100×id.
// Only slip 1 gets a discount (500 at 10%), and every slip is ordered on 2024-01-05 and delivered
// on its 納期.
void storeSlip(qint32 id, const QDateTime &nouki, bool seikyu)
{
    Denpyo d;
    d.setDenpyoID(id);
    d.setCustomerID(QStringLiteral("A01"));
    d.setCustomerName(QStringLiteral("甲商店"));
    d.setNouki(nouki);
    d.setJuchuDate(at(2024, 1, 5));
    d.setNouhin(true);
    d.setNouhinDate(nouki);
    d.setSeikyu(seikyu);
    d.setNebikiKingaku(id == 1 ? 500 : 0);
    d.setNebikiRitsu(id == 1 ? 10 : 0);
    d.setSummery(1000 * id);
    d.setShouhizei(100 * id);
    d.setSummeryWithShouhizei(1100 * id);
    Meisai &m = d.Meisais().Add();
    m.setItemName(QStringLiteral("品%1").arg(id));
    m.setItemKingaku(1000 * id);
    // QVERIFY returns only from this helper, but the failure is still recorded for the running
    // test.
    QVERIFY(d.Apply());
}

// A slip of A01 stored without lines, with a discount without a rate.
void storeSlipWithoutLines(qint32 id, const QDateTime &nouki)
{
    Denpyo d;
    d.setDenpyoID(id);
    d.setCustomerID(QStringLiteral("A01"));
    d.setNouki(nouki);
    // A discount of 300 with no rate and a subtotal of -300; the list later shows this as a
    // discount row without a percentage.
    d.setNebikiKingaku(300);
    d.setSummery(-300);
    d.setSummeryWithShouhizei(-300);
    QVERIFY(d.Apply());
}

// Every stored row of a table with its row id, one text per row.
QStringList storedRows(const QString &table)
{
    QStringList out;
    db::Statement st = gConnection->prepare(QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
    while (st.step()) {
        QStringList values;
        for (int i = 0; i < st.columnCount(); ++i)
            values << (st.isNull(i) ? QStringLiteral("<null>") : st.text(i));
        out << values.join(QLatin1Char('|'));
    }
    return out;
}
} // namespace

// m_folder is optional so that each test gets a new folder through emplace in init and loses it
// through reset in cleanup. m_answer is what any Yes/No question gets, and m_previews counts
// opened previews.
class tst_frmTsukiSeikyushoPrint : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;
    QList<ui::MessageRequest> m_messages;
    ui::Answer m_answer = ui::Answer::Yes;
    int m_previews = 0;

private slots:
    void init()
    {
        // The folder must exist first, because the customer, the form and the slips below are
        // stored in it.
        m_folder.emplace();
        // The window derives its default dates from this moment: 2024-03-25 gives the period
        // 2024-02-21 to 2024-03-20.
        setFixedNow(QDateTime(QDate(2024, 3, 25), QTime(10, 0)));
        m_messages.clear();
        m_previews = 0;
        m_answer = ui::Answer::Yes;
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r;
            // An Ok-only box is acknowledged. A question gets m_answer, which is Yes unless a test
            // sets No, so registration goes ahead by default.
            return r.buttons == ui::Buttons::Ok ? ui::Answer::Ok : m_answer;
        });
        report::setPreviewDriver([this](report::PreviewDialog &) {
            ++m_previews;
            // Reports the preview as accepted without showing it.
            return int(QDialog::Accepted);
        });
        Customer c;
        c.setCustomerID(QStringLiteral("A01"));
        c.setNameKnj(QStringLiteral("甲商店"));
        c.setShimeBi(QStringLiteral("20日締め"));
        c.setTsukiSeikyu(true);
        c.setSeikyushoForm(QStringLiteral("請求"));
        QVERIFY(c.Apply());
        fixture::GridForm form({QStringLiteral("P_顧客名")});
        // The file name matches the customer's SeikyushoForm, so the form combo selects 請求 on
        // opening.
        form.save(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("請求.rpx"));
        // Slip 1 sits on the period's first day unbilled. Slip 2 sits on its last day already
        // billed, which triggers the already-billed question.
        storeSlip(1, at(2024, 2, 21), false);
        storeSlip(2, at(2024, 3, 20), true);
        storeSlip(3, at(2024, 3, 21), false); // after the period
    }
    void cleanup()
    {
        // The hooks are cleared before the folder goes, so no lambda that captures this outlives
        // the test.
        ui::setMessageResponder({});
        report::setPreviewDriver({});
        setFixedNow(QDateTime());
        m_folder.reset();
    }

    // The window closed with a calendar open and a date half typed in it:
    // nothing of the typed date is left behind.
    void closedWithADateHalfTypedInTheCalendar()
    {
        // Held in a unique_ptr so the window can be destroyed right after close, inside the test.
        auto w = std::make_unique<frmTsukiSeikyushoPrint>(QStringLiteral("A01"));
        QVERIFY(DialogDriver::open(w.get()));
        calendartyping::typeHalfADate(w->dtpSeikyuDate);
        w->close();
        w.reset();
    }

    // The period and the two dates of the invoice, typed or picked in the
    // calendar.
    void datesAsTyped_data() { datekeys::addDateKeyRows({"from", "invoice date", "print date"}); }
    // Each row names one date box and pairs it with the widget handed to checkDateKeys as the
    // second argument.
    void datesAsTyped()
    {
        QFETCH(QString, window);
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        QVERIFY(DialogDriver::open(&w));
        const QHash<QString, QPair<QDateEdit *, QWidget *>> boxes = {
            {"from", {w.dtpFrom, w.dtpTo}},
            {"invoice date", {w.dtpSeikyuDate, w.dtpPrintDate}},
            {"print date", {w.dtpPrintDate, w.cmdOK}},
        };
        datekeys::checkDateKeys(&w, boxes.value(window).first, boxes.value(window).second);
        // Date keys alone must not close the window, raise a message or start a print.
        QVERIFY(w.isVisible());
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(m_previews, 0);
    }

    void listShowsPeriodSlipsWithLinesAndDiscount()
    {
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        // Defaults from the fixed 2024-03-25: the period ends on the last closing day (3/20) and
        // starts the day after the one before it (2/21). The invoice date takes the period's end.
        QCOMPARE(w.dtpFrom->date(), QDate(2024, 2, 21));
        QCOMPARE(w.dtpTo->date(), QDate(2024, 3, 20));
        QCOMPARE(w.dtpSeikyuDate->date(), QDate(2024, 3, 20));
        QCOMPARE(w.cmbSeikyushoForm->currentText(), QStringLiteral("請求"));
        // slip 1, line, discount, slip 2, line
        QCOMPARE(w.lvwMeisaiList->model()->rowCount(), 5);
        QCOMPARE(cell(w, 0, 0), QStringLiteral("000000001"));
        // Column 8 is the amount, where the discount appears as a negative number. Column 9
        // carries the discount note with its rate.
        QCOMPARE(cell(w, 2, 8), QStringLiteral("-500"));
        QCOMPARE(cell(w, 2, 9), QStringLiteral("値引き 10%"));
        // 3300 = 1100 (slip 1) + 2200 (slip 2), the totals with tax; the discount is not
        // subtracted again.
        QCOMPARE(w.total(), qint64(3300));
        QVERIFY(w.cmdOK->isEnabled());
        // The unbilled choice rebuilds the list at once.
        w.chkMiSeikyu->setChecked(true);
        // Slip 2 is already billed, so only slip 1's three rows remain.
        QCOMPARE(w.lvwMeisaiList->model()->rowCount(), 3);
        // The order date column: every slip was ordered in January.
        w.chkMiSeikyu->setChecked(false);
        // Index 1 filters by order date. Every slip was ordered on 2024-01-05, outside the period,
        // so the list is empty and OK is disabled. Index 2 filters by delivery date, which equals
        // 納期 here, so the five rows come back.
        w.cmbDateItem->setCurrentIndex(1);
        QCOMPARE(w.lvwMeisaiList->model()->rowCount(), 0);
        QVERIFY(!w.cmdOK->isEnabled());
        w.cmbDateItem->setCurrentIndex(2);
        QCOMPARE(w.lvwMeisaiList->model()->rowCount(), 5);
    }

    void registrationMarksPrintsAndArchives()
    {
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        // A date other than the default, so the marks and the archive folder can be told apart
        // from the defaults.
        w.dtpSeikyuDate->setDate(QDate(2024, 3, 25));
        w.SeikyushoRegistPrint();
        QCOMPARE(m_messages.size(), 1);
        // The only message is the question listing already-billed slip 2 on its own line. Yes goes
        // on to mark, preview and archive.
        QCOMPARE(m_messages[0].text, QStringLiteral("既に請求済の伝票が存在しています。続行しますか？\r\n2\r\n"));
        QVERIFY(w.ResultModified);
        QCOMPARE(m_previews, 1);
        // Both period slips now carry the mark and the chosen date, while slip 3 after the period
        // stays unbilled.
        for (qint32 id : {1, 2}) {
            Denpyo d;
            QVERIFY(d.Load(id));
            QVERIFY(d.Seikyu());
            QCOMPARE(d.SeikyuDate().date(), QDate(2024, 3, 25));
        }
        Denpyo later;
        QVERIFY(later.Load(3));
        QVERIFY(!later.Seikyu());
        const QStringList pages = seikyusho::pagePaths(QStringLiteral("A01"), QDate(2024, 3, 25));
        QVERIFY(!pages.isEmpty());
        // Pages are kept under the customer and a customer_yyyyMMdd folder, and the first page
        // file ends in .cnv_0.
        QVERIFY(pages.first().endsWith(QStringLiteral("/A01/A01_20240325/A01_20240325.cnv_0")));
        // Every archived page file must load back.
        QCOMPARE(report::loadPages(pages).size(), pages.size());
        QCOMPARE(seikyusho::invoiceDates(QStringLiteral("A01")), QVector<QDate>{QDate(2024, 3, 25)});

        // The same date again: asked, and the new pages replace the old.
        frmTsukiSeikyushoPrint again(QStringLiteral("A01"));
        again.dtpSeikyuDate->setDate(QDate(2024, 3, 25));
        m_messages.clear();
        again.SeikyushoRegistPrint();
        // Now both slips are billed, so the already-billed question comes first and the overwrite
        // question second. Yes to both leaves a single archived date.
        QCOMPARE(m_messages.size(), 2);
        QCOMPARE(m_messages[1].text, QStringLiteral("この日付の請求書は既に存在しています。上書きしますか？"));
        QCOMPARE(seikyusho::invoiceDates(QStringLiteral("A01")), QVector<QDate>{QDate(2024, 3, 25)});
        QVERIFY(!seikyusho::pagePaths(QStringLiteral("A01"), QDate(2024, 3, 25)).isEmpty());
    }

    // Registration marks the period's slips and changes nothing else: their
    // other columns, the slips outside the period and every line (its row id
    // too) stay as stored, and a slip without lines gains none.
    void registrationChangesOnlyTheMarks()
    {
        storeSlipWithoutLines(4, at(2024, 3, 1));
        const QStringList slips = storedRows(QStringLiteral("伝票テーブル"));
        const QStringList lines = storedRows(QStringLiteral("明細テーブル"));
        // A distinct later moment, so the expected 更新日付 text can be written out exactly.
        setFixedNow(QDateTime(QDate(2024, 3, 26), QTime(8, 15, 30)));
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        w.dtpSeikyuDate->setDate(QDate(2024, 3, 25));
        w.SeikyushoRegistPrint();
        QVERIFY(w.ResultModified);

        // The line table must match the snapshot byte for byte, rowids included.
        QCOMPARE(storedRows(QStringLiteral("明細テーブル")), lines);
        // Used only to find column positions. It selects rowid first like storedRows, so its
        // indexes line up with the split values.
        const db::Statement names = gConnection->prepare(QStringLiteral("SELECT rowid, * FROM 伝票テーブル"));
        QStringList expected;
        for (const QString &row : slips) {
            QStringList values = row.split(QLatin1Char('|'));
            // Rowid 3 is slip 3, the third slip stored and outside the period. Slips 1, 2 and 4
            // expect the three marks and nothing else.
            if (values[0] != QLatin1String("3")) {
                values[names.columnIndex(QStringLiteral("請求"))] = QStringLiteral("1");
                // Dates are stored as yyyy/MM/dd text and the update time as yyyy/MM/dd HH:mm:ss.
                values[names.columnIndex(QStringLiteral("請求日付"))] = QStringLiteral("2024/03/25");
                values[names.columnIndex(QStringLiteral("更新日付"))] = QStringLiteral("2024/03/26 08:15:30");
            }
            expected << values.join(QLatin1Char('|'));
        }
        QCOMPARE(storedRows(QStringLiteral("伝票テーブル")), expected);
    }

    // Every cell of the list: slip rows, their lines in line order, discount
    // rows with and without a rate, the blank line of a slip stored without
    // lines, and line texts stored with line breaks and blanks around them.
    void listShowsEveryCell()
    {
        storeSlipWithoutLines(4, at(2024, 3, 1));
        // Gives slip 2 a second line with a padded item number, a CR LF inside the name, a
        // fractional price and quantity, and a negative amount, inserted directly so that no model
        // code tidies it.
        gConnection->exec(QStringLiteral(
            "INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名, 単価, 数量, 単位, 金額, 備考) "
            "VALUES (2, 2, 'P01', ' AB-1 ', '品' || char(13, 10) || '二行', 1234.5, 0.125, '個', -154, '至急')"));
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        QStringList shown;
        for (int r = 0; r < w.lvwMeisaiList->model()->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 13; ++c)
                cells << cell(w, r, c);
            shown << cells.join(QLatin1Char('|'));
        }
        // Slips are ordered by date (2/21, 3/1, 3/20) with their lines after them. Slip 4 gets one
        // blank line row and a discount row whose note has no rate. In the displayed texts the
        // item number is trimmed, the line break is dropped, and .125 loses its leading zero.
        const QStringList expected = {
            QStringLiteral("000000001|2024/02/21| | | | | | | | |1,000|100|1,100"),
            QStringLiteral("| | | |品1| | | |1,000| | | | "),
            QStringLiteral("| | | | | | | |-500|値引き 10%| | | "),
            QStringLiteral("000000004|2024/03/01| | | | | | | | |-300| |-300"),
            QStringLiteral("| | | | | | | | | | | | "),
            QStringLiteral("| | | | | | | |-300|値引き | | | "),
            QStringLiteral("000000002|2024/03/20| | | | | | | | |2,000|200|2,200"),
            QStringLiteral("| | | |品2| | | |2,000| | | | "),
            QStringLiteral("| |P01|AB-1|品二行|.125|個|1,234.5|-154|至急| | | "),
        };
        QCOMPARE(shown, expected);
        // Numbers are right-aligned, texts and dates left, captions alike.
        const QAbstractItemModel *m = w.lvwMeisaiList->model();
        QCOMPARE(m->columnCount(), 13);
        for (int c = 0; c < 13; ++c) {
            // Columns 5, 7, 8, 10, 11 and 12 hold numbers. Row 8 is the directly inserted line.
            const bool number = QList<int>{5, 7, 8, 10, 11, 12}.contains(c);
            const int expectedAlignment = int(number ? Qt::AlignRight : Qt::AlignLeft);
            QCOMPARE(m->data(m->index(8, c), Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                     expectedAlignment);
            QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
                     expectedAlignment);
        }
        QCOMPARE(m->headerData(8, Qt::Horizontal).toString(), QStringLiteral("金額"));
        // 3000 = 1100 + (-300) + 2200, the totals with tax of slips 1, 4 and 2.
        QCOMPARE(w.lblTotal->text(), QStringLiteral("3,000"));
        QCOMPARE(w.total(), qint64(3000));
    }

    void noChangeWhenRefusedEmptyOrUnmarkable_data()
    {
        QTest::addColumn<QString>("case_");
        QTest::addColumn<QString>("message");
        QTest::newRow("answer no") << "no" << "既に請求済の伝票が存在しています。続行しますか？\r\n2\r\n";
        QTest::newRow("no form") << "noform" << "請求書フォームが指定されていません。";
        QTest::newRow("empty period") << "empty" << "この期間に請求する伝票がありません。";
        // No exact text is expected here, only that some message is raised.
        QTest::newRow("a slip cannot be stored") << "fail" << "";
    }
    void noChangeWhenRefusedEmptyOrUnmarkable()
    {
        QFETCH(QString, case_);
        QFETCH(QString, message);
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        if (case_ == QLatin1String("no"))
            m_answer = ui::Answer::No;
        if (case_ == QLatin1String("noform"))
            w.cmbSeikyushoForm->setCurrentIndex(0);
        if (case_ == QLatin1String("empty"))
            w.dtpFrom->setDate(QDate(2024, 3, 22)), w.dtpTo->setDate(QDate(2024, 3, 24));
        if (case_ == QLatin1String("fail"))
            gConnection->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON 伝票テーブル WHEN NEW.伝票番号 = 2 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        w.SeikyushoRegistPrint();
        QVERIFY(!m_messages.isEmpty());
        if (!message.isEmpty())
            QCOMPARE(m_messages.last().text, message);
        // Each case must leave the result flag unset, open no preview, mark nothing and archive
        // nothing.
        QVERIFY(!w.ResultModified);
        QCOMPARE(m_previews, 0);
        Denpyo d;
        QVERIFY(d.Load(1));
        QVERIFY(!d.Seikyu());
        QVERIFY(seikyusho::invoiceDates(QStringLiteral("A01")).isEmpty());
    }

    // A registration whose archive folder cannot take the invoice, or whose
    // form cannot be read, says why and archives nothing.
    void archiveFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << "read-only" << "保存先は読み取り専用です。";
        QTest::newRow("missing") << "missing" << "保存先のフォルダーがありません。";
        QTest::newRow("full") << "full" << "ディスクの空き容量が足りません。";
        QTest::newRow("form file gone") << "no form" << "ファイルがありません。";
    }
    void archiveFailureSaysWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        testsupport::FullFileSystem fs;
        QTemporaryDir dir;
        if (cause == QLatin1String("missing")) {
            // A file where a folder of the archive's path should be.
            QFile file(dir.filePath(QStringLiteral("archive")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            gstrTsukiSeikyushoFolder = file.fileName() + QStringLiteral("/TsukiSeikyusho/");
        } else if (cause != QLatin1String("no form")) {
            QVX_NEED_FULL_FS(fs);
            gstrTsukiSeikyushoFolder = fs.path() + QLatin1Char('/');
            // A full or read-only file system backs the archive folder.
            QVERIFY(cause == QLatin1String("full") ? fs.fill() : fs.makeReadOnly());
        }
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        if (cause == QLatin1String("no form"))
            QVERIFY(QFile::remove(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("請求.rpx")));
        // Only slip 1, which is unbilled, lies in this period, so no already-billed question comes
        // before the failure.
        w.dtpFrom->setDate(QDate(2024, 2, 21));
        w.dtpTo->setDate(QDate(2024, 2, 29));
        w.SeikyushoRegistPrint();
        QVERIFY(!m_messages.isEmpty());
        QVERIFY(testsupport::saysWhyInJapanese(m_messages.last().text, reason));
        QVERIFY(seikyusho::invoiceDates(QStringLiteral("A01")).isEmpty());
    }

    // The date column and the unbilled choice come back at the next opening,
    // however the window was closed, and its first list already follows them.
    void choicesKeptForTheNextOpening_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::addColumn<int>("rows"); // of the next opening's list
        // The next opening lists by delivery date, unbilled only. It shows slip 1 with its line
        // and discount (3 rows), or none once registration has billed slip 1.
        QTest::newRow("閉じる") << "button" << 3;
        QTest::newRow("Esc") << "escape" << 3;
        QTest::newRow("after a registration") << "register" << 0;
    }
    void choicesKeptForTheNextOpening()
    {
        QFETCH(QString, closing);
        {
            frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
            // Defaults when no choice has been stored yet.
            QCOMPARE(w.cmbDateItem->currentIndex(), 0);
            QVERIFY(!w.chkMiSeikyu->isChecked());
            w.cmbDateItem->setCurrentIndex(2);
            w.chkMiSeikyu->setChecked(true);
            w.show();
            if (closing == QLatin1String("button"))
                w.cmdExit->click();
            else if (closing == QLatin1String("escape"))
                QTest::keyClick(w.lvwMeisaiList, Qt::Key_Escape);
            else
                w.SeikyushoRegistPrint();
            QVERIFY(!w.isVisible());
            QCOMPARE(w.ResultModified, closing == QLatin1String("register"));
        }
        frmTsukiSeikyushoPrint again(QStringLiteral("A01"));
        QCOMPARE(again.cmbDateItem->currentIndex(), 2);
        QVERIFY(again.chkMiSeikyu->isChecked());
        // By delivery date, unbilled only: slip 1 with its line and discount,
        // until it is invoiced.
        QCOMPARE(again.lvwMeisaiList->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("納品日付"));
        QTEST(again.lvwMeisaiList->model()->rowCount(), "rows");
    }

    // A hand-edited settings file: what is not a choice counts as the default.
    void storedChoices_data()
    {
        QTest::addColumn<QString>("dateItem");
        QTest::addColumn<QString>("miSeikyu");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("checked");
        // The settings values are text. Surrounding blanks are accepted, while an index past 2, a
        // negative one, or a tick other than 1 fall back to index 0 and unticked.
        QTest::newRow("blank") << "" << "" << 0 << false;
        QTest::newRow("order date, ticked") << "1" << "1" << 1 << true;
        QTest::newRow("padded") << " 2 " << " 1 " << 2 << true;
        QTest::newRow("past the last column") << "3" << "2" << 0 << false;
        QTest::newRow("negative, a word") << "-1" << "True" << 0 << false;
    }
    void storedChoices()
    {
        QFETCH(QString, dateItem);
        QFETCH(QString, miSeikyu);
        const QString file = settingsFileName(QStringLiteral("Ini"));
        const QString section = QStringLiteral("TsukiSeikyu Setting");
        QVERIFY(fnWriteSetting(file, section, QStringLiteral("DateItem"), dateItem));
        QVERIFY(fnWriteSetting(file, section, QStringLiteral("MiSeikyuOnly"), miSeikyu));
        frmTsukiSeikyushoPrint w(QStringLiteral("A01"));
        QTEST(w.cmbDateItem->currentIndex(), "index");
        QTEST(w.chkMiSeikyu->isChecked(), "checked");
    }
};

QVX_TEST_MAIN(tst_frmTsukiSeikyushoPrint)
#include "tst_frmtsukiseikyushoprint.moc"
