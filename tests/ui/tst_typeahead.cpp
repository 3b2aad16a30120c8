#include "KeyPace.h"
#include "TestSupport.h"
#include "XSession.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "filtereditor/frmIDInput.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/ui/TypeAhead.h"
#include "slips/frmDenpyo.h"
#include "slips/frmDenpyoCopy.h"

#include <QApplication>
#include <QtTest>

#include <memory>

// The editors and pickers on a real X server under a real window manager,
// typed at through the server: held up while the program is stopped, or one
// key every 12 ms as a scanner types. The keys after one that opens a picker
// or a message box are that window's, the keys after its closing are the
// editor's again; what is stored, or left in the boxes, is what was typed.

namespace {

XSession *session = nullptr;
QString notRunning;

using testsupport::storedRows;

// A stored slip: its customer and date, then a row for each line.
QString slipLines(int slip)
{
    QStringList parts{storedRows(QStringLiteral("SELECT 顧客ID, 納期 FROM 伝票テーブル WHERE 伝票番号 = %1").arg(slip)),
                      storedRows(QStringLiteral("SELECT 商品ID, printf('%g', 数量), 単位, 備考 FROM 明細テーブル WHERE 伝票番号 = %1 "
                                                "ORDER BY 明細番号")
                                     .arg(slip))};
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

// What an entry box of a window shows.
QString box(QWidget *window, const char *name)
{
    const QString all = keypace::boxes(window);
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line;
    }
    return prefix + QStringLiteral("<none>");
}

void fillDatabase()
{
    connection().exec(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = 41 WHERE 基本情報ID = 'CurrentDenpyoID'"));
    for (const auto &[id, kana, name] : {std::tuple{"A1", "やまだ", "山田商店"}, std::tuple{"A2", "かわい", "川井商会"}}) {
        Customer c;
        c.setCustomerID(QString::fromUtf8(id));
        c.setNameKana(QString::fromUtf8(kana));
        c.setNameKnj(QString::fromUtf8(name));
        QVERIFY(c.Apply());
    }
    for (const auto &[id, number, name] : {std::tuple{"P1", "HB-1", "鉛筆"}, std::tuple{"P2", "B-2", "消しゴム"}}) {
        Shohin p;
        p.setShohinID(QString::fromUtf8(id));
        p.setNumber(QString::fromUtf8(number));
        p.setName(QString::fromUtf8(name));
        p.setTanka(100);
        p.setTanni(QStringLiteral("本"));
        QVERIFY(p.Apply());
    }
    Denpyo slip;
    slip.setDenpyoID(5);
    slip.setNouki(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    slip.setCustomerID(QStringLiteral("A1"));
    slip.setCustomerName(QStringLiteral("山田商店"));
    Meisai &line = slip.Meisais().Add();
    line.setItemID(QStringLiteral("P1"));
    line.setItemName(QStringLiteral("鉛筆"));
    line.setItemTanka(100);
    line.setItemSuryo(2);
    line.setItemTanni(QStringLiteral("本"));
    QVERIFY(slip.Apply());
    Denpyo other;
    other.setDenpyoID(6);
    other.setNouki(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
    other.setCustomerID(QStringLiteral("A2"));
    other.setCustomerName(QStringLiteral("川井商会"));
    QVERIFY(other.Apply());
}

// Shows a window as its opener does, modal over whatever is open.
void show(QWidget *window)
{
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
}

} // namespace

class tst_TypeAhead : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

private slots:
    void initTestCase()
    {
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(notRunning));
        QVERIFY(ui::typeAheadGateRuns());
    }

    void keysReachTheWindowThatHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("pace");
        const struct {
            const char *name;
            const char *flow;
            const char *keys;
            const char *report;
            QList<int> paces;
        } flows[] = {
            {"商品 修正: F11 pick, Enter, 品番", "shohin",
             "{F11}p1{Enter}{Enter}HB-Q0{F12}{Enter}", "P1|HB-Q0|鉛筆", {}},
            {"顧客 修正: F11 pick, Enter, かな", "customer",
             "{F11}a1{Enter}{Enter}kanaq0{F12}{Enter}", "A1|kanaq0|山田商店", {}},
            {"顧客 修正: unknown ID, the warning closed by Enter, typing on", "customer",
             "zz9{Enter}{Enter}{BackSpace}{BackSpace}{BackSpace}a2{Enter}warnp12{F12}{Enter}", "A2|warnp12|川井商会",
             {}},
            {"伝票修正: unknown number, the warning closed by Enter, typing on", "slipUpdate",
             "99{Enter}{Enter}{BackSpace}{BackSpace}5{Enter}2026/12/20{F12}{Enter}",
             "A1|2026/12/20\nP1|2|本|", {}},
            {"伝票修正: F11 slip picker, then the date", "slipUpdate", "{F11}5{Enter}{Enter}2026/12/21{F12}{Enter}",
             "A1|2026/12/21\nP1|2|本|", {}},
            {"slip grid: F11 product pick, then 数量, 単位, 備考", "slipNew",
             "{Enter}a1{Enter}{F11}p1{Enter}{Enter}7{Enter}abcdefgh{Enter}memo1234{Enter}{F12}{Enter}",
             "A1|2026/12/10\nP1|7|abcdefgh|memo1234", {}},
            {"slip grid: F11 product pick, then a second line", "slipNew",
             "{Enter}a1{Enter}{F11}p1{Enter}{Enter}7{Enter}{Enter}{Enter}p2{Enter}9{Enter}{F12}{Enter}",
             "A1|2026/12/10\nP1|7|本|\nP2|9|本|", {}},
            {"new slip: F11 customer pick, then two lines", "slipNew",
             "{Enter}{F11}a2{Enter}{Enter}p1{Enter}3{Enter}{Enter}{Enter}p2{Enter}4{Enter}{Enter}x{Enter}{F12}{Enter}",
             "A2|2026/12/10\nP1|3|本|\nP2|4|本|x", {8}},
            {"F12, Enter on the question, then the next slip", "slipNext",
             "{Enter}a1{Enter}p1{Enter}3{Enter}{F12}{Enter}2026/12/05{Enter}a2{Enter}",
             "A1|2026/12/10\nP1|3|本|\ntxtDenpyoID=43\ndatNouki=2026/12/05\ntxtCustomerID=A2", {}},
            {"伝票複写: the destination picked through its button", "slipCopy",
             "{Click:cmdDenpyoSearch}6{Enter}{Enter}", "txtToDenpyoID=6\ndatToNouki=2026/12/02", {}},
            {"filter condition 顧客ID: F11 pick, Enter", "condition", "{F11}a2{Enter}{Enter}{Enter}{Enter}", "1|A2", {}},
        };
        for (const auto &f : flows) {
            for (int pace : QList<int>{keypace::kQueued, 12} + f.paces) {
                QTest::addRow("%s, %s", f.name, pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                    << QString::fromLatin1(f.flow) << QString::fromUtf8(f.keys) << QString::fromUtf8(f.report) << pace;
            }
        }
    }

    void keysReachTheWindowThatHasTheKeyboard()
    {
        QFETCH(QString, flow);
        QFETCH(QString, keys);
        QFETCH(int, pace);
        if (!keypace::inChild()) {
            QTEST(keypace::type(*session, keys, pace), "report");
            return;
        }
        setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        m_folder.emplace();
        fillDatabase();
        std::unique_ptr<QWidget> holder;
        QWidget *first = nullptr;
        std::function<QString()> report;
        if (flow == QLatin1String("shohin")) {
            auto *dlg = new frmShohin;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("SelectableUpdate");
            first = dlg;
            report = [] { return storedRows(QStringLiteral("SELECT 商品ID, 品番, 品名 FROM 商品テーブル WHERE 商品ID = 'P1'")); };
        } else if (flow == QLatin1String("customer")) {
            auto *dlg = new frmCustomer;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("SelectableUpdate");
            first = dlg;
            report = [] {
                return storedRows(QStringLiteral("SELECT 顧客ID, 顧客名かな, 顧客名漢字 FROM 顧客テーブル WHERE "
                                                 "顧客名かな NOT IN ('やまだ', 'かわい')"));
            };
        } else if (flow == QLatin1String("slipUpdate")) {
            auto *dlg = new frmDenpyo;
            holder.reset(dlg);
            dlg->strMode = QStringLiteral("SelectableUpdate");
            first = dlg;
            report = [] { return slipLines(5); };
        } else if (flow == QLatin1String("slipNew") || flow == QLatin1String("slipNext")) {
            auto *dlg = new frmDenpyo;
            holder.reset(dlg);
            dlg->strMode = QStringLiteral("New");
            first = dlg;
            const bool next = flow == QLatin1String("slipNext");
            report = [dlg, next] {
                QString text = slipLines(42);
                if (next)
                    for (const char *name : {"txtDenpyoID", "datNouki", "txtCustomerID"})
                        text += QLatin1Char('\n') + box(dlg, name);
                return text;
            };
        } else if (flow == QLatin1String("slipCopy")) {
            auto *dlg = new frmDenpyoCopy;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("Copy");
            dlg->FromDenpyoID = QStringLiteral("000000005");
            first = dlg;
            report = [dlg] { return box(dlg, "txtToDenpyoID") + QLatin1Char('\n') + box(dlg, "datToNouki"); };
        } else {
            auto *dlg = new frmIDInput;
            holder.reset(dlg);
            dlg->SearchOptionObject = QStringLiteral("Customer");
            dlg->SearchOptionItemName = QStringLiteral("CustomerID");
            first = dlg;
            report = [dlg] { return QStringLiteral("%1|%2").arg(int(dlg->OK())).arg(dlg->ResultString()); };
        }
        show(first);
        keypace::serve(*session, first, report);
    }
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<tst_TypeAhead>(argc, argv, session, notRunning);
}

#include "tst_typeahead.moc"
