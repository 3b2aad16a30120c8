#include "platform/ui/DisplayCheck.h"

#include <QFileInfo>

#include <algorithm>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#ifdef QVX_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

// The value of an option given as "-name value" or "--name value"; the last
// one counts, as for Qt.
QString optionValue(const QStringList &arguments, const QString &name)
{
    QString value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i)
        if (arguments[i] == QLatin1Char('-') + name || arguments[i] == QStringLiteral("--") + name)
            value = arguments[i + 1];
    return value;
}

// The platforms Qt tries, in order, each without its options. When nothing
// names one, Qt takes X11, or Wayland in a Wayland session: either one found
// lets the program start, so that no desktop Qt could use is refused.
QStringList platformNames(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QString spec = optionValue(arguments, QStringLiteral("platform"));
    if (spec.isEmpty())
        spec = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (spec.isEmpty())
        return {QStringLiteral("xcb"), QStringLiteral("wayland")};
    QStringList names;
    for (const QString &part : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        names << part.section(QLatin1Char(':'), 0, 0);
    return names;
}

bool connectsToSocket(const QString &path)
{
    const QByteArray name = QFileInfo(path).absoluteFilePath().toLocal8Bit();
    sockaddr_un address{};
    if (name.size() >= qsizetype(sizeof address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

// Whether the X server named by -display or DISPLAY lets the program in;
// else `why` says what is wrong. The connection made is handed to `kept`.
bool reachesX(const QStringList &arguments, const QProcessEnvironment &environment, QString &why, void *&kept)
{
    QString display = optionValue(arguments, QStringLiteral("display"));
    if (display.isEmpty())
        display = environment.value(QStringLiteral("DISPLAY"));
    if (display.isEmpty()) {
        why = QStringLiteral("DISPLAY が設定されていません");
        return false;
    }
#ifdef QVX_HAVE_XCB
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        why = QStringLiteral("DISPLAY=%1 に接続できません").arg(display);
        return false;
    }
    kept = connection;
#else
    Q_UNUSED(kept);
#endif
    return true;
}

// Whether a Wayland compositor listens where Qt looks for it.
bool reachesWayland(const QProcessEnvironment &environment, QString &why)
{
    if (environment.contains(QStringLiteral("WAYLAND_SOCKET")))
        return true;
    const QString display = environment.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    const QString path = display.startsWith(QLatin1Char('/')) ? display : runtime + QLatin1Char('/') + display;
    if ((display.startsWith(QLatin1Char('/')) || !runtime.isEmpty()) && connectsToSocket(path))
        return true;
    why = environment.contains(QStringLiteral("WAYLAND_DISPLAY"))
              ? QStringLiteral("WAYLAND_DISPLAY=%1 に接続できません").arg(display)
              : QStringLiteral("WAYLAND_DISPLAY が設定されていません");
    return false;
}

} // namespace

namespace ui {

DisplayCheck::DisplayCheck(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QStringList reasons;
    for (const QString &platform : platformNames(arguments, environment)) {
        QString why;
        if (platform == QLatin1String("xcb")) {
            if (reachesX(arguments, environment, why, m_x))
                return;
        } else if (platform.startsWith(QLatin1String("wayland"))) {
            if (reachesWayland(environment, why))
                return;
        } else {
            // Offscreen, a framebuffer, VNC: Qt needs no display for them.
            return;
        }
        if (!reasons.contains(why))
            reasons << why;
    }
    const QString program = arguments.value(0, QStringLiteral("quorvex"));
    m_missing = QStringLiteral("画面に接続できないため起動できません(%1)。デスクトップで起動するか、"
                               "仮想の画面で起動してください: xvfb-run %2")
                    .arg(reasons.join(QStringLiteral("、")), program);
}

namespace {

QStringList argumentList(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

} // namespace

DisplayCheck::DisplayCheck(int argc, char *argv[]) : DisplayCheck(argumentList(argc, argv)) {}

DisplayCheck::~DisplayCheck()
{
    release();
}

void DisplayCheck::release()
{
#ifdef QVX_HAVE_XCB
    if (m_x)
        xcb_disconnect(static_cast<xcb_connection_t *>(m_x));
#endif
    m_x = nullptr;
}

} // namespace ui
