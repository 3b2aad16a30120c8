// What the print system gives as a reason, told in Japanese: the statuses
// of refused requests, printer-state-reasons and job-state-reasons.
#include "platform/report/PrintReasons.h"

#include <QRegularExpression>
#include <QtTest>

class tst_PrintReasons : public QObject {
    Q_OBJECT

    static bool hasLatin(const QString &s) { return s.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))); }

    // The row's keyword tells a sentence holding `told`, or nothing where
    // `told` is empty; `japaneseOnly`: nothing English in it either.
    static void checkReasonRow(bool japaneseOnly)
    {
        QFETCH(QByteArray, keyword);
        QFETCH(QString, told);
        const QString sentence = report::reasonSentence(keyword);
        if (told.isEmpty())
            QVERIFY2(sentence.isEmpty(), qPrintable(sentence));
        else
            QVERIFY2(sentence.contains(told) && !(japaneseOnly && hasLatin(sentence)), qPrintable(sentence));
    }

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

    void reason() { checkReasonRow(false); }

    void reasonsOfTheOfficePrinters_data()
    {
        QTest::addColumn<QByteArray>("keyword");
        QTest::addColumn<QString>("told"); // part of the sentence; empty: nothing told
        // What the print system says of a queue and its jobs, whatever the
        // printer: faults told, its information not.
        QTest::newRow("paused") << QByteArray("paused") << "一時停止";
        QTest::newRow("missing filter") << QByteArray("cups-missing-filter-warning") << "変換プログラムがありません";
        QTest::newRow("insecure filter") << QByteArray("cups-insecure-filter-warning") << "安全でない";
        QTest::newRow("filter crashed") << QByteArray("cups-filter-crashed") << "異常終了";
        QTest::newRow("held for authentication") << QByteArray("cups-held-for-authentication") << "認証";
        QTest::newRow("waiting for the job") << QByteArray("cups-waiting-for-job-completed") << "";
        QTest::newRow("connecting") << QByteArray("connecting-to-device") << "";
        QTest::newRow("offline, a report") << QByteArray("offline-report") << "";
        QTest::newRow("job incoming") << QByteArray("job-incoming") << "";
        QTest::newRow("job queued") << QByteArray("job-queued") << "";
        QTest::newRow("job completed") << QByteArray("job-completed-successfully") << "";
        QTest::newRow("canceled by the user") << QByteArray("job-canceled-by-user") << "取り消されました";
        QTest::newRow("data insufficient") << QByteArray("job-data-insufficient") << "そろわない";
        QTest::newRow("resources not ready") << QByteArray("resources-are-not-ready") << "準備";
        QTest::newRow("completed with errors") << QByteArray("job-completed-with-errors") << "エラー";
        // An IPP Everywhere printer, reached through the print system's IPP
        // backend, which reports where the printer strays from the standard.
        QTest::newRow("conformance, a report") << QByteArray("cups-ipp-conformance-failure-report") << "";
        QTest::newRow("no job history") << QByteArray("cups-ipp-missing-job-history") << "";
        QTest::newRow("no job state") << QByteArray("cups-ipp-missing-job-state") << "";
        QTest::newRow("no send-document") << QByteArray("cups-ipp-missing-send-document") << "";
        QTest::newRow("remote job processing") << QByteArray("cups-remote-processing") << "";
        QTest::newRow("remote job canceled") << QByteArray("cups-remote-canceled") << "";
        QTest::newRow("identify requested") << QByteArray("identify-printer-requested") << "";
        QTest::newRow("media needed") << QByteArray("media-needed") << "用紙をセット";
        QTest::newRow("toner empty") << QByteArray("toner-empty") << "トナーがなくなっています";
        QTest::newRow("moving to paused") << QByteArray("moving-to-paused") << "一時停止しようと";
        QTest::newRow("certificate") << QByteArray("cups-certificate-error") << "証明書";
        // A PostScript laser and an inkjet on a network or USB: the supply
        // levels their backends read report, their faults are errors.
        QTest::newRow("toner low, a report") << QByteArray("toner-low-report") << "";
        QTest::newRow("supply low, a report") << QByteArray("marker-supply-low-report") << "";
        QTest::newRow("waste almost full, a report") << QByteArray("marker-waste-almost-full-report") << "";
        QTest::newRow("toner empty, a warning") << QByteArray("toner-empty-warning") << "トナーがなくなっています";
        QTest::newRow("paper out") << QByteArray("media-empty-error") << "用紙がなくなっています";
        QTest::newRow("jam") << QByteArray("media-jam-error") << "紙詰まり";
        QTest::newRow("door open") << QByteArray("door-open-error") << "カバー";
        QTest::newRow("offline") << QByteArray("offline-error") << "オフライン";
    }

    // Each reason the printers an office has give is told as a fault, or
    // known to tell nothing: none falls to the general sentence of its kind.
    void reasonsOfTheOfficePrinters() { checkReasonRow(true); }

    // A paused queue of an IPP Everywhere printer, as the print system
    // gives it: only that it is paused is told.
    void pausedQueueTellsOnlyThePause()
    {
        const QString told = report::reasonSentences(
            {"paused", "cups-ipp-conformance-failure-report", "cups-ipp-missing-job-history", "none"});
        QCOMPARE(told, report::reasonSentence("paused"));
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
