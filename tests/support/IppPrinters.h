#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace testsupport {

// IPP Everywhere printers of a test's own: ippeveprinter (cups-ipp-utils),
// each on a port of its own on this machine, copying every document it
// prints into a file. Debian's ippeveprinter does not start without an mDNS
// responder on the system bus; these printers get one of their own (a
// D-Bus system bus and avahi-daemon, on the loopback interface only,
// publishing nothing), or use the machine's where it runs one. They
// advertise nothing either way. Everything started ends with this object.
class IppPrinters {
public:
    // `folder`: where their configuration and spool go.
    explicit IppPrinters(const QString &folder);
    ~IppPrinters();
    IppPrinters(const IppPrinters &) = delete;
    IppPrinters &operator=(const IppPrinters &) = delete;

    // Empty when printers can be started.
    QString skipReason() const { return m_skipReason; }

    // Starts a printer that takes the papers named (PWG names, its own paper
    // first) with 4-5 mm margins and PDF, copying what it prints to
    // `output` and the job's attributes as it got them (IPP_COPIES=2, one
    // a line, as ippeveprinter hands them to its command) to
    // attributesPath(output); its URI, or an empty string. With `work`,
    // each job runs that shell script instead (the document's file is its
    // $1): one that exits with a status other than 0 makes the printer
    // abort the job. With `twoSided` it prints on both sides, on either
    // binding.
    QString start(const QString &name, const QStringList &papers, const QString &output,
                  const QByteArray &work = {}, bool twoSided = false);
    static QString attributesPath(const QString &output) { return output + QStringLiteral(".attributes"); }
    // Ends the printer at `uri`.
    void stop(const QString &uri);

private:
    bool startResponder();

    QString m_folder;
    QString m_skipReason;
    QProcessEnvironment m_env;
    std::unique_ptr<QProcess> m_bus;
    std::unique_ptr<QProcess> m_responder;
    struct Printer {
        QString uri;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Printer> m_printers;
};

} // namespace testsupport
