/*
 * Checks that the CSV text ListCsvFile builds for a slip with three lines, for a customer and for
 * a product comes back unchanged after LibreOffice Calc reads it and saves it again. For each data
 * row the header and rows are written to a file, and headless Calc converts that file into a
 * second CSV. The converted file is split by parseCsv. So is the original text after a round trip
 * through CP932. The two row lists must be equal, and every row must have the row's expected
 * column count.
 */
#include "SampleRecords.h"

#include "core/DateValue.h"
#include "mainwindow/commands/ListCsvFile.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/text/Cp932.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// A spreadsheet program reads our CSV files as we mean them: the files are
// opened by LibreOffice Calc (headless, CP932, every column as text) and
// saved again as UTF-8, and every field must come back as written. Skipped
// where Calc is not installed.

namespace {

// The rows of a CSV text by the usual quoting rule.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes a doubled quote is one literal quote, and commas and line breaks stay in
        // the field; for example "a""b",c gives the fields a"b and c.
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // A CR LF pair ends one row, not two; a lone CR or a lone LF also ends a row.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    // A last row without a closing line break is still kept; an empty text gives no rows, and a
    // text ending in a line break adds no empty row.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

} // namespace

class tst_CsvInCalc : public QObject {
    Q_OBJECT
private slots:
    void calcReadsEveryField_data();
    void calcReadsEveryField();
};

void tst_CsvInCalc::calcReadsEveryField_data()
{
    QTest::addColumn<QString>("text");
    // The column count builds Calc's per-column import formats and is the width every parsed row
    // must have.
    QTest::addColumn<int>("columns");

    Denpyo d;
    samples::fillSlip(d);
    d.setCustomerName(QStringLiteral("株式会社 山田商店「本店」"));
    d.setCustomerAddress1(QStringLiteral("東京都千代田区丸の内１－２－３"));
    d.setSummery(1234000);
    // The memo holds CR LF, a quote and a comma, so it only comes back whole if quoting and quote
    // doubling work in both programs.
    d.setMemo(QStringLiteral("一行目\r\n\"二行目\", 以上"));
    // Full-width symbols, half-width katakana and circled digits must all pass through the CP932
    // file unchanged.
    for (const char *name : {"ボルト＆ナット", "ｶﾀｶﾅ半角", "①②③ ～ ￥"}) {
        Meisai &m = d.Meisais().Add();
        m.setItemName(QString::fromUtf8(name));
        m.setItemTanka(1234.5);
        m.setItemSuryo(0.125);
        m.setItemKingaku(154);
    }
    QTest::newRow("slip of three lines") << ListCsvFile::DenpyoHeader() + ListCsvFile::DenpyoRows(d) << 37;

    Customer c;
    // An ID with a comma and a memo with CR LF exercise quoting in the customer row.
    c.setCustomerID(QStringLiteral("K,01"));
    c.setNameKnj(QStringLiteral("髙橋 﨑"));
    c.setPostNumber(QStringLiteral("1234567"));
    c.setMemo(QStringLiteral("a\r\nb"));
    c.setTsukiSeikyu(true);
    c.setShimeBi(QStringLiteral("20日締め"));
    QTest::newRow("customer") << ListCsvFile::CustomerHeader() + ListCsvFile::CustomerRow(c) << 14;

    QTest::newRow("product") << ListCsvFile::ShohinHeader() + ListCsvFile::ShohinRow(samples::product()) << 7;
}

void tst_CsvInCalc::calcReadsEveryField()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the PATH each row is skipped rather than failed.
    if (soffice.isEmpty())
        QSKIP("LibreOffice Calc (soffice) is not installed");
    QFETCH(QString, text);
    QFETCH(int, columns);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    QCOMPARE(ListCsvFile::write(path, text), qsizetype(0));

    // Field separator ",", text delimiter '"', character set 60 (Windows
    // 932), from line 1, every column as text.
    QStringList formats;
    // One entry per column, joined by slashes; three columns, for example, give 1/2/2/2/3/2.
    for (int i = 1; i <= columns; ++i)
        formats << QStringLiteral("%1/2").arg(i);
    QProcess calc;
    calc.setWorkingDirectory(dir.path());
    // A profile inside the temporary directory keeps Calc away from the user's own LibreOffice
    // profile and lets the run start fresh.
    calc.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(dir.filePath("profile")).toString(),
                         QStringLiteral("--headless"),
                         QStringLiteral("--infilter=CSV:44,34,60,1,") + formats.join(QLatin1Char('/')),
                         QStringLiteral("--convert-to"),
                         QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true"),
                         QStringLiteral("--outdir"), dir.filePath(QStringLiteral("out")), path});
    // Calc's first start on a new profile can be slow, so up to three minutes are allowed.
    QVERIFY(calc.waitForFinished(180000));
    QCOMPARE(calc.exitCode(), 0);

    QFile converted(dir.filePath(QStringLiteral("out/list.csv")));
    // If Calc wrote no file, its standard error becomes the failure message.
    QVERIFY2(converted.open(QIODevice::ReadOnly), qPrintable(QString::fromLocal8Bit(calc.readAllStandardError())));
    const QList<QStringList> read = parseCsv(QString::fromUtf8(converted.readAll()));
    // The expected rows are the written text after a CP932 round trip, because that encoded form
    // is what the file on disk holds.
    const QList<QStringList> written = parseCsv(text::fromCp932(text::toCp932(text)));
    QCOMPARE(read, written);
    // Equal lists would also pass if both sides split a row the same wrong way, so each row's
    // width is checked against the expected count.
    for (const QStringList &row : written)
        QCOMPARE(row.size(), columns);
}

QTEST_GUILESS_MAIN(tst_CsvInCalc)
#include "tst_csvincalc.moc"
