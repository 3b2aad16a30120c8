/*
 * Runs a sway compositor with XWayland as the session's own user, then exports its displays and
 * attaches the virtual keyboard to it. A shell loop in the written configuration reports the
 * displays once xdpyinfo succeeds. start() calls stop() first, so calling it again tears down the
 * earlier desktop. The typist closure captures this, so it must not outlive the session.
 */
#include "WaylandSession.h"
#include "HangGuard.h"
#include "Poll.h"

#include <QFile>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// However busy the machine, the compositor is up within the hang guard's time.
constexpr int kStartMs = testsupport::kHangMs;

} // namespace

WaylandSession::~WaylandSession()
{
    stop();
}

QString WaylandSession::start()
{
    // Tearing down first keeps an earlier compositor or keyboard from staying attached across a
    // restart.
    stop();
    for (const char *program : {"sway", "Xwayland", "xdpyinfo"})
        if (QStandardPaths::findExecutable(QLatin1String(program)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(program));
    if (const QString failure = m_user.start(QStringLiteral("wayland")); !failure.isEmpty())
        return failure;
    // The desktop says where it is once XWayland answers; its programs get
    // WAYLAND_DISPLAY and DISPLAY from the compositor.
    const QString ready = m_user.runtime() + QStringLiteral("/ready");
    // The loop tries 2400 times with 0.05 s sleeps, about 120 seconds; it writes to a .part file
    // and renames it, so the reader never sees a half-written line.
    const QString config = m_user.home() + QStringLiteral("/sway.conf");
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(QStringLiteral("xwayland enable\n"
                                     "output HEADLESS-1 resolution 1280x1024\n"
                                     "exec sh -c 'for i in $(seq 2400); do if xdpyinfo >/dev/null 2>&1; then "
                                     "echo \"$WAYLAND_DISPLAY $DISPLAY $SWAYSOCK\" >%1.part && mv %1.part %1; "
                                     "break; fi; sleep 0.05; done'\n")
                          .arg(ready)
                          .toUtf8())
               < 0)
        return QStringLiteral("cannot write the compositor's configuration");
    file.close();
    if (const QString failure = m_user.copyProgram(); !failure.isEmpty())
        return failure;
    if (const QString failure = m_user.handOver(); !failure.isEmpty())
        return failure;
    if (const QString failure = m_user.startBus(); !failure.isEmpty())
        return failure;

    // One output of its own, drawn in memory, no devices of the machine.
    m_user.setVariable(QStringLiteral("WLR_BACKENDS"), QStringLiteral("headless"));
    m_user.setVariable(QStringLiteral("WLR_LIBINPUT_NO_DEVICES"), QStringLiteral("1"));
    m_user.setVariable(QStringLiteral("WLR_RENDERER"), QStringLiteral("pixman"));
    // Inherited displays are removed, QVX_PRIVATE_DISPLAY among them, so that sway and its
    // children see only what the compositor itself sets.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "QVX_PRIVATE_DISPLAY"})
        m_user.unsetVariable(QLatin1String(name));
    if (!m_user.spawn({QStringLiteral("sway"), QStringLiteral("--config"), config}, QStringLiteral("sway")))
        return QStringLiteral("sway did not start");

    QFile said(ready);
    // pollUntil gives up after kStartMs; a file that never appeared then fails the open below,
    // which reports it with the log.
    testsupport::pollUntil([&] { return said.exists(); }, kStartMs);
    if (!said.open(QIODevice::ReadOnly))
        return QStringLiteral("sway did not start with XWayland on this machine: ") + log();
    // simplified() drops the trailing newline and repeated blanks, so "wayland-1 :1 sock\n" splits
    // into exactly three words.
    const QStringList displays = QString::fromLocal8Bit(said.readAll()).simplified().split(QLatin1Char(' '));
    // An unset variable in the echo leaves fewer words, for example two when DISPLAY is missing.
    if (displays.size() != 3)
        return QStringLiteral("sway did not start with XWayland on this machine: ") + log();
    // A program started on the desktop, as GNOME's Wayland session starts it.
    m_user.setVariable(QStringLiteral("WAYLAND_DISPLAY"), displays.at(0));
    m_user.setVariable(QStringLiteral("DISPLAY"), displays.at(1));
    m_user.setVariable(QStringLiteral("SWAYSOCK"), displays.at(2));
    m_user.setVariable(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));

    // The desktop's keyboard, attached from the start as a real one is.
    if (const QString failure = m_keyboard.attach(m_user.runtime() + QLatin1Char('/') + displays.at(0));
        !failure.isEmpty())
        return failure + QStringLiteral(": ") + log();
    return QString();
}

void WaylandSession::stop()
{
    // The keyboard goes before the user's processes, while the compositor still answers.
    m_keyboard.detach();
    m_user.stop();
}

keypace::Typist WaylandSession::typist()
{
    return [this](const QList<keypace::Chord> &chords, const QHash<QString, keypace::Place> &, int msPerKey) {
        for (const keypace::Chord &chord : chords) {
            // The first click or window-manager chord ends the whole flow; keys before it were
            // already sent.
            if (!chord.click.isEmpty() || chord.windowManager != 0)
                return QStringLiteral("only keys and pauses on the Wayland desktop");
            if (chord.wait > 0) {
                // Syncing first makes the pause count from when the compositor took the earlier
                // keys, not from when they were queued.
                m_keyboard.sync();
                keypace::typistPause(chord.wait);
                continue;
            }
            if (const QString failure = m_keyboard.tap(chord.keysym, chord.held); !failure.isEmpty())
                return failure;
            // With msPerKey 0, keys go out back to back with no sync between them.
            if (msPerKey > 0) {
                m_keyboard.sync();
                keypace::typistPause(msPerKey);
            }
        }
        // Through the same keyboard, behind every key of the flow.
        if (const QString failure = m_keyboard.tapCode(keypace::kLastKeyCode); !failure.isEmpty())
            return failure;
        // Returning only after this sync means the compositor has handled every key, the last one
        // included.
        m_keyboard.sync();
        return QString();
    };
}

keypace::Launcher WaylandSession::launcher() const
{
    return m_user.launcher();
}

QString WaylandSession::log() const
{
    return m_user.log();
}
