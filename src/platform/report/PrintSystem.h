#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace report {

// What the print system (CUPS) answered when asked for its printers.
struct PrinterList {
    enum class Status {
        Answered,   // names and defaultName hold the answer
        Unreachable, // no print system to connect to
        Silent,     // connected, but no answer within the time given
    };
    Status status = Status::Unreachable;
    QStringList names;
    QString defaultName; // empty when the print system names none
};

// Asks the print system for its printers on a thread of its own and waits
// at most timeoutMs for the answer, running the event loop meanwhile so that
// every window keeps painting. A print system that does not answer is left
// to answer its own thread; the caller goes on.
PrinterList askPrinters(int timeoutMs);

// A printer's state as the print system reports it now.
struct QueueState {
    bool reachable = false; // the print system answered
    bool known = false;     // it knows the printer
    bool accepting = true;  // it takes new jobs
    bool stopped = false;   // it holds its jobs
    QString message;        // the print system's own words, may be empty
};
QueueState queueState(const QString &printer);

// Hands a PDF document to a printer as one job. Returns the job's number,
// or 0 with `error` saying in Japanese what went wrong; a job that could
// not be handed over whole is cancelled, so that no part of it prints.
using JobOptions = QList<QPair<QByteArray, QByteArray>>;
int submitPdf(const QString &printer, const QString &title, const QByteArray &pdf, const JobOptions &options,
              QString &error);

} // namespace report
