#include "PrivateCups.h"
#include "Poll.h"

#include "IppPrinters.h"
#include "SystemTools.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

#include <csignal>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The PPD file name that findDriver looks for in the folders where cups-filters may install it.
const char *const kDriver = "Generic-PDF_Printer-PDF.ppd";
// The drivers of the laser and the inkjet, as the scheduler's driver
// programs name them.
const char *const kLaserDriver = "postscript-hp:0/ppd/hplip/HP/hp-laserjet_4250-ps.ppd";
// Whether this driver program exists decides whether laser printers can be added; kInkjetProgram
// does the same for the inkjet.
const char *const kLaserProgram = "/usr/lib/cups/driver/postscript-hp";
const char *const kInkjetDriver = "gutenprint.5.3://pcl-840/expert";
const char *const kInkjetProgram = "/usr/lib/cups/driver/gutenprint.5.3";

QString findDriver()
{
    for (const QString &folder : {QStringLiteral("/usr/share/ppd/cupsfilters"), QStringLiteral("/usr/share/ppd/cups-filters"),
                                  QStringLiteral("/usr/share/cups/model")}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(kDriver);
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

} // namespace

PrivateCups::PrivateCups(int jobTimeoutSeconds) : m_jobTimeout(jobTimeoutSeconds)
{
    // Each check stops at the first failure, so m_skipReason names the first thing missing. m_pid
    // then stays 0, which makes stop, pause and resume do nothing.
    if (geteuid() != 0) {
        m_skipReason = QStringLiteral("a private CUPS scheduler needs root");
        return;
    }
    for (const char *tool : {"cupsd", "lpadmin", "lpstat", "cupsdisable", "cupsreject", "pdfinfo", "pdftotext"}) {
        const QString name = QLatin1String(tool);
        if (findTool(name).isEmpty()) {
            m_skipReason = QStringLiteral("%1 is not installed (scripts/install-deps.sh --test)").arg(name);
            return;
        }
    }
    if (findDriver().isEmpty()) {
        m_skipReason = QStringLiteral("the Generic PDF Printer driver (cups-filters) is not installed");
        return;
    }
    // start may already have set a fuller reason, holding the scheduler's error log, when the
    // scheduler ended; that reason is kept.
    if (!m_dir.isValid() || !start()) {
        if (m_skipReason.isEmpty())
            m_skipReason = QStringLiteral("the private CUPS scheduler did not start");
        return;
    }
}

PrivateCups::~PrivateCups()
{
    // resume joins the pauser thread, since destroying a joinable std::thread ends the program. It
    // also lets a stopped scheduler act on SIGTERM; without that, stop would wait its full five
    // seconds before killing it.
    resume();
    stop();
    // The IPP printers are shut down only after the scheduler that sent them jobs has ended.
    m_ipp.reset();
}

bool PrivateCups::start()
{
    const QString root = m_dir.path();
    // The scheduler runs its filters as the lp user, who must reach the
    // folders below.
    chmod(QFile::encodeName(root).constData(), 0755);
    for (const char *sub : {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "log", "run", "out"})
        QDir(root).mkpath(QLatin1String(sub));
    // out is open to all because the filters, running as lp, create the printers' output files
    // there.
    chmod(QFile::encodeName(root + QStringLiteral("/out")).constData(), 0777);
    // The scheduler makes its socket open to all; the folder it is in must
    // be too, whatever the test's umask.
    chmod(QFile::encodeName(root + QStringLiteral("/run")).constData(), 0755);
    // The sticky bit lets every user create temporary files there without being able to remove
    // anyone else's.
    chmod(QFile::encodeName(root + QStringLiteral("/spool/tmp")).constData(), 01777);
    const QString conf = root + QStringLiteral("/conf");
    const bool written =
        writeFile(conf + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\n"
                                 "LogLevel warn\n"
                                 "AccessLogLevel all\n"
                                 "Browsing No\n"
                                 "BrowseLocalProtocols none\n"
                                 "DefaultAuthType None\n"
                                 "WebInterface No\n"
                                 "MaxJobs 0\n"
                                 "MultipleOperationTimeout %2\n"
                                 "PreserveJobHistory Yes\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                      .arg(socket())
                      .arg(m_jobTimeout)
                      .toUtf8())
        && writeFile(conf + QStringLiteral("/cups-files.conf"),
                     QStringLiteral("FileDevice Yes\n"
                                    "ServerRoot %1/conf\n"
                                    "RequestRoot %1/spool\n"
                                    "TempDir %1/spool/tmp\n"
                                    "CacheDir %1/cache\n"
                                    "StateDir %1/run\n"
                                    "ErrorLog %1/log/error_log\n"
                                    "AccessLog %1/log/access_log\n"
                                    "PageLog %1/log/page_log\n"
                                    "Group lp\n"
                                    "SystemGroup root\n")
                         .arg(root)
                         .toUtf8());
    if (!written)
        return false;
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    // The byte strings are built before fork, so the child only calls prctl, execl and _exit.
    const QByteArray program = QFile::encodeName(cupsd);
    const QByteArray c = QFile::encodeName(conf + QStringLiteral("/cupsd.conf"));
    const QByteArray s = QFile::encodeName(conf + QStringLiteral("/cups-files.conf"));
    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // The scheduler ends with the test, however the test ends, also
        // while it is held stopped.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // -f keeps cupsd in the foreground, so pid is the scheduler itself and waitpid can see it
        // end.
        execl(program.constData(), program.constData(), "-f", "-c", c.constData(), "-s", s.constData(),
              static_cast<char *>(nullptr));
        // If exec fails the child ends with 127, which the poll below sees as the scheduler having
        // ended.
        _exit(127);
    }
    m_pid = pid;
    // From here on, CUPS clients in this process reach the private scheduler rather than the
    // system's.
    qputenv("CUPS_SERVER", QFile::encodeName(socket()));
    bool ended = false;
    // The scheduler is ready once the socket exists and lpstat says it runs. A child that has
    // ended stops the wait early and is reaped by that waitpid.
    const bool running = pollUntil(
        [&] {
            if (QFileInfo::exists(socket())
                && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}).startsWith(QStringLiteral("scheduler is running")))
                return true;
            int status = 0;
            ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended;
        },
        testsupport::kHangMs, 50);
    if (ended) {
        // The child has already been reaped, so m_pid is cleared to keep stop from signalling a
        // pid that may have been reused.
        m_pid = 0;
        QFile log(root + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        m_skipReason = QStringLiteral("the private CUPS scheduler ended: ") + QString::fromUtf8(log.readAll());
        return false;
    }
    // On a timeout without an end, m_pid stays set so that the destructor still stops the
    // scheduler.
    return running;
}

QString PrivateCups::run(const QString &tool, const QStringList &arguments) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket());
    // LC_ALL=C keeps lpstat's messages in English, which start matches against "scheduler is
    // running".
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    return toolOutput(findTool(tool), arguments, env);
}

bool PrivateCups::addPrinter(const QString &name, bool makeDefault)
{
    // -E enables the queue and has it accept jobs. Its device writes to outputPath(name), which
    // ends in .pdf for a name not in m_kinds.
    if (run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("file://") + outputPath(name), QStringLiteral("-P"), findDriver()})
            .isNull())
        return false;
    // With makeDefault false the second lpadmin call is skipped, and success rests on the first
    // call alone.
    return !makeDefault || !run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}).isNull();
}

QString PrivateCups::skipReason(Kind kind) const
{
    // A failure of the scheduler itself outranks anything a single kind needs.
    if (!m_skipReason.isEmpty())
        return m_skipReason;
    switch (kind) {
    case Kind::PdfPrinter: return QString();
    case Kind::PostScriptLaser:
    case Kind::PostScriptLaserTwoSided:
        if (!QFileInfo::exists(QLatin1String(kLaserProgram)))
            return QStringLiteral("the HP LaserJet PostScript drivers are not installed (printer-driver-postscript-hp)");
        return findTool(QStringLiteral("ps2pdf")).isEmpty()
                   ? QStringLiteral("ps2pdf (ghostscript) is not installed")
                   : QString();
    case Kind::RasterInkjet:
        return QFileInfo::exists(QLatin1String(kInkjetProgram))
                   ? QString()
                   : QStringLiteral("the Gutenprint drivers are not installed (printer-driver-gutenprint)");
    case Kind::IppEverywhere:
    case Kind::IppEverywhereTwoSided:
        // The IPP printers are made on first need, in the ipp subfolder. Both addPrinter and
        // addWorkingPrinter rely on this call having made m_ipp before they use it.
        if (!m_ipp)
            m_ipp = std::make_unique<IppPrinters>(m_dir.filePath(QStringLiteral("ipp")));
        return m_ipp->skipReason();
    }
    return QString();
}

bool PrivateCups::addPrinter(const QString &name, Kind kind, const QStringList &papers, const QStringList &queuePapers)
{
    if (!skipReason(kind).isEmpty())
        return false;
    // The kind is recorded before outputPath is called below, so the device file gets this kind's
    // ending.
    m_kinds.insert(name, kind);
    const QString lpadmin = QStringLiteral("lpadmin");
    switch (kind) {
    case Kind::PdfPrinter: return addPrinter(name);
    case Kind::PostScriptLaser:
    case Kind::PostScriptLaserTwoSided:
    case Kind::RasterInkjet: {
        QStringList arguments{QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                              QStringLiteral("file://") + outputPath(name), QStringLiteral("-m"),
                              QLatin1String(kind == Kind::RasterInkjet ? kInkjetDriver : kLaserDriver)};
        if (kind == Kind::PostScriptLaserTwoSided)
            arguments << QStringLiteral("-o") << QStringLiteral("HPOption_Duplexer=True");
        return !run(lpadmin, arguments).isNull();
    }
    case Kind::IppEverywhere:
    case Kind::IppEverywhereTwoSided: {
        const bool twoSided = kind == Kind::IppEverywhereTwoSided;
        // While the queue is set up, its printer offers queuePapers when they are given, and
        // papers otherwise.
        const QString uri =
            m_ipp->start(name, queuePapers.isEmpty() ? papers : queuePapers, outputPath(name), {}, twoSided);
        if (uri.isEmpty() || !addIppQueue(name, uri))
            return false;
        // Without queuePapers, the queue and its printer offer the same paper.
        if (queuePapers.isEmpty())
            return true;
        // With queuePapers, the queue learnt those papers during addIppQueue. Its printer is then
        // restarted offering papers instead and the queue's device moved to the new URI, so queue
        // and printer disagree. m_ippUris is updated so that endPrinter stops the new printer.
        m_ipp->stop(uri);
        const QString changed = m_ipp->start(name, papers, outputPath(name), {}, twoSided);
        m_ippUris.insert(name, changed);
        return !changed.isEmpty() && !run(lpadmin, {QStringLiteral("-p"), name, QStringLiteral("-v"), changed}).isNull();
    }
    }
    return false;
}

bool PrivateCups::addWorkingPrinter(const QString &name, const QByteArray &work)
{
    if (!skipReason(Kind::IppEverywhere).isEmpty())
        return false;
    m_kinds.insert(name, Kind::IppEverywhere);
    // The printer offers A4 only, and `work` is handed to IppPrinters::start as it stands.
    const QString uri = m_ipp->start(name, {QStringLiteral("iso_a4_210x297mm")}, outputPath(name), work);
    return !uri.isEmpty() && addIppQueue(name, uri);
}

void PrivateCups::endPrinter(const QString &name)
{
    if (m_ipp)
        m_ipp->stop(m_ippUris.value(name));
}

bool PrivateCups::addIppQueue(const QString &name, const QString &uri)
{
    // The URI is recorded first, even if lpadmin then fails, so that endPrinter can still stop
    // that printer.
    m_ippUris.insert(name, uri);
    if (run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                                        QStringLiteral("-m"), QStringLiteral("everywhere")})
            .isNull())
        return false;
    // The scheduler asks the printer for its paper after lpadmin has
    // returned; until then the queue offers none.
    const QString test = m_dir.filePath(QStringLiteral("conf/offers-paper.test"));
    // The test asks for media-supported and fails while the queue has none; ipptool puts the URI
    // it is run against in place of $uri.
    if (!writeFile(test, QByteArrayLiteral("{\n OPERATION Get-Printer-Attributes\n GROUP operation-attributes-tag\n"
                                        " ATTR charset attributes-charset utf-8\n"
                                        " ATTR naturalLanguage attributes-natural-language en\n"
                                        " ATTR uri printer-uri $uri\n"
                                        " ATTR keyword requested-attributes media-supported\n"
                                        " EXPECT media-supported\n}\n")))
        return false;
    // The socket path is percent-encoded so that its slashes do not split the URI's host from its
    // path.
    const QString queue = QStringLiteral("ipp://%1/printers/%2")
                              .arg(QString::fromLatin1(QUrl::toPercentEncoding(socket())), name);
    // Each try runs ipptool against the queue, and only an exit code of 0, meaning the EXPECT was
    // met, ends the wait.
    return pollUntil(
        [&] {
            QProcess ipptool;
            ipptool.start(findTool(QStringLiteral("ipptool")), {queue, test});
            return ipptool.waitForFinished(testsupport::kHangMs) && ipptool.exitStatus() == QProcess::NormalExit
                   && ipptool.exitCode() == 0;
        },
        testsupport::kHangMs);
}

QString PrivateCups::outputPath(const QString &printer) const
{
    // Names never added default to the PDF printer. A queue added as PostScriptLaser under the
    // name "laser", for example, writes out/laser.ps.
    const Kind kind = m_kinds.value(printer, Kind::PdfPrinter);
    const bool laser = kind == Kind::PostScriptLaser || kind == Kind::PostScriptLaserTwoSided;
    const char *ending = laser ? ".ps" : kind == Kind::RasterInkjet ? ".pcl" : ".pdf";
    return m_dir.filePath(QStringLiteral("out/") + printer + QLatin1String(ending));
}

PdfFacts PrivateCups::output(const QString &printer, const QString &word) const
{
    // IPP Everywhere printers are read as PDF, in the same way as the PDF printer.
    switch (m_kinds.value(printer, Kind::PdfPrinter)) {
    case Kind::PostScriptLaser:
    case Kind::PostScriptLaserTwoSided: return readPostScript(outputPath(printer), word);
    case Kind::RasterInkjet: return readPcl(outputPath(printer));
    case Kind::PdfPrinter:
    case Kind::IppEverywhere:
    case Kind::IppEverywhereTwoSided: break;
    }
    return readPdf(outputPath(printer), word);
}

QHash<QString, QString> PrivateCups::jobAttributes(const QString &printer) const
{
    QHash<QString, QString> attributes;
    const Kind kind = m_kinds.value(printer, Kind::PdfPrinter);
    // For a laser, the job settings are read from the setup the driver wrote into the PostScript.
    if (kind == Kind::PostScriptLaser || kind == Kind::PostScriptLaserTwoSided) {
        QFile ps(outputPath(printer));
        if (!ps.open(QIODevice::ReadOnly))
            return attributes;
        const QString text = QString::fromLatin1(ps.readAll());
        // The driver's setup: the copies the printer makes, whether it
        // collates them, whether and how it prints on both sides.
        static const QRegularExpression copies(QStringLiteral(R"(%RBINumCopies:\s*(\d+))"));
        static const QRegularExpression collate(QStringLiteral(R"(<</Collate (true|false)>>)"));
        static const QRegularExpression duplex(QStringLiteral(R"(<</Duplex (true|false)(?: /Tumble (true|false))?)"));
        QString last;
        // The last match wins, so a later setup overrides an earlier one; with no match, copies is
        // 1.
        for (auto it = copies.globalMatch(text); it.hasNext();)
            last = it.next().captured(1);
        attributes.insert(QStringLiteral("copies"), last.isEmpty() ? QStringLiteral("1") : last);
        // `last` still holds the copies value when no Collate setup is found. Only "false" selects
        // uncollated copies, so that case counts as collated.
        for (auto it = collate.globalMatch(text); it.hasNext();)
            last = it.next().captured(1);
        attributes.insert(QStringLiteral("multiple-document-handling"),
                          last == QLatin1String("false") ? QStringLiteral("separate-documents-uncollated-copies")
                                                         : QStringLiteral("separate-documents-collated-copies"));
        QString sides = QStringLiteral("one-sided");
        // "<</Duplex true /Tumble true" gives short edge, "<</Duplex true" with no Tumble gives
        // long edge, and no match leaves one-sided.
        for (auto it = duplex.globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            sides = m.captured(1) == QLatin1String("false") ? QStringLiteral("one-sided")
                    : m.captured(2) == QLatin1String("true") ? QStringLiteral("two-sided-short-edge")
                                                              : QStringLiteral("two-sided-long-edge");
        }
        attributes.insert(QStringLiteral("sides"), sides);
        return attributes;
    }
    // Other kinds read the attributes file beside the output path, which holds one IPP_ name=value
    // pair per line.
    QFile file(IppPrinters::attributesPath(outputPath(printer)));
    if (!file.open(QIODevice::ReadOnly))
        return attributes;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (!line.startsWith("IPP_") || equals < 0)
            continue;
        // A line "IPP_MULTIPLE_DOCUMENT_HANDLING=separate-documents-collated-copies" becomes the
        // key "multiple-document-handling". Lines without the prefix or an '=' are skipped.
        const QString name = QString::fromUtf8(line.mid(4, equals - 4)).toLower().replace(QLatin1Char('_'), QLatin1Char('-'));
        attributes.insert(name, QString::fromUtf8(line.mid(equals + 1)));
    }
    return attributes;
}

QStringList PrivateCups::pendingJobs() const
{
    // lpstat prints one line per job; with no jobs, its empty output gives an empty list.
    return run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int PrivateCups::jobsTaken() const
{
    // Completed jobs are counted too, since the configuration keeps their history.
    return int(run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")})
                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   .size());
}

bool PrivateCups::waitForOutput(const QString &printer, int timeoutMs) const
{
    // Both conditions are needed: the output file must have content, and no job may still be in
    // progress.
    return pollUntil([&] { return pendingJobs().isEmpty() && QFileInfo(outputPath(printer)).size() > 0; }, timeoutMs,
                     50);
}

bool PrivateCups::waitForNoPendingJobs(int timeoutMs) const
{
    return pollUntil([&] { return pendingJobs().isEmpty(); }, timeoutMs, 50);
}

void PrivateCups::stop()
{
    if (m_pid <= 0)
        return;
    kill(pid_t(m_pid), SIGTERM);
    int status = 0;
    // waitpid returns the pid once the scheduler has ended, or -1 if it is not a child, and either
    // ends the wait. After five seconds, SIGKILL and a blocking wait follow.
    if (!pollUntil([&] { return waitpid(pid_t(m_pid), &status, WNOHANG) != 0; }, 5000, 50)) {
        kill(pid_t(m_pid), SIGKILL);
        waitpid(pid_t(m_pid), &status, 0);
    }
    // A second call to stop then does nothing.
    m_pid = 0;
}

void PrivateCups::pause()
{
    // A stopped scheduler answers nothing until resume sends SIGCONT.
    if (m_pid > 0)
        kill(pid_t(m_pid), SIGSTOP);
}

void PrivateCups::resume()
{
    // The pauser thread is asked to end and joined first, so it cannot stop the scheduler again
    // after the SIGCONT below.
    if (m_pauser.joinable()) {
        m_pauserEnds = true;
        m_pauser.join();
    }
    if (m_pid > 0)
        kill(pid_t(m_pid), SIGCONT);
}

void PrivateCups::pauseAfterNextAnswer()
{
    // The thread stays joinable even after it has stopped the scheduler, so a second call does
    // nothing until resume joins it.
    if (m_pid <= 0 || m_pauser.joinable())
        return;
    // Each request answered is a line of the access log, written as the
    // answer goes out.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    const QByteArray log = QFile::encodeName(m_dir.filePath(QStringLiteral("log/access_log")));
    // Without a watch, the scheduler is stopped at once instead of after its next answer.
    if (watch < 0 || inotify_add_watch(watch, log.constData(), IN_MODIFY) < 0) {
        if (watch >= 0)
            close(watch);
        pause();
        return;
    }
    m_pauserEnds = false;
    // The thread works on its own copy of the pid and owns the watch descriptor; it stops the
    // scheduler at the first change to the access log.
    m_pauser = std::thread([this, watch, pid = pid_t(m_pid)] {
        pollfd fd{watch, POLLIN, 0};
        while (!m_pauserEnds) {
            // The 50 ms timeout lets the loop see m_pauserEnds within that time even while no
            // request is being logged.
            if (::poll(&fd, 1, 50) > 0) {
                kill(pid, SIGSTOP);
                break;
            }
        }
        close(watch);
    });
}

} // namespace testsupport
