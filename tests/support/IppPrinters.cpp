/*
 * Runs private IPP Everywhere printers for tests with ippeveprinter, each copying its jobs into a
 * file. The constructor checks the tools and makes sure an mDNS responder is on a system bus:
 * either the machine's avahi-daemon, or a private dbus-daemon and avahi-daemon started from
 * configuration files written under the folder. When that fails it keeps a skip reason, and
 * start() then returns an empty URI. start() writes a printer's attributes file and job script,
 * picks a free loopback port, launches ippeveprinter in the environment that names the bus, and
 * waits until the port accepts connections. Each child is killed if the test process dies, and the
 * destructor ends the printers before the responder and the bus.
 */
#include "IppPrinters.h"
#include "HangGuard.h"
#include "Poll.h"

#include "SystemTools.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// 4.23 mm at the top and bottom, 5 mm at the sides, as an office laser.
const int kTopBottomMargin = 423;
// Both margins are in hundredths of a millimetre, the unit sizeOf() gives paper sizes in.
const int kSideMargin = 500;

// An empty path means the tool is not installed; the constructor checks every tool it needs this
// way before starting anything.
QString program(const char *name)
{
    return findTool(QLatin1String(name));
}

// Standard output and error go to one log file, which logOf() reads back for failure messages.
// Null when the process did not start within the hang guard's time, so every caller tests for
// null.
std::unique_ptr<QProcess> child(const QString &path, const QStringList &arguments, const QProcessEnvironment &env,
                                const QString &log)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessEnvironment(env);
    p->setStandardOutputFile(log);
    p->setStandardErrorFile(log);
    // It ends with the test, however the test ends.
    p->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    p->start(path, arguments);
    if (!p->waitForStarted(kHangMs))
        return nullptr;
    return p;
}

// SIGTERM first, then SIGKILL if it has not ended within 5 s. Resetting the pointer marks the
// process as ended, so ending it twice, or ending a null pointer, does nothing.
void end(std::unique_ptr<QProcess> &p)
{
    if (!p)
        return;
    p->terminate();
    if (!p->waitForFinished(5000)) {
        p->kill();
        p->waitForFinished(5000);
    }
    p.reset();
}

QString logOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

// Binding port 0 on loopback makes the kernel choose an unused port, which is read back before the
// socket is closed; 0 when bind or getsockname fails.
int freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0
        && getsockname(s, reinterpret_cast<sockaddr *>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// True only when a TCP connection to the loopback port succeeds, which is how start() tells that
// ippeveprinter is serving.
bool listens(int port)
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    const bool connected = ::connect(s, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
    close(s);
    return connected;
}

// A paper's size in hundredths of a millimetre from its PWG name
// ("iso_a4_210x297mm", "na_letter_8.5x11in").
QString sizeOf(const QString &paper)
{
    // The part after the last underscore holds the dimensions, with a two-letter unit that
    // chopped(2) drops. Example: "iso_a4_210x297mm" gives 210 x 297 at 100 a millimetre, 21000 x
    // 29700; "na_letter_8.5x11in" gives 8.5 x 11 at 2540 an inch, 21590 x 27940. Any suffix other
    // than "in" is taken as millimetres.
    const QString dims = paper.section(QLatin1Char('_'), -1);
    const double unit = dims.endsWith(QLatin1String("in")) ? 2540 : 100;
    const QStringList wh = dims.chopped(2).split(QLatin1Char('x'));
    return QStringLiteral("{MEMBER integer x-dimension %1 MEMBER integer y-dimension %2}")
        .arg(qRound(wh.value(0).toDouble() * unit))
        .arg(qRound(wh.value(1).toDouble() * unit));
}

// The first paper is the default for media-default and media-col-default; every paper gets one
// media-col-database entry with the same margins. The .arg calls fill %1 to %3, then %4, %5, then
// %6, %7, since each call replaces the lowest-numbered markers left, so the calls must keep this
// order.
QByteArray attributes(const QStringList &papers, bool twoSided)
{
    QStringList sizes, database;
    for (const QString &p : papers) {
        sizes << sizeOf(p);
        database << QStringLiteral("{MEMBER collection media-size %1 MEMBER integer media-bottom-margin %2 "
                                   "MEMBER integer media-top-margin %2 MEMBER integer media-left-margin %3 "
                                   "MEMBER integer media-right-margin %3}")
                        .arg(sizeOf(p))
                        .arg(kTopBottomMargin)
                        .arg(kSideMargin);
    }
    const QString names = papers.join(QLatin1Char(','));
    return QStringLiteral("ATTR keyword media-supported %1\n"
                          "ATTR keyword media-default %2\n"
                          "ATTR keyword media-ready %1\n"
                          "ATTR collection media-size-supported %3\n"
                          "ATTR integer media-bottom-margin-supported %4\n"
                          "ATTR integer media-top-margin-supported %4\n"
                          "ATTR integer media-left-margin-supported %5\n"
                          "ATTR integer media-right-margin-supported %5\n"
                          "ATTR collection media-col-database %6\n"
                          "ATTR collection media-col-default %7\n"
                          "ATTR mimeMediaType document-format-supported application/pdf,image/pwg-raster\n"
                          "ATTR keyword pwg-raster-document-type-supported black_1,sgray_8\n"
                          "ATTR resolution pwg-raster-document-resolution-supported 300dpi\n"
                          "ATTR rangeOfInteger copies-supported 1-999\n"
                          "ATTR integer copies-default 1\n"
                          "ATTR keyword multiple-document-handling-supported "
                          "separate-documents-uncollated-copies,separate-documents-collated-copies\n")
        .arg(names, papers.value(0), sizes.join(QLatin1Char(',')))
        .arg(kTopBottomMargin)
        .arg(kSideMargin)
        .arg(database.join(QLatin1Char(',')), database.value(0))
        .toUtf8()
        + (twoSided ? "ATTR keyword sides-supported one-sided,two-sided-long-edge,two-sided-short-edge\n"
                      "ATTR keyword sides-default one-sided\n"
                    : "");
}

// Whether the mDNS responder owns its name on the system bus `env` names.
bool answersOnBus(const QProcessEnvironment &env)
{
    // When a private bus runs, m_env carries DBUS_SYSTEM_BUS_ADDRESS, so --system reaches that bus
    // and not the machine's. A reply that takes over 5 s counts as no.
    QProcess ask;
    ask.setProcessEnvironment(env);
    ask.start(program("dbus-send"), {QStringLiteral("--system"), QStringLiteral("--print-reply"),
                                     QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                                     QStringLiteral("org.freedesktop.DBus.NameHasOwner"),
                                     QStringLiteral("string:org.freedesktop.Avahi")});
    return ask.waitForFinished(5000) && ask.readAllStandardOutput().contains("boolean true");
}

} // namespace

// m_env starts as this process's environment; the bus address is added only once a private bus is
// up. The first missing tool ends the constructor with its reason.
IppPrinters::IppPrinters(const QString &folder) : m_folder(folder), m_env(QProcessEnvironment::systemEnvironment())
{
    for (const char *tool : {"ippeveprinter", "ipptool", "avahi-daemon", "dbus-daemon", "dbus-send"})
        if (program(tool).isEmpty()) {
            m_skipReason = QStringLiteral("%1 is not installed (scripts/install-deps.sh --test)").arg(QLatin1String(tool));
            return;
        }
    QDir(m_folder).mkpath(QStringLiteral("mdns"));
    // startResponder() sets its own reason on most failures; this general one is for the case
    // where its configuration files could not be written.
    if (!startResponder() && m_skipReason.isEmpty())
        m_skipReason = QStringLiteral("no mDNS responder for ippeveprinter could be started");
}

IppPrinters::~IppPrinters()
{
    // Printers end first, then the responder, then the bus it sits on: the reverse of the order
    // they were started in.
    for (Printer &p : m_printers)
        end(p.process);
    end(m_responder);
    end(m_bus);
}

bool IppPrinters::startResponder()
{
    // The machine's own, where it runs one: ippeveprinter only needs it to
    // be there (it advertises nothing here).
    QProcess check;
    // With -c, avahi-daemon only checks whether a daemon is already running, exiting with 0 when
    // one is.
    check.start(program("avahi-daemon"), {QStringLiteral("-c")});
    if (check.waitForFinished(5000) && check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0) {
        if (answersOnBus(m_env))
            return true;
        // A running daemon that is not on the bus makes this object skip, instead of starting a
        // second responder beside it.
        m_skipReason = QStringLiteral("an avahi-daemon runs, but not on the system bus");
        return false;
    }

    const QString mdns = m_folder + QStringLiteral("/mdns");
    const QString socket = mdns + QStringLiteral("/bus");
    // The bus listens on a Unix socket inside the folder and lets any user own any name and send
    // or receive any message; the responder is kept to IPv4 on loopback, with publishing off.
    const bool written =
        writeFile(mdns + QStringLiteral("/bus.conf"),
                  QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                 " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                 "<busconfig>\n  <type>system</type>\n  <listen>unix:path=%1</listen>\n"
                                 "  <auth>EXTERNAL</auth>\n  <policy context=\"default\">\n"
                                 "    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
                                 "    <allow send_type=\"method_call\"/>\n    <allow send_type=\"signal\"/>\n"
                                 "    <allow send_type=\"method_return\"/>\n    <allow send_type=\"error\"/>\n"
                                 "    <allow receive_type=\"method_call\"/>\n    <allow receive_type=\"signal\"/>\n"
                                 "    <allow receive_type=\"method_return\"/>\n    <allow receive_type=\"error\"/>\n"
                                 "  </policy>\n</busconfig>\n")
                      .arg(socket)
                      .toUtf8())
        && writeFile(mdns + QStringLiteral("/avahi.conf"),
                     "[server]\nuse-ipv4=yes\nuse-ipv6=no\nallow-interfaces=lo\nenable-dbus=yes\n"
                     "[wide-area]\nenable-wide-area=no\n"
                     "[publish]\ndisable-publishing=yes\npublish-hinfo=no\npublish-workstation=no\n");
    if (!written)
        return false;
    m_bus = child(program("dbus-daemon"), {QStringLiteral("--config-file=") + mdns + QStringLiteral("/bus.conf"),
                                           QStringLiteral("--nofork")},
                  m_env, mdns + QStringLiteral("/bus.log"));
    // One deadline covers both waits below, so the bus and the responder together take no longer
    // than the hang guard's time.
    QDeadlineTimer deadline(kHangMs);
    pollUntil([&] { return !m_bus || m_bus->state() != QProcess::Running || QFileInfo::exists(socket); },
              int(deadline.remainingTime()));
    // The bus counts as up once its socket file exists; a bus that exited first gets its log into
    // the reason.
    if (!m_bus || !QFileInfo::exists(socket)) {
        m_skipReason = QStringLiteral("the private system bus did not start: ") + logOf(mdns + QStringLiteral("/bus.log"));
        return false;
    }
    // Set only once the bus is up, so the responder, every later answersOnBus() check and every
    // ippeveprinter started afterwards use this bus.
    m_env.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), QStringLiteral("unix:path=") + socket);
    m_responder = child(program("avahi-daemon"),
                        {QStringLiteral("-f"), mdns + QStringLiteral("/avahi.conf"), QStringLiteral("--no-drop-root"),
                         QStringLiteral("--no-chroot"), QStringLiteral("--no-rlimits"), QStringLiteral("--no-proc-title")},
                        m_env, mdns + QStringLiteral("/avahi.log"));
    // Ready once it owns its name on the bus.
    bool answers = false;
    pollUntil(
        [&] {
            // A responder that exited ends the wait at once, leaving `answers` false.
            if (!m_responder || m_responder->state() != QProcess::Running)
                return true;
            answers = answersOnBus(m_env);
            return answers;
        },
        int(deadline.remainingTime()));
    if (answers)
        return true;
    m_skipReason = QStringLiteral("the private mDNS responder did not start: ") + logOf(mdns + QStringLiteral("/avahi.log"));
    return false;
}

QString IppPrinters::start(const QString &name, const QStringList &papers, const QString &output,
                           const QByteArray &work, bool twoSided)
{
    // With a skip reason nothing is started and the URI is empty, as for any other failure.
    if (!m_skipReason.isEmpty())
        return QString();
    const QString folder = m_folder + QStringLiteral("/ipp-") + name;
    QDir().mkpath(folder + QStringLiteral("/spool"));
    const QString script = folder + QStringLiteral("/print.sh");
    // The job's attributes come first: the document's arrival says the job
    // is there whole.
    const QByteArray out = QFile::encodeName(output);
    const QByteArray attributesOut = QFile::encodeName(attributesPath(output));
    // The default script writes the IPP_ variables, then the document, each to a ".part" file
    // renamed into place, so each file appears whole and the attributes are complete before the
    // output appears. "|| true" keeps the chain going when grep finds no IPP_ line.
    const QByteArray copy = "#!/bin/sh\n"
                            + (work.isEmpty() ? "{ env | grep '^IPP_' || true; } > '" + attributesOut + ".part' && mv '" + attributesOut
                                                    + ".part' '" + attributesOut + "' && cp \"$1\" '" + out
                                                    + ".part' && mv '" + out + ".part' '" + out + "'\n"
                                              : work);
    // The script must be executable for ippeveprinter to run it for each job; a failed write gives
    // an empty URI.
    if (!writeFile(folder + QStringLiteral("/printer.conf"), attributes(papers, twoSided))
        || !writeFile(script, copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                         | QFile::ExeOther))
        return QString();
    const int port = freePort();
    // "-r off" keeps the printer from registering with the responder, so it advertises nothing;
    // the other options give the host, the port, the attributes file, the spool folder and the job
    // command.
    const QStringList arguments{QStringLiteral("-r"), QStringLiteral("off"), QStringLiteral("-n"), QStringLiteral("localhost"),
                          QStringLiteral("-p"), QString::number(port), QStringLiteral("-a"),
                          folder + QStringLiteral("/printer.conf"), QStringLiteral("-d"), folder + QStringLiteral("/spool"),
                          QStringLiteral("-c"), script, name};
    auto process = child(program("ippeveprinter"), arguments, m_env, folder + QStringLiteral("/log"));
    // The wait ends early when the process is gone or stopped running.
    pollUntil([&] { return !process || process->state() != QProcess::Running || listens(port); }, kHangMs);
    // On failure the process is ended and its log goes to the test's warnings, and the URI is
    // empty.
    if (!process || process->state() != QProcess::Running || !listens(port)) {
        end(process);
        qWarning("ippeveprinter did not start: %s", qPrintable(logOf(folder + QStringLiteral("/log"))));
        return QString();
    }
    const QString uri = QStringLiteral("ipp://localhost:%1/ipp/print").arg(port);
    m_printers.push_back({uri, std::move(process)});
    return uri;
}

// Ends every printer with that URI but keeps its entry in m_printers; end() on an already ended
// process does nothing, so the destructor can run after stop().
void IppPrinters::stop(const QString &uri)
{
    for (Printer &p : m_printers)
        if (p.uri == uri)
            end(p.process);
}

} // namespace testsupport
