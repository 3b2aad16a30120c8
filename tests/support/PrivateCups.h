#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

namespace testsupport {

// A CUPS scheduler of the test's own: its own configuration folder, a unix
// socket, spool, cache and log folders in a temporary folder, nothing
// shared with a print system the machine may run. Printers are added with
// cups-filters' Generic PDF Printer driver (Letter by default, A4 and the
// other papers offered, hardware margins as an office printer has), each
// writing what it prints to a file of its own.
//
// Starting it sets CUPS_SERVER in this process, so that the program (and
// every tool run through run()) reaches this scheduler; do so before the
// first use of a printer in the process. A scheduler needs root; without
// root or without the tools, skipReason() says why and nothing is started.
// Its folder is under /tmp and its socket open to every user, so that a
// program run as another user (a test's desktop user) prints there too.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    PrivateCups(const PrivateCups &) = delete;
    PrivateCups &operator=(const PrivateCups &) = delete;

    QString skipReason() const { return m_skipReason; }
    QString socket() const { return m_dir.filePath(QStringLiteral("run/cups.sock")); }

    // A printer with the Generic PDF Printer driver that prints into
    // outputPath(name).
    bool addPrinter(const QString &name, bool makeDefault = false);
    QString outputPath(const QString &printer) const;
    // Runs a CUPS tool (lpadmin, cupsdisable, cupsreject, lpstat ...) against
    // this scheduler; its output, or a null string when it failed.
    QString run(const QString &tool, const QStringList &arguments) const;

    // Jobs not yet completed, as lpstat lists them (one a line).
    QStringList pendingJobs() const;
    // Every job the scheduler took since it started, completed or not.
    int jobsTaken() const;
    // Waits until no job is pending and the printer's file is there.
    bool waitForOutput(const QString &printer, int timeoutMs = 30000) const;

    void stop();     // ends the scheduler: no print system to reach
    void pause();    // SIGSTOP: connects, never answers
    void resume();   // SIGCONT

private:
    bool start();

    QTemporaryDir m_dir{QStringLiteral("/tmp/qvx-cups-XXXXXX")};
    QString m_skipReason;
    qint64 m_pid = 0;
};

// What a PDF file holds, as poppler's tools read it.
struct PdfFacts {
    QVector<QSizeF> papers;    // each page's paper in points, the shorter side first
    QStringList pageTexts;     // pdftotext of each page, all white space removed
};
PdfFacts readPdf(const QString &path);

} // namespace testsupport

#define QVX_NEED_CUPS(cups)                                                                        \
    do {                                                                                           \
        if (!(cups).skipReason().isEmpty())                                                        \
            QSKIP(qPrintable((cups).skipReason()));                                                \
    } while (false)
