/*
 * Tests the sample report layouts shipped for each print kind by printing them and reading back
 * what landed on the page. initTestCase fills a program database and installs a preview driver
 * that, in place of a dialog, copies the previewed pages into m_pages and saves a PDF to m_pdf.
 * Tests then print in one of two ways: they feed clsReportPrint directly with sampleValue data, or
 * they call the print procedures on stored records. The results are checked through the layout
 * structure, through the text drawn in each field's box (printedFields), or through the PDF text
 * extracted by pdftotext. Every print must set m_pdf first, and m_pages is cleared before any
 * print whose pages are read.
 */
#include "platform/report/LayoutFile.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Routines.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "printing/CustomerPrint.h"
#include "printing/DenpyoListPrint.h"
#include "printing/DenpyoPrint.h"
#include "printing/ShohinPrint.h"
#include "printing/PrintFieldSpec.h"
#include "printing/PrintFormOption.h"
#include "printing/PrintItemNames.h"
#include "printing/ReportCurrency.h"
#include "printing/clsReportPrint.h"
#include "printing/frmTsukiSeikyushoPrint.h"
#include "platform/ui/MessageBox.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One entry per print kind; each names a folder under the samples root and is the key used by
// mainSample, fnGetItemNames and the print branches below.
const QStringList kKinds = {"Denpyo", "DenpyoList", "TsukiSeikyusho", "Customer", "CustomerList", "Shohin",
                            "ShohinList"};

// The trailing slash lets callers append a file name directly, as in sampleFolder(kind) +
// "納品書.rpx".
QString sampleFolder(const QString &kind)
{
    // QVX_SAMPLES is a string literal joined at compile time with the rest of the pattern, so the
    // root is fixed when the test is built.
    return QStringLiteral(QVX_SAMPLES "/%1PrintSampleForm/").arg(kind);
}

// The sample each kind's tests print; the kinds with tax-contained
// variants ship them beside it.
QString mainSample(const QString &kind)
{
    // An unknown kind maps to an empty name through QHash::value, which would make every path
    // built from it point at ".rpx" alone.
    static const QHash<QString, QString> names = {
        {"Denpyo", "納品書"},         {"DenpyoList", "伝票一覧"}, {"TsukiSeikyusho", "請求書"},
        {"Customer", "顧客情報"},     {"CustomerList", "顧客一覧"}, {"Shohin", "商品情報"},
        {"ShohinList", "商品一覧"},
    };
    // everySampleRenders asserts that this name plus ".rpx" exists in the kind's folder, so a
    // renamed sample fails there first.
    return names.value(kind);
}

// Wraps a whole-yen amount in the ReportCurrency type so the report treats it as money rather than
// as a plain number.
QVariant yen(qint64 amount)
{
    return QVariant::fromValue(ReportCurrency::fromYen(amount));
}

QVariant day(int y, int m, int d)
{
    // Midnight times keep the stored dates free of a time part that a date field might otherwise
    // show.
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

// Values a print procedure could hand over, by item name; long texts where
// real data runs long, so that clipped or overlapping fields show.
QVariant sampleValue(const QString &name, int row)
{
    // Built once on first use. Page items are asked for with row 0 and detail items with rows from
    // 1, so entries here serve both, apart from the overrides below.
    static const QHash<QString, QVariant> values = {
        {"印刷日付", day(2024, 4, 30)},
        {"自社会社名", "株式会社クオルベックス商事"},
        {"自社郵便番号", "〒150-0002"},
        {"自社所在地１", "東京都渋谷区渋谷二丁目12番19号"},
        {"自社所在地２", "渋谷インフォスアネックス 8階"},
        {"自社電話番号", "03-1234-5678"},
        {"自社FAX番号", "03-1234-5679"},
        {"自社ホームページ", "https://www.example.co.jp/"},
        {"自社メール", "info@example.co.jp"},
        {"自社登録番号", "T1234567890123"},
        {"自社振込口座１銀行", "みずほ銀行"}, {"自社振込口座１支店", "渋谷中央支店"},
        {"自社振込口座１種類", "普通"}, {"自社振込口座１番号", "1234567"},
        {"自社振込口座２銀行", "三井住友銀行"}, {"自社振込口座２支店", "渋谷駅前支店"},
        {"自社振込口座２種類", "当座"}, {"自社振込口座２番号", "7654321"},
        {"伝票番号", 1234},
        {"納期", "2024年5月10日"},
        {"顧客ID", "C00001"}, {"顧客郵便", "530-0001"},
        {"顧客所在地１", "大阪府大阪市北区梅田三丁目1番3号"}, {"顧客所在地２", "ノースゲートビルディング 15階"},
        {"顧客名", "株式会社見本商会"}, {"顧客名+様", "株式会社見本商会 様"}, {"顧客名+御中", "株式会社見本商会 御中"},
        {"顧客部門", "購買部 資材課"}, {"顧客電話", "06-1111-2222"}, {"顧客FAX", "06-1111-2223"},
        {"納品日", day(2024, 4, 15)}, {"請求日", day(2024, 4, 30)},
        {"値引率", 5.0}, {"値引金額", yen(500)},
        {"値引き+値引金額", "値引き -500"}, {"値引き+値引率+値引金額", "値引き 5% -500"},
        {"合計", yen(123450)}, {"消費税", yen(12345)}, {"税込合計", yen(135795)},
        {"部門", "営業一課"}, {"担当", "山田 太郎"},
        {"メモ１行目", "いつもお引き立ていただき誠にありがとうございます。"},
        {"メモ２行目", "お支払いは月末締め翌月末払いでお願いいたします。"},
        {"顧客名かな", "ミホンショウカイ"}, {"顧客名漢字", "株式会社見本商会"}, {"顧客名漢字+様", "株式会社見本商会 様"},
        {"顧客名漢字+御中", "株式会社見本商会 御中"}, {"郵便番号", "530-0001"},
        {"所在地１", "大阪府大阪市北区梅田三丁目1番3号"}, {"所在地２", "ノースゲートビルディング 15階"},
        {"電話番号", "06-1111-2222"}, {"FAX番号", "06-1111-2223"}, {"月締め請求", "する"}, {"締め日", "20日"},
        {"請求金額計算", "伝票ごと"}, {"請求金額計算説明", "伝票ごとに消費税を計算します"}, {"請求書フォーム", "請求書"},
        {"商品ID", "P00012"}, {"品番", "BP-0500-BK"}, {"品名", "油性ボールペン 0.5mm 黒 (10本入)"},
        {"製造元", "見本文具製作所"}, {"単価", yen(1280)}, {"数量", 12.0}, {"単位", "箱"}, {"金額", yen(15360)},
        {"備考", "4/15納品分"},
        {"先頭伝票顧客/顧客郵便", "530-0001"}, {"先頭伝票顧客/顧客所在地１", "大阪府大阪市北区梅田三丁目1番3号"},
        {"先頭伝票顧客/顧客所在地２", "ノースゲートビルディング 15階"},
        {"先頭伝票顧客/顧客名+様", "株式会社見本商会 様"}, {"先頭伝票顧客/顧客名+御中", "株式会社見本商会 御中"},
        {"伝票集計/合計", yen(1234500)}, {"伝票集計/消費税", yen(123450)}, {"伝票集計/税込合計", yen(1357950)},
    };
    // Counters follow the row, so page data asked with row 0 gets 0 and detail rows get 1, 2, 3
    // and so on.
    if (name == QStringLiteral("行番号") || name == QStringLiteral("伝票連番"))
        return row;
    // Detail rows get distinct slip numbers, so row 1 gives 1001 and row 40 gives 1040; page data
    // keeps 1234 from the table.
    if (name == QStringLiteral("伝票番号") && row > 0)
        return 1000 + row;
    // Distinct product names per row let the PDF checks find a given line, for example "見本品 第4号"
    // for the fourth of four Denpyo rows.
    if (name == QStringLiteral("品名") && row > 0)
        return QStringLiteral("見本品 第%1号 詰め合わせ").arg(row);
    // Any name without a sample yields an empty string, so the report still gets a value for every
    // item fnGetItemNames lists.
    return values.value(name, QString());
}

// Stores one BasicInfo record by key, with both a text and a number; number defaults to 0 for keys
// whose text is what matters.
void setInfo(const char *key, const QString &text, qint32 number = 0)
{
    BasicInfo info;
    info.setBasicInfoID(QString::fromLatin1(key));
    info.setStringValue(text);
    info.setLongValue(number);
    // Each call applies its own record, so keys are written one at a time in call order.
    info.Apply();
}

// A program database as a small business would have it: the own company,
// forty customers, forty products and forty delivered slips of customer
// C00001, slip 1001 with twelve lines and a discount.
void fillProgramDatabase()
{
    setInfo("MyName", QStringLiteral("株式会社クオルベックス商事"));
    setInfo("MyPostNumber", QStringLiteral("〒150-0002"));
    setInfo("MyAddress1", QStringLiteral("東京都渋谷区渋谷二丁目12番19号"));
    setInfo("MyAddress2", QStringLiteral("渋谷インフォスアネックス 8階"));
    setInfo("MyPhone", QStringLiteral("03-1234-5678"));
    setInfo("MyFax", QStringLiteral("03-1234-5679"));
    setInfo("MyTourokuBango", QStringLiteral("T1234567890123"));
    setInfo("MyKoza1Ginko", QStringLiteral("みずほ銀行"));
    setInfo("MyKoza1Shiten", QStringLiteral("渋谷中央支店"));
    // The account types are stored only as numbers, 1 here and 0 for account 2; the invoice rows
    // in samplesPrintStoredValues expect them to print as 普通 and 当座.
    setInfo("MyKoza1Shurui", QString(), 1);
    setInfo("MyKoza1Number", QStringLiteral("1234567"));
    setInfo("MyKoza2Ginko", QStringLiteral("三井住友銀行"));
    setInfo("MyKoza2Shiten", QStringLiteral("渋谷駅前支店"));
    setInfo("MyKoza2Shurui", QString(), 0);
    setInfo("MyKoza2Number", QStringLiteral("7654321"));
    // Ids are zero-padded to five digits, so i = 7 gives C00007 and P00007; keys() builds the same
    // ids for the list prints.
    for (int i = 1; i <= 40; ++i) {
        Customer c;
        c.setCustomerID(QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
        c.setNameKana(QStringLiteral("ミホンショウカイ"));
        // Only C00001 carries the name the tests look for; the others are numbered, so the last
        // one reads 見本取引先 第40号, which the CustomerList row expects on its last page.
        c.setNameKnj(i == 1 ? QStringLiteral("株式会社見本商会") : QStringLiteral("見本取引先 第%1号").arg(i));
        c.setBumon(QStringLiteral("購買部 資材課"));
        // The postal code is stored without a hyphen, while the procedure tests expect "530-0001"
        // in print.
        c.setPostNumber(QStringLiteral("5300001"));
        c.setAddress1(QStringLiteral("大阪府大阪市北区梅田三丁目1番3号"));
        c.setAddress2(QStringLiteral("ノースゲートビルディング 15階"));
        c.setPhone(QStringLiteral("06-1111-2222"));
        c.setFax(QStringLiteral("06-1111-2223"));
        c.setNebikiRitsu(5);
        c.setTsukiSeikyu(true);
        c.setShimeBi(QStringLiteral("20日締め"));
        c.setSeikyushoForm(QStringLiteral("請求書"));
        // The memo holds a CRLF line break, and the Customer procedure row expects both halves
        // ("月末締め翌月末払い" and "担当: 山田") on the page.
        c.setMemo(QStringLiteral("月末締め翌月末払い\r\n担当: 山田"));
        c.Apply();
        Shohin s;
        s.setShohinID(QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')));
        s.setNumber(QStringLiteral("BP-%1-BK").arg(i, 4, 10, QLatin1Char('0')));
        s.setName(QStringLiteral("油性ボールペン 0.5mm 黒 (10本入) 第%1号").arg(i));
        s.setMaker(QStringLiteral("見本文具製作所"));
        s.setTanka(1280);
        s.setTanni(QStringLiteral("箱"));
        s.setMemo(QStringLiteral("在庫僅少"));
        s.Apply();
    }
    // The slips copy address and name fields from the stored C00001 record, so the customer loop
    // above must have run first.
    Customer customer;
    customer.Load(QStringLiteral("C00001"));
    for (int n = 1001; n <= 1040; ++n) {
        Denpyo d;
        d.setDenpyoID(n);
        d.setNouki(QDateTime(QDate(2024, 4, 15), QTime(0, 0)));
        d.setCustomerID(customer.CustomerID());
        d.setCustomerPostNumber(customer.PostNumber());
        d.setCustomerAddress1(customer.Address1());
        d.setCustomerAddress2(customer.Address2());
        d.setCustomerName(customer.NameKnj());
        d.setCustomerBumon(customer.Bumon());
        d.setNouhin(true);
        d.setNouhinDate(QDateTime(QDate(2024, 4, 15), QTime(0, 0)));
        d.setTanto(QStringLiteral("山田 太郎"));
        // Slip 1001 gets twelve lines, enough to spill past the ten line slots of the slip sample
        // onto a second page. The others get 1 to 3 lines: 1002 % 3 = 0 gives 1 line, 1003 gives 2
        // and 1004 gives 3.
        const int lines = n == 1001 ? 12 : 1 + n % 3;
        qint32 sum = 0;
        for (int k = 1; k <= lines; ++k) {
            // Line k sells k boxes at 1280, so its amount is 1280 * k and the product and item ids
            // reuse k.
            Meisai &m = d.Meisais().Add();
            m.setItemID(QStringLiteral("P%1").arg(k, 5, 10, QLatin1Char('0')));
            m.setItemNumber(QStringLiteral("BP-%1-BK").arg(k, 4, 10, QLatin1Char('0')));
            m.setItemName(QStringLiteral("見本品 第%1号 詰め合わせ").arg(k));
            m.setItemTanka(1280);
            m.setItemSuryo(k);
            m.setItemTanni(QStringLiteral("箱"));
            m.setItemKingaku(1280 * k);
            sum += 1280 * k;
        }
        // Only slip 1001 has a discount: 5 % and a fixed 500 yen stored side by side, and the
        // totals below subtract the 500.
        d.setNebikiRitsu(n == 1001 ? 5 : 0);
        d.setNebikiKingaku(n == 1001 ? 500 : 0);
        // For slip 1001 the lines sum to 1280 * 78 = 99,840; less 500 that is 99,340, integer tax
        // of a tenth is 9,934, and the total with tax is 109,274. These are the ¥99,340 and
        // ¥109,274 the Denpyo procedure row expects.
        d.setSummery(sum - d.NebikiKingaku());
        d.setShouhizei((sum - d.NebikiKingaku()) / 10);
        d.setSummeryWithShouhizei(d.Summery() + d.Shouhizei());
        d.setMemo(QStringLiteral("いつもお引き立ていただき誠にありがとうございます。"));
        d.Apply();
    }
}

// Records whose prices and quantities have decimals, and an invoice
// customer C09001 whose slip 9001 went through no stage and whose slip 9002
// was delivered a day after its date.
void storeDecimalRecords()
{
    // Prices with one, four and no decimal places, so the printed 単価 can be checked for showing
    // decimals only where they exist.
    const struct {
        const char *id;
        double tanka;
    } products[] = {{"P09001", 12.5}, {"P09002", 1234.5678}, {"P09003", 1280}};
    for (const auto &p : products) {
        Shohin s;
        s.setShohinID(QString::fromLatin1(p.id));
        s.setName(QStringLiteral("端数品 ") + QString::fromLatin1(p.id));
        s.setTanka(p.tanka);
        // QVERIFY inside this void helper records the failure and returns from the helper alone.
        QVERIFY(s.Apply());
    }
    Customer c;
    c.setCustomerID(QStringLiteral("C09001"));
    c.setNameKnj(QStringLiteral("端数商会"));
    c.setTsukiSeikyu(true);
    c.setShimeBi(QStringLiteral("20日締め"));
    c.setSeikyushoForm(QStringLiteral("請求書"));
    QVERIFY(c.Apply());
    // Each line stores its amount rounded to whole yen: 2.5 * 3 = 7.5 is stored as 8, 0.5 * 1.125
    // = 0.5625 as 1, and 1234.5678 as 1235.
    const struct {
        double tanka, suryo;
        qint32 kingaku;
    } lines[] = {{12.5, 2, 25}, {2.5, 3, 8}, {0.5, 1.125, 1}, {1234.5678, 1, 1235}, {1280, 3, 3840}};
    // Slip 9001 gets all five lines and sums to 25 + 8 + 1 + 1235 + 3840 = 5,109. Slip 9002 stops
    // after its first line, a sum of 25.
    for (qint32 id : {9001, 9002}) {
        Denpyo d;
        d.setDenpyoID(id);
        d.setCustomerID(c.CustomerID());
        d.setCustomerName(c.NameKnj());
        // 9001 is dated 3/10 and 9002 is dated 3/15. Only 9002 is marked delivered, on 3/16; the
        // 日付列 row expects "3/10 3/15", so the 3/16 delivery date is not expected there.
        d.setNouki(day(2024, 3, id == 9001 ? 10 : 15).toDateTime());
        if (id == 9002) {
            d.setNouhin(true);
            d.setNouhinDate(day(2024, 3, 16).toDateTime());
        }
        qint32 sum = 0;
        for (const auto &l : lines) {
            Meisai &m = d.Meisais().Add();
            m.setItemName(QStringLiteral("端数品"));
            m.setItemTanka(l.tanka);
            m.setItemSuryo(l.suryo);
            m.setItemKingaku(l.kingaku);
            sum += l.kingaku;
            if (id == 9002)
                break;
        }
        // No tax is set, so the total with tax equals the plain sum for both slips.
        d.setMeisaiSum(sum);
        d.setSummery(sum);
        d.setSummeryWithShouhizei(sum);
        QVERIFY(d.Apply());
    }
}

// What each data field of a layout printed on a page, by the field's spec:
// the text drawn in the field's box.
QHash<QString, QString> printedFields(const report::Layout &layout, const report::Page &page)
{
    // The keys are the trimmed control texts, that is, the field specs such as "1_単価", so callers
    // look up a field by its spec.
    QHash<QString, QString> out;
    // Only section 0 is read; everyKindHasSamples holds each sample to that single Detail section.
    for (const report::Control &c : layout.sections[0].controls) {
        // Labels and other non-field controls are skipped; the "Field" name prefix is what marks a
        // data field.
        if (!c.name.startsWith(QLatin1String("Field")))
            continue;
        // Control positions are relative to the margins while page items are absolute, so the
        // margins are added before comparing boxes. A field at left 100 with a left margin of 360
        // matches an item box starting at 460.
        const QRect box(layout.pageSetup.leftMargin + c.left, layout.pageSetup.topMargin + c.top, c.width, c.height);
        QString text;
        // When several text items share the box, the last one wins; a field with no drawn text
        // maps to an empty string.
        for (const report::PageItem &item : page.items)
            if (item.type == report::PageItem::Type::Text && item.box == box)
                text = item.text;
        out.insert(c.text.trimmed(), text);
    }
    return out;
}

// Builds the key list the list print procedures take: an empty first entry, then prefix plus a
// zero-padded number. keys("P", 3, 5) gives "", "P00001", "P00002", "P00003", the same
// leading-empty shape as the literal lists passed elsewhere.
QStringList keys(const QString &prefix, int count, int width)
{
    QStringList out{QString()};
    for (int i = 1; i <= count; ++i)
        out << prefix + QStringLiteral("%1").arg(i, width, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Test cases run in declaration order after initTestCase, which prepares the database and the
// preview driver that every print here depends on.
class tst_PrintSamples : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The preview driver saves to whatever path this holds when the preview opens, so each test
    // sets it before printing.
    QString m_pdf;
    // Cleared before procedure prints so that an empty vector afterwards shows no preview was
    // reached.
    QVector<report::Page> m_pages; // of the last preview
    // Caches printedSample results by kind, so the many data rows of samplesPrintStoredValues
    // print each kind only once.
    QHash<QString, QHash<QString, QString>> m_printed;
    // Opened in initTestCase before any record is written.
    testsupport::ProgramFolder m_program;

    // The first page of the kind's sample as its print procedure fills it
    // with the records of storeDecimalRecords; the invoice goes through a
    // registration dated 2024/03/25 printed on 2024/03/20.
    QHash<QString, QString> printedSample(const QString &kind)
    {
        // With the cache the TsukiSeikyusho registration, which marks slips with the invoice date,
        // runs once per test run rather than once per data row.
        if (m_printed.contains(kind))
            return m_printed.value(kind);
        const QString folder = sampleFolder(kind);
        const QString form = mainSample(kind);
        const QDateTime printDate(QDate(2024, 6, 1), QTime(0, 0));
        m_pages.clear();
        // Set before printing because the preview driver writes the PDF to this path during the
        // print call.
        m_pdf = m_dir.filePath(kind + QStringLiteral("-decimals.pdf"));
        // Only Denpyo, Shohin, ShohinList and TsukiSeikyusho have branches here. Any other kind
        // prints nothing, leaves m_pages empty and caches an empty hash, which
        // samplesPrintStoredValues reports as "nothing printed".
        if (kind == QStringLiteral("Denpyo")) {
            Denpyo d;
            // If the record fails to load nothing is printed, and the empty result surfaces in the
            // caller's check.
            if (d.Load(9001))
                PrintDenpyo(d, folder, form, printDate);
        } else if (kind == QStringLiteral("Shohin")) {
            Shohin s;
            if (s.Load(QStringLiteral("P09001")))
                PrintShohin(s, folder, form, printDate);
        } else if (kind == QStringLiteral("ShohinList")) {
            // Passes the three decimal products with the leading empty entry of the key lists used
            // throughout.
            PrintShohinList(folder, form, printDate, {QString(), "P09001", "P09002", "P09003"}, QString());
        } else if (kind == QStringLiteral("TsukiSeikyusho")) {
            // Puts the sample where gstrTsukiSeikyushoPrintFormFolder points, under the same file
            // name; QFile::copy leaves a file already at the destination as it is.
            QFile::copy(folder + form + QStringLiteral(".rpx"),
                        gstrTsukiSeikyushoPrintFormFolder + form + QStringLiteral(".rpx"));
            QStringList messages;
            // Answers Yes to every message the registration raises and collects their texts, so
            // the run needs no user and the texts can be reported afterwards.
            ui::setMessageResponder([&messages](const ui::MessageRequest &r) {
                messages << r.text;
                return ui::Answer::Yes;
            });
            // Pins the current time to the invoice date for the registration. The window is built
            // in its own block so it is destroyed before the fixed time and the responder are
            // reset.
            setFixedNow(QDateTime(QDate(2024, 3, 25), QTime(10, 0)));
            {
                frmTsukiSeikyushoPrint w(QStringLiteral("C09001"));
                w.cmbSeikyushoForm->setCurrentText(form);
                w.dtpSeikyuDate->setDate(QDate(2024, 3, 25));
                w.dtpPrintDate->setDate(QDate(2024, 3, 20));
                w.SeikyushoRegistPrint();
            }
            setFixedNow(QDateTime());
            ui::setMessageResponder({});
            // Messages are only logged, not failed on; the per-field checks decide the outcome.
            if (!messages.isEmpty())
                qWarning() << "registration said" << messages;
            Denpyo marked;
            // The later slip must carry the invoice date 3/25 chosen in the window, not the print
            // date 3/20.
            if (!marked.Load(9002) || marked.SeikyuDate().date() != QDate(2024, 3, 25))
                qWarning("the slips were not marked with the invoice date");
        }
        QHash<QString, QString> fields;
        // The first page is read through the layout of the sample that was printed, so the field
        // boxes match those used in printing.
        if (!m_pages.isEmpty())
            fields = printedFields(report::loadLayout(folder + form + QStringLiteral(".rpx")), m_pages.first());
        m_printed.insert(kind, fields);
        return fields;
    }

    // The text of each PDF page, or a skip when pdftotext is missing.
    QStringList pdfPages(const QString &pdf, int pages)
    {
        // Runs pdftotext once per page, with -f and -l both set to that page and "-" sending the
        // text to standard output.
        QStringList out;
        for (int p = 1; p <= pages; ++p) {
            QProcess run;
            run.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(p), QStringLiteral("-l"),
                                                    QString::number(p), pdf, QStringLiteral("-")});
            // Any page that fails or times out empties the whole result. Callers rely on this:
            // asking for one page past the last is expected to return an empty list.
            if (!run.waitForFinished(testsupport::kHangMs) || run.exitCode() != 0)
                return {};
            out << QString::fromUtf8(run.readAllStandardOutput());
        }
        return out;
    }

private slots:
    // The program folder is opened first, then the database is filled, then the startup folder is
    // moved into the temporary directory, so files the program writes there vanish with it.
    void initTestCase()
    {
        m_program.open();
        fillProgramDatabase();
        gstrStartupDir = m_dir.path();
        // Replaces the interactive preview. It copies the rendered pages into m_pages, saves a PDF
        // to the current m_pdf and reports Accepted, so print calls return as if the user closed
        // the preview.
        report::setPreviewDriver([this](report::PreviewDialog &d) {
            m_pages = d.viewer()->pages();
            d.viewer()->savePdf(m_pdf);
            return int(QDialog::Accepted);
        });
        // The decimal records are stored after the preview driver is installed and alongside the
        // regular data; their ids, P09xxx, C09001 and 900x, do not clash with the 40-record set.
        storeDecimalRecords();
    }

    void samplesPrintStoredValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("spec"); // "日付列": the invoice's date column, top to bottom
        QTest::addColumn<QString>("printed");
        // Each row is named by kind and spec, for example "Denpyo 3_数量"; specs are UTF-8 literals,
        // hence fromUtf8.
        const auto row = [](const char *kind, const char *spec, const QString &printed) {
            QTest::addRow("%s %s", kind, spec) << QString::fromLatin1(kind) << QString::fromUtf8(spec) << printed;
        };
        // Unit prices and quantities as stored, decimals only where there are.
        row("Denpyo", "1_単価", "12.5");
        // The stored amount 25 prints as a plain integer even though its unit price has a decimal.
        row("Denpyo", "1_金額", "25");
        row("Denpyo", "2_単価", "2.5");
        row("Denpyo", "3_単価", "0.5");
        row("Denpyo", "3_数量", "1.125");
        // Thousands separators apply to the integer part only, with all four stored decimals kept.
        row("Denpyo", "4_単価", "1,234.5678");
        row("Denpyo", "5_単価", "1,280");
        row("Denpyo", "5_数量", "3");
        // Only the single-product sample is expected to print the unit price with a leading
        // backslash.
        row("Shohin", "P_単価", "\\12.5");
        row("ShohinList", "1_単価", "12.5");
        row("ShohinList", "2_単価", "1,234.5678");
        row("ShohinList", "3_単価", "1,280");
        row("TsukiSeikyusho", "1_単価", "12.5");
        row("TsukiSeikyusho", "2_単価", "2.5");
        row("TsukiSeikyusho", "3_数量", "1.125");
        // The invoice date, not the print date; each slip's own date.
        row("TsukiSeikyusho", "P_先頭伝票/請求日付", "2024年3月25日");
        row("TsukiSeikyusho", "日付列", "3/10 3/15");
        // Account 3 was never filled in: no type of its own.
        row("TsukiSeikyusho", "P_自社振込口座１種類", "普通");
        row("TsukiSeikyusho", "P_自社振込口座２種類", "当座");
        // Row names with a "P_" prefix address page-level fields, while a number prefix addresses
        // a line slot.
        row("TsukiSeikyusho", "P_自社振込口座３種類", "");
    }

    // The samples, printed through the print procedures, show the values as
    // they are stored.
    void samplesPrintStoredValues()
    {
        QFETCH(QString, kind);
        QFETCH(QString, spec);
        QFETCH(QString, printed);
        // printedSample returns the cached hash after the kind's first row.
        const QHash<QString, QString> fields = printedSample(kind);
        QVERIFY2(!fields.isEmpty(), "nothing printed");
        // The date column is rebuilt slot by slot, starting at 1 and stopping at the first slot
        // with neither a 納期 nor a 納品日 field. Within a slot 納期 is read before 納品日, and empty fields
        // are dropped.
        if (spec == QStringLiteral("日付列")) {
            QStringList dates;
            for (int slot = 1; fields.contains(QStringLiteral("%1_納期").arg(slot))
                               || fields.contains(QStringLiteral("%1_納品日").arg(slot));
                 ++slot) {
                for (const QString &item : {QStringLiteral("納期"), QStringLiteral("納品日")}) {
                    const QString text = fields.value(QStringLiteral("%1_%2").arg(slot).arg(item));
                    if (!text.isEmpty())
                        dates << text;
                }
            }
            QCOMPARE(dates.join(QLatin1Char(' ')), printed);
            return;
        }
        // A missing key means the sample has no field with that spec, which is reported separately
        // from a wrong value.
        QVERIFY2(fields.contains(spec), qPrintable(spec));
        QCOMPARE(fields.value(spec), printed);
    }

    void everyKindHasSamples_data()
    {
        QTest::addColumn<QString>("kind");
        // One row per kind in kKinds.
        for (const QString &k : kKinds)
            QTest::newRow(qPrintable(k)) << k;
    }

    // The layout rules: one section "Detail" that starts a new page, data
    // fields named "Field..." whose specs use the names of their kind.
    void everyKindHasSamples()
    {
        QFETCH(QString, kind);
        const QStringList files = QDir(sampleFolder(kind)).entryList({QStringLiteral("*.rpx")}, QDir::Files);
        QVERIFY(!files.isEmpty());
        // The valid item names for page fields ("P") and detail fields ("D") of the kind. Index 0
        // is not a valid name, as the indexOf(...) >= 1 check below requires.
        const QStringList pageItems = fnGetItemNames(kind, QStringLiteral("P"));
        const QStringList detailItems = fnGetItemNames(kind, QStringLiteral("D"));
        for (const QString &file : files) {
            // Every .rpx file in the folder is checked, not only the main sample, so tax-contained
            // variants follow the same rules.
            const report::Layout layout = report::loadLayout(sampleFolder(kind) + file);
            QCOMPARE(layout.sections.size(), 1);
            QCOMPARE(layout.sections[0].name, QStringLiteral("Detail"));
            QCOMPARE(layout.sections[0].newPage, 1);
            QCOMPARE(layout.userData.count(QLatin1Char(';')), 3);
            int fields = 0;
            for (const report::Control &c : layout.sections[0].controls) {
                const PrintFieldSpec spec = PrintFieldSpec::parse(c.text);
                const bool isField = c.name.startsWith(QLatin1String("Field"));
                // A control is named Field... exactly when its text parses to a spec, so a static
                // label whose text happens to parse as a spec fails here, and so does a field
                // whose text does not parse.
                QVERIFY2(isField == (spec.kind != PrintFieldSpec::Kind::None), qPrintable(file + ": " + c.name));
                if (!isField)
                    continue;
                ++fields;
                // Literal texts, page numbers and page counts name no item, so they need no match
                // in the item lists.
                if (spec.isLiteral() || spec.kind == PrintFieldSpec::Kind::PageNumber
                    || spec.kind == PrintFieldSpec::Kind::PageCount)
                    continue;
                // Detail specs are checked against the detail names and every other kind of spec
                // against the page names.
                const QStringList &names = spec.kind == PrintFieldSpec::Kind::Detail ? detailItems : pageItems;
                QVERIFY2(names.indexOf(spec.item) >= 1, qPrintable(file + ": " + c.text));
            }
            // A layout without a single data field fails even if all its controls are valid
            // labels.
            QVERIFY(fields > 0);
        }
    }

    void everySampleRenders_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QStringList>("lastPage");
        // rows is the number of detail rows fed, pages is the number of PDF pages expected, and
        // the two lists hold texts required on the first and the last page.
        QTest::newRow("Denpyo") << "Denpyo" << 4 << 1
                                << QStringList{"納", "株式会社見本商会 様", "¥135,795", "15,360", "見本品 第4号"}
                                << QStringList{"¥12,345"};
        // Forty rows of list data are expected to need exactly two pages; the slip numbers 1001 to
        // 1040 come from sampleValue's row override.
        QTest::newRow("DenpyoList") << "DenpyoList" << 40 << 2
                                    << QStringList{"伝票一覧", "000001001", "2024/04/15"}
                                    << QStringList{"000001040", "¥1,357,950"};
        QTest::newRow("TsukiSeikyusho") << "TsukiSeikyusho" << 6 << 1
                                        << QStringList{"請", "¥1,357,950", "T1234567890123", "渋谷中央支店"}
                                        << QStringList{"¥123,450"};
        QTest::newRow("Customer") << "Customer" << 1 << 1 << QStringList{"顧客情報", "ミホンショウカイ", "20日"}
                                  << QStringList{};
        QTest::newRow("CustomerList") << "CustomerList" << 40 << 2 << QStringList{"顧客一覧", "C00001"}
                                      << QStringList{"顧客一覧"};
        QTest::newRow("Shohin") << "Shohin" << 1 << 1 << QStringList{"商品情報", "BP-0500-BK", "¥1,280"}
                                << QStringList{};
        QTest::newRow("ShohinList") << "ShohinList" << 40 << 2 << QStringList{"商品一覧", "見本文具製作所", "1,280"}
                                    << QStringList{"見本品 第40号"};
    }

    // Every sample prints a typical data set with the texts where they
    // belong. QVX_SAMPLE_PDF_DIR keeps the PDF files for a look.
    void everySampleRenders()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(int, pages);
        QFETCH(QStringList, firstPage);
        QFETCH(QStringList, lastPage);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString keep = qEnvironmentVariable("QVX_SAMPLE_PDF_DIR");
        const QStringList files = QDir(sampleFolder(kind)).entryList({QStringLiteral("*.rpx")}, QDir::Files);
        QVERIFY(files.contains(mainSample(kind) + QStringLiteral(".rpx")));
        // One collector is filled once and printed with every layout in the folder. Page data
        // comes from row 0 and detail rows from 1 to rows, with entry 0 of each name list dropped
        // by mid(1).
        clsReportPrint collector;
        for (const QString &name : fnGetItemNames(kind, QStringLiteral("P")).mid(1))
            collector.SetPageData(name, sampleValue(name, 0));
        const QStringList detailNames = fnGetItemNames(kind, QStringLiteral("D")).mid(1);
        for (int r = 1; r <= rows; ++r) {
            collector.AddDetailData();
            for (const QString &name : detailNames)
                collector.SetDetailData(name, sampleValue(name, r));
        }
        for (const QString &file : files) {
            // chopped(4) drops ".rpx", so 納品書.rpx becomes 納品書.pdf. With QVX_SAMPLE_PDF_DIR set the
            // files go there and outlive the temporary directory.
            m_pdf = (keep.isEmpty() ? m_dir.path() : keep) + QLatin1Char('/') + file.chopped(4) + QStringLiteral(".pdf");
            QVERIFY2(collector.ReportPrintView(sampleFolder(kind) + file, QString()), qPrintable(file));
            // Asking for one page more than expected must fail, which shows the PDF has no extra
            // page.
            const QStringList texts = pdfPages(m_pdf, pages + 1);
            QCOMPARE(texts.size(), 0); // no page beyond the expected ones
            const QStringList printed = pdfPages(m_pdf, pages);
            QCOMPARE(printed.size(), pages);
            // The first and last page are the same page when only one is expected.
            for (const QString &expected : firstPage)
                QVERIFY2(printed[0].contains(expected), qPrintable(file + ": " + expected + " in\n" + printed[0]));
            for (const QString &expected : lastPage)
                QVERIFY2(printed.last().contains(expected),
                         qPrintable(file + ": " + expected + " in\n" + printed.last()));
        }
    }

    // In a shop whose prices contain the tax a slip's 合計 already holds its
    // 消費税. The tax-contained variants of the slip and invoice samples
    // print 合計 less the tax as 小計, so that 小計 + 消費税 is the 合計
    // printed under them: 23,522 less 10 % is 21,170, of which 1,925 is tax.
    void taxContainedSamplesAddUp_data()
    {
        // specs holds, in this order, the spec printed as 小計, the tax spec and the total spec; the
        // first two must add up to the third.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("form");
        QTest::addColumn<QStringList>("specs"); // 小計, 消費税, 合計
        QTest::newRow("納品書") << "Denpyo" << "納品書(内税)"
                             << QStringList{"P_合計-消費税", "P_消費税", "P_税込合計"};
        QTest::newRow("請求書") << "TsukiSeikyusho" << "請求書(内税)"
                             << QStringList{"L_伝票集計/合計-消費税", "L_伝票集計/消費税", "L_伝票集計/税込合計"};
    }
    void taxContainedSamplesAddUp()
    {
        QFETCH(QString, kind);
        QFETCH(QString, form);
        QFETCH(QStringList, specs);
        Denpyo slip;
        // Slip 8001 is created by the first data row and only loaded by the second, since both
        // rows print the same slip.
        if (!slip.Load(8001)) {
            slip.setDenpyoID(8001);
            slip.setNouki(day(2024, 5, 10).toDateTime());
            slip.setCustomerID(QStringLiteral("C00001"));
            slip.setCustomerName(QStringLiteral("株式会社見本商会"));
            slip.setNebikiRitsuOn(true);
            slip.setNebikiRitsu(10);
            slip.setShouhizeiIn(true);
            // The lines are 1234 * 3 = 3,702, 999 * 7 = 6,993 and 1 * 12,827 = 12,827, summing to
            // 23,522.
            for (const auto &[tanka, suryo] : {std::pair{1234, 3}, std::pair{999, 7}, std::pair{1, 12827}}) {
                Meisai &m = slip.Meisais().Add();
                m.setItemName(QStringLiteral("内税品"));
                m.setItemTanka(tanka);
                m.setItemSuryo(suryo);
                m.setItemKingaku(tanka * suryo);
            }
            // A 10 % discount of 23,522 is stored as 2,352, leaving 21,170. The tax contained in
            // that is 21,170 / 11 ≈ 1,924.5, stored as 1,925. Because the price contains the tax,
            // the total with tax stays 21,170.
            slip.setMeisaiSum(23522);
            slip.setNebikiKingaku(2352);
            slip.setSummery(21170);
            slip.setShouhizei(1925);
            slip.setSummeryWithShouhizei(21170);
            QVERIFY(slip.Apply());
        }
        const QString folder = sampleFolder(kind);
        const QDateTime printDate(QDate(2024, 6, 1), QTime(0, 0));
        m_pages.clear();
        m_pdf = m_dir.filePath(form + QStringLiteral(".pdf"));
        QStringList messages;
        // Any message the print raises is collected and answered Ok; the test then requires that
        // none appeared.
        ui::setMessageResponder([&messages](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        // The slip variant prints the loaded slip itself, while the invoice variant goes through
        // the list procedure with the slip number unpadded.
        const bool printed = kind == QLatin1String("Denpyo")
                                 ? PrintDenpyo(slip, folder, form, printDate)
                                 : PrintDenpyoList(folder, form, printDate, {QString(), "8001"}, QString());
        ui::setMessageResponder({});
        QCOMPARE(messages, QStringList());
        QVERIFY(printed);
        // One page is expected, and the fields are read from it through the variant's own layout.
        QCOMPARE(m_pages.size(), 1);
        const QHash<QString, QString> fields =
            printedFields(report::loadLayout(folder + form + QStringLiteral(".rpx")), m_pages.first());
        QList<qint64> amounts;
        for (const QString &spec : specs) {
            QVERIFY2(fields.contains(spec), qPrintable(spec));
            // Each printed amount is read as a number made of its digits alone, so currency signs
            // and separators do not matter.
            amounts << fnFilterChars(fields.value(spec), QStringLiteral("0123456789")).toLongLong();
        }
        // 21,170 less 1,925 gives the 19,245 expected as 小計.
        QCOMPARE(amounts, (QList<qint64>{19245, 1925, 21170}));
        QCOMPARE(amounts[0] + amounts[1], amounts[2]);
    }

    void slipSampleHasTenLineSlots()
    {
        // The slip sample's highest detail slot number must be 10, the number of lines that fit on
        // one page.
        report::Layout l = report::loadLayout(sampleFolder("Denpyo") + QStringLiteral("納品書.rpx"));
        int lastSlot = 0;
        for (const report::Control &c : l.sections[0].controls) {
            const PrintFieldSpec s = PrintFieldSpec::parse(c.text);
            if (s.kind == PrintFieldSpec::Kind::Detail)
                lastSlot = qMax(lastSlot, s.slot);
        }
        QCOMPARE(lastSlot, 10);
        // All three flags start true, so the check shows the call itself leaves a and c false and
        // b true for the invoice sample.
        bool a = true, b = true, c = true;
        GetDenpyoListFormOption(sampleFolder("TsukiSeikyusho") + QStringLiteral("請求書.rpx"), a, b, c);
        QVERIFY(!a && b && !c);
    }

    void slipPrintsToPdf()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_pdf = m_dir.filePath(QStringLiteral("slip.pdf"));
        clsReportPrint collector;
        collector.SetPageData(QStringLiteral("顧客名+様"), QStringLiteral("株式会社見本商会 様"));
        // The number 1234 is expected in print as the nine-digit "000001234".
        collector.SetPageData(QStringLiteral("伝票番号"), 1234);
        collector.SetPageData(QStringLiteral("税込合計"), yen(123456));
        collector.SetPageData(QStringLiteral("自社登録番号"), QStringLiteral("T1234567890123"));
        // The print date is expected in the "2024/04/01" form.
        collector.SetPageData(QStringLiteral("印刷日付"), QDateTime(QDate(2024, 4, 1), QTime(0, 0)));
        for (int r = 1; r <= 12; ++r) {
            collector.AddDetailData();
            collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("見本品%1号").arg(r));
            collector.SetDetailData(QStringLiteral("金額"), yen(r * 1000));
        }
        QVERIFY(collector.ReportPrintView(sampleFolder("Denpyo") + QStringLiteral("納品書.rpx"), QString()));
        const QStringList pages = pdfPages(m_pdf, 2);
        QCOMPARE(pages.size(), 2);
        for (const QString &expected : {"株式会社見本商会 様", "000001234", "¥123,456", "T1234567890123", "見本品1号",
                                        "見本品10号", "10,000", "2024/04/01"})
            QVERIFY2(pages[0].contains(expected), qPrintable(expected));
        QVERIFY(!pages[0].contains(QStringLiteral("見本品11号")));
        QVERIFY(pages[1].contains(QStringLiteral("見本品11号")));
        QVERIFY(pages[1].contains(QStringLiteral("12,000")));
        // The first page is expected to hold no backslash at all.
        QVERIFY(!pages[0].contains(QStringLiteral("\\")));
    }

    void invoiceTotalsOnTheLastPageOnly()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        m_pdf = m_dir.filePath(QStringLiteral("invoice.pdf"));
        clsReportPrint collector;
        // Only a few page items are set; the 25 lines are meant to overflow one page of the
        // invoice sample.
        collector.SetPageData(QStringLiteral("先頭伝票顧客/顧客名+様"), QStringLiteral("見本工業 様"));
        collector.SetPageData(QStringLiteral("伝票集計/税込合計"), yen(987654));
        collector.SetPageData(QStringLiteral("自社振込口座１銀行"), QStringLiteral("見本銀行"));
        collector.SetPageData(QStringLiteral("自社振込口座１種類"), QStringLiteral("普通"));
        for (int r = 1; r <= 25; ++r) {
            collector.AddDetailData();
            collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("品目%1").arg(r));
        }
        QVERIFY(collector.ReportPrintView(sampleFolder("TsukiSeikyusho") + QStringLiteral("請求書.rpx"), QString()));
        const QStringList pages = pdfPages(m_pdf, 2);
        QCOMPARE(pages.size(), 2);
        // "¥987,654" shows on both pages as the amount asked; the totals box
        // below the lines only on the last.
        QCOMPARE(pages[0].count(QStringLiteral("¥987,654")), 1);
        // On the last page the amount appears twice, once as the amount asked and once in the
        // totals box.
        QCOMPARE(pages[1].count(QStringLiteral("¥987,654")), 2);
        for (const QString &p : pages)
            QVERIFY(p.contains(QStringLiteral("見本銀行")) && p.contains(QStringLiteral("ご請求金額")));
        QVERIFY(pages[1].contains(QStringLiteral("品目25")));
    }

    void proceduresPrintTheSamples_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("firstPage");
        QTest::addColumn<QStringList>("lastPage");
        QTest::newRow("Denpyo") << "Denpyo" << 2
                                << QStringList{"株式会社見本商会 様", "000001001", "530-0001", "2024年4月15日",
                                               "見本品 第10号", "12,800", "値引き 5% ¥500円", "¥99,340", "¥109,274",
                                               "T1234567890123", "2024/06/01"}
                                << QStringList{"見本品 第12号", "15,360"};
        // The slip list prints all 40 slips of C00001 and is expected to need two pages.
        QTest::newRow("DenpyoList") << "DenpyoList" << 2
                                    << QStringList{"000001001", "2024/04/15", "株式会社見本商会", "99,340", "109,274", "山田 太郎"}
                                    << QStringList{"000001040", "31", "¥"};
        // The invoice row prints three slips through the list procedure and expects them on one
        // page, with the third slip's number there.
        QTest::newRow("TsukiSeikyusho") << "TsukiSeikyusho" << 1
                                        << QStringList{"株式会社見本商会 様", "530-0001", "000001001", "4/15",
                                                       "見本品 第1号 詰め合わせ", "値引き 5%", "-500", "みずほ銀行",
                                                       "普通", "当座"}
                                        << QStringList{"000001003"};
        QTest::newRow("Customer") << "Customer" << 1
                                  << QStringList{"C00001", "株式会社見本商会 御中", "ミホンショウカイ", "530-0001",
                                                 "する", "20日締め", "請求書", "月末締め翌月末払い", "担当: 山田"}
                                  << QStringList{};
        QTest::newRow("CustomerList") << "CustomerList" << 2 << QStringList{"C00001", "530-0001", "株式会社見本商会"}
                                      << QStringList{"C00040", "見本取引先 第40号"};
        QTest::newRow("Shohin") << "Shohin" << 1
                                << QStringList{"P00001", "BP-0001-BK", "油性ボールペン", "見本文具製作所", "1,280", "在庫僅少"}
                                << QStringList{};
        QTest::newRow("ShohinList") << "ShohinList" << 2 << QStringList{"P00001", "見本文具製作所", "1,280"}
                                    << QStringList{"P00040"};
    }

    // The print procedures fill the samples with stored records as a user
    // would print them. QVX_SAMPLE_PDF_DIR keeps the PDF files for a look.
    void proceduresPrintTheSamples()
    {
        QFETCH(QString, kind);
        QFETCH(int, pages);
        QFETCH(QStringList, firstPage);
        QFETCH(QStringList, lastPage);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext is not installed");
        const QString keep = qEnvironmentVariable("QVX_SAMPLE_PDF_DIR");
        // The file name carries the kind plus "-printed", so kept PDFs do not overwrite those of
        // everySampleRenders.
        m_pdf = (keep.isEmpty() ? m_dir.path() : keep) + QStringLiteral("/%1-printed.pdf").arg(kind);
        const QString folder = sampleFolder(kind);
        const QString form = mainSample(kind);
        const QDateTime printDate(QDate(2024, 6, 1), QTime(0, 0));
        bool printed = false;
        if (kind == QStringLiteral("Denpyo")) {
            Denpyo d;
            QVERIFY(d.Load(1001));
            printed = PrintDenpyo(d, folder, form, printDate);
        } else if (kind == QStringLiteral("DenpyoList")) {
            // Slip keys are passed here nine-digit zero-padded after the leading empty entry,
            // while the invoice branch below and taxContainedSamplesAddUp pass unpadded numbers.
            QStringList numbers{QString()};
            for (int n = 1001; n <= 1040; ++n)
                numbers << QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
            printed = PrintDenpyoList(folder, form, printDate, numbers, QString());
        } else if (kind == QStringLiteral("TsukiSeikyusho")) {
            printed = PrintDenpyoList(folder, form, printDate, {QString(), "1001", "1002", "1003"}, QString());
        } else if (kind == QStringLiteral("Customer")) {
            Customer c;
            QVERIFY(c.Load(QStringLiteral("C00001")));
            printed = PrintCustomer(c, folder, form, printDate);
        } else if (kind == QStringLiteral("CustomerList")) {
            // keys() yields the 40 stored ids, C00001 to C00040 and P00001 to P00040, matching
            // fillProgramDatabase.
            printed = PrintCustomerList(folder, form, printDate, keys(QStringLiteral("C"), 40, 5), QString());
        } else if (kind == QStringLiteral("Shohin")) {
            Shohin s;
            QVERIFY(s.Load(QStringLiteral("P00001")));
            printed = PrintShohin(s, folder, form, printDate);
        } else {
            printed = PrintShohinList(folder, form, printDate, keys(QStringLiteral("P"), 40, 5), QString());
        }
        // A false result from the procedure fails before any PDF is read, since the file may then
        // be from an earlier print.
        QVERIFY(printed);
        // An empty list for one page past the expected count shows the PDF has no extra page.
        QCOMPARE(pdfPages(m_pdf, pages + 1).size(), 0); // no page beyond the expected ones
        const QStringList texts = pdfPages(m_pdf, pages);
        QCOMPARE(texts.size(), pages);
        for (const QString &expected : firstPage)
            QVERIFY2(texts[0].contains(expected), qPrintable(expected + " in\n" + texts[0]));
        for (const QString &expected : lastPage)
            QVERIFY2(texts.last().contains(expected), qPrintable(expected + " in\n" + texts.last()));
    }
};

// Q_OBJECT in a .cpp file needs the moc output included here, which the following include
// provides.
QVX_TEST_MAIN(tst_PrintSamples)
#include "tst_printsamples.moc"
