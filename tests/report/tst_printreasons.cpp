// What the print system gives as a reason, told in Japanese: the statuses
// of refused requests, printer-state-reasons and job-state-reasons.
#include "platform/report/PrintReasons.h"

#include <QRegularExpression>
#include <QtTest>

class tst_PrintReasons : public QObject {
    Q_OBJECT

    static bool hasLatin(const QString &s) { return s.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

private slots:
    void status_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("quota"); // the printer has a quota
        QTest::addColumn<QString>("told"); // part of the sentence
        QTest::newRow("not authorised") << 0x0403 << false << "権限がありません";
        QTest::newRow("forbidden") << 0x0401 << false << "許可されていません";
        QTest::newRow("not authenticated") << 0x0402 << false << "認証が必要";
        QTest::newRow("not found") << 0x0406 << false << "プリンタが見つかりません";
        QTest::newRow("not possible") << 0x0404 << false << "受け付けられない状態";
        QTest::newRow("not possible, the printer has a quota") << 0x0404 << true << "上限";
        QTest::newRow("busy, the printer has a quota") << 0x0507 << true << "処理中";
        QTest::newRow("format") << 0x040A << false << "この形式の印刷データ";
        QTest::newRow("settings, the paper") << 0x040B << false << "用紙";
        QTest::newRow("quota") << 0x041E << false << "上限";
        QTest::newRow("quota, CUPS's code") << 0x049E << false << "上限";
        QTest::newRow("not accepting") << 0x0506 << false << "受け付けていません";
        QTest::newRow("busy") << 0x0507 << false << "処理中";
        QTest::newRow("deactivated") << 0x050A << false << "使用停止";
        QTest::newRow("unknown refusal") << 0x0480 << false << "受け付けませんでした";
        QTest::newRow("unknown server trouble") << 0x0580 << false << "エラーが起きました";
    }

    void status()
    {
        QFETCH(int, status);
        QFETCH(bool, quota);
        QFETCH(QString, told);
        const QString sentence = report::statusSentence(status, quota);
        QVERIFY2(sentence.contains(told), qPrintable(sentence));
    }

    void reason_data()
    {
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QString>("told"); // part of the sentence; empty: nothing told
        QTest::newRow("paper out, error") << QByteArray("media-empty-error") << "用紙がなくなっています";
        QTest::newRow("paper jam, no weight") << QByteArray("media-jam") << "紙詰まり";
        QTest::newRow("paused") << QByteArray("paused") << "一時停止";
        QTest::newRow("toner low, a report") << QByteArray("toner-low-report") << "";
        QTest::newRow("none") << QByteArray("none") << "";
        QTest::newRow("a maker's own warning") << QByteArray("com.example-tray-warning") << "";
        QTest::newRow("a maker's own error") << QByteArray("com.example-tray-error") << "問題が起きています";
        QTest::newRow("canceled at the printer") << QByteArray("job-canceled-at-device") << "プリンタで取り消されました";
        QTest::newRow("aborted") << QByteArray("aborted-by-system") << "中止されました";
        QTest::newRow("stopped printer") << QByteArray("printer-stopped") << "停止しています";
        QTest::newRow("format error of a job") << QByteArray("document-format-error") << "読み取れません";
        QTest::newRow("settings refused") << QByteArray("unsupported-attributes-or-values") << "用紙";
        QTest::newRow("quota of a job") << QByteArray("account-limit-reached") << "上限";
        QTest::newRow("on its way") << QByteArray("processing-to-stop-point") << "";
        QTest::newRow("printing") << QByteArray("job-printing") << "";
    }

    void reason()
    {
        QFETCH(QByteArray, keyword);
        QFETCH(QString, told);
        const QString sentence = report::reasonSentence(keyword);
        if (told.isEmpty())
            QVERIFY2(sentence.isEmpty(), qPrintable(sentence));
        else
            QVERIFY2(sentence.contains(told), qPrintable(sentence));
    }

    // Several reasons: each sentence once, those that tell nothing left out.
    void severalReasons()
    {
        const QString told =
            report::reasonSentences({"job-printing", "media-jam-error", "media-jam-warning", "cover-open-error"});
        QCOMPARE(told.split(QStringLiteral("\r\n")).size(), 2);
        QVERIFY(told.contains(QStringLiteral("紙詰まり")) && told.contains(QStringLiteral("カバー")));
        QVERIFY(report::reasonSentences({"none", "job-printing"}).isEmpty());
    }

    // Whatever status the print system answers with is told, and in
    // Japanese only.
    void everyStatusInJapanese()
    {
        for (int status : {0x0400, 0x0500, 0x1000})
            for (int code = status; code < status + 0x100; ++code) {
                const QString sentence = report::statusSentence(code);
                QVERIFY2(!sentence.isEmpty() && !hasLatin(sentence),
                         qPrintable(QStringLiteral("%1: %2").arg(code, 0, 16).arg(sentence)));
            }
    }
};

QTEST_GUILESS_MAIN(tst_PrintReasons)
#include "tst_printreasons.moc"
