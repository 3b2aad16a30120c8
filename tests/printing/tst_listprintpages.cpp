// The pages of long slip-list prints through the sample forms: every page
// must stay as the list print has always laid it out (same rows on the same
// pages, same totals on the last), and the first page must not wait for the
// rows of the later ones.
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/Globals.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/report/PageFile.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/MessageBox.h"
#include "printing/CustomerPrint.h"
#include "printing/DenpyoListPrint.h"
#include "printing/ShohinPrint.h"
#include "printing/ReportCurrency.h"
#include "printing/ReportGlobal.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtTest>
#include <functional>
#include <sqlite3.h>

namespace {

constexpr int kSlips = 320;

QDateTime at(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

void setInfo(const QString &key, const QString &text)
{
    BasicInfo info;
    info.setBasicInfoID(key);
    info.setStringValue(text);
    QVERIFY(info.Apply());
}

// Slip n of the fixture: five customers in turn, 0 to 3 lines, a discount
// on every seventh, stages and memos that vary.
void storeSlip(int n)
{
    Denpyo d;
    d.setDenpyoID(n);
    d.setNouki(at(2024, 1 + n % 12, 1 + n % 28));
    const int customer = n % 5;
    d.setCustomerID(QStringLiteral("K%1").arg(customer));
    d.setCustomerName(QStringLiteral("顧客%1商店").arg(customer));
    d.setCustomerPostNumber(QStringLiteral("53000%1%1").arg(customer));
    d.setCustomerAddress1(QStringLiteral("大阪市北区%1-%2").arg(customer).arg(n % 9));
    d.setNouhin(n % 3 != 0);
    if (n % 3 != 0)
        d.setNouhinDate(at(2024, 1 + n % 12, 2 + n % 27));
    d.setSeikyu(n % 4 == 0);
    if (n % 4 == 0)
        d.setSeikyuDate(at(2024, 1 + n % 12, 28));
    const qint32 sum = 1000 * n + 37 * (n % 11);
    if (n % 7 == 0) {
        d.setNebikiRitsu(n % 2 ? 5 : 0);
        d.setNebikiKingaku(100 + n);
    }
    d.setSummery(sum);
    d.setShouhizei(sum / 10);
    d.setSummeryWithShouhizei(sum + sum / 10);
    d.setBumon(QStringLiteral("営業%1").arg(n % 2));
    d.setTanto(QStringLiteral("担当%1").arg(n % 6));
    if (n % 5 == 1)
        d.setMemo(QStringLiteral("メモ%1\r\n二行目").arg(n));
    for (int k = 1; k <= n % 4; ++k) {
        Meisai &m = d.Meisais().Add();
        m.setItemID(QStringLiteral("S-%1").arg(k));
        m.setItemNumber(QStringLiteral("No%1").arg(n * 10 + k));
        m.setItemName(QStringLiteral("品物%1-%2").arg(n).arg(k));
        m.setItemTanka(12.5 * k);
        m.setItemSuryo(n % 13 + k);
        m.setItemTanni(QStringLiteral("個"));
        m.setItemKingaku(qint32(12.5 * k * (n % 13 + k)));
        m.setItemBikou(k == 2 ? QStringLiteral("至急") : QString());
    }
    QVERIFY(d.Apply());
}

// The keys as the main list hands them over: newest 納期 first, with a
// number whose slip is gone and a slip listed twice.
QStringList listedKeys()
{
    db::Statement st = connection().prepare(
        QStringLiteral("SELECT 伝票番号 FROM 伝票テーブル ORDER BY 納期 DESC, 伝票番号 DESC"));
    QStringList keys{QString()};
    while (st.step())
        keys << QString::number(st.int64(0)).rightJustified(9, QLatin1Char('0'));
    keys.insert(40, QStringLiteral("000099999"));
    keys.insert(77, keys[5]);
    return keys;
}

QString formCopy(const QString &folder, const QString &sample, const QString &name, const QString &options)
{
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(sample));
    QByteArray bytes = in.readAll();
    const qsizetype at = bytes.indexOf("UserData=\"");
    bytes.replace(at + 10, 6, options.toLatin1());
    QFile out(folder + name + QStringLiteral(".rpx"));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write the form");
    return name;
}

// The page files' bytes, one hash over all of them in order.
QByteArray pagesHash(const QString &base)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &path : report::pageFilePaths(base)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        hash.addData(f.readAll());
    }
    return hash.result().toHex();
}

} // namespace

class tst_ListPrintPages : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;
    QStringList m_keys;
    std::function<void(report::PreviewDialog &)> m_preview;

private slots:
    void initTestCase()
    {
        m_folder.open();
        ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Ok; });
        report::setPreviewDriver([this](report::PreviewDialog &d) {
            if (m_preview)
                m_preview(d);
            return int(QDialog::Accepted);
        });
        setInfo(QStringLiteral("MyName"), QStringLiteral("見本商事"));
        setInfo(QStringLiteral("MyAddress1"), QStringLiteral("東京都中央区1-1"));
        for (int c = 0; c < 5; ++c) {
            Customer k;
            k.setCustomerID(QStringLiteral("K%1").arg(c));
            k.setNameKnj(QStringLiteral("登録顧客%1").arg(c));
            k.setPostNumber(QStringLiteral("100000%1").arg(c));
            k.setAddress1(QStringLiteral("東京都港区%1").arg(c));
            QVERIFY(k.Apply());
        }
        for (int n = 1; n <= kSlips; ++n)
            storeSlip(n);
        m_keys = listedKeys();
        QCOMPARE(m_keys.size(), kSlips + 3);
    }

    void cleanup() { m_preview = {}; }

    void pagesAsBefore_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QString>("options");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<QByteArray>("hash");
        // The page files the list print wrote before its rows were read page
        // by page: every page, byte for byte.
        const QString list = QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx");
        const QString invoice = QStringLiteral(QVX_SAMPLES "/TsukiSeikyushoPrintSampleForm/請求書.rpx");
        QTest::newRow("slips only") << list << "0;0;0;" << 11 << QByteArray("46b61d13025b57d94424c10dbadd3a05dac15c51c6f72d028957cebc1e7a4f44");
        QTest::newRow("lines in the slip row") << invoice << "0;1;0;" << 31
            << QByteArray("e347ddffeb8de8f72cb65fe0ef922c270fb809e31860a51f789dc53a409aed20");
        QTest::newRow("lines apart") << invoice << "0;1;1;" << 47
            << QByteArray("7b173983046241cd150e46a5ad37a046fb07ceaf02f629b1781a8887ab9b6afe");
    }

    // Every page of a long list print through the sample forms, kept as page
    // files as the monthly invoices keep them.
    void pagesAsBefore()
    {
        QFETCH(QString, sample);
        QFETCH(QString, options);
        QFETCH(int, pageCount);
        QFETCH(QByteArray, hash);
        const QString name = formCopy(gstrDenpyoListPrintFormFolder, sample, QStringLiteral("pages"), options);
        const QString base = m_folder.path() + QStringLiteral("/listpages");
        QVERIFY(PrintDenpyoList(gstrDenpyoListPrintFormFolder, name, at(2024, 6, 14), m_keys, base));
        QCOMPARE(int(report::pageFilePaths(base).size()), pageCount);
        QCOMPARE(pagesHash(base), hash);
    }

    // The preview opens on page 1 with the page count of the whole list
    // while the rows of the later pages are still unread; they are read as
    // the pages come.
    void firstPageBeforeLaterRows()
    {
        const QString name = formCopy(gstrDenpyoListPrintFormFolder,
                                      QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx"),
                                      QStringLiteral("first"), QStringLiteral("0;0;0;"));
        int collected = -1, shown = -1, total = -1;
        m_preview = [&](report::PreviewDialog &d) {
            collected = ReportDetailRowsCollected();
            shown = d.viewer()->shownPageCount();
            total = d.viewer()->pageCount();
        };
        QVERIFY(PrintDenpyoList(gstrDenpyoListPrintFormFolder, name, at(2024, 6, 14), m_keys, QString()));
        QCOMPARE(shown, 1);
        QCOMPARE(total, 11);
        // Page 1 and the page being laid out behind it: 30 rows each.
        QVERIFY2(collected >= 30 && collected <= 60, qPrintable(QString::number(collected)));
        QCOMPARE(ReportDetailRowsCollected(), kSlips + 2);
    }

    // A read that fails on a later page, after the preview has opened,
    // reaches the caller once the preview has closed, as a read before it
    // would; nothing is left open. (A slip that cannot be read is passed
    // over instead: see unreadableSlipsAreLeftOut.)
    void laterReadFails()
    {
        const QString name = formCopy(gstrDenpyoListPrintFormFolder,
                                      QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx"),
                                      QStringLiteral("fails"), QStringLiteral("0;0;0;"));
        bool renamed = false;
        m_preview = [&](report::PreviewDialog &d) {
            connection().exec(QStringLiteral("ALTER TABLE 伝票テーブル RENAME TO 退避テーブル"));
            renamed = true;
            QCOMPARE(d.viewer()->pages().size(), 11);
        };
        const auto restore = qScopeGuard([&] {
            if (renamed)
                connection().exec(QStringLiteral("ALTER TABLE 退避テーブル RENAME TO 伝票テーブル"));
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 PrintDenpyoList(gstrDenpyoListPrintFormFolder, name, at(2024, 6, 14), m_keys,
                                                 m_folder.path() + QStringLiteral("/failpages")));
        QVERIFY(renamed);
        QVERIFY(!connection().inTransaction());
    }

    void unreadableSlipsAreLeftOut_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");  // as SQL, the way the stock sqlite3 shell puts it in
        QTest::addColumn<QString>("found");
        QTest::newRow("fractional amount") << "消費税" << "10.5" << "整数でない値「10.5」";
        QTest::newRow("text in an amount") << "合計" << "'千円'" << "整数でない値「千円」";
        QTest::newRow("amount missing") << "値引金額" << "NULL" << "空の値(Null)";
        QTest::newRow("no date") << "納期" << "'2024/13/45'" << "日付でない値「2024/13/45」";
    }

    // A listed slip holding a value the program cannot read, put in by
    // another tool, does not stop the print: the other slips print, with
    // totals over them alone, and the user is told which slip, which field
    // and what to do. The database stays as it was.
    void unreadableSlipsAreLeftOut()
    {
        QFETCH(QString, column);
        QFETCH(QString, stored);
        QFETCH(QString, found);
        const QString name = formCopy(gstrDenpyoListPrintFormFolder,
                                      QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx"),
                                      QStringLiteral("unreadable"), QStringLiteral("0;0;0;"));
        const QString update = QStringLiteral("UPDATE 伝票テーブル SET %1 = %2 WHERE 伝票番号 = 2").arg(column);
        db::Statement before = connection().prepare(
            QStringLiteral("SELECT quote(%1) FROM 伝票テーブル WHERE 伝票番号 = 2").arg(column));
        QVERIFY(before.step());
        const QString kept = before.text(0);
        before.reset();
        const auto outside = [&](const QString &sql) {
            sqlite3 *shell = nullptr;
            QCOMPARE(sqlite3_open(qPrintable(m_folder.databasePath()), &shell), SQLITE_OK);
            QCOMPARE(sqlite3_exec(shell, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(shell);
        };
        outside(update.arg(stored));
        const auto restore = qScopeGuard([&] { outside(update.arg(kept)); });
        QStringList messages;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        const auto responder = qScopeGuard(
            [] { ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Ok; }); });

        const QStringList keys{QString(), QStringLiteral("000000001"), QStringLiteral("000000002"),
                               QStringLiteral("000000003")};
        QVERIFY(PrintDenpyoList(gstrDenpyoListPrintFormFolder, name, at(2024, 6, 14), keys, QString()));
        QCOMPARE(messages,
                 QStringList{QStringLiteral("次の伝票は読み込めないため、印刷していません。ほかの伝票は印刷しました。\r\n\r\n"
                                            "伝票№ 000000002 の「%1」に%2が保存されています。"
                                            "この伝票は読み込めません。データベースの値を直してください"
                                            "（一覧に表示されていれば、この伝票を削除して作り直すこともできます）。")
                                 .arg(column, found)});
        QList<int> printed;
        for (qsizetype i = 1; i < garrReportDetailData.size(); ++i) {
            if (garrReportDetailData[i].name == QStringLiteral("伝票番号"))
                printed << garrReportDetailData[i].value.toInt();
        }
        QCOMPARE(printed, (QList<int>{1, 3}));
        if (column != QStringLiteral("納期")) {
            // The slip's amounts are left out of the totals too.
            const qint64 sum = 1000 * 1 + 37 * 1 + 1000 * 3 + 37 * 3;
            QVariant total;
            for (const ReportItem &item : garrReportPageData) {
                if (item.name == QStringLiteral("伝票集計/合計"))
                    total = item.value;
            }
            QCOMPARE(total.value<ReportCurrency>(), ReportCurrency::fromYen(sum));
        }
        db::Statement after = connection().prepare(
            QStringLiteral("SELECT quote(%1) FROM 伝票テーブル WHERE 伝票番号 = 2").arg(column));
        QVERIFY(after.step());
        QCOMPARE(after.text(0), stored);
    }

    // A customer or product list reads its records as the pages come to
    // them too: the preview opens on page 1 before the records of the later
    // pages are read, and every record is read by the end.
    void recordListFirstPageBeforeLaterRows_data()
    {
        QTest::addColumn<bool>("customers");
        QTest::newRow("customers") << true;
        QTest::newRow("products") << false;
    }
    void recordListFirstPageBeforeLaterRows()
    {
        QFETCH(bool, customers);
        const int records = 300;
        const QString table = customers ? QStringLiteral("顧客テーブル") : QStringLiteral("商品テーブル");
        QStringList keys{QString()};
        {
            db::Transaction all(connection());
            for (int i = 1; i <= records; ++i) {
                const QString key = QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0'));
                if (customers) {
                    Customer c;
                    c.setCustomerID(key);
                    c.setNameKnj(QStringLiteral("一覧%1").arg(i));
                    QVERIFY(c.Apply());
                } else {
                    Shohin p;
                    p.setShohinID(key);
                    p.setName(QStringLiteral("一覧%1").arg(i));
                    QVERIFY(p.Apply());
                }
                keys << key;
            }
            all.commit();
        }
        const auto removed = qScopeGuard([&] {
            connection().exec(QStringLiteral("DELETE FROM %1 WHERE %2 LIKE 'L%'")
                                  .arg(table, customers ? QStringLiteral("顧客ID") : QStringLiteral("商品ID")));
        });
        const QString folder = customers ? gstrCustomerListPrintFormFolder : gstrShohinListPrintFormFolder;
        const QString sample = customers ? QStringLiteral(QVX_SAMPLES "/CustomerListPrintSampleForm/顧客一覧.rpx")
                                         : QStringLiteral(QVX_SAMPLES "/ShohinListPrintSampleForm/商品一覧.rpx");
        QFile::remove(folder + QStringLiteral("first.rpx"));
        QVERIFY(QFile::copy(sample, folder + QStringLiteral("first.rpx")));
        int collected = -1, total = -1;
        m_preview = [&](report::PreviewDialog &d) {
            collected = ReportDetailRowsCollected();
            total = d.viewer()->pageCount();
        };
        const QDateTime day = at(2024, 6, 14);
        QVERIFY(customers ? PrintCustomerList(folder, QStringLiteral("first"), day, keys, QString())
                          : PrintShohinList(folder, QStringLiteral("first"), day, keys, QString()));
        QVERIFY2(total > 2, qPrintable(QString::number(total)));
        QVERIFY2(collected > 0 && collected < records / 2, qPrintable(QString::number(collected)));
        QCOMPARE(ReportDetailRowsCollected(), records);
    }
};

QVX_TEST_MAIN(tst_ListPrintPages)
#include "tst_listprintpages.moc"
