#pragma once

#include "HangGuard.h"
#include "PrinterOutput.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

namespace testsupport {

class IppPrinters;

// A CUPS scheduler of the test's own: its own configuration folder, a unix
// socket, spool, cache and log folders in a temporary folder, nothing
// shared with a print system the machine may run. Its printers are of the
// kinds an office has, each writing what it prints to a file of its own:
// cups-filters' Generic PDF Printer (Letter by default, A4 and the other
// papers offered, hardware margins as an office printer has), an IPP
// Everywhere printer (ippeveprinter, see IppPrinters), a PostScript laser
// (an HP LaserJet PPD) and a raster inkjet (a Gutenprint PPD).
//
// Starting it sets CUPS_SERVER in this process, so that the program (and
// every tool run through run()) reaches this scheduler; do so before the
// first use of a printer in the process. A scheduler needs root; without
// root or without the tools, skipReason() says why and nothing is started.
// Its folder is under /tmp and its socket open to every user, so that a
// program run as another user (a test's desktop user) prints there too.
class PrivateCups {
public:
    // jobTimeoutSeconds: how long a job made without its document waits for
    // it before the scheduler ends it (its MultipleOperationTimeout; the
    // print system's own default is 900).
    explicit PrivateCups(int jobTimeoutSeconds = 1);
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    QString skipReason() const { return m_skipReason; }
    QString socket() const { return m_dir.filePath(QStringLiteral("run/cups.sock")); }

    // A printer with the Generic PDF Printer driver that prints into
    // outputPath(name).
    bool addPrinter(const QString &name, bool makeDefault = false);

    enum class Kind {
        PdfPrinter,     // the Generic PDF Printer
        IppEverywhere,  // added with -m everywhere; A4, Letter and JIS B5
        PostScriptLaser, // HP LaserJet 4250, Letter by default, custom sizes 216x360 to 612x1008 pt
        RasterInkjet,   // HP DeskJet 840C through Gutenprint, Letter by default
        // The same printers printing on both sides too: the IPP Everywhere
        // printer offering it, the laser with its duplex unit installed.
        IppEverywhereTwoSided,
        PostScriptLaserTwoSided,
    };
    // Empty when printers of that kind can be added here.
    QString skipReason(Kind kind) const;
    // A printer of that kind printing into outputPath(name). An IPP
    // Everywhere printer takes `papers` (PWG names, its own first); with
    // `queuePapers`, the queue is set up while the printer takes those,
    // as if its paper had changed since.
    bool addPrinter(const QString &name, Kind kind, const QStringList &papers = {},
                    const QStringList &queuePapers = {});
    // An IPP Everywhere printer taking A4 whose every job runs the shell
    // script `work` (see IppPrinters::start).
    bool addWorkingPrinter(const QString &name, const QByteArray &work);
    // Ends the IPP Everywhere printer of a queue: the queue stays, and
    // takes jobs it cannot reach the printer for.
    void endPrinter(const QString &name);
    QString outputPath(const QString &printer) const;
    // What the printer printed last: its pages' paper and, but from the
    // inkjet's raster, their text.
    PdfFacts output(const QString &printer, const QString &word = QString()) const;
    // The attributes of the job a printer printed last, as it got them
    // ("copies" -> "2", "sides" -> "two-sided-long-edge"): an IPP Everywhere
    // printer's in IPP, the laser's copies, collation and sides as its
    // PostScript sets them up, in IPP's names.
    QHash<QString, QString> jobAttributes(const QString &printer) const;
    // Runs a CUPS tool (lpadmin, cupsdisable, cupsreject, lpstat ...) against
    // this scheduler; its output, or a null string when it failed.
    QString run(const QString &tool, const QStringList &arguments) const;

    // Jobs not yet completed, as lpstat lists them (one a line).
    QStringList pendingJobs() const;
    // Every job the scheduler took since it started, completed or not.
    int jobsTaken() const;
    // Waits until no job is pending and the printer's file is there.
    bool waitForOutput(const QString &printer, int timeoutMs = testsupport::kHangMs) const;
    // Waits until no job is pending. A job whose document never came ends
    // a second after it was made.
    bool waitForNoPendingJobs(int timeoutMs = testsupport::kHangMs) const;

    void stop();     // ends the scheduler: no print system to reach
    void pause();    // SIGSTOP: connects, never answers
    void resume();   // SIGCONT (and no pause waits any more)
    // Pauses the scheduler as soon as it has answered one more request (as
    // its access log shows): the print system stops right after a call
    // that got its answer. A thread of this object waits for it.
    void pauseAfterNextAnswer();

private:
    bool start();
    // Makes the queue of an IPP Everywhere printer at `uri` and waits until
    // it offers the printer's paper.
    bool addIppQueue(const QString &name, const QString &uri);

    QTemporaryDir m_dir{QStringLiteral("/tmp/qvx-cups-XXXXXX")};
    QString m_skipReason;
    qint64 m_pid = 0;
    int m_jobTimeout;
    QHash<QString, Kind> m_kinds;
    QHash<QString, QString> m_ippUris; // of each IPP Everywhere queue
    mutable std::unique_ptr<IppPrinters> m_ipp; // started with the first IPP Everywhere printer
    std::thread m_pauser;
    std::atomic<bool> m_pauserEnds{false};
};

} // namespace testsupport

#define QVX_NEED_CUPS(cups)                                                                        \
    do {                                                                                           \
        if (!(cups).skipReason().isEmpty())                                                        \
            QSKIP(qPrintable((cups).skipReason()));                                                \
    } while (false)
