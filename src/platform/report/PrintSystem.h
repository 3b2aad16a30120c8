#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QElapsedTimer>
#include <QFuture>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>

namespace report {

// Whether the print system (CUPS) answered a call.
enum class Reach {
    Answered,
    Unreachable, // no print system to connect to
    Silent,      // connected, but it stopped answering
};

// Whether the print system answers at all.
struct Ping {
    Reach reach = Reach::Unreachable;
};

// The paper a printer takes: its sizes and the ranges of its custom sizes,
// in hundredths of a millimetre, the shorter side first.
struct PrinterPaper {
    QList<QSize> sizes;
    QList<QPair<QSize, QSize>> ranges; // smallest and largest
    // Whether a paper of this size (millimetres, either way round) is
    // among the sizes or inside a range.
    bool takes(const QSizeF &mm) const;
};

// A printer as the print system reports it now.
struct PrinterState {
    Reach reach = Reach::Unreachable;
    bool known = false;     // the print system knows the printer
    int ippStatus = 0;      // why it does not
    bool accepting = true;  // it takes new jobs
    bool stopped = false;   // it holds its jobs
    QByteArrayList reasons; // printer-state-reasons
    PrinterPaper paper;
    QByteArray defaultMedia; // the printer's own paper (media-default), may be empty
    bool quota = false;      // the print system limits what a user prints on it
    QByteArrayList sides;    // sides-supported: one-sided, two-sided-long-edge ...
    QByteArray sidesDefault; // sides-default, may be empty
    // The most copies a job may ask the printer for (copies-supported); 1:
    // the copies must be in the document.
    int copiesMax = 1;
};

// The printers the print system offers.
struct PrinterList {
    Reach reach = Reach::Unreachable;
    QStringList names;
    QString defaultName; // empty when the print system names none
    // Each printer's state as the list gives it (no paper, no sides), in
    // the order of the names.
    QList<PrinterState> states;
};

// A document handed to a printer as one job.
struct Handover {
    Reach reach = Reach::Unreachable;
    int job = 0;         // the job's number; 0: nothing was handed over
    int ippStatus = 0;   // why the print system refused it
    // A job made but not handed over whole, whose cancel the print system
    // did not answer; 0: none. It is cancelled once it answers again.
    int uncancelled = 0;
};

// A job as far as it has come.
struct JobState {
    Reach reach = Reach::Unreachable;
    int state = 0;          // IPP job-state: 3 pending ... 9 completed
    QByteArrayList reasons; // job-state-reasons
    // The printer's state, which holds a pending job when it is stopped.
    bool printerStopped = false;
    QByteArrayList printerReasons;
    // The print system cannot reach the printer itself (switched off, out
    // of the network): the job waits in its queue.
    bool printerUnreachable = false;
    bool ended() const { return state >= 7; }
    bool held() const { return state == 3 && printerStopped; }
    bool failed() const { return state == 7 || state == 8; } // canceled, aborted
};

// Job options: the print system's own names and values.
using JobOptions = QList<QPair<QByteArray, QByteArray>>;

// The one way the program talks to the print system. Every call runs on
// this object's own thread, never on the window thread, and gives up once
// the print system has said nothing for the time given (a call that moves
// data counts its silence from the last data moved); the futures finish
// with Reach::Silent then. Calls run one after the other. The object ends
// with the application, after its thread has finished its call.
class PrintSystem : public QObject {
    Q_OBJECT

public:
    static PrintSystem &instance();
    ~PrintSystem() override;

    QFuture<PrinterList> printers(int silentMs);
    QFuture<PrinterState> printer(const QString &name, int silentMs);
    QFuture<Ping> ping(int silentMs);
    // Hands a PDF document to a printer as one job. A job that could not be
    // handed over whole, or whose future is cancelled meanwhile, is
    // cancelled, so that no part of it prints. The future's progress is the
    // part of the document sent.
    QFuture<Handover> handOver(const QString &printer, const QString &title, const QByteArray &pdf,
                               const JobOptions &options, int silentMs);
    // With reachPrinter, a job being printed is looked at from the printer's
    // side too: whether the printer takes a connection (printerUnreachable).
    QFuture<JobState> job(const QString &printer, int job, int silentMs, bool reachPrinter = false);

    // How long a job cut off in its hand-over is tried to be cancelled
    // while the print system does not answer, and how often.
    static constexpr int kCancelForMs = 180000;
    static constexpr int kCancelEveryMs = 1000;

signals:
    // A job cut off in its hand-over could not be cancelled within
    // kCancelForMs: it may still be in the printer's queue.
    void jobMayRemain(const QString &printer, int job);

private:
    explicit PrintSystem(QObject *parent);
    // Cancels the jobs cut off in their hand-over, one call at a time,
    // until the print system answers or kCancelForMs have passed.
    void cancelLater(const QString &printer, int job);
    void cancelLeftovers();

    QThreadPool m_thread;
    std::atomic<bool> m_ending{false};
    struct Leftover {
        QString printer;
        int job = 0;
        qint64 since = 0; // on m_clock
    };
    QList<Leftover> m_leftovers;
    bool m_cancelling = false;
    QTimer m_cancelTimer;
    QElapsedTimer m_clock;
};

} // namespace report
