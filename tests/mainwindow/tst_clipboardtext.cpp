/*
 * Checks the clipboard text format for slips, customers and products: the exact text written per
 * record, round trips through the readers, the variations the readers accept, the texts they
 * refuse, the character change on paste, and long copies read from the database. Each record is
 * written as lines of record number, slash, key, double slash and value, each ending in CR LF.
 * These follow a three-line header of a fixed first line, the object kind and the record count. A
 * reader that refuses a text returns a result that tests false, so each refusal row only checks
 * that nothing comes back. The last test builds its records with one bulk insert before copying
 * them.
 */
#include "SampleRecords.h"
#include "TestSupport.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "mainwindow/commands/ClipRecords.h"
#include "mainwindow/commands/ObjectClipboardText.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QtTest>
#include <optional>

using namespace clipboardtext;

namespace {

// Joins the lines with CR LF and ends the last one with CR LF too, the ending the writers use;
// {"a", "b"} gives "a\r\nb\r\n".
QString crlf(const QStringList &lines)
{
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// A slip of two lines with every field set, the estimate stage on.
std::unique_ptr<Denpyo> sampleSlip()
{
    auto d = std::make_unique<Denpyo>();
    samples::fillSlip(*d);
    d->setCustomerAddress2(QStringLiteral("1-2-3"));
    d->setCustomerBumon(QStringLiteral("営業部"));
    d->setCustomerTelephone(QStringLiteral("03-1111-2222"));
    d->setCustomerFax(QStringLiteral("03-1111-3333"));
    // The amounts agree with one another: -5 percent of 1234000 is -61700, leaving 1172300, and a
    // tenth of that, 117230, brings the total to 1289530.
    d->setMeisaiSum(1234000);
    d->setNebikiRitsuOn(true);
    d->setNebikiRitsu(-5);
    d->setNebikiKingaku(-61700);
    d->setSummery(1172300);
    d->setShouhizeiIn(false);
    d->setShouhizei(117230);
    d->setSummeryWithShouhizei(1289530);
    d->setBumon(QStringLiteral("東京"));
    d->setTanto(QStringLiteral("佐藤"));
    // The memo holds a CR LF, which the writer must turn into <CRLF>. It also holds a double slash
    // after the key separator, which must stay part of the value.
    d->setMemo(QStringLiteral("一行目\r\nhttp://example.jp/a//b"));
    d->setInsertDate(localDateTime(QDate(2025, 3, 2), QTime(9, 5, 7)));
    Meisai &a = d->Meisais().Add();
    a.setItemID(QStringLiteral("P1"));
    a.setItemNumber(QStringLiteral("N-1"));
    a.setItemName(QStringLiteral("ボルト"));
    a.setItemTanka(1234.5);
    a.setItemSuryo(1000);
    a.setItemTanni(QStringLiteral("個"));
    a.setItemKingaku(1234500);
    a.setItemBikou(QStringLiteral("至急"));
    // The second item leaves its ID, number, unit price, unit and note unset, so the text shows
    // them empty or 0. Its quantity 0.125 checks that fractions are written without rounding.
    Meisai &b = d->Meisais().Add();
    b.setItemName(QStringLiteral("値引"));
    b.setItemSuryo(0.125);
    b.setItemKingaku(-500);
    return d;
}

Customer sampleCustomer()
{
    Customer c;
    c.setCustomerID(QStringLiteral("K01"));
    c.setNameKana(QStringLiteral("ヤマダ"));
    c.setNameKnj(QStringLiteral("山田"));
    c.setBumon(QStringLiteral("総務"));
    c.setPostNumber(QStringLiteral("1234567"));
    c.setAddress1(QStringLiteral("大阪府"));
    c.setAddress2(QStringLiteral("北区"));
    c.setPhone(QStringLiteral("06-1"));
    c.setFax(QStringLiteral("06-2"));
    c.setNebikiRitsu(10);
    // Two breaks in a row check that each CR LF becomes its own <CRLF>.
    c.setMemo(QStringLiteral("a\r\n\r\nb"));
    c.setTsukiSeikyu(true);
    c.setShimeBi(QStringLiteral("20日締め"));
    c.setSeikyushoForm(QStringLiteral("請求書"));
    return c;
}

// The text that header("伝票", 1) must give: the fixed first line, the object kind and the count,
// each ending in CR LF.
const QString kSlipHeader = QStringLiteral("Quorvex5\r\nオブジェクト/伝票\r\n件数/1\r\n");

// Makes records 2 to count of a table from its only record in one
// statement, the key column from the number through keyOf (an SQL
// expression of i).
void repeatFirstRecord(const QString &table, const QString &keyColumn, const QString &keyOf, qint64 count)
{
    QStringList columns, values;
    db::Statement info = connection().prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    info.bindText(1, table);
    // Every column is copied from the existing record by name, except the key column, whose value
    // comes from keyOf. The SELECT joins n with the whole table, so the table must hold exactly
    // one record or every record would be repeated.
    while (info.step()) {
        const QString column = info.text(0);
        columns << column;
        values << (column == keyColumn ? keyOf : column);
    }
    // The recursive part yields i from 2 up to the bound count, so a count of 40000 adds 39999
    // records in one statement. The anchor yields 2 even when count is below 2. Table and column
    // names go into the SQL text directly; only the count is bound.
    db::Statement insert = connection().prepare(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO %1 (%2) SELECT %3 FROM n, %1")
            .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))));
    insert.bindInt(1, count);
    insert.exec();
}

} // namespace

// QtTest runs private slots in declaration order, and each slot ending in _data fills the rows its
// namesake runs once per row.
class tst_ClipboardText : public QObject {
    Q_OBJECT
private slots:
    void slipTextIsExact();
    void customerAndProductTextsAreExact();
    void slipRoundTrip();
    void customerAndProductRoundTrip_data();
    void customerAndProductRoundTrip();
    void readingRules_data();
    void readingRules();
    void refusals_data();
    void refusals();
    void pastedTextTakesItsCp932Form();
    void copiesOfEveryCountReadBack_data();
    void copiesOfEveryCountReadBack();
};

void tst_ClipboardText::slipTextIsExact()
{
    // Dates are year/month/day with leading zeros, and unset stage dates are empty. The insert
    // time adds hours, minutes and seconds, flags are True or False, and every key is written,
    // even empty ones.
    const QString expected = crlf({
        "7/伝票番号//123", "7/納期//2025/03/31", "7/顧客ID//C001", "7/顧客郵便//1234567",
        "7/顧客所在地１//東京都千代田区", "7/顧客所在地２//1-2-3", "7/顧客名//山田商店", "7/顧客部門//営業部",
        "7/顧客電話//03-1111-2222", "7/顧客FAX//03-1111-3333", "7/明細計//1234000", "7/値引率計算//True",
        "7/値引率//-5", "7/値引金額//-61700", "7/合計//1172300", "7/消費税含//False", "7/消費税//117230",
        "7/合計消費税込み//1289530", "7/見積もり//True", "7/見積もり日付//2025/03/01", "7/受注//False",
        "7/受注日付//", "7/納品//False", "7/納品日付//", "7/請求//False", "7/請求日付//", "7/入金//False",
        "7/入金日付//", "7/部門//東京", "7/担当//佐藤", "7/メモ//一行目<CRLF>http://example.jp/a//b",
        "7/作成日付//2025/03/02 09:05:07", "7/更新日付//", "7/明細数//2",
        "7/明細/1/商品ID//P1", "7/明細/1/品番//N-1", "7/明細/1/品名//ボルト", "7/明細/1/単価//1234.5",
        "7/明細/1/数量//1000", "7/明細/1/単位//個", "7/明細/1/金額//1234500", "7/明細/1/備考//至急",
        "7/明細/2/商品ID//", "7/明細/2/品番//", "7/明細/2/品名//値引", "7/明細/2/単価//0",
        "7/明細/2/数量//0.125", "7/明細/2/単位//", "7/明細/2/金額//-500", "7/明細/2/備考//"});
    // Every line takes its record number, 7, from the first argument and not from the slip.
    QCOMPARE(DenpyoToClipText(7, *sampleSlip()), expected);
    QCOMPARE(header(QStringLiteral("伝票"), 1), kSlipHeader);
}

void tst_ClipboardText::customerAndProductTextsAreExact()
{
    QCOMPARE(CustomerToClipText(2, sampleCustomer()),
             crlf({"2/顧客ID//K01", "2/顧客名かな//ヤマダ", "2/顧客名漢字//山田", "2/部門//総務",
                   "2/郵便番号//1234567", "2/所在地１//大阪府", "2/所在地２//北区", "2/電話番号//06-1",
                   "2/FAX番号//06-2", "2/値引率//10", "2/メモ//a<CRLF><CRLF>b", "2/月締め請求//True",
                   "2/締め日//20日締め", "2/請求書フォーム//請求書"}));
    QCOMPARE(ShohinToClipText(1, samples::product()),
             crlf({"1/商品ID//S01", "1/品番//AB-1", "1/品名//六角ボルト \"M8\"", "1/製造元//日本製作所",
                   "1/単価//12.75", "1/単位//本", "1/説明//説明1<CRLF>説明2"}));
}

void tst_ClipboardText::slipRoundTrip()
{
    const auto original = sampleSlip();
    // The same slip is written under record numbers 1 and 2, and the second is checked, so reading
    // must go by record number.
    const QString text = header(QStringLiteral("伝票"), 2) + DenpyoToClipText(1, *original)
                         + DenpyoToClipText(2, *original);
    auto slips = DenpyosFromText(text);
    QVERIFY(slips);
    QCOMPARE(slips->size(), size_t(2));
    const Denpyo &d = *slips->at(1);
    // Number, stages and times start again.
    QCOMPARE(d.DenpyoID(), 0);
    QVERIFY(!d.Mitsumori());
    QVERIFY(isZeroDate(d.MitsumoriDate()));
    QVERIFY(isZeroDate(d.InsertDate()));
    QCOMPARE(d.Nouki(), original->Nouki());
    QCOMPARE(d.CustomerID(), original->CustomerID());
    QCOMPARE(d.CustomerPostNumber(), original->CustomerPostNumber());
    QCOMPARE(d.CustomerAddress1(), original->CustomerAddress1());
    QCOMPARE(d.CustomerAddress2(), original->CustomerAddress2());
    QCOMPARE(d.CustomerName(), original->CustomerName());
    QCOMPARE(d.CustomerBumon(), original->CustomerBumon());
    QCOMPARE(d.CustomerTelephone(), original->CustomerTelephone());
    QCOMPARE(d.CustomerFax(), original->CustomerFax());
    QCOMPARE(d.MeisaiSum(), original->MeisaiSum());
    QCOMPARE(d.NebikiRitsuOn(), true);
    QCOMPARE(d.NebikiRitsu(), qint16(-5));
    QCOMPARE(d.NebikiKingaku(), -61700);
    QCOMPARE(d.Summery(), 1172300);
    QCOMPARE(d.ShouhizeiIn(), false);
    QCOMPARE(d.Shouhizei(), 117230);
    QCOMPARE(d.SummeryWithShouhizei(), 1289530);
    QCOMPARE(d.Bumon(), original->Bumon());
    QCOMPARE(d.Tanto(), original->Tanto());
    // Compared with the literal, so the <CRLF> written for the break must read back as a real CR
    // LF.
    QCOMPARE(d.Memo(), QStringLiteral("一行目\r\nhttp://example.jp/a//b"));
    QCOMPARE(d.Meisais().Count(), 2);
    // Items are numbered from 1 in Item, as in the text.
    for (qint32 j = 1; j <= 2; ++j) {
        const Meisai &a = d.Meisais().Item(j);
        const Meisai &b = original->Meisais().Item(j);
        QCOMPARE(a.ItemID(), b.ItemID());
        QCOMPARE(a.ItemNumber(), b.ItemNumber());
        QCOMPARE(a.ItemName(), b.ItemName());
        QCOMPARE(a.ItemTanka(), b.ItemTanka());
        QCOMPARE(a.ItemSuryo(), b.ItemSuryo());
        QCOMPARE(a.ItemTanni(), b.ItemTanni());
        QCOMPARE(a.ItemKingaku(), b.ItemKingaku());
        QCOMPARE(a.ItemBikou(), b.ItemBikou());
    }
}

void tst_ClipboardText::customerAndProductRoundTrip_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("pastedMemo");
    QTest::addColumn<double>("tanka");
    // Each row gives the memo set before copying, the memo expected after pasting, and the
    // product's unit price.
    QTest::newRow("two-line memo, fraction") << "一行目\r\n二行目" << "一行目\r\n二行目" << 1234.5678;
    QTest::newRow("double slash in memo") << "see http://a.jp//x" << "see http://a.jp//x" << 0.1;
    // A memo that already holds the text <CRLF> cannot be told from an escaped break, so it reads
    // back as a real CR LF.
    QTest::newRow("typed <CRLF> becomes a break") << "a<CRLF>b" << "a\r\nb" << -3.0;
    // Only CR LF pairs are escaped, so a lone LF passes through unchanged. The prices 1e15 and 0.1
    // check that the price text reads back to the same double.
    QTest::newRow("lone LF kept") << "a\nb" << "a\nb" << 1e15;
    QTest::newRow("empty memo") << "" << "" << 0.0;
}

void tst_ClipboardText::customerAndProductRoundTrip()
{
    QFETCH(QString, memo);
    QFETCH(QString, pastedMemo);
    QFETCH(double, tanka);

    Customer c = sampleCustomer();
    c.setMemo(memo);
    const auto customers = CustomersFromText(header(QStringLiteral("顧客"), 1) + CustomerToClipText(1, c));
    QVERIFY(customers);
    QCOMPARE(customers->size(), 1);
    const Customer &p = customers->first();
    // A pasted customer or product comes back with an empty ID, not the copied key.
    QCOMPARE(p.CustomerID(), QString());
    QCOMPARE(p.NameKana(), c.NameKana());
    QCOMPARE(p.NameKnj(), c.NameKnj());
    QCOMPARE(p.Bumon(), c.Bumon());
    QCOMPARE(p.PostNumber(), c.PostNumber());
    QCOMPARE(p.Address1(), c.Address1());
    QCOMPARE(p.Address2(), c.Address2());
    QCOMPARE(p.Phone(), c.Phone());
    QCOMPARE(p.Fax(), c.Fax());
    QCOMPARE(p.NebikiRitsu(), c.NebikiRitsu());
    QCOMPARE(p.Memo(), pastedMemo);
    QCOMPARE(p.TsukiSeikyu(), true);
    QCOMPARE(p.ShimeBi(), c.ShimeBi());
    QCOMPARE(p.SeikyushoForm(), c.SeikyushoForm());

    Shohin s = samples::product();
    s.setMemo(memo);
    s.setTanka(tanka);
    const auto shohins = ShohinsFromText(header(QStringLiteral("商品"), 1) + ShohinToClipText(1, s));
    QVERIFY(shohins);
    QCOMPARE(shohins->size(), 1);
    const Shohin &q = shohins->first();
    QCOMPARE(q.ShohinID(), QString());
    QCOMPARE(q.Number(), s.Number());
    QCOMPARE(q.Name(), s.Name());
    QCOMPARE(q.Maker(), s.Maker());
    QCOMPARE(q.Tanka(), tanka);
    QCOMPARE(q.Tanni(), s.Tanni());
    QCOMPARE(q.Memo(), pastedMemo);
}

// Texts that are read: the products they give, as "品名/単価" per record.
void tst_ClipboardText::readingRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("products");
    const QString head = QStringLiteral("Quorvex5\r\nオブジェクト/商品\r\n");
    QTest::newRow("count 0, no records") << head + "件数/0\r\n" << QStringList{};
    QTest::newRow("count 0 without last CR LF") << head + "件数/0" << QStringList{};
    // The count and record numbers are trimmed, so "件数/ 1 " reads as 1.
    QTest::newRow("blanks around the count") << head + "件数/ 1 \r\n1/品名//a\r\n" << QStringList{"a/0"};
    // Records past the count are left unread rather than refused.
    QTest::newRow("surplus records ignored")
        << head + "件数/1\r\n1/品名//a\r\n2/品名//b\r\n" << QStringList{"a/0"};
    QTest::newRow("records in any order, lines interleaved")
        << head + "件数/2\r\n2/品名//b\r\n1/品名//a\r\n2/単価//2.5\r\n1/単価//1\r\n" << QStringList{"a/1", "b/2.5"};
    QTest::newRow("blanks around the record number") << head + "件数/1\r\n  1 /品名//a\r\n" << QStringList{"a/0"};
    // The value is everything after the first //, so "a//b/c//" keeps its later slashes, and "/0"
    // follows it in the expected entry.
    QTest::newRow("only the first // separates")
        << head + "件数/1\r\n1/品名//a//b/c//\r\n" << QStringList{"a//b/c///0"};
    // A product with no 品名 or 単価 line reads an empty name and a price of 0, giving "/0".
    QTest::newRow("missing keys read empty") << head + "件数/1\r\n1/製造元//m\r\n" << QStringList{"/0"};
    // Free text without a slash is skipped, and so are lines whose key is empty or blank after
    // trimming.
    QTest::newRow("lines without / and blank keys skipped")
        << head + "件数/1\r\nfree text\r\n1/ //x\r\n1///y\r\n1/品名//a\r\n" << QStringList{"a/0"};
    // The 商品ID line and unknown keys are skipped, so their values are never parsed and cannot
    // cause a refusal.
    QTest::newRow("unread keys are not converted")
        << head + "件数/1\r\n1/商品ID//not a key\r\n1/品名//a\r\n1/其他//x\r\n" << QStringList{"a/0"};
    QTest::newRow("blanks around numbers") << head + "件数/1\r\n1/品名//a\r\n1/単価// 7 \r\n" << QStringList{"a/7"};
}

void tst_ClipboardText::readingRules()
{
    QFETCH(QString, text);
    const auto shohins = ShohinsFromText(text);
    QVERIFY(shohins);
    QStringList got;
    // Each product becomes name, slash, price; QString::number gives 0 for an unset price and 2.5
    // for 2.5.
    for (const Shohin &s : *shohins)
        got << s.Name() + QLatin1Char('/') + QString::number(s.Tanka());
    QTEST(got, "products");
}

void tst_ClipboardText::refusals_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    const QString slip = QStringLiteral("Quorvex5\r\nオブジェクト/伝票\r\n件数/1\r\n");
    const QString customer = QStringLiteral("Quorvex5\r\nオブジェクト/顧客\r\n件数/1\r\n");
    const QString product = QStringLiteral("Quorvex5\r\nオブジェクト/商品\r\n件数/1\r\n");

    // kind picks the reader that gets the text and the message that is checked; every row must be
    // refused.
    QTest::newRow("empty") << "伝票" << "";
    QTest::newRow("blanks") << "伝票" << "   ";
    QTest::newRow("two lines") << "伝票" << "Quorvex5\r\nオブジェクト/伝票";
    // The first line must match exactly, so a trailing blank or a change of case is refused,
    // unlike the trimmed count and record numbers.
    QTest::newRow("blank after the first line") << "伝票" << "Quorvex5 \r\nオブジェクト/伝票\r\n件数/0\r\n";
    QTest::newRow("other first line") << "伝票" << "quorvex5\r\nオブジェクト/伝票\r\n件数/0\r\n";
    QTest::newRow("customer text into slips") << "伝票" << customer + "1/顧客名かな//a\r\n";
    QTest::newRow("product text into customers") << "顧客" << product + "1/品名//a\r\n";
    // Lines must end in CR LF; with LF alone the header lines are not found.
    QTest::newRow("LF alone") << "伝票" << "Quorvex5\nオブジェクト/伝票\n件数/0\n";
    QTest::newRow("count missing") << "伝票" << "Quorvex5\r\nオブジェクト/伝票\r\n件数/\r\n";
    QTest::newRow("count not a number") << "伝票" << "Quorvex5\r\nオブジェクト/伝票\r\n件数/x\r\n";
    // 2147483648 is one past the qint32 range.
    QTest::newRow("count beyond 32 bits") << "伝票" << "Quorvex5\r\nオブジェクト/伝票\r\n件数/2147483648\r\n";
    // The count 2147483647 fits, but only record 1 is given, so the text is refused.
    QTest::newRow("count above the lines given")
        << "商品" << "Quorvex5\r\nオブジェクト/商品\r\n件数/2147483647\r\n1/品名//a\r\n";
    QTest::newRow("record number beyond 32 bits") << "商品" << product + "1/品名//a\r\n2147483648/品名//b\r\n";
    QTest::newRow("negative count") << "伝票" << "Quorvex5\r\nオブジェクト/伝票\r\n件数/-1\r\n";
    QTest::newRow("count line without 件数/") << "伝票" << "Quorvex5\r\nオブジェクト/伝票\r\n1\r\n";
    // Each record from 1 to the count must appear, and only once.
    QTest::newRow("record missing") << "商品" << "Quorvex5\r\nオブジェクト/商品\r\n件数/2\r\n1/品名//a\r\n";
    QTest::newRow("record duplicated") << "商品" << product + "1/品名//a\r\n1/品名//b\r\n";
    QTest::newRow("record number not a number") << "商品" << product + "1/品名//a\r\nx/品名//b\r\n";
    QTest::newRow("record line without //") << "商品" << product + "1/品名//a\r\n1/単価/5\r\n";
    // A comma is not taken as a decimal point, and 1e999 overflows to infinity, which is refused.
    QTest::newRow("unit price not a number") << "商品" << product + "1/単価//1,5\r\n";
    QTest::newRow("unit price not finite") << "商品" << product + "1/単価//1e999\r\n";
    // The discount rate must be a whole number within qint16, so 40000 and 1.5 are both refused.
    QTest::newRow("discount rate beyond 16 bits") << "顧客" << customer + "1/値引率//40000\r\n";
    QTest::newRow("discount rate with a fraction") << "顧客" << customer + "1/値引率//1.5\r\n";
    QTest::newRow("flag not a flag") << "顧客" << customer + "1/月締め請求//Yes\r\n";
    // An empty value is refused for a number key, though a text key reads empty.
    QTest::newRow("empty number") << "伝票" << slip + "1/合計//\r\n";
    QTest::newRow("amount beyond 32 bits") << "伝票" << slip + "1/合計//2147483648\r\n";
    QTest::newRow("no date") << "伝票" << slip + "1/納期//2025/13/01\r\n";
    QTest::newRow("negative item count") << "伝票" << slip + "1/明細数//-1\r\n";
    // With 明細数 2, items 1 and 2 are needed; item 3 does not stand in for item 2.
    QTest::newRow("counted item missing")
        << "伝票" << slip + "1/明細数//2\r\n1/明細/1/品名//a\r\n1/明細/3/品名//c\r\n";
    QTest::newRow("item amount not a number") << "伝票" << slip + "1/明細数//1\r\n1/明細/1/金額//x\r\n";
    // One bad record refuses the whole text, even after a good first record.
    QTest::newRow("second record bad")
        << "伝票"
        << "Quorvex5\r\nオブジェクト/伝票\r\n件数/2\r\n1/合計//5\r\n2/合計//five\r\n";
}

void tst_ClipboardText::refusals()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    if (kind == QStringLiteral("伝票"))
        QVERIFY(!DenpyosFromText(text));
    else if (kind == QStringLiteral("顧客"))
        QVERIFY(!CustomersFromText(text));
    else
        QVERIFY(!ShohinsFromText(text));
    // The message puts the kind between a fixed start and end, saying the clipboard holds no copy
    // of that kind or its format is invalid.
    QCOMPARE(refusalMessage(kind), QStringLiteral("クリップボードに") + kind
                                       + QStringLiteral("のコピーがないか、または、フォーマットが不正です。"));
}

void tst_ClipboardText::pastedTextTakesItsCp932Form()
{
    // The name holds a wave dash and a NUL character.
    const QString text = QStringLiteral("Quorvex5\r\nオブジェクト/商品\r\n件数/1\r\n1/品名//1〜2")
                         + QChar(0) + QStringLiteral("号\r\n");
    const auto shohins = ShohinsFromText(text);
    QVERIFY(shohins);
    // The NUL is dropped, and the wave dash reads as a fullwidth tilde, the form the text takes
    // after passing through CP932.
    QCOMPARE(shohins->first().Name(), QStringLiteral("1～2号"));
}

// A copy of every record of a long list reads back whole, in its order:
// the count is not held to the 16 bits of an older platform.
void tst_ClipboardText::copiesOfEveryCountReadBack_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("count");
    for (const char *kind : {"伝票", "顧客", "商品"}) {
        // 32767 is the largest signed 16-bit value; 32768 and 40000 lie beyond it.
        for (int count : {32767, 32768, 40000})
            QTest::addRow("%s %d", kind, count) << QString::fromUtf8(kind) << count;
    }
}

void tst_ClipboardText::copiesOfEveryCountReadBack()
{
    QFETCH(QString, kind);
    QFETCH(int, count);
    testsupport::OpenedProgramFolder folder;
    QString text;
    QString lastName;
    const QString last = QString::number(count);
    {
        // The records are written in one transaction, committed at the end of the block, before
        // the copy is made.
        db::Transaction fixture(connection());
        if (kind == QStringLiteral("伝票")) {
            std::unique_ptr<Denpyo> slip = sampleSlip();
            slip->setDenpyoID(1);
            // The first record goes through Apply, and repeatFirstRecord then copies its columns
            // to the rest.
            QVERIFY(slip->Apply());
            repeatFirstRecord(QStringLiteral("伝票テーブル"), QStringLiteral("伝票番号"), QStringLiteral("i"), count);
            // Only the record with the highest key is renamed, so finding 'last' at the end of
            // what is read shows that the order was kept.
            connection().exec(QStringLiteral("UPDATE 伝票テーブル SET 顧客名 = 'last' WHERE 伝票番号 = ") + last);
        } else if (kind == QStringLiteral("顧客")) {
            Customer customer = sampleCustomer();
            customer.setCustomerID(QStringLiteral("K1"));
            QVERIFY(customer.Apply());
            repeatFirstRecord(QStringLiteral("顧客テーブル"), QStringLiteral("顧客ID"), QStringLiteral("'K' || i"), count);
            connection().exec(QStringLiteral("UPDATE 顧客テーブル SET 顧客名漢字 = 'last' WHERE 顧客ID = 'K") + last
                              + QLatin1Char('\''));
        } else {
            Shohin shohin = samples::product();
            shohin.setShohinID(QStringLiteral("S1"));
            QVERIFY(shohin.Apply());
            repeatFirstRecord(QStringLiteral("商品テーブル"), QStringLiteral("商品ID"), QStringLiteral("'S' || i"), count);
            connection().exec(QStringLiteral("UPDATE 商品テーブル SET 品名 = 'last' WHERE 商品ID = 'S") + last
                              + QLatin1Char('\''));
        }
        fixture.commit();
    }
    QList<qint32> numbers;
    QStringList keys;
    // Numbers and keys run from 1 to count in order. Slips use the numbers; the other kinds use K
    // or S plus the number, matching the keyOf expressions given above.
    for (int i = 1; i <= count; ++i) {
        numbers << i;
        keys << (kind == QStringLiteral("顧客") ? QStringLiteral("K") : QStringLiteral("S")) + QString::number(i);
    }

    qsizetype read = 0;
    if (kind == QStringLiteral("伝票")) {
        text = DenpyosText(numbers);
        const auto slips = DenpyosFromText(text);
        QVERIFY(slips);
        read = qsizetype(slips->size());
        QCOMPARE(slips->back()->CustomerName(), QStringLiteral("last"));
        // Only the first slip went through Apply, so its two items are checked on it.
        QCOMPARE(slips->front()->Meisais().Count(), 2);
    } else if (kind == QStringLiteral("顧客")) {
        text = CustomersText(keys);
        const auto customers = CustomersFromText(text);
        QVERIFY(customers);
        read = customers->size();
        QCOMPARE(customers->last().NameKnj(), QStringLiteral("last"));
    } else {
        text = ShohinsText(keys);
        const auto shohins = ShohinsFromText(text);
        QVERIFY(shohins);
        read = shohins->size();
        QCOMPARE(shohins->last().Name(), QStringLiteral("last"));
    }
    // The header must carry the full count, not a count cut to 16 bits.
    QVERIFY(text.startsWith(header(kind, count)));
    QCOMPARE(read, qsizetype(count));
}

// Runs the tests without a GUI; the moc include is needed because the Q_OBJECT class is declared
// in this file.
QTEST_GUILESS_MAIN(tst_ClipboardText)
#include "tst_clipboardtext.moc"
