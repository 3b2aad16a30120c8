/*
 * Tests CheckLayout, which examines a report layout for a print kind and returns text entries plus
 * a hasErrors flag. Each test builds a layout in memory, passes the page ("P") and detail ("D")
 * item names that fnGetItemNames gives for the kind, and compares the entries with texts built
 * from the LayoutCheckText constants. The cases cover field text syntax and item names, the
 * section structure, control positions against the printable paper, and the notes on invoice line
 * items that the last argument switches.
 */
#include "printing/LayoutCheck.h"
#include "printing/PrintItemNames.h"

#include <QtTest>

using namespace LayoutCheckText;

namespace {

// One section with one Field control per text (Field1, Field2, ...).
report::Layout layoutOf(const QStringList &texts, const QString &sectionName = QStringLiteral("Detail"),
                        int newPage = report::NewPageBefore)
{
    // Unless told otherwise, the one section is Detail with NewPageBefore and a height of 10000
    // twips, which is what the position cases assume.
    report::Section s;
    s.name = sectionName;
    s.newPage = newPage;
    s.height = 10000;
    for (int i = 0; i < texts.size(); ++i) {
        report::Control c;
        c.name = QStringLiteral("Field%1").arg(i + 1);
        c.text = texts[i];
        s.controls.append(c);
    }
    report::Layout l;
    l.sections = {s};
    return l;
}

// The entry expected for a text whose form is wrong: the control name, " / ", the text and
// kFormat. item builds the entry for a well-formed text naming an unknown item.
QString format(int field, const QString &text)
{
    return QStringLiteral("Field%1 / ").arg(field) + text + kFormat;
}

QString item(int field, const QString &text)
{
    return QStringLiteral("Field%1 / ").arg(field) + text + kItemName;
}

} // namespace

class tst_LayoutCheck : public QObject {
    Q_OBJECT

private slots:
    void fieldTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("entries");

        // All of these pass, including a suffix after a known page item and a zero-padded slot
        // number.
        QTest::newRow("accepted slip texts")
            << "Denpyo"
            << QStringList{"P_印刷日付", "F_自社会社名", "L_@以上", "2_品名", "12_備考", "1_@様", "ページ番号", "ページ数",
                           "P_自社会社名_余分", "01_品名"}
            << QStringList{};
        // An empty text is a format fault, and so is an X_ prefix.
        QTest::newRow("X prefix") << "Denpyo" << QStringList{"", "", "X_印刷日付"} << QStringList{
            format(1, ""), format(2, ""), format(3, "X_印刷日付")};
        // A prefix with no name, or a page-only item in a numbered detail slot, is an item fault
        // rather than a format fault.
        QTest::newRow("item names") << "Denpyo" << QStringList{"P_", "2_印刷日付"}
                                    << QStringList{item(1, "P_"), item(2, "2_印刷日付")};
        // No prefix, a lower-case p and a leading blank are all format faults.
        QTest::newRow("format faults")
            << "Denpyo" << QStringList{"顧客名", "p_印刷日付", " P_印刷日付"}
            << QStringList{format(1, "顧客名"), format(2, "p_印刷日付"), format(3, " P_印刷日付")};
        // 32767, the fourth text, is the only one accepted, so field 4 has no entry.
        QTest::newRow("slot numbers outside 1..32767 or not whole")
            << "Denpyo" << QStringList{"0_品名", "32768_品名", "1.5_品名", "32767_品名", "-1_品名", "1e9_品名"}
            << QStringList{format(1, "0_品名"), format(2, "32768_品名"), format(3, "1.5_品名"), format(5, "-1_品名"),
                           format(6, "1e9_品名")};
        // For Customer, P_顧客名漢字 is known but P_顧客名 is not. 自社メール is accepted as a page item only,
        // and 商品ID belongs to no Customer item list.
        QTest::newRow("page item only in its kind")
            << "Customer" << QStringList{"P_顧客名", "P_顧客名漢字", "P_自社メール", "1_自社メール", "1_商品ID"}
            << QStringList{item(1, "P_顧客名"), item(4, "1_自社メール"), item(5, "1_商品ID")};
        // In the slip list, 顧客名+様 exists only under P_先頭伝票/, not as a detail item.
        QTest::newRow("first-slip items of the slip list")
            << "DenpyoList" << QStringList{"1_顧客名+様", "P_先頭伝票/顧客名+様", "1_商品ID"}
            << QStringList{item(1, "1_顧客名+様")};
        // The name with full-width digits is accepted; the same text with ASCII digits is not.
        QTest::newRow("ASCII digits are another name") << "Denpyo" << QStringList{"1_品名1-25", "1_品名１－２５"}
                                                       << QStringList{item(1, "1_品名1-25")};
    }

    void fieldTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, entries);
        // The invoice line flag is off, so these cases raise no line notes.
        const LayoutCheckResult r = CheckLayout(layoutOf(texts), kind, fnGetItemNames(kind, "P"),
                                                fnGetItemNames(kind, "D"), false);
        QCOMPARE(r.entries, entries);
        // In these cases every entry is a fault, so hasErrors is set exactly when entries exist.
        QCOMPARE(r.hasErrors, !entries.isEmpty());
    }

    void sections_data()
    {
        QTest::addColumn<report::Layout>("layout");
        QTest::addColumn<QStringList>("entries");

        // One Section object is renamed and reused: prepended as PageHeader, then appended as
        // PageFooter.
        report::Layout three = layoutOf({"bad"});
        report::Section header;
        header.name = QStringLiteral("PageHeader");
        three.sections.prepend(header);
        header.name = QStringLiteral("PageFooter");
        three.sections.append(header);
        // With the wrong set of sections only kSections is listed, and the bad field text is not
        // reported.
        QTest::newRow("header, detail and footer") << three << QStringList{kSections};
        QTest::newRow("Detail1") << layoutOf({"bad"}, "Detail1") << QStringList{kSectionName};
        QTest::newRow("no section at all") << report::Layout() << QStringList{kSectionName};
        QTest::newRow("NewPage 0 and the fields still examined")
            << layoutOf({"bad"}, "Detail", report::NewPageNone) << QStringList{kNewPage, format(1, "bad")};
        report::Layout lower = layoutOf({"bad"});
        // Neither a lower-case field1 nor a Label named Label1 is examined, so the bad text draws
        // no entry.
        lower.sections[0].controls[0].name = QStringLiteral("field1");
        report::Control label;
        label.kind = report::ControlKind::Label;
        label.name = QStringLiteral("Label1");
        label.text = QStringLiteral("bad");
        lower.sections[0].controls.append(label);
        QTest::newRow("only controls named Field are examined") << lower << QStringList{};
    }

    void sections()
    {
        QFETCH(report::Layout, layout);
        QFETCH(QStringList, entries);
        const LayoutCheckResult r = CheckLayout(layout, "Denpyo", fnGetItemNames("Denpyo", "P"),
                                                fnGetItemNames("Denpyo", "D"), false);
        QCOMPARE(r.entries, entries);
        QCOMPARE(r.hasErrors, !entries.isEmpty());
    }

    // A control read from a file past the paper's margins or the section's
    // end is listed; one touching the edges is not. A4 less 1440 twips each
    // side leaves 9026 twips across and 13958 down; the section is 10000
    // high, or taller than the paper holds.
    void controlsOutsideThePaper_data()
    {
        QTest::addColumn<report::ControlKind>("kind");
        QTest::addColumn<QRect>("place"); // left, top, width, height
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<int>("sectionHeight");
        QTest::addColumn<bool>("listed");

        using K = report::ControlKind;
        QTest::newRow("at every edge") << K::Label << QRect(0, 0, 9026, 10000) << false << 10000 << false;
        QTest::newRow("left of the margin") << K::Label << QRect(-15, 0, 100, 100) << false << 10000 << true;
        QTest::newRow("above the section") << K::TextBox << QRect(0, -15, 100, 100) << false << 10000 << true;
        // Worked numbers against 9026 across and 10000 down: 8000 + 1041 = 9041 and 9000 + 1015 =
        // 10015 are each 15 over, as -15 is at the other edges.
        QTest::newRow("past the right margin") << K::Shape << QRect(8000, 0, 1041, 100) << false << 10000 << true;
        QTest::newRow("below the section") << K::Picture << QRect(0, 9000, 100, 1015) << false << 10000 << true;
        QTest::newRow("far right, as a drag left it") << K::Label << QRect(11895, 900, 1100, 300) << false << 10000
                                                      << true;
        // A line with a negative width and height spans from (9026, 10000) back to (0, 0), all
        // inside. 100 - 200 = -100 goes past the left edge.
        QTest::newRow("line drawn back inside") << K::Line << QRect(9026, 10000, -9026, -10000) << false << 10000
                                                << false;
        QTest::newRow("line drawn back past the left") << K::Line << QRect(100, 100, -200, 0) << false << 10000
                                                       << true;
        // Landscape swaps the sizes, so 13958 twips across leaves room for 13000.
        QTest::newRow("wide, on landscape paper") << K::Label << QRect(0, 0, 13000, 100) << true << 10000 << false;
        // The section reaches past the paper: what lies below the paper's
        // printable height is not printed, though inside the section.
        QTest::newRow("section past the paper, item below it")
            << K::TextBox << QRect(0, 13700, 1500, 300) << false << 20000 << true;
        QTest::newRow("section past the paper, item at the paper's end")
            << K::TextBox << QRect(0, 13658, 1500, 300) << false << 20000 << false;
        // Landscape paper is 9026 down, and 8500 + 1000 = 9500 exceeds it even though the section
        // is 13958 high.
        QTest::newRow("section past landscape paper") << K::Label << QRect(0, 8500, 100, 1000) << true << 13958
                                                      << true;
    }

    void controlsOutsideThePaper()
    {
        QFETCH(report::ControlKind, kind);
        QFETCH(QRect, place);
        QFETCH(bool, landscape);
        QFETCH(int, sectionHeight);
        QFETCH(bool, listed);
        report::Layout l = layoutOf({});
        l.pageSetup.landscape = landscape;
        l.sections[0].height = sectionHeight;
        report::Control c;
        c.kind = kind;
        // Not named Field, so only the position check can list this control.
        c.name = QStringLiteral("Label1");
        c.left = place.x();
        c.top = place.y();
        c.width = place.width();
        c.height = place.height();
        l.sections[0].controls = {c};
        const LayoutCheckResult r = CheckLayout(l, "Denpyo", fnGetItemNames("Denpyo", "P"),
                                                fnGetItemNames("Denpyo", "D"), false);
        QCOMPARE(r.entries, listed ? QStringList{QStringLiteral("Label1") + kOutside} : QStringList{});
        QCOMPARE(r.hasErrors, listed);
    }

    void invoiceLineNotes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("shohinMeisai");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<bool>("hasErrors");

        // For TsukiSeikyusho, a mismatch between the line flag and the use of numbered items adds
        // a note that does not set hasErrors.
        QTest::newRow("checked, no line item") << "TsukiSeikyusho" << QStringList{"P_印刷日付"} << true
                                               << QStringList{kMeisaiCheckedUnused} << false;
        QTest::newRow("unchecked, line item used") << "TsukiSeikyusho" << QStringList{"1_品名"} << false
                                                   << QStringList{kMeisaiUncheckedUsed} << false;
        // Any prefix followed by a line item counts as use. Q_ is still a format fault, and that
        // fault alone sets hasErrors.
        QTest::newRow("any prefix counts") << "TsukiSeikyusho" << QStringList{"Q_金額"} << false
                                           << QStringList{format(1, "Q_金額"), kMeisaiUncheckedUsed} << true;
        QTest::newRow("checked and used") << "TsukiSeikyusho" << QStringList{"3_単価"} << true << QStringList{} << false;
        // The slip list kind gets no line notes whatever the flag says.
        QTest::newRow("slip list has no notes") << "DenpyoList" << QStringList{"P_印刷日付"} << true << QStringList{}
                                                << false;
    }

    void invoiceLineNotes()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, texts);
        QFETCH(bool, shohinMeisai);
        QFETCH(QStringList, entries);
        QFETCH(bool, hasErrors);
        const LayoutCheckResult r = CheckLayout(layoutOf(texts), kind, fnGetItemNames(kind, "P"),
                                                fnGetItemNames(kind, "D"), shohinMeisai);
        QCOMPARE(r.entries, entries);
        QCOMPARE(r.hasErrors, hasErrors);
    }
};

QTEST_GUILESS_MAIN(tst_LayoutCheck)
#include "tst_layoutcheck.moc"
