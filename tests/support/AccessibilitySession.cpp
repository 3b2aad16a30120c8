/*
 * Sets up an AT-SPI accessibility environment for tests, run as a separate user held in m_user.
 * start checks the needed programs, copies the given programs and a Python listener into that
 * user's folder, then starts a session bus and the accessibility bus, switches accessibility on
 * and starts the listener. It returns an empty string on success and a reason otherwise. launcher
 * runs a copied program as that user, and waitForLog polls the log files under the folder's log
 * directory. stop, which start and the destructor both call first, ends the listener, keeps its
 * last "heard" line in m_heard and stops the user.
 */
#include "AccessibilitySession.h"
#include "HangGuard.h"
#include "Poll.h"

#include <algorithm>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>

namespace {

// However busy the machine, a daemon is up within the hang guard's time.
constexpr int kDaemonMs = testsupport::kHangMs;
constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kRegistry[] = "/usr/libexec/at-spi2-registryd";
constexpr char kPython[] = "/usr/bin/python3";

} // namespace

AccessibilitySession::~AccessibilitySession()
{
    stop();
}

QString AccessibilitySession::start(const QStringList &programs, int keyHandlerMs)
{
    stop();
    // Fixed installation paths are checked with isExecutable before anything starts, while
    // dbus-daemon and dbus-send are looked up on PATH.
    for (const char *program : {kBusLauncher, kRegistry, kPython})
        if (!QFileInfo(QLatin1String(program)).isExecutable())
            return QStringLiteral("%1 is not installed (at-spi2-core, python3-pyatspi)").arg(QLatin1String(program));
    for (const char *program : {"dbus-daemon", "dbus-send"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
    // Having python3 is not enough: the probe imports pyatspi and fails if it does not finish
    // within kDaemonMs or exits nonzero.
    QProcess probe;
    probe.start(QLatin1String(kPython), {QStringLiteral("-c"), QStringLiteral("import pyatspi")});
    if (!probe.waitForFinished(kDaemonMs) || probe.exitCode() != 0)
        return QStringLiteral("python3-pyatspi is not installed");

    if (const QString failure = m_user.start(QStringLiteral("a11y")); !failure.isEmpty())
        return failure;
    if (const QString failure = m_user.copyProgram(); !failure.isEmpty())
        return failure;
    // The other programs and the listener beside the test program's copy,
    // where the desktop's user can read them.
    m_folder = m_user.folder();
    // Each extra program goes under bin by its file name and keeps its permissions, so launcher
    // can find it there and it stays executable.
    for (const QString &program : programs) {
        const QString copy = m_folder + QStringLiteral("/bin/") + QFileInfo(program).fileName();
        if (!QFile::copy(program, copy))
            return QStringLiteral("cannot copy %1").arg(program);
        QFile::setPermissions(copy, QFile::permissions(program));
    }
    const QString listener = m_folder + QStringLiteral("/AccessibilityListener.py");
    if (!QFile::copy(QStringLiteral(QVX_A11Y_LISTENER), listener))
        return QStringLiteral("cannot copy the listener");
    if (const QString failure = m_user.handOver(); !failure.isEmpty())
        return failure;

    // A desktop session's: Qt's bridge and the registry's clients find the
    // accessibility bus through the session bus.
    m_user.unsetVariable(QStringLiteral("NO_AT_BRIDGE"));
    m_user.unsetVariable(QStringLiteral("QT_ACCESSIBILITY"));
    if (const QString failure = m_user.startBus(); !failure.isEmpty())
        return failure;
    m_user.spawn({QLatin1String(kBusLauncher), QStringLiteral("--launch-immediately")}, QStringLiteral("at-spi"));
    QString answer;
    const QStringList hasBus{QStringLiteral("dbus-send"), QStringLiteral("--session"), QStringLiteral("--print-reply"),
                             QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                             QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.a11y.Bus")};
    // The poll also ends when dbus-send fails, so a broken session bus is reported at once, with
    // dbus-send's output, instead of after the full wait.
    testsupport::pollUntil(
        [&] { return m_user.run(hasBus, &answer) != 0 || answer.contains(QLatin1String("boolean true")); }, kDaemonMs);
    if (!answer.contains(QLatin1String("boolean true")))
        return QStringLiteral("the accessibility bus did not start: ") + answer + log();
    // Accessibility on, as the desktop's setting (or a screen reader as it
    // starts) turns it on: programs started from now on take part.
    if (m_user.run({QStringLiteral("dbus-send"), QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                    QStringLiteral("org.freedesktop.DBus.Properties.Set"), QStringLiteral("string:org.a11y.Status"),
                    QStringLiteral("string:IsEnabled"), QStringLiteral("variant:boolean:true")},
                   &answer)
        != 0)
        return QStringLiteral("accessibility could not be switched on: ") + answer + log();

    // The listener runs unbuffered (-u) so that its log lines appear as they are written; it is
    // passed keyHandlerMs, and its process id is kept for stop.
    m_listener = m_user.spawn({QLatin1String(kPython), QStringLiteral("-u"), listener, QString::number(keyHandlerMs)},
                              QStringLiteral("listener"));
    // start succeeds only once the listener has logged a line beginning with "listening".
    return waitForLog(QStringLiteral("listener"), QStringLiteral("listening"), kDaemonMs);
}

QString AccessibilitySession::waitForLog(const QString &name, const QString &line, int ms)
{
    QFile file(m_folder + QStringLiteral("/log/") + name);
    const bool said = testsupport::pollUntil(
        [&] {
            if (!file.open(QIODevice::ReadOnly))
                return false;
            // The whole log is reread on each poll, and a log not yet created just means another
            // poll; a match is any line that starts with the given text.
            const QList<QByteArray> written = file.readAll().split('\n');
            file.close();
            return std::any_of(written.begin(), written.end(),
                               [&](const QByteArray &one) { return one.startsWith(line.toUtf8()); });
        },
        ms);
    return said ? QString() : QStringLiteral("the %1 did not say \"%2\": ").arg(name, line) + log();
}

keypace::Launcher AccessibilitySession::launcher(const QString &program) const
{
    keypace::Launcher own = m_user.launcher();
    if (program.isEmpty())
        return own;
    const QString copy = m_folder + QStringLiteral("/bin/") + QFileInfo(program).fileName();
    // own and copy are captured by value, so the launcher does not refer back to the session; it
    // runs the user's own setup first and then only swaps in the copy's path.
    return [own, copy](QProcess &child, QString &path, QProcessEnvironment &environment) {
        own(child, path, environment);
        path = copy;
    };
}

void AccessibilitySession::stop()
{
    // The guard matters: kill with a process id of 0 would signal the whole process group, the
    // test program included.
    if (m_listener > 0) {
        // Told to stop, the listener says what it heard.
        ::kill(m_listener, SIGTERM);
        // The last line beginning with "heard" wins; if the listener never says it, m_heard keeps
        // its earlier value.
        if (waitForLog(QStringLiteral("listener"), QStringLiteral("heard"), kDaemonMs).isEmpty()) {
            QFile file(m_folder + QStringLiteral("/log/listener"));
            if (file.open(QIODevice::ReadOnly))
                for (const QByteArray &written : file.readAll().split('\n'))
                    if (written.startsWith("heard"))
                        m_heard = QString::fromUtf8(written);
        }
        m_listener = 0;
    }
    m_user.stop();
    m_folder.clear();
}

bool AccessibilitySession::bridgeOn()
{
    // Waits up to kDaemonMs, processing events meanwhile, for QAccessible to report itself active
    // in the test process itself.
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, kDaemonMs);
}
