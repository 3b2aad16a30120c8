/*
 * Turns the keywords and statuses the print system reports into Japanese sentences for the user,
 * or into an empty string when there is nothing to tell. reasonSentence first drops reports and
 * informational keywords, then looks the keyword up in one table, first as given and then without
 * its "-error" or "-warning" ending, and falls back to a general sentence chosen by the keyword's
 * beginning. statusSentence turns an IPP status number into its keyword through libcups and passes
 * it on to reasonSentence. reasonSentences gathers the sentences of several keywords, each
 * sentence once.
 */
#include "platform/report/PrintReasons.h"

#include <QStringList>

#include <cups/ipp.h>

#include <utility>

namespace report {

namespace {

// One table row. An empty sentence marks a keyword that is known and says nothing on purpose. A
// keyword with no row goes on to the fallback sentences instead.
struct Reason {
    // Compared byte for byte with the whole keyword: a match on a prefix or without case does not
    // count.
    const char *keyword;
    const char *sentence; // UTF-8; empty: nothing to tell
};

// Request statuses, printer-state-reasons and job-state-reasons in one
// table: their keywords do not overlap.
constexpr Reason kReasons[] = {
    // Why a request was refused.
    {"client-error-bad-request", "印刷システムが印刷の依頼を受け付けませんでした（依頼の形が正しくありません）。"},
    {"client-error-forbidden", "このプリンタに印刷することは許可されていません。"},
    {"client-error-not-authenticated", "このプリンタに印刷するには、ユーザー名とパスワードによる認証が必要です。"},
    {"client-error-not-authorized", "このプリンタに印刷する権限がありません。"},
    {"client-error-not-possible", "印刷システムが、今はこの印刷を受け付けられない状態です。"},
    {"client-error-timeout", "印刷データが時間内に届かなかったため、印刷システムが印刷を取り消しました。"},
    {"client-error-not-found", "プリンタが見つかりません。"},
    {"client-error-gone", "プリンタは削除されています。"},
    {"client-error-request-entity-too-large", "印刷データが大きすぎるため、印刷システムが受け付けませんでした。"},
    {"client-error-request-value-too-long", "印刷の設定の値が長すぎるため、印刷システムが受け付けませんでした。"},
    {"client-error-document-format-not-supported", "プリンタがこの形式の印刷データを受け付けません。"},
    {"client-error-attributes-or-values-not-supported", "プリンタが印刷の設定（用紙、向きなど）を受け付けません。"},
    {"client-error-uri-scheme-not-supported", "プリンタの指定の形が印刷システムに受け付けられませんでした。"},
    {"client-error-charset-not-supported", "印刷システムが文字コードを受け付けませんでした。"},
    {"client-error-conflicting-attributes", "プリンタが、両立しない印刷の設定があるとして受け付けませんでした。"},
    {"client-error-compression-not-supported", "プリンタが印刷データの圧縮形式を受け付けません。"},
    {"client-error-compression-error", "印刷データの圧縮を解くことができませんでした。"},
    {"client-error-document-format-error", "プリンタが印刷データを読み取れませんでした。"},
    {"client-error-document-access-error", "プリンタが印刷データを取り出せませんでした。"},
    {"client-error-attributes-not-settable", "プリンタが印刷の設定を変更できませんでした。"},
    {"client-error-document-password-error", "印刷データのパスワードが違います。"},
    {"client-error-document-permission-error", "印刷データを印刷する許可がありません。"},
    {"client-error-document-security-error", "印刷データの安全性の確認ができないため、プリンタが受け付けませんでした。"},
    {"client-error-document-unprintable-error", "プリンタがこの印刷データを印刷できません。"},
    {"client-error-account-info-needed", "印刷するには、利用者（アカウント）の情報が必要です。"},
    {"client-error-account-closed", "印刷に使う利用者（アカウント）が閉じられています。"},
    {"client-error-account-limit-reached", "印刷できる量の上限（割り当て）に達しています。しばらくしてから印刷するか、プリンタの管理者に問い合わせてください。"},
    {"client-error-account-authorization-failed", "利用者（アカウント）の確認ができなかったため、印刷できません。"},
    {"cups-error-account-info-needed", "印刷するには、利用者（アカウント）の情報が必要です。"},
    {"cups-error-account-closed", "印刷に使う利用者（アカウント）が閉じられています。"},
    {"cups-error-account-limit-reached", "印刷できる量の上限（割り当て）に達しています。しばらくしてから印刷するか、プリンタの管理者に問い合わせてください。"},
    {"cups-error-account-authorization-failed", "利用者（アカウント）の確認ができなかったため、印刷できません。"},
    {"cups-authentication-canceled", "印刷に必要な認証が取り消されました。"},
    {"cups-pki-error", "印刷システムとの暗号化通信の証明書を確認できませんでした。"},
    {"cups-upgrade-required", "印刷システムが暗号化通信を求めています。"},
    {"server-error-internal-error", "印刷システムの内部でエラーが起きました。"},
    {"server-error-operation-not-supported", "印刷システムがこの操作に対応していません。"},
    {"server-error-service-unavailable", "印刷システムが使用できない状態です。"},
    {"server-error-version-not-supported", "印刷システムが通信の版に対応していません。"},
    {"server-error-device-error", "プリンタでエラーが起きました。"},
    {"server-error-temporary-error", "印刷システムで一時的なエラーが起きました。しばらくしてから、もう一度印刷してください。"},
    {"server-error-not-accepting-jobs", "プリンタが印刷を受け付けていません。"},
    {"server-error-busy", "プリンタは処理中で、今は印刷を受け付けられません。しばらくしてから、もう一度印刷してください。"},
    {"server-error-job-canceled", "印刷は取り消されました。"},
    {"server-error-multiple-document-jobs-not-supported", "プリンタが複数の文書からなる印刷に対応していません。"},
    {"server-error-printer-is-deactivated", "プリンタが使用停止になっています。"},
    {"server-error-too-many-jobs", "印刷の待ち行列がいっぱいです。しばらくしてから、もう一度印刷してください。"},
    {"server-error-too-many-documents", "印刷の文書が多すぎます。"},

    // Why a printer stands still (the endings are taken off first).
    {"none", ""},
    {"other", "プリンタでエラーが起きています。"},
    {"media-needed", "プリンタに用紙をセットしてください。"},
    {"media-empty", "プリンタの用紙がなくなっています。"},
    {"media-low", ""},
    {"media-jam", "プリンタで紙詰まりが起きています。"},
    {"input-tray-missing", "プリンタの給紙トレイが外れています。"},
    {"output-tray-missing", "プリンタの排紙トレイが外れています。"},
    {"output-area-full", "プリンタの排紙トレイがいっぱいです。"},
    {"door-open", "プリンタのカバーが開いています。"},
    {"cover-open", "プリンタのカバーが開いています。"},
    {"interlock-open", "プリンタのカバーが開いています。"},
    {"toner-empty", "プリンタのトナーがなくなっています。"},
    {"toner-low", ""},
    {"marker-supply-empty", "プリンタのインクまたはトナーがなくなっています。"},
    {"marker-supply-low", ""},
    {"marker-waste-full", "プリンタの廃インク・廃トナーの容器がいっぱいです。"},
    {"developer-empty", "プリンタの現像剤がなくなっています。"},
    {"fuser-over-temp", "プリンタの定着器が熱くなりすぎています。"},
    {"fuser-under-temp", "プリンタの定着器が温まっていません。"},
    {"offline", "プリンタがオフラインになっています。"},
    {"shutdown", "プリンタの電源が切れています。"},
    {"timed-out", "プリンタが応答しません。"},
    // The print system on its way to the printer: the job waits meanwhile.
    {"connecting-to-device", ""},
    {"paused", "プリンタは一時停止しています。"},
    {"moving-to-paused", "プリンタは一時停止しようとしています。"},
    {"stopping", "プリンタは停止しようとしています。"},
    {"stopped-partly", "プリンタの一部が停止しています。"},
    {"spool-area-full", "印刷システムの保存領域がいっぱいです。"},
    {"deactivated", "プリンタが使用停止になっています。"},
    {"identify-printer-requested", ""},
    {"cups-missing-filter", "印刷システムに、このプリンタ用の変換プログラムがありません。"},
    {"cups-insecure-filter", "このプリンタ用の変換プログラムが安全でないため、印刷システムが使いません。"},
    {"cups-certificate-error", "プリンタとの暗号化通信の証明書を確認できませんでした。"},
    // What the print system says for information: the printer is at a job,
    // or answered outside the printing standard in something it goes on
    // without (the details of a "cups-ipp-conformance-failure-report").
    {"cups-waiting-for-job-completed", ""},
    {"cups-ipp-conformance-failure", ""},

    // Why a job ended as it did.
    {"job-canceled-by-user", "印刷は取り消されました。"},
    {"job-canceled-by-operator", "印刷はプリンタの管理者によって取り消されました。"},
    {"job-canceled-at-device", "印刷はプリンタで取り消されました。"},
    {"aborted-by-system", "印刷は印刷システムによって中止されました。"},
    {"printer-stopped", "プリンタは停止しています。"},
    {"printer-stopped-partly", "プリンタの一部が停止しています。"},
    {"unsupported-compression", "プリンタが印刷データの圧縮形式を受け付けません。"},
    {"compression-error", "印刷データの圧縮を解くことができませんでした。"},
    {"unsupported-document-format", "プリンタがこの形式の印刷データを受け付けません。"},
    {"document-format-error", "プリンタが印刷データを読み取れませんでした。"},
    {"document-access-error", "プリンタが印刷データを取り出せませんでした。"},
    {"document-unprintable-error", "プリンタがこの印刷データを印刷できません。"},
    {"document-password-error", "印刷データのパスワードが違います。"},
    {"document-permission-error", "印刷データを印刷する許可がありません。"},
    {"document-security-error", "印刷データの安全性の確認ができないため、プリンタが受け付けませんでした。"},
    {"unsupported-attributes-or-values", "プリンタが印刷の設定（用紙、向きなど）を受け付けません。"},
    {"conflicting-attributes", "プリンタが、両立しない印刷の設定があるとして受け付けませんでした。"},
    {"job-data-insufficient", "印刷データがそろわないまま、印刷が打ち切られました。"},
    {"submission-interrupted", "印刷データを送っている途中で、印刷が打ち切られました。"},
    {"account-info-needed", "印刷するには、利用者（アカウント）の情報が必要です。"},
    {"account-closed", "印刷に使う利用者（アカウント）が閉じられています。"},
    {"account-limit-reached", "印刷できる量の上限（割り当て）に達しています。しばらくしてから印刷するか、プリンタの管理者に問い合わせてください。"},
    {"account-authorization-failed", "利用者（アカウント）の確認ができなかったため、印刷できません。"},
    {"job-hold-until-specified", "印刷は指定された時刻まで保留されています。"},
    {"job-held-for-review", "印刷は確認のために保留されています。"},
    {"job-password-wait", "印刷はパスワードの入力を待っています。"},
    {"job-completed-with-errors", "印刷は終わりましたが、途中でエラーがありました。"},
    {"cups-filter-crashed", "印刷データを変換するプログラムが異常終了しました。"},
    {"cups-held-for-authentication", "印刷は認証を待っています。"},
    {"job-completed-with-warnings", ""},
    {"resources-are-not-ready", "プリンタの準備（用紙やトナーなど）ができていません。"},
    {"resources-are-not-supported", "プリンタに必要な用紙や設定がありません。"},
    {"service-off-line", "プリンタがオフラインになっています。"},
    {"queued-in-device", ""},
    {"job-incoming", ""},
    {"job-queued", ""},
    {"job-queued-for-marker", ""},
    {"job-transforming", ""},
    {"job-interpreting", ""},
    {"job-outgoing", ""},
    {"job-printing", ""},
    {"job-completed-successfully", ""},
    {"processing-to-stop-point", ""},
    {"job-fetchable", ""},
    {"job-spooling", ""},
    {"job-streaming", ""},
};

// The print system's own informational keywords, by their beginnings: the
// details of a conformance report (cups-ipp-missing-job-history ...) and the
// state of the job on a printer that is itself a print system
// (cups-remote-processing ...).
constexpr const char *kInformational[] = {"cups-ipp-missing-", "cups-ipp-wrong-", "cups-remote-"};

// A printer's reason names its weight at its end.
QByteArray withoutWeight(QByteArray keyword)
{
    // Only the first ending that matches is removed, and "-report" is not among them because
    // reasonSentence returns earlier for it. For example, "media-jam-error" becomes "media-jam",
    // and "toner-low-warning" becomes "toner-low", whose row is silent.
    for (const char *ending : {"-error", "-warning"})
        if (keyword.endsWith(ending))
            return keyword.chopped(qsizetype(qstrlen(ending)));
    // A keyword with no such ending comes back unchanged, so the second lookup in reasonSentence
    // repeats the first one and finds nothing.
    return keyword;
}

// Linear search through the table. The pointer returned points into the static table, so it stays
// valid for the whole program. The first row that matches wins.
const Reason *find(const QByteArray &keyword)
{
    for (const Reason &r : kReasons)
        if (keyword == r.keyword)
            return &r;
    return nullptr;
}

} // namespace

// The order of the checks matters. The exact lookup comes before the ending is stripped, so a row
// that itself ends in "-error", such as "client-error-document-format-error", is found as written
// rather than as "client-error-document-format". The warning check comes after both lookups, so a
// known warning like "media-low-warning" is settled by its own row.
QString reasonSentence(const QByteArray &keyword)
{
    // A report is information, never a fault, whatever it reports.
    if (keyword.endsWith("-report"))
        return QString();
    // Matched by beginning, so "cups-ipp-missing-job-history" or any "cups-remote-" keyword gives
    // an empty string without any lookup.
    for (const char *beginning : kInformational)
        if (keyword.startsWith(beginning))
            return QString();
    const Reason *r = find(keyword);
    // Second lookup, with the weight taken off: "door-open-error" finds "door-open".
    if (!r)
        r = find(withoutWeight(keyword));
    // A silent row yields an empty QString, and callers treat that as nothing to tell.
    if (r)
        return QString::fromUtf8(r->sentence);
    // An unknown request refusal gets the general refusal sentence. Here "cups-error" stands for
    // the print system's own refusals.
    if (keyword.startsWith("client-error") || keyword.startsWith("cups-error"))
        return QStringLiteral("印刷システムがこの印刷を受け付けませんでした。");
    if (keyword.startsWith("server-error"))
        return QStringLiteral("印刷システムでエラーが起きました。");
    // A printer that only warns goes on printing.
    if (keyword.endsWith("-warning"))
        return QString();
    // Last fallback, for an unknown keyword that is neither a refusal nor a warning. For example,
    // "foo-error" is stripped to "foo", finds no row, and ends here with the general problem
    // sentence.
    return QStringLiteral("プリンタまたは印刷システムで問題が起きています。");
}

// printerHasQuota only matters together with the not-possible status.
QString statusSentence(int ippStatus, bool printerHasQuota)
{
    // On a printer with a quota, the general not-possible refusal is told as the quota-reached
    // sentence, which asks the user to wait or contact the administrator.
    if (ippStatus == IPP_STATUS_ERROR_NOT_POSSIBLE && printerHasQuota)
        ippStatus = IPP_STATUS_ERROR_ACCOUNT_LIMIT_REACHED;
    // ippErrorString gives the IPP keyword for a status it knows, for example
    // "client-error-forbidden", and a hexadecimal form for one it does not.
    const QByteArray keyword = ippErrorString(ipp_status_t(ippStatus));
    // A status with no name is judged by its IPP class: from 0x0500 up is the server-error class;
    // anything below is told as a refusal.
    if (keyword.startsWith("0x"))
        return ippStatus >= 0x0500 ? QStringLiteral("印刷システムでエラーが起きました。")
                                   : QStringLiteral("印刷システムがこの印刷を受け付けませんでした。");
    return reasonSentence(keyword);
}

// Duplicates are removed by sentence, not by keyword, so "door-open" and "cover-open", which share
// a sentence, give one line. Lines keep the order of first appearance and are joined with CR LF.
// An empty list, or one where every keyword is silent, gives an empty string.
QString reasonSentences(const QByteArrayList &keywords)
{
    QStringList sentences;
    for (const QByteArray &k : keywords) {
        const QString s = reasonSentence(k);
        if (!s.isEmpty() && !sentences.contains(s))
            sentences << s;
    }
    return sentences.join(QStringLiteral("\r\n"));
}

} // namespace report
