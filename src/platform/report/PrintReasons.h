#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace report {

// The reasons the print system gives, told to the user in Japanese: why it
// refused a request (an IPP status, by its keyword, "client-error-not-possible"),
// why a printer stands still (printer-state-reasons, with or without their
// "-error", "-warning" or "-report" ending) and why a job ended as it did
// (job-state-reasons). Its own text, in whatever language, is never shown.
//
// Only faults are told: a keyword that tells the user nothing (none,
// job-printing ...), a report (a reason ending in "-report") and what the
// print system says for information (cups-ipp-missing-job-history,
// cups-waiting-for-job-completed ...) give an empty string; a keyword that
// is not known gives the general sentence of its kind, or nothing for a
// warning.
QString reasonSentence(const QByteArray &keyword);

// The sentence for a refused request's status. The print system refuses a
// job on a printer with a quota of pages or kilobytes as "not possible"
// once the user has reached it.
QString statusSentence(int ippStatus, bool printerHasQuota = false);

// The sentences of the keywords, each sentence once, one a line; empty when
// none tells anything.
QString reasonSentences(const QByteArrayList &keywords);

} // namespace report
