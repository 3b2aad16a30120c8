/*
 * Tests copying slips as clipboard text and pasting them back as new slips. DenpyosText writes the
 * stored slips with the given IDs, and DenpyosFromText parses that text. StoreDenpyos then stores
 * each parsed slip under the next number after the CurrentDenpyoID counter. It returns how many
 * were stored, the first number and any failure message. Each test runs in a fresh program folder
 * with now fixed at 2026/12/09 10:00; cleanup closes the folder and unfixes the time. The helpers
 * read and write the counter and count slips with plain SQL.
 */
#include "TestSupport.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "mainwindow/commands/ClipRecords.h"
#include "mainwindow/commands/SlipPaste.h"

#include <QtTest>
#include <optional>

using namespace clipboardtext;

namespace {

// The counter holds the last number used: pasting two slips after 40 stores 41 and 42 and leaves
// 42.
qint64 counter()
{
    return connection()
        .scalar(QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = 'CurrentDenpyoID'"))
        .toLongLong();
}

// Writes the counter directly, so tests can start it anywhere, including past the last slip
// number.
void setCounter(qint64 value)
{
    connection().exec(
        QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = %1 WHERE 基本情報ID = 'CurrentDenpyoID'").arg(value));
}

// Counting rows in the slip table lets a test confirm that what StoreDenpyos reports matches what
// was stored.
qint64 slipCount()
{
    return connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")).toLongLong();
}

// A stored slip with its stages on and the given lines, amounts that do
// not add up, and a memo of two lines.
void storeSlip(qint32 id, const QStringList &lines)
{
    // The customer ID "GONE" matches no stored customer, and the totals (999, with tax 1) do not
    // match the lines, so a paste that copies values unchanged can be told from one that
    // recomputes them.
    Denpyo d;
    d.setDenpyoID(id);
    d.setNouki(localDateTime(QDate(2026, 12, 20), QTime(0, 0)));
    d.setCustomerID(QStringLiteral("GONE"));
    d.setCustomerName(QStringLiteral("顧客%1").arg(id));
    d.setSummery(999);
    d.setSummeryWithShouhizei(1);
    d.setMemo(QStringLiteral("一\r\n二"));
    d.setMitsumori(true);
    d.setMitsumoriDate(localDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    d.setJuchu(true);
    d.setJuchuDate(localDateTime(QDate(2026, 12, 2), QTime(0, 0)));
    d.setNouhin(true);
    d.setNouhinDate(localDateTime(QDate(2026, 12, 3), QTime(0, 0)));
    // Line amounts run 100, 200, 300 and so on, so the last line of n lines holds 100 * n.
    int amount = 0;
    for (const QString &name : lines) {
        Meisai &m = d.Meisais().Add();
        m.setItemName(name);
        m.setItemKingaku(amount += 100);
    }
    QVERIFY(d.Apply());
}

} // namespace

class tst_SlipPaste : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a new program folder; emplace replaces nothing because cleanup reset it.
    void init()
    {
        setFixedNow(QDateTime(QDate(2026, 12, 9), QTime(10, 0)));
        m_folder.emplace();
    }
    void cleanup()
    {
        m_folder.reset();
        setFixedNow(QDateTime());
    }

    void copiedSlipsBecomeNewSlips();
    void goneSlipsAreLeftOutOfTheCopy();
    void failureSaysHowManyWereStored_data();
    void failureSaysHowManyWereStored();
    void emptyCopyPastesNothing();
    void counterAtTheEndOfTheRange_data();
    void counterAtTheEndOfTheRange();

private:
    // Optional so that init can open a fresh folder and cleanup can close it before now is
    // unfixed.
    std::optional<testsupport::OpenedProgramFolder> m_folder;
};

void tst_SlipPaste::copiedSlipsBecomeNewSlips()
{
    storeSlip(5, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")});
    storeSlip(3, {QStringLiteral("丁")});
    setCounter(40);
    // Copied in the order 5 then 3, and stored under 41 and 42 in that order.
    const QString text = DenpyosText({5, 3});
    auto slips = DenpyosFromText(text);
    QVERIFY(slips);
    const SlipPasteResult result = StoreDenpyos(*slips);
    QCOMPARE(result.stored, 2);
    QCOMPARE(result.failure, QString());
    QCOMPARE(counter(), 42);
    QCOMPARE(slipsPastedMessage(2), QStringLiteral("伝票を2件、貼り付けました。"));

    // In the order copied, each with the lines and amounts it had.
    const struct {
        qint32 id;
        qint32 from;
        QStringList lines;
    } expected[] = {{41, 5, {"甲", "乙", "丙"}}, {42, 3, {"丁"}}};
    for (const auto &e : expected) {
        Denpyo pasted;
        QVERIFY(pasted.Load(e.id));
        QCOMPARE(pasted.CustomerName(), QStringLiteral("顧客%1").arg(e.from));
        QCOMPARE(pasted.CustomerID(), QStringLiteral("GONE"));
        QCOMPARE(pasted.Summery(), 999);
        QCOMPARE(pasted.SummeryWithShouhizei(), 1);
        QCOMPARE(pasted.Memo(), QStringLiteral("一\r\n二"));
        QCOMPARE(pasted.Nouki().date(), QDate(2026, 12, 20));
        // The paste clears every stage and its date, sets InsertDate to the fixed now, and leaves
        // ModifyDate zero.
        QVERIFY(!pasted.Mitsumori() && !pasted.Juchu() && !pasted.Nouhin() && !pasted.Seikyu() && !pasted.Nyukin());
        QVERIFY(isZeroDate(pasted.MitsumoriDate()) && isZeroDate(pasted.JuchuDate())
                && isZeroDate(pasted.NouhinDate()));
        QCOMPARE(pasted.InsertDate(), now());
        QVERIFY(isZeroDate(pasted.ModifyDate()));
        QStringList names;
        for (const Meisai &m : pasted.Meisais())
            names << m.ItemName();
        QCOMPARE(names, e.lines);
        QCOMPARE(pasted.Meisais().Item(pasted.Meisais().Count()).ItemKingaku(), 100 * e.lines.size());
    }
    // Pasting again stores further copies under the following numbers.
    auto again = DenpyosFromText(text);
    // Parsing the same text again stores two more copies, at 43 and 44.
    QCOMPARE(StoreDenpyos(*again).stored, 2);
    QCOMPARE(counter(), 44);
}

void tst_SlipPaste::goneSlipsAreLeftOutOfTheCopy()
{
    storeSlip(1, {QStringLiteral("a")});
    storeSlip(2, {QStringLiteral("b")});
    // ID 99 does not exist, so it is left out: the count reads 2 and the entries are numbered 1
    // and 2 by position, with no third.
    const QString text = DenpyosText({2, 99, 1});
    QVERIFY(text.startsWith(QStringLiteral("Quorvex5\r\nオブジェクト/伝票\r\n件数/2\r\n1/伝票番号//2\r\n")));
    QVERIFY(text.contains(QStringLiteral("\r\n2/伝票番号//1\r\n")));
    QVERIFY(!text.contains(QStringLiteral("\r\n3/")));
}

// Slip 1 is copied three times. From 10, a slip at 12 lets 11 in and then collides, so 1 is
// stored; a slip at 11 collides first, so 0 are stored and the count sentence is left off. From
// 999999998, only 999999999 fits, so 1 is stored.
void tst_SlipPaste::failureSaysHowManyWereStored_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("taken");
    QTest::addColumn<int>("stored");
    QTest::addColumn<QString>("failure");
    QTest::newRow("second number taken")
        << qint64(10) << 12 << 1
        << "伝票の貼り付けに失敗しました。(この伝票は既に存在します。)\n1件の伝票は貼り付けられています。";
    QTest::newRow("first number taken") << qint64(10) << 11 << 0
                                        << "伝票の貼り付けに失敗しました。(この伝票は既に存在します。)";
    QTest::newRow("no number left")
        << qint64(999999998) << 0 << 1
        << "伝票の貼り付けに失敗しました。(伝票番号がこれ以上ありません。)\n1件の伝票は貼り付けられています。";
}

void tst_SlipPaste::failureSaysHowManyWereStored()
{
    QFETCH(qint64, start);
    QFETCH(int, taken);
    storeSlip(1, {QStringLiteral("a")});
    // A taken value of 0 means no slip blocks a number.
    if (taken)
        storeSlip(taken, {QStringLiteral("x")});
    setCounter(start);
    const qint64 before = slipCount();
    auto slips = DenpyosFromText(DenpyosText({1, 1, 1}));
    QVERIFY(slips);
    const SlipPasteResult result = StoreDenpyos(*slips);
    QTEST(result.stored, "stored");
    QTEST(result.failure, "failure");
    // Slips stored before a failure remain; the count grows by exactly the number reported.
    QCOMPARE(slipCount(), before + result.stored);
}

// A fresh folder holds no slips, and the empty copy is still a valid text with a count of 0.
void tst_SlipPaste::emptyCopyPastesNothing()
{
    const QString text = DenpyosText({});
    QCOMPARE(text, QStringLiteral("Quorvex5\r\nオブジェクト/伝票\r\n件数/0\r\n"));
    auto slips = DenpyosFromText(text);
    QVERIFY(slips);
    QCOMPARE(StoreDenpyos(*slips).stored, 0);
    QCOMPARE(slipCount(), 0);
}

// The last slip number is 999,999,999, the most the slip-number boxes
// take; a counter at it, or above it (the sqlite3 shell writes any 32-bit
// value), leaves no number: the paste is refused and nothing is stored.
void tst_SlipPaste::counterAtTheEndOfTheRange_data()
{
    // A counter one below 999999999 stores one slip at 999999999; at or above it, nothing is
    // stored, and the first number is 0.
    QTest::addColumn<qint64>("start");
    QTest::addColumn<int>("stored");
    QTest::addColumn<qint32>("number");
    QTest::newRow("one below the last") << qint64(999999998) << 1 << qint32(999999999);
    QTest::newRow("at the last") << qint64(999999999) << 0 << qint32(0);
    QTest::newRow("at the largest 32-bit value") << qint64(2147483647) << 0 << qint32(0);
}

void tst_SlipPaste::counterAtTheEndOfTheRange()
{
    QFETCH(qint64, start);
    QFETCH(int, stored);
    QFETCH(qint32, number);
    storeSlip(1, {QStringLiteral("a")});
    setCounter(start);
    auto slips = DenpyosFromText(DenpyosText({1}));
    QVERIFY(slips);
    const SlipPasteResult result = StoreDenpyos(*slips);
    QCOMPARE(result.stored, stored);
    QCOMPARE(result.firstNumber, number);
    QCOMPARE(result.failure,
             stored ? QString() : QStringLiteral("伝票の貼り付けに失敗しました。(伝票番号がこれ以上ありません。)"));
    QCOMPARE(slipCount(), 1 + stored);
    // A refused paste leaves the counter where it was; a paste that stores moves it to the last
    // number used.
    QCOMPARE(counter(), stored ? qint64(number) : start);
}

// The tests open no windows, so they run without a GUI application.
QTEST_GUILESS_MAIN(tst_SlipPaste)
#include "tst_slippaste.moc"
