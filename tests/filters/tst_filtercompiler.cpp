/*
 * Checks the filter compiler. fnMakeDenpyoSQLWHERE, fnMakeCustomerSQLWHERE and
 * fnMakeShohinSQLWHERE read a saved filter by name and produce SQL conditions; the tests compare
 * these as text, then run them against rows seeded once in initTestCase. Filters are built either
 * as the editor would build them (writeFilter, which takes caption and column from each kind's
 * item table) or line by line (writeRaw), to reach forms the editor never writes. The item tables
 * are initialised before any compile. init fixes the clock at 2024-05-15 10:00 because period
 * words such as 今月 and 昨日 are expanded from it. A responder records every message and answers Ok,
 * so failures show up in m_messages.
 */
#include "FullFileSystem.h"
#include "TestSupport.h"
#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Tables.h"
#include "filters/FilterCompiler.h"
#include "filters/SearchConditionKey.h"
#include "filters/SearchFilterFile.h"
#include "filters/SearchFilterKind.h"
#include "model/Customers.h"
#include "model/Shohins.h"
#include "model/denpyos.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"
#include "TestMain.h"

#include <QFile>
#include <QtTest>

namespace {

// One condition as the editor would add it: the field's node key, the code
// and the value; label and column come from the kind's search items.
struct Cond {
    // Node key of the field in the kind's item table, such as rt0D.
    QString field;
    // Condition code, for example N00 for a number range or I21 for an id.
    QString code;
    // Raw value in the form its code takes, for example two nine-digit bounds or a pair of dates.
    QString value;
};
using Conds = QVector<Cond>;

// Finds the item spec by node key and fails, naming the key, if none matches. Conditions with the
// same key share one field record, in the order first seen, so the file is grouped by field. Each
// condition is stamped one second after the previous one, starting at 09:00:01 on 2024-05-01, and
// its key is code, column, '@' and value.
void writeFilter(SearchFilterKind kind, const QString &name, const Conds &conditions)
{
    SearchFilterFile file;
    QDateTime moment(QDate(2024, 5, 1), QTime(9, 0, 0));
    for (const Cond &c : conditions) {
        KensakuItemSpec item;
        for (const QString &text : searchfilter::itemTable(kind)) {
            if (KensakuItemSpec::parse(text).nodeKey == c.field)
                item = KensakuItemSpec::parse(text);
        }
        // A failing QVERIFY2 returns from this helper only; the test is marked failed and no file
        // is written.
        QVERIFY2(!item.nodeKey.isEmpty(), qPrintable(c.field));
        auto field = std::find_if(file.fields.begin(), file.fields.end(),
                                  [&](const SearchFilterField &f) { return f.key == c.field; });
        if (field == file.fields.end()) {
            file.fields.append({item.nodeKey, item.caption, {}});
            field = file.fields.end() - 1;
        }
        moment = moment.addSecs(1);
        const QString key = c.code + item.column + QLatin1Char('@') + c.value;
        field->conditions.append({SearchConditionKey::stamped(moment, key), SearchConditionKey::displayText(c.code, c.value)});
    }
    file.write(searchfilter::filePath(kind, name));
}

// Writes each entry as its own double-quoted line, bypassing SearchFilterFile. In these tests, two
// P lines (node key, then caption) open a field record, and a condition is a key line from rawKey
// followed by a C line of display text.
void writeRaw(SearchFilterKind kind, const QString &name, const QStringList &contents)
{
    QStringList lines;
    for (const QString &c : contents)
        lines << QLatin1Char('"') + c + QLatin1Char('"');
    text::writeLines(searchfilter::filePath(kind, name), lines);
}

QString rawKey(const QString &withoutStamp)
{
    // Puts a fixed stamp part of fixed width before the key, so the line has the layout of a
    // stamped condition key.
    return QStringLiteral("C45413.5          ") + withoutStamp;
}

// Loads the slip list with the compiled slip and line conditions, ordered by 伝票番号, and returns the
// slip numbers.
QList<qint32> slipIds(const QString &where, const QString &lines)
{
    denpyos list;
    list.Load(where, lines, QStringLiteral("伝票テーブル.伝票番号"));
    QList<qint32> ids;
    for (const DenpyoDisplay &row : list)
        ids << row.DenpyoID();
    return ids;
}

} // namespace

// Registers Conds with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Conds)

class tst_FilterCompiler : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;
    // Every message request raised during a test; init clears it.
    QList<ui::MessageRequest> m_messages;

    // Rows chosen for the edge cases below. Slip 1 has its 作成日付 at the last second of May and
    // lines X-100 (a bolt) and Y-200. Slip 3's customer id is lower case (a015). Slip 11 has a Z-1
    // line and a total of 1000. The O'Neil names test quoting and case, and prices 99.5 and 1000.5
    // sit just outside 100～1000. A doubled quote in the SQL literal stores a single quote.
    void seed()
    {
        auto &db = connection();
        const QString slip = QStringLiteral(
            "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 合計消費税込み, 見積もり, 作成日付, 更新日付) "
            "VALUES (%1, '%2', '%3', '%4', %5, %6, '%7', '%7')");
        db.exec(slip.arg(1).arg("2024/05/01", "A011", "O''Neil商会").arg(500).arg(1).arg("2024/05/31 23:59:59"));
        db.exec(slip.arg(2).arg("2024/05/31", "A02", "ONeil").arg(999).arg(0).arg("2024/06/01 00:00:00"));
        db.exec(slip.arg(3).arg("2024/04/30", "a015", "Oneil").arg(1001).arg(1).arg("2024/04/30 10:00:00"));
        db.exec(slip.arg(11).arg("2024/06/01", "B01", "北").arg(1000).arg(0).arg("2024/05/01 00:00:00"));
        const QString line = QStringLiteral(
            "INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名) VALUES (%1, %2, '%3', '%4', '%5')");
        db.exec(line.arg(1).arg(1).arg("X-100", "B6", "六角ボルト"));
        db.exec(line.arg(1).arg(2).arg("Y-200", "N6", "ナット"));
        db.exec(line.arg(2).arg(1).arg("Y-200", "W6", "ワッシャー"));
        db.exec(line.arg(11).arg(1).arg("Z-1", "B8", "ボルト"));

        const QString customer = QStringLiteral(
            "INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 所在地１, 所在地２, 値引率, 月締め請求) "
            "VALUES ('%1', '%2', '%3', '%4', %5, %6)");
        db.exec(customer.arg("C001", "一", "横浜市中区", "").arg(5).arg(1));
        db.exec(customer.arg("C002", "二", "神奈川県", "横浜ビル").arg(10).arg(0));
        db.exec(customer.arg("D123", "O''Neil", "東京都", "").arg(11).arg(1));

        const QString product = QStringLiteral(
            "INSERT INTO 商品テーブル (商品ID, 製造元, 単価) VALUES ('%1', '%2', %3)");
        db.exec(product.arg("P1", "東京").arg(99.5));
        db.exec(product.arg("P2", "大阪").arg(100));
        db.exec(product.arg("P3", "東京").arg(1000));
        db.exec(product.arg("P4", "東京").arg(1000.5));
        db.exec(product.arg("P5", "名古屋").arg(550));
    }

private slots:
    // The item tables are initialised before any compile, and the rows are seeded once for the
    // whole class.
    void initTestCase()
    {
        m_folder.open();
        InitDenpyoKensakuItems();
        InitCustomerKensakuItems();
        InitShohinKensakuItems();
        seed();
        // Messages are recorded instead of shown, and each is answered Ok.
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r;
            return ui::Answer::Ok;
        });
    }

    void cleanupTestCase() { ui::setMessageResponder({}); }

    void init()
    {
        m_messages.clear();
        // A mid-month day: 今月 spans 2024/05/01 to 2024/05/31, and 昨日 is 2024/05/14.
        setFixedNow(QDateTime(QDate(2024, 5, 15), QTime(10, 0, 0)));
    }

    void cleanup() { setFixedNow(QDateTime()); }

    void slipWorkedExample()
    {
        // N00 holds two nine-digit bounds, so 1 and 10 become "> 0 AND < 11". The two rt0D
        // conditions are OR-ed, while different fields are AND-ed, each in its own parentheses
        // after the fixed ((1 = 1)). 今月 is padded to 16 characters, the width of a date pair.
        writeFilter(SearchFilterKind::Denpyo, QStringLiteral("例"),
                    {{"rt0D", "N00", "000000001000000010"},
                     {"rt0D", "N00", "000000020000000030"},
                     {"rt1D", "I21", "A01*"},
                     {"rtND", "Y00", "Y"},
                     {"rtBD", "D00", QStringLiteral("今月").leftJustified(16)},
                     {"rtLD", "T00", "24/05/0124/05/31"},
                     {"rt5D", "S33", "ボルト"},
                     {"rt3D", "I31", "X-1*"},
                     {"rt3D", "I31", "Y-200"}});
        QString where;
        QString lines;
        // Conditions on line columns go into lines, not into where.
        QVERIFY(fnMakeDenpyoSQLWHERE(QStringLiteral("例"), where, lines));
        // The T00 upper bound '2024/05/319' is compared as text: '2024/05/31 23:59:59' sorts below
        // it because a space precedes '9', so slip 1, created in the last second of May, is kept.
        QCOMPARE(where,
                 QStringLiteral("((1 = 1)) AND (( 伝票テーブル.伝票番号 > 0 AND 伝票テーブル.伝票番号 < 11) OR ( "
                                "伝票テーブル.伝票番号 > 19 AND 伝票テーブル.伝票番号 < 31)) AND (( 伝票テーブル.顧客ID "
                                "LIKE 'A01%' )) AND (( 伝票テーブル.見積もり = TRUE )) AND (( 伝票テーブル.納期 >= "
                                "'2024/05/01' AND 伝票テーブル.納期 <= '2024/05/31')) AND (( 伝票テーブル.作成日付 >= "
                                "'2024/05/01' AND 伝票テーブル.作成日付 <= '2024/05/319'))"));
        QCOMPARE(lines, QStringLiteral(" (( 明細テーブル.品名 LIKE '%ボルト%')) AND (( 明細テーブル.商品ID LIKE 'X-1%' ) "
                                       "OR ( 明細テーブル.商品ID = 'Y-200' ))"));
        // A valid filter raises no message.
        QVERIFY(m_messages.isEmpty());
        // Slip 1 meets all: its bolt line is X-100, its 作成日付 the last
        // second of the month.
        QCOMPARE(slipIds(where, lines), QList<qint32>{1});
    }

    void customerWorkedExample()
    {
        writeFilter(SearchFilterKind::Customer, QStringLiteral("例"),
                    {{"rt9D", "N00", "000000005000000010"},
                     {"rt6D", "S00", "横浜"},
                     {"rtBD", "Z00", "Y"},
                     {"rt1D", "I21", "C00*"},
                     {"rt1D", "I21", "D123"}});
        QString where = QStringLiteral("old");
        // The preset text is replaced, not appended to.
        QVERIFY(fnMakeCustomerSQLWHERE(QStringLiteral("例"), where));
        // Customer conditions have no leading ((1 = 1)), and S00 on the address looks in both
        // address columns. C002 fails monthly billing and D123 is in 東京, so only C001 remains.
        QCOMPARE(where, QStringLiteral("(( 値引率 > 4 AND 値引率 < 11)) AND (( 所在地１ LIKE '%横浜%'  OR 所在地２ LIKE "
                                       "'%横浜%' )) AND ((月締め請求 = TRUE )) AND (( 顧客ID LIKE 'C00%' ) OR ( 顧客ID "
                                       "= 'D123' ))"));
        Customers list;
        list.Load(where, QString());
        QCOMPARE(list.Count(), 1);
        QCOMPARE(list.Item(1).CustomerID(), QStringLiteral("C001"));
    }

    // 単価 holds fractions: the range keeps its own bounds, so 99.5 and
    // 1000.5 stay out of 100～1000.
    void productWorkedExample()
    {
        // K00 keeps its bounds inclusive, so 000000100000001000 gives ">= 100 AND <= 1000",
        // whereas N00 moves each bound out by one. P2 (大阪, 100) and P3 (東京, 1000) pass, and P5's
        // maker matches neither value.
        writeFilter(SearchFilterKind::Shohin, QStringLiteral("例"),
                    {{"rt5D", "K00", "000000100000001000"}, {"rt4D", "S34", "東京"}, {"rt4D", "S34", "大阪"}});
        QString where;
        QVERIFY(fnMakeShohinSQLWHERE(QStringLiteral("例"), where));
        QCOMPARE(where, QStringLiteral("(( 単価 >= 100 AND 単価 <= 1000)) AND (( 製造元 LIKE '%東京%' ) OR ( 製造元 "
                                       "LIKE '%大阪%' ))"));
        Shohins list;
        list.Load(where);
        QStringList ids;
        for (const ShohinDisplay &row : list)
            ids << row.ShohinID();
        QCOMPARE(ids, (QStringList{QStringLiteral("P2"), QStringLiteral("P3")}));
    }

    void slipConditions_data()
    {
        QTest::addColumn<Conds>("conditions");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QList<qint32>>("ids");

        // No conditions give the fixed ((1 = 1)), which selects every slip.
        QTest::newRow("no conditions") << Conds{} << "((1 = 1))" << "" << QList<qint32>{1, 2, 3, 11};
        QTest::newRow("only line conditions")
            << Conds{{"rt5D", "S33", "ボルト"}} << "((1 = 1))" << " (( 明細テーブル.品名 LIKE '%ボルト%'))"
            << QList<qint32>{1, 11};
        // The two line fields must hold on the same line. Slip 1's ボルト line is X-100 and its Y-200
        // line is a nut, so nothing matches.
        QTest::newRow("line fields hold on one line")
            << Conds{{"rt5D", "S33", "ボルト"}, {"rt3D", "I31", "Y-200"}} << "((1 = 1))"
            << " (( 明細テーブル.品名 LIKE '%ボルト%')) AND (( 明細テーブル.商品ID = 'Y-200' ))" << QList<qint32>{};
        // Equal bounds 2～2 widen to > 1 AND < 3, which still selects slip 2 only.
        QTest::newRow("equal bounds")
            << Conds{{"rt0D", "N00", "000000002000000002"}}
            << "((1 = 1)) AND (( 伝票テーブル.伝票番号 > 1 AND 伝票テーブル.伝票番号 < 3))" << "" << QList<qint32>{2};
        // A zero lower bound becomes -1. Totals 500 and 999 pass, while 1000 and 1001 fail the
        // strict < 1000.
        QTest::newRow("lower bound zero")
            << Conds{{"rt7D", "K00", "000000000000000999"}}
            << "((1 = 1)) AND (( 伝票テーブル.合計消費税込み > -1 AND 伝票テーブル.合計消費税込み < 1000))" << ""
            << QList<qint32>{1, 2};
        QTest::newRow("id star alone")
            << Conds{{"rt1D", "I21", "*"}} << "((1 = 1)) AND (( 伝票テーブル.顧客ID LIKE '%' ))" << ""
            << QList<qint32>{1, 2, 3, 11};
        // The SQL keeps the typed case, yet slip 3's a015 matches, so the database compares this
        // LIKE without regard to case.
        QTest::newRow("id prefix ignores case")
            << Conds{{"rt1D", "I21", "A01*"}} << "((1 = 1)) AND (( 伝票テーブル.顧客ID LIKE 'A01%' ))" << ""
            << QList<qint32>{1, 3};
        QTest::newRow("stage not set")
            << Conds{{"rtND", "Y00", "N"}} << "((1 = 1)) AND (( 伝票テーブル.見積もり = FALSE ))" << ""
            << QList<qint32>{2, 11};
        QTest::newRow("quote doubled")
            << Conds{{"rt2D", "S22", "O'Neil"}} << "((1 = 1)) AND (( 伝票テーブル.顧客名 LIKE '%O''Neil%' ))" << ""
            << QList<qint32>{1};
        // A typed % goes into the pattern unescaped and matches any text between O and Neil. All
        // three O'Neil-like names match, since case is ignored.
        QTest::newRow("typed wildcard kept")
            << Conds{{"rt2D", "S22", "O%Neil"}} << "((1 = 1)) AND (( 伝票テーブル.顧客名 LIKE '%O%Neil%' ))" << ""
            << QList<qint32>{1, 2, 3};
        QTest::newRow("quote in a line id")
            << Conds{{"rt3D", "I31", "X'*"}} << "((1 = 1))" << " (( 明細テーブル.商品ID LIKE 'X''%' ))"
            << QList<qint32>{};
        // The pair 30/01/15 to 99/12/31 becomes 2030/01/15 to 2099/12/31.
        QTest::newRow("date pair of another century window")
            << Conds{{"rtBD", "D00", "30/01/1599/12/31"}}
            << "((1 = 1)) AND (( 伝票テーブル.納期 >= '2030/01/15' AND 伝票テーブル.納期 <= '2099/12/31'))" << ""
            << QList<qint32>{};
        // With 今月 on a time column, the 作成日付 of slips 1 and 11 fall in May, while slip 2's
        // midnight of June 1 does not.
        QTest::newRow("time column keeps the last day")
            << Conds{{"rtLD", "T00", "今月"}}
            << "((1 = 1)) AND (( 伝票テーブル.作成日付 >= '2024/05/01' AND 伝票テーブル.作成日付 <= '2024/05/319'))"
            << "" << QList<qint32>{1, 11};
        // The two 納期 conditions are OR-ed, and 昨日 gives 2024/05/14 for both bounds. Slip 11, due
        // 2024/06/01 and of customer B01, meets both fields.
        QTest::newRow("fields and OR")
            << Conds{{"rtBD", "D00", "24/05/3124/06/30"}, {"rtBD", "D00", "昨日"}, {"rt1D", "I21", "B01"}}
            << "((1 = 1)) AND (( 伝票テーブル.納期 >= '2024/05/31' AND 伝票テーブル.納期 <= '2024/06/30') OR ( "
               "伝票テーブル.納期 >= '2024/05/14' AND 伝票テーブル.納期 <= '2024/05/14')) AND (( 伝票テーブル.顧客ID = "
               "'B01' ))"
            << "" << QList<qint32>{11};
    }

    void slipConditions()
    {
        QFETCH(Conds, conditions);
        QFETCH(QString, where);
        QFETCH(QString, lines);
        QFETCH(QList<qint32>, ids);
        writeFilter(SearchFilterKind::Denpyo, QStringLiteral("f"), conditions);
        QString gotWhere;
        // Preset to show that an empty line condition overwrites it.
        QString gotLines = QStringLiteral("old");
        QVERIFY(fnMakeDenpyoSQLWHERE(QStringLiteral("f"), gotWhere, gotLines));
        QCOMPARE(gotWhere, where);
        QCOMPARE(gotLines, lines);
        QCOMPARE(slipIds(gotWhere, gotLines), ids);
        QVERIFY(m_messages.isEmpty());
    }

    // A condition belongs to the field record above it, whatever its
    // column: the conditions of one record are OR-ed. Columns outside the
    // kind's search items are still refused.
    void conditionsGroupByFieldRecord_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QStringList>("ids");
        const int slip = int(SearchFilterKind::Denpyo);
        const int customer = int(SearchFilterKind::Customer);
        const int product = int(SearchFilterKind::Shohin);
        // The record's second condition is on another slip column, yet the two are OR-ed. Slips 1
        // and 3 are estimates, and slip 11 is customer B01's.
        QTest::newRow("slip: two slip columns")
            << slip << QStringList{"Prt1D", "P顧客ID", rawKey("I21顧客ID@B01"), "C", rawKey("Y00見積もり@Y"), "C"}
            << true << "((1 = 1)) AND (( 伝票テーブル.顧客ID = 'B01' ) OR ( 伝票テーブル.見積もり = TRUE ))" << ""
            << QStringList{"1", "3", "11"};
        QTest::newRow("slip: two line columns")
            << slip << QStringList{"Prt5D", "P品名", rawKey("S33品名@ナット"), "C", rawKey("I31商品ID@Z-1"), "C"}
            << true << "((1 = 1))" << " (( 明細テーブル.品名 LIKE '%ナット%') OR ( 明細テーブル.商品ID = 'Z-1' ))"
            << QStringList{"1", "11"};
        // A line column under a slip field record becomes a subquery over 明細テーブル inside where.
        const QString lineInSlip = QStringLiteral(
            "( 伝票テーブル.伝票番号 IN (SELECT 明細テーブル.伝票番号 FROM 明細テーブル WHERE 明細テーブル.品名 LIKE "
            "'%ナット%'))");
        QTest::newRow("slip: slip and line column")
            << slip << QStringList{"Prt1D", "P顧客ID", rawKey("I21顧客ID@B01"), "C", rawKey("S33品名@ナット"), "C"}
            << true << "((1 = 1)) AND (( 伝票テーブル.顧客ID = 'B01' ) OR " + lineInSlip + ")" << ""
            << QStringList{"1", "11"};
        // The first record holds a line column and a slip column, so it goes into where; the later
        // 商品ID record is a line field alone, so it goes into lines. Only slip 11 has a Z-1 line.
        QTest::newRow("slip: line column first, then a line field")
            << slip
            << QStringList{"Prt5D", "P品名", rawKey("S33品名@ナット"), "C", rawKey("I21顧客ID@B01"), "C",
                           "Prt3D", "P商品ID", rawKey("I31商品ID@Z-1"), "C"}
            << true << "((1 = 1)) AND (" + lineInSlip + " OR ( 伝票テーブル.顧客ID = 'B01' ))"
            << " (( 明細テーブル.商品ID = 'Z-1' ))" << QStringList{"11"};
        QTest::newRow("customer: id and address")
            << customer << QStringList{"Prt1D", "P顧客ID", rawKey("I21顧客ID@D123"), "C", rawKey("S00所在地@横浜"), "C"}
            << true << "(( 顧客ID = 'D123' ) OR ( 所在地１ LIKE '%横浜%'  OR 所在地２ LIKE '%横浜%' ))" << ""
            << QStringList{"C001", "C002", "D123"};
        // A column outside the customer item table makes the whole filter invalid.
        QTest::newRow("customer: unknown second column")
            << customer << QStringList{"Prt1D", "P顧客ID", rawKey("I21顧客ID@D123"), "C", rawKey("S00備考@x"), "C"}
            << false << "" << "" << QStringList{};
        QTest::newRow("product: maker and price")
            << product
            << QStringList{"Prt4D", "P製造元", rawKey("S34製造元@大阪"), "C", rawKey("K00単価@000001000000001000"), "C"}
            << true << "(( 製造元 LIKE '%大阪%' ) OR ( 単価 >= 1000 AND 単価 <= 1000))" << ""
            << QStringList{"P2", "P3"};
        QTest::newRow("product: unknown second column")
            << product << QStringList{"Prt4D", "P製造元", rawKey("S34製造元@大阪"), "C", rawKey("S34原価@1"), "C"}
            << false << "" << "" << QStringList{};
    }

    void conditionsGroupByFieldRecord()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, contents);
        QFETCH(bool, valid);
        QFETCH(QString, where);
        QFETCH(QString, lines);
        QFETCH(QStringList, ids);
        const auto k = SearchFilterKind(kind);
        const QString name = QStringLiteral("組");
        writeRaw(k, name, contents);
        // Preset so that an invalid filter can be seen to leave it untouched.
        QString gotWhere = QStringLiteral("w");
        QString gotLines;
        QStringList gotIds;
        bool ok = false;
        if (k == SearchFilterKind::Denpyo) {
            ok = fnMakeDenpyoSQLWHERE(name, gotWhere, gotLines);
            if (ok) {
                for (const qint32 id : slipIds(gotWhere, gotLines))
                    gotIds << QString::number(id);
            }
        } else if (k == SearchFilterKind::Customer) {
            ok = fnMakeCustomerSQLWHERE(name, gotWhere);
            if (ok) {
                Customers list;
                list.Load(gotWhere, QString());
                for (const CustomerDisplay &row : list)
                    gotIds << row.CustomerID();
            }
        } else {
            ok = fnMakeShohinSQLWHERE(name, gotWhere);
            if (ok) {
                Shohins list;
                list.Load(gotWhere);
                for (const ShohinDisplay &row : list)
                    gotIds << row.ShohinID();
            }
        }
        QCOMPARE(ok, valid);
        if (!valid) {
            QCOMPARE(gotWhere, QStringLiteral("w"));
            QCOMPARE(m_messages.size(), 1);
            // The message ends with the filter name 組 followed by 不正.
            QVERIFY(m_messages[0].text.endsWith(QStringLiteral("組が不正です。")));
            return;
        }
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(gotWhere, where);
        QCOMPARE(gotLines, lines);
        QCOMPARE(gotIds, ids);
    }

    void fieldsWithoutConditions()
    {
        // Field records without conditions add nothing beyond ((1 = 1)). An empty customer file
        // gives an empty where, which loads all three customers.
        writeRaw(SearchFilterKind::Denpyo, QStringLiteral("空"), {"Prt0D", "P伝票番号", "PrtBD", "P納期"});
        QString where;
        QString lines = QStringLiteral("old");
        QVERIFY(fnMakeDenpyoSQLWHERE(QStringLiteral("空"), where, lines));
        QCOMPARE(where, QStringLiteral("((1 = 1))"));
        QCOMPARE(lines, QString());

        writeRaw(SearchFilterKind::Customer, QStringLiteral("空"), {});
        where = QStringLiteral("old");
        QVERIFY(fnMakeCustomerSQLWHERE(QStringLiteral("空"), where));
        QCOMPARE(where, QString());
        Customers all;
        all.Load(where, QString());
        QCOMPARE(all.Count(), 3);
    }

    void readyConditionPassesThrough_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("where");
        // A name starting with '/' is taken as a ready condition: the rest is returned as where
        // and lines is emptied, while "/" alone gives an empty where.
        QTest::newRow("slash alone") << "/" << "";
        QTest::newRow("one day") << "/(納期 = '2024/05/01')" << "(納期 = '2024/05/01')";
    }

    void readyConditionPassesThrough()
    {
        QFETCH(QString, name);
        QFETCH(QString, where);
        QString gotWhere;
        QString gotLines = QStringLiteral("old");
        QVERIFY(fnMakeDenpyoSQLWHERE(name, gotWhere, gotLines));
        QCOMPARE(gotWhere, where);
        QCOMPARE(gotLines, QString());
        if (!where.isEmpty())
            QCOMPARE(slipIds(gotWhere, gotLines), QList<qint32>{1});
    }

    void periodExpandedOnEveryCall()
    {
        // 今日 is expanded on each compile, not when the filter is saved: the same file selects slip
        // 1 on May 1 and slip 2 on May 31.
        writeFilter(SearchFilterKind::Denpyo, searchfilter::kTemporaryName, {{"rtBD", "D00", "今日"}});
        QString where;
        QString lines;
        setFixedNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        QVERIFY(fnMakeDenpyoSQLWHERE(searchfilter::kTemporaryName, where, lines));
        QCOMPARE(slipIds(where, lines), QList<qint32>{1});
        setFixedNow(QDateTime(QDate(2024, 5, 31), QTime(8, 0)));
        QVERIFY(fnMakeDenpyoSQLWHERE(searchfilter::kTemporaryName, where, lines));
        QCOMPARE(slipIds(where, lines), QList<qint32>{2});
    }

    void customerConditions_data()
    {
        QTest::addColumn<Conds>("conditions");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("ids");
        // The address matches on either line: C001 through 所在地１, C002 through 所在地２.
        QTest::newRow("address on the second line")
            << Conds{{"rt6D", "S00", "横浜"}} << "(( 所在地１ LIKE '%横浜%'  OR 所在地２ LIKE '%横浜%' ))"
            << QStringList{"C001", "C002"};
        // 3～3 widens to > 2 AND < 4, and no customer has a rate of 3.
        QTest::newRow("equal bounds") << Conds{{"rt9D", "N00", "000000003000000003"}}
                                      << "(( 値引率 > 2 AND 値引率 < 4))" << QStringList{};
        QTest::newRow("monthly billing off") << Conds{{"rtBD", "Z00", "N"}} << "((月締め請求 = FALSE ))"
                                             << QStringList{"C002"};
        QTest::newRow("O'Neil") << Conds{{"rt3D", "S22", "O'Neil"}} << "(( 顧客名漢字 LIKE '%O''Neil%' ))"
                                << QStringList{"D123"};
    }

    void customerConditions()
    {
        QFETCH(Conds, conditions);
        QFETCH(QString, where);
        QFETCH(QStringList, ids);
        writeFilter(SearchFilterKind::Customer, QStringLiteral("f"), conditions);
        QString got;
        QVERIFY(fnMakeCustomerSQLWHERE(QStringLiteral("f"), got));
        QCOMPARE(got, where);
        Customers list;
        list.Load(got, QString());
        QStringList gotIds;
        for (const CustomerDisplay &row : list)
            gotIds << row.CustomerID();
        QCOMPARE(gotIds, ids);
    }

    void productConditions_data()
    {
        QTest::addColumn<Conds>("conditions");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("one condition") << Conds{{"rt4D", "S34", "東京"}} << "(( 製造元 LIKE '%東京%' ))"
                                       << QStringList{"P1", "P3", "P4"};
        // The inclusive range 99～100 takes in both 99.5 and 100.
        QTest::newRow("price range of one fraction")
            << Conds{{"rt5D", "K00", "000000099000000100"}} << "(( 単価 >= 99 AND 単価 <= 100))"
            << QStringList{"P1", "P2"};
        // Q1 matches no product, and the P* prefix selects all five.
        QTest::newRow("id prefix and exact id")
            << Conds{{"rt1D", "I31", "P*"}, {"rt1D", "I31", "Q1"}} << "(( 商品ID LIKE 'P%' ) OR ( 商品ID = 'Q1' ))"
            << QStringList{"P1", "P2", "P3", "P4", "P5"};
    }

    void productConditions()
    {
        QFETCH(Conds, conditions);
        QFETCH(QString, where);
        QFETCH(QStringList, ids);
        writeFilter(SearchFilterKind::Shohin, QStringLiteral("f"), conditions);
        QString got;
        QVERIFY(fnMakeShohinSQLWHERE(QStringLiteral("f"), got));
        QCOMPARE(got, where);
        Shohins list;
        list.Load(got);
        QStringList gotIds;
        for (const ShohinDisplay &row : list)
            gotIds << row.ShohinID();
        QCOMPARE(gotIds, ids);
    }

    void invalidSlipFilters_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QStringList>("contents");

        QTest::newRow("condition before the first field") << "condition-first.dkj" << QStringList{};
        QTest::newRow("unpaired last line") << "unpaired.dkj" << QStringList{};
        QTest::newRow("short line") << "short-line.dkj" << QStringList{};
        QTest::newRow("field twice") << "duplicate-field.dkj" << QStringList{};
        QTest::newRow("unknown period keyword") << "unknown-period.dkj" << QStringList{};
        QTest::newRow("binary file") << "binary.dkj" << QStringList{};
        QTest::newRow("UTF-16 with BOM") << "utf16-bom.dkj" << QStringList{};
        const QString f = QStringLiteral("Prt0D"), l = QStringLiteral("P伝票番号");
        // The key lacks the '@' before the value.
        QTest::newRow("no @") << "" << QStringList{f, l, rawKey("N00伝票番号000000001000000002"), "C1～2"};
        // An '@' appears before the code, inside the stamp part.
        QTest::newRow("@ inside the stamp")
            << "" << QStringList{f, l, "C45413@5          N00伝票番号@000000001000000002", "C1～2"};
        QTest::newRow("bound not a number") << "" << QStringList{f, l, rawKey("N00伝票番号@00000000A000000002"), "C"};
        QTest::newRow("range too short") << "" << QStringList{f, l, rawKey("N00伝票番号@0001"), "C"};
        // 24/02/30 names no real day.
        QTest::newRow("no such date")
            << "" << QStringList{"PrtBD", "P納期", rawKey("D00納期@24/02/3024/03/01"), "C"};
        // A column that is not in the slip item table is refused, whatever text it carries.
        QTest::newRow("unknown column")
            << "" << QStringList{"PrtKD", "Pメモ", rawKey("S00メモ) OR (1 = 1@x"), "C"};
        // The メモ item accepts no Y00 condition.
        QTest::newRow("letter its item does not produce")
            << "" << QStringList{"PrtKD", "Pメモ", rawKey("Y00メモ@Y"), "C"};
        QTest::newRow("flag neither Y nor N") << "" << QStringList{"PrtOD", "P受注", rawKey("Y00受注@X"), "C"};
        // The record's second condition names a column outside the slip items.
        QTest::newRow("unknown column as a field's second")
            << "" << QStringList{"PrtOD", "P受注", rawKey("Y00受注@Y"), "C", rawKey("Y00備考@Y"), "C"};
    }

    void invalidSlipFilters()
    {
        QFETCH(QString, fixture);
        QFETCH(QStringList, contents);
        const QString name = QStringLiteral("壊れ");
        const QString path = searchfilter::filePath(SearchFilterKind::Denpyo, name);
        // QFile::copy does not overwrite an existing file, so any file left by an earlier row is
        // removed first.
        QFile::remove(path);
        if (!fixture.isEmpty())
            QVERIFY(QFile::copy(QStringLiteral(QVX_FIXTURES "/filters/") + fixture, path));
        else
            writeRaw(SearchFilterKind::Denpyo, name, contents);
        // Reading the contents before and after shows that the compiler leaves the file as it was.
        const QByteArray before = testsupport::FullFileSystem::contents(path);
        QString where = QStringLiteral("w");
        QString lines = QStringLiteral("m");
        // Every invalid form returns false and leaves both outputs as preset. It raises one
        // Exclamation message with only Ok and no title, naming the register and the filter.
        QVERIFY(!fnMakeDenpyoSQLWHERE(name, where, lines));
        QCOMPARE(where, QStringLiteral("w"));
        QCOMPARE(lines, QStringLiteral("m"));
        QCOMPARE(testsupport::FullFileSystem::contents(path), before);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, QStringLiteral("伝票検索フィルター 壊れが不正です。"));
        QCOMPARE(m_messages[0].icon, ui::Icon::Exclamation);
        QCOMPARE(m_messages[0].buttons, ui::Buttons::Ok);
        QVERIFY(m_messages[0].title.isEmpty());
    }

    void failureMessagesNameTheRegister_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QString>("message");
        QTest::newRow("slip missing") << int(SearchFilterKind::Denpyo) << false << "伝票検索フィルター 無しが存在しません。";
        QTest::newRow("customer missing")
            << int(SearchFilterKind::Customer) << false << "顧客検索フィルター 無しが存在しません。";
        QTest::newRow("product missing") << int(SearchFilterKind::Shohin) << false << "商品検索フィルター 無しが存在しません。";
        QTest::newRow("customer invalid") << int(SearchFilterKind::Customer) << true << "顧客検索フィルター 無しが不正です。";
        QTest::newRow("product invalid") << int(SearchFilterKind::Shohin) << true << "商品検索フィルター 無しが不正です。";
    }

    void failureMessagesNameTheRegister()
    {
        QFETCH(int, kind);
        QFETCH(bool, exists);
        QFETCH(QString, message);
        const auto k = SearchFilterKind(kind);
        const QString name = QStringLiteral("無し");
        // Removed first, so the missing rows find no file left by an earlier row.
        QFile::remove(searchfilter::filePath(k, name));
        if (exists)
            writeRaw(k, name, {"Prt1D", "P顧客ID", rawKey("I21顧客ID@x")}); // unpaired
        QString where = QStringLiteral("w");
        QString lines = QStringLiteral("m");
        // Missing files give 存在しません and invalid ones 不正です, each prefixed with the register's own
        // filter name.
        const bool ok = k == SearchFilterKind::Denpyo  ? fnMakeDenpyoSQLWHERE(name, where, lines)
                        : k == SearchFilterKind::Customer ? fnMakeCustomerSQLWHERE(name, where)
                                                          : fnMakeShohinSQLWHERE(name, where);
        QVERIFY(!ok);
        QCOMPARE(where, QStringLiteral("w"));
        QCOMPARE(lines, QStringLiteral("m"));
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].text, message);
        QCOMPARE(m_messages[0].icon, ui::Icon::Exclamation);
    }
};

QVX_TEST_MAIN(tst_FilterCompiler)
#include "tst_filtercompiler.moc"
