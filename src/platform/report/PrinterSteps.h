#pragma once

#include "platform/report/PrintSystem.h"

#include <optional>

class QWidget;

namespace report {

// The print system's part of printing, step by step: each step asks the
// print system off the window thread (PrintSystem) behind a progress window
// and tells the user, in Japanese, what went wrong and why.

// How long the print system may take to list its printers before the user
// is told it does not answer.
constexpr int kAskPrintersMs = 4000;
// How long any other call may go without a word from the print system.
constexpr int kAnswerMs = 5000;
// How long a job handed over is followed for the printer's refusal: at
// most kFollowMs, and no longer than kPrintingMs once the printer is at it
// (a printer refuses what it cannot print as it starts on it).
constexpr int kFollowMs = 3000;
constexpr int kPrintingMs = 1000;

// The printers, or nothing when the print system did not answer or has none
// (the user has been told).
std::optional<PrinterList> askPrinters(QWidget *parent);

// The printer as it stands, or nothing when it cannot be printed on (the
// user has been told).
std::optional<PrinterState> askPrinter(const QString &printer, QWidget *parent);

// Hands the document to the printer as one job and follows it until the
// print system has printed or refused it, or the printer has been at it for
// kPrintingMs, or kFollowMs have passed. True
// when the job is on its way; otherwise the user has been told why not (or
// cancelled).
bool handOver(const QString &printer, const PrinterState &state, const QString &title, const QByteArray &pdf,
              const JobOptions &options, QWidget *parent);

// The message for a print system that does not answer.
QString silentPrintSystem();

} // namespace report
