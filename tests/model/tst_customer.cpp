/*
 * Tests the Customer model: a full field round trip, trimming and reading rules, refusals with
 * their messages, delete behaviour, statement reuse over a run, and stored values that do not fit.
 * init builds a fresh opened folder before each test and cleanup drops it after, so each test
 * starts with an empty 顧客テーブル. fill sets every field to an edge value: the smallest qint16 rate,
 * an empty fax, a memo with a leading space, an inner CRLF and trailing blanks, with the key
 * supplied by the caller.
 */
#include "core/Globals.h"
#include "model/Customer.h"
#include "StatementCompiles.h"
#include "TestSupport.h"

#include <QtTest>
#include <memory>
#include <optional>

using db::DbError;

namespace {

// Returns the first value of a single-value query, without conversion.
QVariant scalar(const QString &sql)
{
    return connection().scalar(sql);
}

// Fills every settable field. Callers pass the key, including one with an apostrophe.
void fill(Customer &c, const QString &id)
{
    c.setCustomerID(id);
    c.setNameKana(QStringLiteral("やまだしょうてん"));
    c.setNameKnj(QStringLiteral("山田商店"));
    c.setBumon(QStringLiteral("営業部"));
    c.setPostNumber(QStringLiteral("100-0001"));
    c.setAddress1(QStringLiteral("東京都千代田区千代田１－１"));
    c.setAddress2(QStringLiteral("第二ビル"));
    c.setPhone(QStringLiteral("03-1234-5678"));
    c.setFax(QString());
    c.setNebikiRitsu(-32768);
    c.setMemo(QStringLiteral(" 月末に電話\r\n担当：佐藤  "));
    c.setTsukiSeikyu(true);
    c.setShimeBi(QStringLiteral("月末締め"));
    c.setSeikyushoForm(QStringLiteral("標準"));
}

} // namespace

class tst_Customer : public QObject {
    Q_OBJECT

private:
    // Held in an optional so that emplace and reset can create and drop a folder around each test.
    std::optional<testsupport::OpenedProgramFolder> m_folder;

private slots:
    void init()
    {
        m_folder.emplace();
    }
    void cleanup()
    {
        m_folder.reset();
    }

    void everyFieldRoundTrips()
    {
        Customer c;
        fill(c, QStringLiteral("O'BRIEN"));
        QVERIFY(c.Apply());
        // The empty fax is written as NULL and the true flag as 1.
        QVERIFY(scalar(QStringLiteral("SELECT FAX番号 IS NULL AND 月締め請求 = 1 FROM 顧客テーブル")).toBool());

        Customer r;
        // Loads by the apostrophe key. The memo keeps its leading space and CRLF but loses its
        // trailing blanks, and -32768 comes back intact as a qint16.
        QVERIFY(r.Load(QStringLiteral("O'BRIEN")));
        QCOMPARE(r.CustomerID(), QStringLiteral("O'BRIEN"));
        QCOMPARE(r.NameKana(), c.NameKana());
        QCOMPARE(r.NameKnj(), c.NameKnj());
        QCOMPARE(r.Bumon(), c.Bumon());
        QCOMPARE(r.PostNumber(), c.PostNumber());
        QCOMPARE(r.Address1(), c.Address1());
        QCOMPARE(r.Address2(), c.Address2());
        QCOMPARE(r.Phone(), c.Phone());
        QCOMPARE(r.Fax(), QString());
        QCOMPARE(r.NebikiRitsu(), qint16(-32768));
        QCOMPARE(r.Memo(), QStringLiteral(" 月末に電話\r\n担当：佐藤"));
        QCOMPARE(r.TsukiSeikyu(), true);
        QCOMPARE(r.ShimeBi(), c.ShimeBi());
        QCOMPARE(r.SeikyushoForm(), c.SeikyushoForm());

        // Emptying a field of the loaded customer writes Null; zero stays 0.
        r.setBumon(QString());
        r.setNebikiRitsu(0);
        r.setTsukiSeikyu(false);
        // Apply on a loaded record updates its row; COUNT stays 1.
        QVERIFY(r.Apply());
        QVERIFY(scalar(QStringLiteral(
            "SELECT 部門 IS NULL AND 値引率 = 0 AND 月締め請求 = 0 FROM 顧客テーブル")).toBool());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客テーブル")).toInt(), 1);
    }

    void readingDropsTrailingBlanksAndAcceptsYesNo()
    {
        // Written with SQL so the row can hold trailing blanks, an empty string and -1 as the
        // flag; Load gives "山田", an empty QString and true.
        connection().exec(QStringLiteral(
            "INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 部門, 値引率, 月締め請求) "
            "VALUES ('A1', '山田  ', '', 5, -1)"));
        Customer c;
        QVERIFY(c.Load(QStringLiteral("a1"))); // keys compare without case
        QCOMPARE(c.NameKnj(), QStringLiteral("山田"));
        QCOMPARE(c.Bumon(), QString());
        QCOMPARE(c.TsukiSeikyu(), true);
        QCOMPARE(c.NebikiRitsu(), qint16(5));
    }

    void assignmentRules()
    {
        Customer c;
        // Name setters drop CR/LF and outer blanks, so " 山田\r\n商店 " becomes "山田商店". The memo
        // setter keeps the CRLF and the leading space and drops only the trailing one. An ID of
        // only blanks and CRLF becomes empty.
        c.setNameKnj(QStringLiteral(" 山田\r\n商店 "));
        QCOMPARE(c.NameKnj(), QStringLiteral("山田商店"));
        c.setMemo(QStringLiteral(" 山田\r\n商店 "));
        QCOMPARE(c.Memo(), QStringLiteral(" 山田\r\n商店"));
        c.setCustomerID(QStringLiteral(" \r\n "));
        QCOMPARE(c.CustomerID(), QString());
    }

    void refusals_data()
    {
        // kind picks the setup: 0 leaves the key empty, 1 uses "k1" to collide with the stored K1
        // regardless of case, 2 deletes the row under a loaded record, and 3 deletes through the
        // record and then assigns the unused key K2.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty key") << 0 << QStringLiteral("顧客IDが設定されていません。");
        QTest::newRow("new record, key taken") << 1 << QStringLiteral("この顧客は既に存在します。");
        QTest::newRow("loaded record, row gone") << 2 << QStringLiteral("この顧客は存在しません。");
        QTest::newRow("deleted record, other key") << 3 << QStringLiteral("この顧客は存在しません。");
    }
    void refusals()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Customer stored;
        fill(stored, QStringLiteral("K1"));
        QVERIFY(stored.Apply());
        const QString before = scalar(QStringLiteral("SELECT group_concat(顧客名漢字 || 値引率) FROM 顧客テーブル")).toString();

        Customer c;
        if (kind == 1) {
            c.setCustomerID(QStringLiteral("k1"));
        } else if (kind == 2) {
            QVERIFY(c.Load(QStringLiteral("K1")));
            connection().exec(QStringLiteral("DELETE FROM 顧客テーブル"));
        } else if (kind == 3) {
            QVERIFY(c.Load(QStringLiteral("K1")));
            QVERIFY(c.Delete());
            QCOMPARE(c.CustomerID(), QString());
            c.setCustomerID(QStringLiteral("K2"));
        }
        c.setNameKnj(QStringLiteral("別の顧客"));
        QVERIFY(!c.Apply());
        QCOMPARE(c.ErrorMessage(), message);
        // For kinds 0 and 1 the stored row must be unchanged; for 2 and 3 the table is already
        // empty, and the refused Apply must not create a row.
        if (kind < 2)
            QCOMPARE(scalar(QStringLiteral("SELECT group_concat(顧客名漢字 || 値引率) FROM 顧客テーブル")).toString(), before);
        else
            QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客テーブル")).toInt(), 0);
    }

    // Deleted, the record is empty and no longer new: a key assigned again
    // updates that key's row.
    void applyAfterDeleteUpdates()
    {
        Customer a, b;
        fill(a, QStringLiteral("K1"));
        fill(b, QStringLiteral("K2"));
        QVERIFY(a.Apply());
        QVERIFY(b.Apply());
        QVERIFY(a.Delete());
        QCOMPARE(a.NameKnj(), QString());
        a.setCustomerID(QStringLiteral("K2"));
        a.setNameKnj(QStringLiteral("更新後"));
        // This Apply updates K2 rather than inserting, so only K2 remains, carrying the new name.
        QVERIFY(a.Apply());
        QCOMPARE(scalar(QStringLiteral("SELECT group_concat(顧客ID || ':' || ifnull(顧客名漢字, '-')) FROM 顧客テーブル"))
                     .toString(),
                 QStringLiteral("K2:更新後"));
    }

    void loadOfMissingKey()
    {
        Customer c;
        fill(c, QStringLiteral("X"));
        // A failed Load clears the fields that fill set, resets the rate and flag, and sets no
        // error message.
        QVERIFY(!c.Load(QStringLiteral("NONE")));
        QCOMPARE(c.CustomerID(), QString());
        QCOMPARE(c.NameKnj(), QString());
        QCOMPARE(c.NebikiRitsu(), qint16(0));
        QCOMPARE(c.TsukiSeikyu(), false);
        QCOMPARE(c.ErrorMessage(), QString());
        // Still new: the next Apply inserts.
        c.setCustomerID(QStringLiteral("NEW"));
        QVERIFY(c.Apply());
        // Delete after a failed load is refused before the table is touched.
        Customer d;
        QVERIFY(!d.Load(QStringLiteral("NONE")));
        QVERIFY(!d.Delete());
        QCOMPARE(d.ErrorMessage(), QStringLiteral("顧客IDが設定されていません。"));
    }

    void deleteOfAMissingRowIsAnError()
    {
        // Here Delete on a key with no row throws DbError instead of returning false, and the key
        // is kept.
        Customer c;
        c.setCustomerID(QStringLiteral("GHOST"));
        QVERIFY_THROWS_EXCEPTION(DbError, c.Delete());
        QCOMPARE(c.CustomerID(), QStringLiteral("GHOST"));
    }

    // A run over many customers (a list print, a copy, a file of the list)
    // loads each, and a run of saves saves each: the statements are
    // compiled once, not once a customer. Products share the same path.
    void runOverCustomersCompilesItsStatementsOnce()
    {
        const int customers = 20;
        for (int i = 1; i <= customers; ++i) {
            Customer c;
            fill(c, QStringLiteral("C%1").arg(i));
            QVERIFY(c.Apply());
        }
        // Counting starts after the 20 inserts, so only the 20 loads and 20 updates are measured;
        // fewer than 20 compiles means the statements are reused.
        const testsupport::StatementCompiles compiled;
        for (int i = 1; i <= customers; ++i) {
            Customer c;
            QVERIFY(c.Load(QStringLiteral("C%1").arg(i)));
            c.setBumon(QStringLiteral("総務部"));
            QVERIFY(c.Apply());
        }
        QVERIFY2(compiled.count() < customers,
                 qPrintable(QStringLiteral("%1 statements compiled for %2 customers").arg(compiled.count()).arg(customers)));
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM 顧客テーブル WHERE 部門 = '総務部'")).toInt(), customers);
    }

    void storedValueThatDoesNotFit_data()
    {
        // Each row stores a value the loader cannot map to its field: 40000 is above qint16's
        // 32767, the rate is NULL, or the flag is text. Load must throw DbError naming the column.
        QTest::addColumn<QString>("values");
        QTest::addColumn<QString>("column");
        QTest::newRow("rate beyond 16 bits") << "40000, 0" << "値引率";
        QTest::newRow("null rate") << "NULL, 0" << "値引率";
        QTest::newRow("text flag") << "0, 'yes'" << "月締め請求";
    }
    void storedValueThatDoesNotFit()
    {
        QFETCH(QString, values);
        QFETCH(QString, column);
        // values fills the last two columns; only the key 'B' is fixed.
        connection().exec(QStringLiteral("INSERT INTO 顧客テーブル (顧客ID, 値引率, 月締め請求) VALUES ('B', %1)").arg(values));
        Customer c;
        try {
            c.Load(QStringLiteral("B"));
            QFAIL("the value was read");
        } catch (const DbError &e) {
            QVERIFY2(e.description().contains(column), qPrintable(e.description()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Customer)
#include "tst_customer.moc"
