/*
 * Checks how ActiveReport1 turns the data that clsReportPrint gathers into pages, and how its
 * fnUserFormat cuts and formats one value. Each test fills the shared page and detail store
 * through a collector. runPages then lays out one field per spec, runs the report and reads each
 * page back as the fields' texts in spec order. A spec's prefix decides where its value prints: P_
 * on every page, F_ on the first page, L_ on the last, and a number on that row slot of the page;
 * ページ番号 and ページ数 give the page number and the page count.
 */
#include "ReportFixture.h"
#include "printing/ActiveReport1.h"
#include "printing/ReportCurrency.h"
#include "printing/ReportGlobal.h"
#include "printing/clsReportPrint.h"
#include "TestMain.h"

#include <QtTest>

using fixture::fieldLayout;
using fixture::fieldTexts;

namespace {

// Detail rows 1..n, each with 品名 "品n" and 金額 n * 100.
void fillRows(clsReportPrint &collector, int rows)
{
    for (int r = 1; r <= rows; ++r) {
        // AddDetailData opens the row before its items are set; items set with no open row are
        // reported as errors instead, as tst_clsReportPrint checks.
        collector.AddDetailData();
        collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("品%1").arg(r));
        // Amounts go in as ReportCurrency, so 金額 of row 3 is 300 yen.
        collector.SetDetailData(QStringLiteral("金額"), QVariant::fromValue(ReportCurrency::fromYen(r * 100)));
    }
}

// Tags and formats are optional per spec; a run that makes no page gives an empty list.
QList<QStringList> runPages(const QStringList &specs, const QStringList &tags = {}, const QStringList &formats = {})
{
    ActiveReport1 report;
    report.setLayout(fieldLayout(specs, tags, formats));
    report.run();
    QList<QStringList> pages;
    for (const report::Page &p : report.pages())
        pages << fieldTexts(p, int(specs.size()));
    return pages;
}

} // namespace

class tst_ActiveReport1 : public QObject {
    Q_OBJECT

private slots:
    void paging_data()
    {
        QTest::addColumn<QStringList>("specs");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QList<QStringList>>("pages");

        const QStringList sevenOnThree = {"P_顧客名", "1_品名", "2_品名", "3_品名", "L_明細集計/金額", "ページ番号",
                                          "ページ数"};
        // Three slots make three rows a page, so seven rows give pages of 3, 3 and 1 rows. The L_
        // item prints only on the last page, and its 700 comes from the page data that paging
        // appends, not from the rows, whose amounts add up to 2800.
        QTest::newRow("seven rows on three slots")
            << sevenOnThree << 7
            << QList<QStringList>{{"A社", "品1", "品2", "品3", "", "1", "3"},
                                  {"A社", "品4", "品5", "品6", "", "2", "3"},
                                  {"A社", "品7", "", "", "700", "3", "3"}};
        // Without rows no page is made, even though the layout has page items.
        QTest::newRow("no rows no page") << sevenOnThree << 0 << QList<QStringList>{};
        // With no slot field, all five rows fit on one page.
        QTest::newRow("page items only, five rows")
            << QStringList{"P_顧客名", "ページ番号", "ページ数"} << 5 << QList<QStringList>{{"A社", "1", "1"}};
        QTest::newRow("page items only, no row") << QStringList{"P_顧客名"} << 0 << QList<QStringList>{};
        QTest::newRow("first and last on a single record")
            << QStringList{"F_顧客名", "L_顧客名"} << 1 << QList<QStringList>{{"A社", "A社"}};
        // Two rows on one slot make two pages: F_ fills only the first page and L_ only the last.
        QTest::newRow("first page only and last page only")
            << QStringList{"F_顧客名", "L_顧客名", "1_品名"} << 2
            << QList<QStringList>{{"A社", "", "品1"}, {"", "A社", "品2"}};
        // A spec of P_@ or 1_@ followed by text prints that text, and P_@ alone prints nothing;
        // the padded " P_顧客名_x " still prints the customer. Slot 2 is the highest, so three rows
        // make two pages, and row 3 lands in slot 1, which has no field.
        QTest::newRow("literals")
            << QStringList{"P_@円", "1_@様", "2_品名", " P_顧客名_x ", "P_@"} << 3
            << QList<QStringList>{{"円", "様", "品2", "A社", ""}, {"円", "様", "", "A社", ""}};
        // The highest slot sets the rows per page: slots up to 9 make nine rows a page, so row 9
        // goes to slot 9 and row 10 starts page 2.
        QTest::newRow("slot nine makes nine a page")
            << QStringList{"1_品名", "2_品名", "3_品名", "9_品名"} << 10
            << QList<QStringList>{{"品1", "品2", "品3", "品9"}, {"品10", "", "", ""}};
        // "01" is read by value as slot 1.
        QTest::newRow("slot by numeric value")
            << QStringList{"01_品名", "2_品名"} << 2 << QList<QStringList>{{"品1", "品2"}};
        // Slot 1.5 makes two rows a page, as the expected pages show, yet rows print only in slot
        // 1: row 1 on page 1 and row 3 on page 2.
        QTest::newRow("fractional slot makes rows but prints nowhere")
            << QStringList{"1_品名", "1.5_品名"} << 3 << QList<QStringList>{{"品1", ""}, {"品3", ""}};
        // Slots 0, -1 and 40000 print nothing and don't count toward the rows per page, so with
        // slot 1 alone two rows make two pages.
        QTest::newRow("slots out of range are ignored")
            << QStringList{"0_品名", "-1_品名", "40000_品名", "1_品名"} << 2
            << QList<QStringList>{{"", "", "", "品1"}, {"", "", "", "品2"}};
        // No prefix, an unknown prefix, a lowercase p and an item with no data all print empty.
        QTest::newRow("specs that fit no rule print nothing")
            << QStringList{"顧客名", "X_顧客名", "p_顧客名", "P_無い項目", "1_無い項目", "1_品名"} << 1
            << QList<QStringList>{{"", "", "", "", "", "品1"}};
        // paging sets 重複 twice; the first value, 一, is the one that prints.
        QTest::newRow("duplicate page item: first wins") << QStringList{"P_重複"} << 1 << QList<QStringList>{{"一"}};
    }

    void paging()
    {
        QFETCH(QStringList, specs);
        QFETCH(int, rows);
        QFETCH(QList<QStringList>, pages);
        clsReportPrint collector;
        collector.SetPageData(QStringLiteral("顧客名"), QStringLiteral("A社"));
        collector.SetPageData(QStringLiteral("重複"), QStringLiteral("一"));
        collector.SetPageData(QStringLiteral("重複"), QStringLiteral("二"));
        fillRows(collector, rows);
        // garrReportPageData is the shared store that the collector fills; appending to it
        // directly adds page data that no SetPageData call put there.
        garrReportPageData.append({QStringLiteral("明細集計/金額"), 700});
        QCOMPARE(runPages(specs), pages);
    }

    void anEmptyRowPrintsEmptySlots()
    {
        clsReportPrint collector;
        // The first row gets no item, yet it still takes slot 1 and prints blank there.
        collector.AddDetailData();
        collector.AddDetailData();
        collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("二行目"));
        QCOMPARE(runPages({"1_品名", "2_品名", "1_@様"}), (QList<QStringList>{{"", "二行目", "様"}}));
    }

    // Row and page counters are not 16-bit: more than 32,767 rows print.
    void moreRowsThanSixteenBits()
    {
        clsReportPrint collector;
        // 33000 rows on 100 slots make 330 pages; slot 100 of the last page holds row 33000 and
        // its page number is 330, both past 32767.
        const int rows = 33000;
        for (int r = 1; r <= rows; ++r) {
            collector.AddDetailData();
            collector.SetDetailData(QStringLiteral("行"), r);
        }
        QStringList specs;
        for (int slot = 1; slot <= 100; ++slot)
            specs << QStringLiteral("%1_行").arg(slot);
        specs << QStringLiteral("ページ番号");
        ActiveReport1 report;
        report.setLayout(fieldLayout(specs));
        report.run();
        QCOMPARE(report.pages().size(), 330);
        QCOMPARE(report.pageCount(), 330);
        const QStringList last = fieldTexts(report.pages().last(), int(specs.size()));
        QCOMPARE(last[99], QStringLiteral("33000"));
        QCOMPARE(last[100], QStringLiteral("330"));
    }

    void fieldsGetTheirSpecAndFormatAtStart()
    {
        clsReportPrint collector;
        collector.AddDetailData();
        ActiveReport1 report;
        // After run, the padded spec is stored trimmed in dataField, and the tag and the format
        // are joined by CRLF into tag, the form that fnUserFormat reads.
        report::Layout l = fieldLayout({"  P_顧客名  "}, {"1,3"}, {"#,##0"});
        report::Control other;
        other.name = QStringLiteral("Label1");
        other.text = QStringLiteral("P_顧客名");
        l.sections[0].controls.append(other);
        report.setLayout(l);
        report.run();
        const report::Section &detail = report.layout().sections[0];
        QCOMPARE(detail.controls[0].dataField, QStringLiteral("P_顧客名"));
        QCOMPARE(detail.controls[0].tag, QStringLiteral("1,3\r\n#,##0"));
        // Controls not named Field... print as designed.
        QCOMPARE(detail.controls[1].text, QStringLiteral("P_顧客名"));
        // With only a P_ item laid out, isMultiRow is false.
        QVERIFY(!report.isMultiRow());
    }

    void userFormat_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("rule");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // The rule is start[,length] over the text, counted from 1. For example, "26,25" on these
        // 30 characters takes the last 5. A start past the end gives nothing, and 0 or a negative
        // start counts as 1. A negative length gives nothing, while a length that is not a number
        // runs to the end. A rule that is blank or not numeric leaves the text whole.
        const QString thirty = QStringLiteral("あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほ");
        QTest::newRow("first 25") << QVariant(thirty) << "1,25" << "" << thirty.left(25);
        QTest::newRow("26 to 30") << QVariant(thirty) << "26,25" << "" << thirty.mid(25);
        QTest::newRow("26 to end") << QVariant(thirty) << "26" << "" << thirty.mid(25);
        QTest::newRow("start not numeric") << QVariant(thirty) << "abc" << "" << thirty;
        QTest::newRow("blank rule") << QVariant(thirty) << "   " << "" << thirty;
        QTest::newRow("length not numeric") << QVariant(thirty) << "29,x" << "" << thirty.mid(28);
        QTest::newRow("blanks around numbers") << QVariant(thirty) << " 2 , 3 " << "" << thirty.mid(1, 3);
        QTest::newRow("start beyond end") << QVariant(thirty) << "31,5" << "" << "";
        QTest::newRow("start 0 counts as 1") << QVariant(thirty) << "0,2" << "" << thirty.left(2);
        QTest::newRow("negative start counts as 1") << QVariant(thirty) << "-5" << "" << thirty;
        QTest::newRow("negative length") << QVariant(thirty) << "1,-1" << "" << "";
        QTest::newRow("text ignores the format") << QVariant(QStringLiteral("1234")) << "" << "#,##0" << "1234";
        QTest::newRow("missing item") << QVariant(QString()) << "" << "yyyy/mm/dd" << "";
        // fromYen(1234) prints 1234 and ReportCurrency{12345000} prints 1,234.5, so the raw value
        // holds ten thousand units to the yen; the optional # decimals drop trailing zeros.
        const QVariant yen1234 = QVariant::fromValue(ReportCurrency::fromYen(1234));
        QTest::newRow("currency grouped") << yen1234 << "" << "#,##0" << "1,234";
        QTest::newRow("currency optional decimals") << yen1234 << "" << "#,##0.##" << "1,234";
        QTest::newRow("currency fraction") << QVariant::fromValue(ReportCurrency{12345000}) << "" << "#,##0.##"
                                           << "1,234.5";
        QTest::newRow("currency plain") << yen1234 << "" << "" << "1234";
        // The doubled backslash in the format prints as one backslash before the number.
        QTest::newRow("currency yen sign") << yen1234 << "" << "\\\\#,##0" << "\\1,234";
        // The start,length rule cuts text only; a number prints whole.
        QTest::newRow("rule ignored for numbers") << yen1234 << "1,2" << "" << "1234";
        QTest::newRow("long") << QVariant(123456789) << "" << "000000000" << "123456789";
        QTest::newRow("short") << QVariant::fromValue<qint16>(5) << "" << "" << "5";
        // 2.5 under the format "0" rounds up to 3.
        QTest::newRow("double") << QVariant(2.5) << "" << "0" << "3";
        QTest::newRow("double plain") << QVariant(0.25) << "" << "" << "0.25";
        const QDateTime d(QDate(2024, 3, 5), QTime(0, 0));
        // mm after yyyy is the month, m and d print with no leading zero, and nn is minutes; with
        // no format a date prints as yyyy/mm/dd.
        QTest::newRow("date") << QVariant(d) << "" << "yyyy/mm/dd" << "2024/03/05";
        QTest::newRow("date japanese") << QVariant(d) << "" << "yyyy年m月d日" << "2024年3月5日";
        QTest::newRow("date plain") << QVariant(d) << "" << "" << "2024/03/05";
        QTest::newRow("date time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7))) << "" << "hh:nn:ss"
                                   << "09:08:07";
    }

    void userFormat()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, rule);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The rule and the format travel in one tag, split by CRLF.
        QCOMPARE(ActiveReport1::fnUserFormat(value, rule + QStringLiteral("\r\n") + format), expected);
    }

    void tagWithoutFormatLine()
    {
        // A tag with no CRLF is a rule alone: start 3 of abcdef gives cdef, and an empty tag
        // prints the number plainly.
        QCOMPARE(ActiveReport1::fnUserFormat(QStringLiteral("abcdef"), QStringLiteral("3")), QStringLiteral("cdef"));
        QCOMPARE(ActiveReport1::fnUserFormat(1234, QString()), QStringLiteral("1234"));
    }
};

QVX_TEST_MAIN(tst_ActiveReport1)
#include "tst_activereport1.moc"
