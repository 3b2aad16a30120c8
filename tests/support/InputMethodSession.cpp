/*
 * Starts a Japanese input method (ibus or fcitx5, each with mozc) for a test as an unprivileged
 * user, or says why it could not. start() first checks that the needed programs, Qt's
 * input-context plugin and, for fcitx5, the mozc add-on are present. It then prepares the user
 * session in a fixed order: start it, write the input method's settings into its home, copy the
 * program, hand it over, map the on/off key on the display and set the input-method variables.
 * Only after that does it start a private session bus and the daemon, then waits until the
 * matching wait function sees mozc ready or the hang guard's time runs out.
 */
#include "InputMethodSession.h"
#include "Poll.h"

#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// However busy the machine, a daemon is up within the hang guard's time.
constexpr int kDaemonMs = testsupport::kHangMs;

bool writeFile(const QString &path, const QByteArray &text)
{
    // Makes the parent folders first, because the settings live in nested folders of a fresh home;
    // its result is not checked, so a missing folder shows up as a failed open. The write counts
    // only when every byte of the text was written.
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

InputMethodSession::~InputMethodSession()
{
    stop();
}

QString InputMethodSession::name(Kind kind)
{
    return kind == Kind::IBus ? QStringLiteral("ibus") : QStringLiteral("fcitx5");
}

QString InputMethodSession::start(XSession &session, Kind kind, Mozc mozc)
{
    // Stopping first lets start() be called again on the same object without leaving the earlier
    // processes running.
    stop();
    const QStringList programs = kind == Kind::IBus
                                     ? QStringList{QStringLiteral("ibus-daemon"), QStringLiteral("ibus"),
                                                   QStringLiteral("/usr/lib/ibus-mozc/ibus-engine-mozc")}
                                     : QStringList{QStringLiteral("fcitx5"), QStringLiteral("fcitx5-remote")};
    // A program counts as present when it is on PATH or, like the ibus-mozc engine given by
    // absolute path, is an executable file at that path. The bus tools are checked for both kinds.
    for (const QString &program : programs + QStringList{QStringLiteral("dbus-daemon"), QStringLiteral("dbus-send")})
        if (QStandardPaths::findExecutable(program).isEmpty() && !QFileInfo(program).isExecutable())
            return QStringLiteral("%1 is not installed").arg(program);
    const QString module = kind == Kind::IBus ? QStringLiteral("ibus") : QStringLiteral("fcitx5");
    bool plugin = false;
    // Any file under platforminputcontexts whose name contains the module name, in any of Qt's
    // plugin folders, is enough.
    for (const QString &dir : QCoreApplication::libraryPaths())
        plugin = plugin || !QDir(dir + QStringLiteral("/platforminputcontexts"))
                                .entryList({QStringLiteral("*%1*").arg(module)}, QDir::Files)
                                .isEmpty();
    if (!plugin)
        return QStringLiteral("Qt's %1 input context plugin is not installed").arg(module);
    // ibus needs no such check, because its mozc engine binary is already in the program list
    // above.
    if (kind == Kind::Fcitx5) {
        bool mozcAddon = false;
        for (const char *path : {"/usr/share/fcitx5/addon/mozc.conf", "/usr/local/share/fcitx5/addon/mozc.conf"})
            mozcAddon = mozcAddon || QFile::exists(QLatin1String(path));
        if (!mozcAddon)
            return QStringLiteral("fcitx5-mozc is not installed");
    }

    // Each step gives an empty string on success; the first non-empty one ends start() with that
    // message, and whatever already runs is left for stop() or the destructor.
    if (const QString failure = m_user.start(QStringLiteral("im")); !failure.isEmpty())
        return failure;
    if (const QString failure = writeSettings(kind, mozc); !failure.isEmpty())
        return failure;
    if (const QString failure = m_user.copyProgram(); !failure.isEmpty())
        return failure;
    if (const QString failure = m_user.handOver(); !failure.isEmpty())
        return failure;
    session.mapKey(kOnOffKey);
    const bool ibus = kind == Kind::IBus;
    // For fcitx5 the name Qt, GTK and XMODIFIERS get is "fcitx", not the program's name "fcitx5".
    m_user.setVariable(QStringLiteral("QT_IM_MODULE"), ibus ? QStringLiteral("ibus") : QStringLiteral("fcitx"));
    m_user.setVariable(QStringLiteral("XMODIFIERS"), ibus ? QStringLiteral("@im=ibus") : QStringLiteral("@im=fcitx"));
    m_user.setVariable(QStringLiteral("GTK_IM_MODULE"), ibus ? QStringLiteral("ibus") : QStringLiteral("fcitx"));

    // A session bus of its own: the input method and the program meet there.
    if (const QString failure = m_user.startBus(); !failure.isEmpty())
        return failure;

    if (kind == Kind::IBus) {
        // The daemon is spawned without waiting; whether it really came up is decided by
        // waitForIBus().
        m_user.spawn({QStringLiteral("ibus-daemon"), QStringLiteral("--single"), QStringLiteral("--panel=disable"),
               QStringLiteral("--emoji-extension=disable"), QStringLiteral("--replace")},
              QStringLiteral("ibus"));
        return waitForIBus();
    }
    QStringList fcitx{QStringLiteral("fcitx5"), QStringLiteral("--disable=classicui,kimpanel,notificationitem,notifications,wayland,waylandim,"
                                                    "clipboard,emoji,cloudpinyin,quickphrase,unicode,spell")};
    // QVX_IM_TRACE=1: the keys fcitx5 sees go into its log.
    if (qEnvironmentVariableIsSet("QVX_IM_TRACE"))
        fcitx << QStringLiteral("--verbose=*=5");
    m_user.spawn(fcitx, QStringLiteral("fcitx5"));
    return waitForFcitx();
}

QString InputMethodSession::writeSettings(Kind kind, Mozc mozc)
{
    const QString home = m_user.home();
    // Only Mozc::Hiragana makes the engine active when it starts; Mozc::Direct writes False in
    // both kinds' settings.
    const bool on = mozc == Mozc::Hiragana;
    bool written = true;
    if (kind == Kind::IBus) {
        // ibus-mozc's own settings: the engine, and whether it composes
        // from the start.
        written = writeFile(home + QStringLiteral("/.config/mozc/ibus_config.textproto"),
                            QByteArrayLiteral("engines {\n  name : \"mozc-jp\"\n  longname : \"Mozc\"\n"
                                              "  layout : \"default\"\n  layout_variant : \"\"\n"
                                              "  layout_option : \"\"\n  rank : 80\n}\nactive_on_launch: ")
                                + (on ? "True" : "False") + "\n");
    } else {
        // The profile puts keyboard-us and mozc in one group with mozc as its default input
        // method, and the config decides whether it is active by default. The && chain stops at
        // the first file that cannot be written.
        written = writeFile(home + QStringLiteral("/.config/fcitx5/profile"),
                            QByteArrayLiteral("[Groups/0]\nName=Default\nDefault Layout=us\nDefaultIM=mozc\n\n"
                                              "[Groups/0/Items/0]\nName=keyboard-us\nLayout=\n\n"
                                              "[Groups/0/Items/1]\nName=mozc\nLayout=\n\n"
                                              "[GroupOrder]\n0=Default\n"))
                  && writeFile(home + QStringLiteral("/.config/fcitx5/config"),
                               QByteArrayLiteral("[Behavior]\nActiveByDefault=") + (on ? "True" : "False")
                                   + "\nShareInputState=No\n")
                  // The display's keyboard stays as the test set it.
                  && writeFile(home + QStringLiteral("/.config/fcitx5/conf/xcb.conf"),
                               QByteArrayLiteral("Allow Overriding System XKB Settings=False\n"));
    }
    return written ? QString() : QStringLiteral("cannot write the input method's settings");
}

QString InputMethodSession::waitForIBus()
{
    // The daemon comes up, then takes mozc as the engine of every box.
    QString engine;
    // Each poll asks ibus to switch to mozc-jp and then reads the engine back, because the switch
    // can fail while the daemon is still starting. The last answer read goes into the failure
    // message.
    const bool taken = testsupport::pollUntil(
        [&] {
            m_user.run({QStringLiteral("ibus"), QStringLiteral("engine"), QStringLiteral("mozc-jp")}, nullptr);
            m_user.run({QStringLiteral("ibus"), QStringLiteral("engine")}, &engine);
            return engine.trimmed() == QLatin1String("mozc-jp");
        },
        kDaemonMs, 100);
    if (taken)
        return QString();
    return QStringLiteral("ibus did not take mozc as its engine (ibus-mozc installed?): ") + engine + log();
}

QString InputMethodSession::waitForFcitx()
{
    QString answer;
    // Three checks in turn, each only after the one before passed: fcitx5 owns its bus name,
    // fcitx5-remote ends within the daemon time (-1 means it did not), and the log shows the mozc
    // add-on loaded. `answer` is shared, so fcitx5-remote's output replaces the bus reply until
    // the next poll.
    const bool up = testsupport::pollUntil(
        [&] {
            m_user.run({QStringLiteral("dbus-send"), QStringLiteral("--session"), QStringLiteral("--print-reply"),
                        QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                        QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:org.fcitx.Fcitx5")},
                       &answer);
            // Answered by fcitx5 itself once its add-ons, mozc among them,
            // are loaded.
            return answer.contains(QLatin1String("boolean true"))
                   && m_user.run({QStringLiteral("fcitx5-remote")}, &answer, kDaemonMs) != -1
                   && log().contains(QLatin1String("Loaded addon mozc"));
        },
        kDaemonMs, 100);
    if (up)
        return QString();
    return QStringLiteral("fcitx5 did not start with mozc (fcitx5-mozc installed?): ") + log();
}

keypace::Launcher InputMethodSession::launcher() const
{
    return m_user.launcher();
}

QString InputMethodSession::log() const
{
    return m_user.log(qEnvironmentVariableIsSet("QVX_IM_TRACE"));
}

void InputMethodSession::stop()
{
    m_user.stop();
}
