/*
 * Checks how ListCsvFile turns slips, customers and products into CSV text and files: the header
 * and row texts it builds, the CP932 bytes that write and writeList put on disk, the count of
 * characters with no CP932 form that they return, and that a failed write keeps the old file.
 * Records are built in memory by exampleProduct and threeLineSlip, or inserted as raw SQL by
 * storeTrickyRecords so that Null, out-of-range and hand-written values reach the export without
 * passing through the model's setters. A test that reads or stores records first opens a program
 * folder, held in a std::optional constructed in place for the rest of that test.
 */
#include "FullFileSystem.h"
#include "SampleRecords.h"
#include "TestSupport.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "mainwindow/commands/ListCsvFile.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/db/DbError.h"
#include "platform/text/Cp932.h"
#include "platform/text/LineFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {

// The sample product with every kind of line break in its memo.
Shohin exampleProduct()
{
    Shohin s = samples::product();
    // Holds a \r\n, a lone \r and a lone \n, so productExampleBytes sees each kind of break turned
    // into "//" in the file.
    s.setMemo(QStringLiteral("説明1\r\n説明2\r3\n4"));
    return s;
}

// A slip with its estimate stage on, its order stage off, three lines.
Denpyo threeLineSlip()
{
    Denpyo d;
    samples::fillSlip(d);
    d.setCustomerAddress1(QStringLiteral("東京都"));
    d.setNebikiRitsu(5);
    // Negative and large sums check the grouping in the row: -1234 shows as "-1,234" and -1234567
    // as "-1,234,567" in slipOfThreeLines.
    d.setNebikiKingaku(-1234);
    d.setSummery(1234000);
    d.setShouhizei(0);
    d.setSummeryWithShouhizei(-1234567);
    d.setJuchuDate(samples::day(2025, 3, 2)); // not shown: the stage is off
    d.setNyukin(true);
    d.setNyukinDate(samples::day(2025, 4, 30));
    d.setTanto(QStringLiteral("佐藤"));
    d.setMemo(QStringLiteral("一行目\r\n二行目"));
    // Each entry becomes one Meisai. The empty id of the second line must show as "", and the
    // comma in "a,b" must stay inside its quoted field.
    const struct {
        const char *id;
        const char *name;
        double tanka;
        double suryo;
        qint32 kingaku;
    } lines[] = {{"P1", "ボルト", 1234.5, 1000, 1234500}, {"", "値引", 0, 0.125, -500}, {"P3", "a,b", 3, 2, 6}};
    for (const auto &l : lines) {
        Meisai &m = d.Meisais().Add();
        m.setItemID(QString::fromUtf8(l.id));
        m.setItemName(QString::fromUtf8(l.name));
        m.setItemTanka(l.tanka);
        m.setItemSuryo(l.suryo);
        m.setItemKingaku(l.kingaku);
    }
    return d;
}

void exec(const QString &sql)
{
    connection().exec(sql);
}

// Stored records in the forms a file export meets: Null and empty texts,
// quotes, commas and every kind of line break, blanks a line text loses,
// characters without a CP932 form, dates written by hand, the ends of the
// number ranges, and lines stored out of order.
void storeTrickyRecords()
{
    // One column list serves every slip insert, and each call fills %1 with a whole VALUES list,
    // so every list below must give all 34 values in this order.
    const QString slip = QStringLiteral(
        "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客郵便, 顧客所在地１, 顧客所在地２, 顧客名, 顧客部門, "
        "顧客電話, 顧客FAX, 明細数, 明細計, 値引率計算, 値引率, 値引金額, 合計, 消費税含, 消費税, 合計消費税込み, "
        "見積もり, 見積もり日付, 受注, 受注日付, 納品, 納品日付, 請求, 請求日付, 入金, 入金日付, 部門, 担当, メモ, "
        "作成日付, 更新日付) VALUES (%1)");
    // Slip 5 holds the edge values: -32768, -2147483648 and 2147483647, a 納品 stage of -1, a 請求
    // date with a two-digit year, quotes and commas in the customer fields, and a memo with \r\n,
    // \r, \n and \n\r.
    exec(slip.arg(QStringLiteral(
        "5, '2025/03/31', 'C\"1', '1234567', '東京都,千代田区', ' 丸の内 ', '山田\"商店\"', '営業部', '03-1234', NULL, "
        "4, 0, 1, -32768, -2147483648, 2147483647, 0, 0, -1234567, 1, '2025/03/01', 0, '2025/03/02', -1, NULL, "
        "1, '24/1/2', 1, '2025/04/30 10:11:12', '　部門　', '', "
        "'a' || char(13, 10) || 'b' || char(13) || 'c' || char(10) || 'd' || char(10, 13) || 'e\"f  ', "
        "'2025/01/01 00:00:00', NULL")));
    // Slip 2 is Null in every column but its number and the zeroed amounts and stage flags.
    exec(slip.arg(QStringLiteral(
        "2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0, "
        "0, NULL, 0, NULL, 0, NULL, 0, NULL, 0, NULL, NULL, NULL, NULL, NULL, NULL")));
    // Slip 3 has a date without leading zeros, a numeric customer ID and full-width digits as its
    // postcode. Its name, like the 品名 of slip 5's third line, holds é and 😀, which have no CP932
    // form; together they make the four replacements the "slips" row expects.
    exec(slip.arg(QStringLiteral(
        "3, '2024/6/1', 123, '１２３４５６７８', '', '', 'Café 😀 〜', '', '', '', 1, 0, 0, 0, 0, 0, 0, 0, 0, "
        "0, NULL, 1, '2024/06/14 10:00:00', 0, NULL, 0, NULL, 0, NULL, '', '佐藤', '  memo  ', NULL, NULL")));
    // Slip 7 has every stage on with its date. Its lines go in as number 2 before number 1, the
    // out-of-order case that the pinned file fixes.
    exec(slip.arg(QStringLiteral(
        "7, '2026/12/09', 'C2', '12', NULL, NULL, '甲', NULL, NULL, NULL, 2, 0, 0, 5, 100, 2000, 1, 200, 2200, "
        "1, '2026/12/01', 1, '2026/12/02', 1, '2026/12/03', 1, '2026/12/04', 1, '2026/12/05', '総務', '鈴木', NULL, "
        "NULL, NULL")));
    // Lines are stored for slips 5, 3 and 7 only, so slip 2 has none.
    const QString line = QStringLiteral(
        "INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名, 単価, 数量, 単位, 金額, 備考) VALUES (%1)");
    exec(line.arg(QStringLiteral("5, 1, 'P1', 'AB-1', 'ボルト \"M8\", 六角', 1234.5, 1000, '本', 1234500, NULL")));
    // SQLite computes 0.1 + 0.2 as a double just above 0.3, so the file shows how a value without
    // a short exact form is printed.
    exec(line.arg(QStringLiteral(
        "5, 2, NULL, '', ' 値引 ', 0.1, 0.1 + 0.2, NULL, -500, 'x' || char(13, 10) || 'y'")));
    // A 15-digit unit price with a fraction, a quantity of 1e-7 and the largest 32-bit amount.
    exec(line.arg(QStringLiteral(
        "5, 3, '　P3　', 'Café😀〜', '①②', 123456789012345.6, 1e-7, 'm', 2147483647, '\"q\"'")));
    exec(line.arg(QStringLiteral("5, 4, 'p4', NULL, NULL, -2.5, 2.5e15, NULL, -2147483648, ' , '")));
    exec(line.arg(QStringLiteral("3, 1, 'S', 'N', '名', 0, 0, 'u', 0, ''")));
    // -0.0 and 1e21 check how a negative zero and a very large price are printed.
    exec(line.arg(QStringLiteral("7, 2, 'B', NULL, '二', 12.75, -0.0, NULL, 0, NULL")));
    exec(line.arg(QStringLiteral("7, 1, 'A', NULL, '一', 1e21, 0.125, NULL, 1, NULL")));

    // 14 columns, the same number CustomerHeader is checked to have.
    const QString customer = QStringLiteral(
        "INSERT INTO 顧客テーブル (顧客ID, 顧客名かな, 顧客名漢字, 部門, 郵便番号, 所在地１, 所在地２, 電話番号, "
        "FAX番号, 値引率, メモ, 月締め請求, 締め日, 請求書フォーム) VALUES (%1)");
    exec(customer.arg(QStringLiteral(
        "'K\"1', 'やまだ', '山田,商店', '総務 ', '1234567', '大阪府', NULL, '06-1', '', -5, "
        "'a' || char(13, 10) || 'b' || char(10) || 'c', 1, '20日締め', '請求書'")));
    exec(customer.arg(QStringLiteral(
        "'K2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, 0, NULL, NULL")));
    // The ID 'S,1' puts a comma inside a key that storedRecordsExport_data then asks for. The 製造元
    // 'Café' gives the one replacement that the "products" row expects.
    const QString product = QStringLiteral(
        "INSERT INTO 商品テーブル (商品ID, 品番, 品名, 製造元, 単価, 単位, 説明) VALUES (%1)");
    exec(product.arg(QStringLiteral(
        "'S,1', NULL, '六角ボルト \"M8\"', 'Café', 0.1 + 0.2, '本', '説明1' || char(13) || '説明2'")));
    exec(product.arg(QStringLiteral("'S2', '', '', NULL, 1234.5678, NULL, NULL")));
}

} // namespace

// By QtTest's convention, each slot ending in _data feeds rows to the slot of the same name
// without that suffix.
class tst_ListCsvFile : public QObject {
    Q_OBJECT
private slots:
    void productExampleBytes();
    void slipOfThreeLines();
    void customerRows_data();
    void customerRows();
    void headersHaveTheirColumns();
    void suggestedFileName();
    void listTextLoadsTheSelectedRecords();
    void charactersWithoutCp932FormAreCounted();
    void failedWriteLeavesTheOldFile();
    void storedRecordsExport_data();
    void storedRecordsExport();
    void exportReadsOnlyTheColumnsItShows();
    void exportFailingPartWayLeavesTheOldFile_data();
    void exportFailingPartWayLeavesTheOldFile();
};

void tst_ListCsvFile::productExampleBytes()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("商品.csv"));
    const QString text = ListCsvFile::ShohinHeader() + ListCsvFile::ShohinRow(exampleProduct());
    // write returns the number of characters it had to replace. This is 0 here because every
    // character of the example has a CP932 form.
    QCOMPARE(ListCsvFile::write(path, text), qsizetype(0));
    // CP932, every field quoted, quotes doubled, every line break "//".
    const QByteArray expected =
        "\"\x8f\xa4\x95iID\",\"\x95i\x94\xd4\",\"\x95i\x96\xbc\",\"\x90\xbb\x91\xa2\x8c\xb3\",\"\x92P\x89\xbf\","
        "\"\x92P\x88\xca\",\"\x90\xe0\x96\xbe\"\x0d\x0a\"S01\",\"AB-1\",\"\x98Z\x8ap\x83{\x83\x8b\x83g \"\"M8\"\"\","
        "\"\x93\xfa\x96{\x90\xbb\x8d\xec\x8f\x8a\",\"12.75\",\"\x96{\",\"\x90\xe0\x96\xbe"
        "1//\x90\xe0\x96\xbe"
        "2//3//4\"\x0d\x0a";
    // contents reads the raw bytes, so the encoding, the doubled quotes and the \r\n line ends are
    // all compared exactly.
    QCOMPARE(testsupport::FullFileSystem::contents(path), expected);
}

void tst_ListCsvFile::slipOfThreeLines()
{
    // The first row holds the slip's fields and then its first line. A stage that is on shows ">>"
    // before its date, while the order stage, which is off, leaves both of its fields empty even
    // though its date is set.
    const QString first = QStringLiteral(
        "\"123\",\"2025/03/31\",\"C001\",\"123-4567\",\"東京都\",\"\",\"山田商店\",\"\",\"\",\"\",\"5\",\"-1,234\","
        "\"1,234,000\",\"0\",\"-1,234,567\",\">>\",\"2025/03/01\",\"\",\"\",\"\",\"\",\"\",\"\",\">>\",\"2025/04/30\","
        "\"\",\"佐藤\",\"一行目//二行目\",\"1\",\"P1\",\"\",\"ボルト\",\"1234.5\",\"1000\",\"\",\"1,234,500\",\"\"\r\n");
    // Each later line leaves the 28 slip columns empty and fills only the nine line columns: 28 +
    // 9 = 37, the header's count.
    const QString second = QStringLiteral("\"\",").repeated(28)
                           + QStringLiteral("\"2\",\"\",\"\",\"値引\",\"0\",\"0.125\",\"\",\"-500\",\"\"\r\n");
    const QString third = QStringLiteral("\"\",").repeated(28)
                          + QStringLiteral("\"3\",\"P3\",\"\",\"a,b\",\"3\",\"2\",\"\",\"6\",\"\"\r\n");
    const QString rows = ListCsvFile::DenpyoRows(threeLineSlip());
    QCOMPARE(rows, first + second + third);
    // 37 fields make 36 "\",\"" separators, which holds because no field of this row contains that
    // sequence.
    QCOMPARE(first.count(QStringLiteral("\",\"")) + 1, 37);
}

void tst_ListCsvFile::customerRows_data()
{
    QTest::addColumn<QString>("postNumber");
    QTest::addColumn<bool>("monthly");
    QTest::addColumn<QString>("row");
    // A seven-digit postcode is split after its third digit, "1234567" becoming "123-4567", and a
    // monthly bill shows as する.
    QTest::newRow("monthly, seven-digit postcode")
        << "1234567" << true
        << "\"K01\",\"ヤマダ\",\"山田\",\"総務\",\"123-4567\",\"大阪府\",\"\",\"06-1\",\"\",\"10\","
           "\"a//b\",\"する\",\"20日締め\",\"請求書\"\r\n";
    // An empty postcode shows as "-", and not being billed monthly shows as しない.
    QTest::newRow("not monthly, no postcode")
        << "" << false
        << "\"K01\",\"ヤマダ\",\"山田\",\"総務\",\"-\",\"大阪府\",\"\",\"06-1\",\"\",\"10\","
           "\"a//b\",\"しない\",\"20日締め\",\"請求書\"\r\n";
    // "12345" becomes "123-45": the split is still after three digits, with no padding.
    QTest::newRow("short postcode repeats no digit")
        << "12345" << false
        << "\"K01\",\"ヤマダ\",\"山田\",\"総務\",\"123-45\",\"大阪府\",\"\",\"06-1\",\"\",\"10\","
           "\"a//b\",\"しない\",\"20日締め\",\"請求書\"\r\n";
}

void tst_ListCsvFile::customerRows()
{
    QFETCH(QString, postNumber);
    QFETCH(bool, monthly);
    Customer c;
    c.setCustomerID(QStringLiteral("K01"));
    c.setNameKana(QStringLiteral("ヤマダ"));
    c.setNameKnj(QStringLiteral("山田"));
    c.setBumon(QStringLiteral("総務"));
    c.setPostNumber(postNumber);
    c.setAddress1(QStringLiteral("大阪府"));
    c.setPhone(QStringLiteral("06-1"));
    c.setNebikiRitsu(10);
    c.setMemo(QStringLiteral("a\r\nb"));
    c.setTsukiSeikyu(monthly);
    c.setShimeBi(QStringLiteral("20日締め"));
    c.setSeikyushoForm(QStringLiteral("請求書"));
    QTEST(ListCsvFile::CustomerRow(c), "row");

    // A slip with the same postcode shows it the same way.
    Denpyo d;
    d.setCustomerPostNumber(postNumber);
    // The same rule as the customer row, so a slip and a customer with one postcode show it alike;
    // "12345" gives "123-45".
    const QString shown = postNumber.isEmpty() ? QStringLiteral("-") : postNumber.left(3) + '-' + postNumber.mid(3);
    QCOMPARE(ListCsvFile::DenpyoRows(d).split(QLatin1Char(',')).value(3), '"' + shown + '"');
}

void tst_ListCsvFile::headersHaveTheirColumns()
{
    const struct {
        QString header;
        int columns;
        QString first;
        QString last;
    } cases[] = {{ListCsvFile::DenpyoHeader(), 37, "\"伝票番号\"", "\"備考\"\r\n"},
                 {ListCsvFile::CustomerHeader(), 14, "\"顧客ID\"", "\"請求書フォーム\"\r\n"},
                 {ListCsvFile::ShohinHeader(), 7, "\"商品ID\"", "\"説明\"\r\n"}};
    for (const auto &c : cases) {
        QCOMPARE(c.header.split(QLatin1Char(',')).size(), c.columns);
        QVERIFY(c.header.startsWith(c.first));
        QVERIFY(c.header.endsWith(c.last));
    }
    // The slip header names its line-number column 明細№, found between two other names.
    QVERIFY(ListCsvFile::DenpyoHeader().contains(QStringLiteral(",\"明細№\",")));
}

void tst_ListCsvFile::suggestedFileName()
{
    // The name is the kind, an underscore, then the time as yyMMddHHmmss: 2025/03/31 09:05:07
    // gives 250331090507.
    const QDateTime at = localDateTime(QDate(2025, 3, 31), QTime(9, 5, 7));
    QCOMPARE(ListCsvFile::suggestedFileName(QStringLiteral("伝票"), at), QStringLiteral("伝票_250331090507"));
    QCOMPARE(ListCsvFile::suggestedFileName(QStringLiteral("商品"), localDateTime(QDate(2026, 12, 9), QTime(23, 59, 0))),
             QStringLiteral("商品_261209235900"));
}

void tst_ListCsvFile::listTextLoadsTheSelectedRecords()
{
    std::optional<testsupport::OpenedProgramFolder> folder(std::in_place);
    Denpyo slip = threeLineSlip();
    QVERIFY(slip.Apply());
    Shohin a = exampleProduct();
    QVERIFY(a.Apply());
    Shohin b = exampleProduct();
    b.setShohinID(QStringLiteral("S02"));
    QVERIFY(b.Apply());

    // The slip row text is the nine-digit number; a gone record is left out.
    const QString slips = ListCsvFile::text(QStringLiteral("伝票"), {"000000123", "000000999"});
    QCOMPARE(slips, ListCsvFile::DenpyoHeader() + ListCsvFile::DenpyoRows(slip));
    // One header and three line rows end in four \r\n.
    QCOMPARE(slips.count(QStringLiteral("\r\n")), 4);
    // Products follow the order of the row texts given, S02 before S01, and the missing S99 adds
    // nothing.
    const QString products = ListCsvFile::text(QStringLiteral("商品"), {"S02", "S99", "S01"});
    QCOMPARE(products, ListCsvFile::ShohinHeader() + ListCsvFile::ShohinRow(b) + ListCsvFile::ShohinRow(a));
    // With nothing selected, the text is the header alone.
    QCOMPARE(ListCsvFile::text(QStringLiteral("顧客"), {}), ListCsvFile::CustomerHeader());
}

void tst_ListCsvFile::charactersWithoutCp932FormAreCounted()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.csv"));
    Shohin s = exampleProduct();
    s.setName(QStringLiteral("Café 😀 〜"));
    s.setMemo(QString());
    // é and 😀 are counted and written as "?", while 〜 is written as ～ and not counted, so the
    // total is 2.
    QCOMPARE(ListCsvFile::write(path, ListCsvFile::ShohinRow(s)), qsizetype(2));
    QCOMPARE(text::fromCp932(testsupport::FullFileSystem::contents(path)),
             QStringLiteral("\"S01\",\"AB-1\",\"Caf? ? ～\",\"日本製作所\",\"12.75\",\"本\",\"\"\r\n"));
    QCOMPARE(ListCsvFile::replacedMessage(2),
             QStringLiteral("ファイルに書けない文字が2文字あったため、「?」に置き換えて保存しました。"));
}

void tst_ListCsvFile::failedWriteLeavesTheOldFile()
{
    QTemporaryDir dir;
    // A folder that does not exist makes write throw TextFileError.
    QVERIFY_THROWS_EXCEPTION(text::TextFileError,
                             ListCsvFile::write(dir.filePath(QStringLiteral("no/such/folder.csv")), QStringLiteral("x")));

    testsupport::FullFileSystem fs(64);
    QVX_NEED_FULL_FS(fs);
    const QString path = fs.filePath(QStringLiteral("list.csv"));
    QVERIFY(ListCsvFile::write(path, QStringLiteral("old\r\n")) == 0);
    // After fill succeeds there is no room for the 20,000 product rows, so the write must throw.
    QVERIFY(fs.fill());
    QString big;
    for (int i = 0; i < 20000; ++i)
        big += ListCsvFile::ShohinRow(exampleProduct());
    QVERIFY_THROWS_EXCEPTION(text::TextFileError, ListCsvFile::write(path, big));
    // The old bytes survive the failed write.
    QCOMPARE(testsupport::FullFileSystem::contents(path), QByteArray("old\r\n"));
    // No temporary file is left next to list.csv.
    QCOMPARE(fs.entries(), QStringList{QStringLiteral("list.csv")});
}

void tst_ListCsvFile::storedRecordsExport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("rowTexts");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("replaced");
    // List order, not number order; a record that has gone and a row text
    // that is no number are left out.
    QTest::newRow("slips") << "伝票" << QStringList{"000000005", " 3", "000000999", "abc", "000000002", "7"}
                           << "slips.csv" << 4;
    QTest::newRow("customers") << "顧客" << QStringList{"K2", "k\"1", "K9"} << "customers.csv" << 0;
    // Only 'Café' in S,1 lacks a CP932 form, hence one replacement.
    QTest::newRow("products") << "商品" << QStringList{"S2", "S,1"} << "products.csv" << 1;
}

// The file's bytes for records as they are stored, pinned from a run of the
// program: a faster way of writing the file must give the same bytes.
void tst_ListCsvFile::storedRecordsExport()
{
    QFETCH(QString, kind);
    QFETCH(QStringList, rowTexts);
    QFETCH(QString, expected);
    QFETCH(int, replaced);
    std::optional<testsupport::OpenedProgramFolder> folder(std::in_place);
    storeTrickyRecords();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    // writeList returns its replacement count as write does, compared with the row's expected
    // count.
    QCOMPARE(ListCsvFile::writeList(path, kind, rowTexts), qsizetype(replaced));
    // The pinned bytes come from the fixture folder; any change in how the file is written must
    // reproduce them exactly.
    QFile pinned(QStringLiteral(QVX_FIXTURES "/csv/") + expected);
    QVERIFY(pinned.open(QIODevice::ReadOnly));
    QCOMPARE(testsupport::FullFileSystem::contents(path), pinned.readAll());
}

// A value the file does not show cannot stop the export: only the shown
// columns are read.
void tst_ListCsvFile::exportReadsOnlyTheColumnsItShows()
{
    std::optional<testsupport::OpenedProgramFolder> folder(std::in_place);
    storeTrickyRecords();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    const QStringList rows{QStringLiteral("000000005"), QStringLiteral("000000007")};
    ListCsvFile::writeList(path, QStringLiteral("伝票"), rows);
    const QByteArray before = testsupport::FullFileSystem::contents(path);
    // A line count past its 16 bits, a time stamp and the date of a stage
    // that is not set that are no dates.
    exec(QStringLiteral("UPDATE 伝票テーブル SET 明細数 = 99999, 作成日付 = 'gestern', 更新日付 = 'x', "
                        "受注日付 = '2025/02/30' WHERE 伝票番号 = 5"));
    // Only columns the file does not show were spoiled, so this second export must neither throw
    // nor change a byte.
    ListCsvFile::writeList(path, QStringLiteral("伝票"), rows);
    QCOMPARE(testsupport::FullFileSystem::contents(path), before);
}

void tst_ListCsvFile::exportFailingPartWayLeavesTheOldFile_data()
{
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("a value that does not convert") << false;
    QTest::newRow("the disk fills") << true;
}

// The file goes to the disk while the records are read; a failure after
// some of it was written still leaves the old file whole and no temporary
// file beside it.
void tst_ListCsvFile::exportFailingPartWayLeavesTheOldFile()
{
    QFETCH(bool, diskFull);
    testsupport::FullFileSystem fs(2048);
    QVX_NEED_FULL_FS(fs);
    std::optional<testsupport::OpenedProgramFolder> folder(std::in_place);
    // 400 slips with a memo of 1,000 characters each: far more than one
    // piece of the file.
    exec(QStringLiteral(
        "INSERT INTO 伝票テーブル (伝票番号, 納期, 値引率, 値引金額, 合計, 消費税, 合計消費税込み, メモ) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "SELECT i, '2025/01/01', 0, 0, 0, 0, 0, replace(hex(zeroblob(500)), '0', 'x') FROM n"));
    // For the conversion case, slip 400, the last one asked for, gets a line whose 金額 is Null, and
    // reading it throws DbError.
    if (!diskFull)
        exec(QStringLiteral("INSERT INTO 明細テーブル (伝票番号, 明細番号, 単価, 数量, 金額) VALUES (400, 1, 1, 1, NULL)"));
    QStringList rows;
    for (int i = 1; i <= 400; ++i)
        rows << QString::number(i);

    const QString path = fs.filePath(QStringLiteral("list.csv"));
    QCOMPARE(ListCsvFile::write(path, QStringLiteral("old\r\n")), qsizetype(0));
    if (diskFull) {
        QVERIFY(fs.fill(300 * 1024));
        QVERIFY_THROWS_EXCEPTION(text::TextFileError, ListCsvFile::writeList(path, QStringLiteral("伝票"), rows));
    } else {
        QVERIFY_THROWS_EXCEPTION(db::DbError, ListCsvFile::writeList(path, QStringLiteral("伝票"), rows));
    }
    // Whichever way the export failed, list.csv still holds the old bytes.
    QCOMPARE(testsupport::FullFileSystem::contents(path), QByteArray("old\r\n"));
    // The folder holds list.csv alone, so no temporary file is left behind.
    QCOMPARE(fs.entries(), QStringList{QStringLiteral("list.csv")});
}

QTEST_GUILESS_MAIN(tst_ListCsvFile)
#include "tst_listcsvfile.moc"
