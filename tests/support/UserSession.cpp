#include "UserSession.h"
#include "Poll.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>
#include <QThread>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace {

// The user the session's programs run as when the test runs as root.
constexpr char kUser[] = "qvxim";
// Every process the session starts carries this variable with the session's
// own token, so that it can be found and stopped, daemons included.
constexpr char kMarker[] = "QVX_IM_SESSION";
// However the bus is doing, the session gives up on it after this long.
constexpr int kBusMs = 15000;

QString ownerOrCreate(uid_t &uid, gid_t &gid)
{
    if (!getpwnam(kUser)) {
        QProcess add;
        add.start(QStandardPaths::findExecutable(QStringLiteral("useradd"),
                                                 {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")}),
                  {QStringLiteral("--system"), QStringLiteral("--user-group"), QStringLiteral("--no-create-home"),
                   QStringLiteral("--home-dir"), QStringLiteral("/nonexistent"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), QString::fromLatin1(kUser)});
        add.waitForFinished(30000);
    }
    // Another test may have made it meanwhile; either way it is there now.
    const passwd *user = getpwnam(kUser);
    if (!user)
        return QStringLiteral("cannot make the user %1 for the test's desktop (useradd)").arg(QLatin1String(kUser));
    uid = user->pw_uid;
    gid = user->pw_gid;
    return QString();
}

bool chownTree(const QString &path, uid_t uid, gid_t gid)
{
    if (::lchown(QFile::encodeName(path).constData(), uid, gid) != 0)
        return false;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        if (::lchown(QFile::encodeName(it.next()).constData(), uid, gid) != 0)
            return false;
    return true;
}

// The pids of the processes whose environment holds `entry`.
QList<pid_t> marked(const QByteArray &entry)
{
    QList<pid_t> pids;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = pid_t(name.toInt(&ok));
        if (!ok || pid == ::getpid())
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (environ.open(QIODevice::ReadOnly) && environ.readAll().split('\0').contains(entry))
            pids << pid;
    }
    return pids;
}

// Copies a file, or a folder with everything in it.
bool copyTree(const QString &from, const QString &to)
{
    if (!QFileInfo(from).isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString copy = to + path.mid(from.size());
        if (it.fileInfo().isDir() ? !QDir().mkpath(copy) : !QFile::copy(path, copy))
            return false;
    }
    return true;
}

// The sanitizers' options name their suppression files by path.
constexpr const char *kSanitizerOptions[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
constexpr QLatin1String kSuppressions("suppressions=");

// The folders the child must not read from: the checkout and the build
// folder (not one that holds /tmp, where the session's folder is).
std::vector<std::string> closedFolders()
{
    std::vector<std::string> closed;
    for (const char *path : {QVX_BUILD_DIR, QVX_SOURCE_DIR}) {
        const QString folder = QFileInfo(QString::fromUtf8(path)).canonicalFilePath();
        if (!folder.isEmpty() && folder != QLatin1String("/") && !QStringLiteral("/tmp/").startsWith(folder + u'/'))
            closed.push_back(QFile::encodeName(folder).toStdString());
    }
    return closed;
}

// In a child about to run the test program as the user: the checkout and
// the build folder hidden behind empty folders, in a mount namespace of its
// own, so that whatever it would read there fails as from a checkout closed
// to the user (a home of mode 0700), wherever this one is. Where the test
// cannot make a namespace, the child runs without.
void closeFolders(const std::vector<std::string> &folders)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return;
    for (const std::string &folder : folders)
        ::mount("qvx-closed", folder.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC, "size=4k,mode=0555");
}

// Drops to the user in a child about to run a program; it ends with the test.
void becomeUser(bool switchUser, uid_t uid, gid_t gid)
{
    if (switchUser) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(126);
    }
    // Set after the change of user, which clears it.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
}

} // namespace

UserSession::~UserSession()
{
    stop();
}

QString UserSession::start(const QString &name)
{
    stop();
    // A program the session's programs start and leave (XWayland, a
    // daemon) comes to the test when they go, which then ends it.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    m_switchUser = ::geteuid() == 0;
    if (m_switchUser) {
        if (const QString failure = ownerOrCreate(m_uid, m_gid); !failure.isEmpty())
            return failure;
    } else {
        m_uid = ::geteuid();
        m_gid = ::getegid();
    }
    // Under /tmp, which every user can reach, whatever the test's TMPDIR is.
    m_base = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/qvx-%1-XXXXXX").arg(name));
    if (!m_base->isValid())
        return QStringLiteral("cannot make a folder for the test's desktop");
    m_token = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString base = m_base->path();
    ::chmod(QFile::encodeName(base).constData(), 0700);
    m_home = base + QStringLiteral("/home");
    m_runtime = base + QStringLiteral("/run");
    m_temp = base + QStringLiteral("/tmp");
    for (const QString &dir : {m_home + QStringLiteral("/.config"), m_home + QStringLiteral("/.cache"),
                               m_home + QStringLiteral("/.local/share"), m_runtime, m_temp,
                               base + QStringLiteral("/log")})
        if (!QDir().mkpath(dir))
            return QStringLiteral("cannot make %1").arg(dir);
    ::chmod(QFile::encodeName(m_runtime).constData(), 0700);
    return QString();
}

QString UserSession::folder() const
{
    return m_base ? m_base->path() : QString();
}

QString UserSession::copyProgram()
{
    // The test program and the build's own libraries it has loaded (a build
    // of shared layers), copied where the user can read them.
    const QString bin = m_base->path() + QStringLiteral("/bin");
    m_libraries = m_base->path() + QStringLiteral("/lib");
    QDir().mkpath(bin);
    QDir().mkpath(m_libraries);
    m_program = bin + QLatin1Char('/') + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!QFile::copy(QCoreApplication::applicationFilePath(), m_program))
        return QStringLiteral("cannot copy the test program");
    QFile::setPermissions(m_program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                         | QFileDevice::ExeOther | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (maps.open(QIODevice::ReadOnly)) {
        QSet<QString> seen;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const qsizetype slash = line.indexOf('/');
            if (slash < 0)
                continue;
            const QString path = QString::fromLocal8Bit(line.mid(slash));
            if (!path.contains(QLatin1String(".so")) || path.startsWith(QLatin1String("/usr/"))
                || path.startsWith(QLatin1String("/lib")) || seen.contains(path))
                continue;
            seen.insert(path);
            QFile::copy(path, m_libraries + QLatin1Char('/') + QFileInfo(path).fileName());
        }
    }
    // What the test program reads from the checkout (the schema, the sample
    // forms), named to it by variables.
    const QString checkout = m_base->path() + QStringLiteral("/checkout");
    QDir().mkpath(checkout);
    for (const testsupport::CheckoutPath &path : testsupport::checkoutPaths()) {
        const QString copy = checkout + QLatin1Char('/') + path.variable;
        if (!copyTree(testsupport::checkoutPath(path.variable), copy))
            return QStringLiteral("cannot copy %1 for the test's desktop").arg(path.path);
        m_copies.insert(path.variable, copy);
    }
    // The sanitizers' suppression files, where the sanitizer build names any.
    for (const char *variable : kSanitizerOptions) {
        QStringList options = qEnvironmentVariable(variable).split(QLatin1Char(':'));
        for (QString &option : options) {
            if (!option.startsWith(kSuppressions))
                continue;
            const QString copy = checkout + QLatin1Char('/') + QLatin1String(variable) + QStringLiteral(".supp");
            if (!QFile::copy(option.mid(kSuppressions.size()), copy))
                return QStringLiteral("cannot copy %1 for the test's desktop").arg(option);
            option = kSuppressions + copy;
            m_copies.insert(QLatin1String(variable), options.join(QLatin1Char(':')));
        }
    }
    return QString();
}

QString UserSession::handOver()
{
    if (m_switchUser && !chownTree(m_base->path(), m_uid, m_gid))
        return QStringLiteral("cannot give the test's desktop folder to %1").arg(QLatin1String(kUser));
    return QString();
}

QString UserSession::startBus()
{
    const QString socket = m_runtime + QStringLiteral("/bus");
    m_busAddress = QStringLiteral("unix:path=") + socket;
    spawn({QStringLiteral("dbus-daemon"), QStringLiteral("--session"), QStringLiteral("--nofork"),
           QStringLiteral("--nopidfile"), QStringLiteral("--address=") + m_busAddress},
          QStringLiteral("dbus"));
    if (!testsupport::pollUntil([&] { return QFileInfo::exists(socket); }, kBusMs))
        return QStringLiteral("the session bus did not start: ") + log();
    return QString();
}

void UserSession::setVariable(const QString &name, const QString &value)
{
    m_set.insert(name, value);
    m_unset.removeAll(name);
}

void UserSession::unsetVariable(const QString &name)
{
    m_set.remove(name);
    m_unset << name;
}

QStringList UserSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), m_home);
    env.insert(QStringLiteral("USER"), QString::fromLatin1(m_switchUser ? kUser : qgetenv("USER").constData()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), m_home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), m_home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime);
    env.insert(QStringLiteral("TMPDIR"), m_temp);
    // Without a bus of its own, none: the D-Bus library would otherwise
    // start one through the display, and leave it behind.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
               m_busAddress.isEmpty() ? QStringLiteral("unix:path=/nonexistent") : m_busAddress);
    // No accessibility bus, which the session bus would start and keep.
    env.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_ACCESSIBILITY"), QStringLiteral("0"));
    env.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    env.insert(QString::fromLatin1(kMarker), m_token);
    for (const QString &name : m_copies.keys())
        env.insert(name, m_copies.value(name));
    if (!m_libraries.isEmpty() && !QDir(m_libraries).isEmpty())
        env.insert(QStringLiteral("LD_LIBRARY_PATH"), m_libraries);
    for (const QString &name : m_unset)
        env.remove(name);
    for (const QString &name : m_set.keys())
        env.insert(name, m_set.value(name));
    return env.toStringList();
}

pid_t UserSession::spawn(const QStringList &args, const QString &logName)
{
    std::vector<std::string> strings;
    for (const QString &a : args)
        strings.push_back(a.toStdString());
    std::vector<std::string> envStrings;
    for (const QString &e : environment())
        envStrings.push_back(e.toStdString());
    std::vector<char *> argv, envp;
    for (std::string &s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    for (std::string &s : envStrings)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string logPath = (m_base->path() + QStringLiteral("/log/") + logName).toStdString();
    const std::string home = m_home.toStdString();
    const int logFd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (logFd >= 0 && m_switchUser)
        ::fchown(logFd, m_uid, m_gid);
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A process group of its own, stopped as one.
        ::setsid();
        const int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, STDIN_FILENO);
        if (logFd >= 0) {
            ::dup2(logFd, STDOUT_FILENO);
            ::dup2(logFd, STDERR_FILENO);
        }
        for (int other = 3; other < 1024; ++other)
            ::close(other);
        becomeUser(m_switchUser, m_uid, m_gid);
        if (::chdir(home.c_str()) != 0)
            ::_exit(126);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (logFd >= 0)
        ::close(logFd);
    if (pid > 0)
        m_started.push_back(pid);
    return pid > 0 ? pid : 0;
}

int UserSession::run(const QStringList &args, QString *output, int ms)
{
    QProcess p;
    p.setEnvironment(environment());
    p.setWorkingDirectory(m_home);
    p.setProcessChannelMode(QProcess::MergedChannels);
    const bool switchUser = m_switchUser;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    p.setChildProcessModifier([switchUser, uid, gid] { becomeUser(switchUser, uid, gid); });
    p.start(args.first(), args.mid(1));
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(1000);
        return -1;
    }
    if (output)
        *output = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

keypace::Launcher UserSession::launcher() const
{
    const QStringList env = environment();
    const QStringList unset = m_unset;
    const QString program = m_program, temp = m_temp;
    const bool switchUser = m_switchUser;
    const uid_t uid = m_uid;
    const gid_t gid = m_gid;
    const std::vector<std::string> closed = switchUser ? closedFolders() : std::vector<std::string>();
    return [=](QProcess &child, QString &path, QProcessEnvironment &environment) {
        for (const QString &name : unset)
            environment.remove(name);
        // Keep what keypace set for its child, over the session's own.
        for (const QString &entry : env) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            const QString name = entry.left(eq);
            if (!name.startsWith(QLatin1String("QVX_KEYPACE")))
                environment.insert(name, entry.mid(eq + 1));
        }
        // A temporary folder of its own for each child, which the user owns.
        QByteArray folder = QFile::encodeName(temp + QStringLiteral("/child-XXXXXX"));
        if (::mkdtemp(folder.data()) && switchUser)
            ::chown(folder.constData(), uid, gid);
        environment.insert(QStringLiteral("TMPDIR"), QFile::decodeName(folder));
        path = program;
        child.setWorkingDirectory(temp);
        child.setChildProcessModifier([switchUser, uid, gid, closed] {
            closeFolders(closed);
            becomeUser(switchUser, uid, gid);
        });
    };
}

QString UserSession::log(bool whole) const
{
    if (!m_base)
        return QString();
    QString text;
    for (const QFileInfo &file : QDir(m_base->path() + QStringLiteral("/log")).entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        if (f.open(QIODevice::ReadOnly))
            text += QStringLiteral("\n[%1]\n").arg(file.fileName())
                    + QString::fromLocal8Bit(whole ? f.readAll() : f.readAll().right(4000));
    }
    return text;
}

void UserSession::stop()
{
    for (pid_t pid : m_started)
        ::kill(-pid, SIGTERM);
    // The programs' own children and what the bus started, wherever they
    // went: all carry the session's token.
    QElapsedTimer clock;
    clock.start();
    if (!m_token.isEmpty()) {
        const QByteArray entry = QByteArray(kMarker) + '=' + m_token.toLatin1();
        QSet<pid_t> seen;
        for (QList<pid_t> left = marked(entry); !left.isEmpty() && clock.elapsed() < 5000; left = marked(entry)) {
            for (pid_t pid : left) {
                seen.insert(pid);
                ::kill(pid, clock.elapsed() < 1000 ? SIGTERM : SIGKILL);
            }
            for (pid_t pid : m_started)
                ::waitpid(pid, nullptr, WNOHANG);
            QThread::msleep(50);
        }
        // Those that came to the test when their parent went (start()).
        for (pid_t pid : seen)
            ::waitpid(pid, nullptr, WNOHANG);
    }
    for (pid_t pid : m_started) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }
    m_started.clear();
    m_token.clear();
    m_busAddress.clear();
    m_program.clear();
    m_libraries.clear();
    m_copies = QProcessEnvironment();
    m_set = QProcessEnvironment();
    m_unset.clear();
    m_base.reset();
}
