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
// A keyword that tells the user nothing (none, job-printing ...) gives an
// empty string; one that is not known gives the general sentence of its kind.
QString reasonSentence(const QByteArray &keyword);

// The sentence for a refused request's status. The print system refuses a
// job on a printer with a quota of pages or kilobytes as "not possible"
// once the user has reached it.
QString statusSentence(int ippStatus, bool printerHasQuota = false);

// The sentences of the keywords, each sentence once, one a line; empty when
// none tells anything.
QString reasonSentences(const QByteArrayList &keywords);

} // namespace report
