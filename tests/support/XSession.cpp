#include "XSession.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <type_traits>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Starts a program that ends with the test, however the test ends; fd
// stays open in it. `env` ("NAME=value") is added to the test's
// environment; `quiet` sends what it prints to /dev/null.
pid_t spawn(const std::vector<std::string> &args, int fd = -1, const std::vector<std::string> &env = {},
            bool quiet = false)
{
    std::vector<char *> argv;
    for (const std::string &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // Made before the fork: the child only execs.
    std::vector<std::string> environment(env);
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool replaced = false;
        for (const std::string &own : env)
            replaced = replaced || own.compare(0, name.size(), name) == 0;
        if (!replaced)
            environment.push_back(entry);
    }
    std::vector<char *> envp;
    for (const std::string &e : environment)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    const int null = quiet ? ::open("/dev/null", O_WRONLY | O_CLOEXEC) : -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (null >= 0) {
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        for (int other = 3; other < 256; ++other)
            if (other != fd)
                ::close(other);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    if (null >= 0)
        ::close(null);
    return pid > 0 ? pid : 0;
}

void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::kill(pid, SIGCONT); // a stopped program ends too
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// The few Xlib and XTEST calls the test needs, loaded at run time so that
// building the test needs no X development files.
struct Xlib {
    void *x11 = nullptr, *xtst = nullptr;
    void *(*OpenDisplay)(const char *) = nullptr;
    int (*CloseDisplay)(void *) = nullptr;
    unsigned long (*DefaultRootWindow)(void *) = nullptr;
    unsigned long (*InternAtom)(void *, const char *, int) = nullptr;
    int (*GetWindowProperty)(void *, unsigned long, unsigned long, long, long, int, unsigned long, unsigned long *,
                             int *, unsigned long *, unsigned long *, unsigned char **) = nullptr;
    int (*Free)(void *) = nullptr;
    unsigned char (*KeysymToKeycode)(void *, unsigned long) = nullptr;
    int (*Flush)(void *) = nullptr;
    int (*FakeKeyEvent)(void *, unsigned int, int, unsigned long) = nullptr;
    int (*FakeMotionEvent)(void *, int, int, int, unsigned long) = nullptr;
    int (*FakeButtonEvent)(void *, unsigned int, int, unsigned long) = nullptr;
    int (*GetInputFocus)(void *, unsigned long *, int *) = nullptr;
    int (*Sync)(void *, int) = nullptr;
    int (*ChangeProperty)(void *, unsigned long, unsigned long, unsigned long, int, int, const unsigned char *,
                          int) = nullptr;
    unsigned long (*KeycodeToKeysym)(void *, unsigned char, int, int) = nullptr;
    int (*DisplayKeycodes)(void *, int *, int *) = nullptr;
    unsigned long *(*GetKeyboardMapping)(void *, unsigned char, int, int *) = nullptr;
    int (*ChangeKeyboardMapping)(void *, int, int, unsigned long *, int) = nullptr;
    unsigned long (*CreateSimpleWindow)(void *, unsigned long, int, int, unsigned int, unsigned int, unsigned int,
                                        unsigned long, unsigned long) = nullptr;
    int (*SelectInput)(void *, unsigned long, long) = nullptr;
    int (*ConnectionNumber)(void *) = nullptr;
    int (*CheckTypedWindowEvent)(void *, unsigned long, int, void *) = nullptr;
    int (*QueryTree)(void *, unsigned long, unsigned long *, unsigned long *, unsigned long **, unsigned int *) = nullptr;
    int (*GetGeometry)(void *, unsigned long, unsigned long *, int *, int *, unsigned int *, unsigned int *,
                       unsigned int *, unsigned int *) = nullptr;
    int (*TranslateCoordinates)(void *, unsigned long, unsigned long, int, int, int *, int *, unsigned long *) = nullptr;
    void *(*SetErrorHandler)(int (*)(void *, void *)) = nullptr;
    int (*MapWindow)(void *, unsigned long) = nullptr;
    int (*UnmapWindow)(void *, unsigned long) = nullptr;
    int (*DestroyWindow)(void *, unsigned long) = nullptr;
    int (*AutoRepeatOff)(void *) = nullptr;

    bool load()
    {
        x11 = dlopen("libX11.so.6", RTLD_NOW);
        xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11 || !xtst)
            return false;
        const auto get = [](void *lib, const char *name, auto &fn) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
            return fn != nullptr;
        };
        return get(x11, "XOpenDisplay", OpenDisplay) && get(x11, "XCloseDisplay", CloseDisplay)
               && get(x11, "XDefaultRootWindow", DefaultRootWindow) && get(x11, "XInternAtom", InternAtom)
               && get(x11, "XGetWindowProperty", GetWindowProperty) && get(x11, "XFree", Free)
               && get(x11, "XKeysymToKeycode", KeysymToKeycode) && get(x11, "XFlush", Flush)
               && get(x11, "XGetInputFocus", GetInputFocus) && get(x11, "XSync", Sync)
               && get(x11, "XChangeProperty", ChangeProperty) && get(x11, "XDisplayKeycodes", DisplayKeycodes)
               && get(x11, "XGetKeyboardMapping", GetKeyboardMapping)
               && get(x11, "XChangeKeyboardMapping", ChangeKeyboardMapping)
               && get(x11, "XCreateSimpleWindow", CreateSimpleWindow) && get(x11, "XSelectInput", SelectInput)
               && get(x11, "XConnectionNumber", ConnectionNumber)
               && get(x11, "XCheckTypedWindowEvent", CheckTypedWindowEvent) && get(x11, "XQueryTree", QueryTree)
               && get(x11, "XGetGeometry", GetGeometry) && get(x11, "XTranslateCoordinates", TranslateCoordinates)
               && get(x11, "XSetErrorHandler", SetErrorHandler) && get(x11, "XMapWindow", MapWindow)
               && get(x11, "XUnmapWindow", UnmapWindow)
               && get(x11, "XDestroyWindow", DestroyWindow) && get(x11, "XAutoRepeatOff", AutoRepeatOff)
               && get(x11, "XkbKeycodeToKeysym", KeycodeToKeysym) && get(xtst, "XTestFakeKeyEvent", FakeKeyEvent)
               && get(xtst, "XTestFakeMotionEvent", FakeMotionEvent) && get(xtst, "XTestFakeButtonEvent", FakeButtonEvent);
    }
};

Xlib &xlib()
{
    static Xlib lib;
    return lib;
}

// Starts a D-Bus session bus of its own for a window manager that needs one
// (xfwm4 reaches its settings daemon through it, kwin its global shortcuts);
// `address` is set to it.
pid_t startBus(std::string &address)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return 0;
    // DISPLAY is in its environment: what it starts for kwin needs it.
    const pid_t bus = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=" + std::to_string(fds[1])},
                            fds[1], {}, true);
    ::close(fds[1]);
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        address += c;
    ::close(fds[0]);
    if (address.empty()) {
        stop(bus);
        return 0;
    }
    return bus;
}

} // namespace

XSession::~XSession()
{
    stopWindowManager();
    if (m_display)
        xlib().CloseDisplay(m_display);
    stop(m_server);
}

// Set for the processes a test starts, so that they use its display.
constexpr char kJoin[] = "QVX_PRIVATE_DISPLAY";

QString XSession::name(WindowManager manager)
{
    switch (manager) {
    case WindowManager::Mutter: return QStringLiteral("mutter");
    case WindowManager::Xfwm4: return QStringLiteral("xfwm4");
    case WindowManager::KWin: return QStringLiteral("kwin_x11");
    case WindowManager::Openbox: break;
    }
    return QStringLiteral("openbox");
}

XSession::WindowManager XSession::named(const QString &name)
{
    for (WindowManager m : {WindowManager::Mutter, WindowManager::Xfwm4, WindowManager::KWin})
        if (name == XSession::name(m))
            return m;
    return WindowManager::Openbox;
}

QString XSession::start(const QSize &screen, int dpi, WindowManager manager)
{
    const bool joining = qEnvironmentVariableIsSet(kJoin);
    const QString failure = joining ? join() : startServer(screen, dpi, manager);
    if (failure.isEmpty())
        qputenv(kJoin, "1");
    qputenv("QT_QPA_PLATFORM", failure.isEmpty() ? "xcb" : "offscreen");
    // The private display has no session bus; without an address the D-Bus
    // library would start one through the display, and leave it behind. A
    // process joining the display keeps the bus it was given (an input
    // method's, InputMethodSession).
    if (!joining)
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    return failure;
}

QString XSession::startServer(const QSize &screen, int dpi, WindowManager manager)
{
    const QString wm = name(manager);
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        return QStringLiteral("Xvfb is not installed");
    if (QStandardPaths::findExecutable(wm).isEmpty())
        return wm + QStringLiteral(" is not installed");
    if (!xlib().load())
        return QStringLiteral("libX11 or libXtst is missing");
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("no pipe");
    m_server = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      std::to_string(screen.width()) + "x" + std::to_string(screen.height()) + "x24", "-nolisten",
                      "tcp"},
                     fds[1]);
    ::close(fds[1]);
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (!m_server || number.isEmpty())
        return QStringLiteral("Xvfb did not start");
    qputenv("DISPLAY", ":" + number);
    m_display = xlib().OpenDisplay(nullptr);
    if (!m_display)
        return QStringLiteral("cannot open the display");
    // Read by Qt (and the window manager) as they connect, as a desktop's
    // settings daemon leaves it.
    const std::string resources = "Xft.dpi:\t" + std::to_string(dpi) + "\n";
    xlib().ChangeProperty(m_display, xlib().DefaultRootWindow(m_display),
                          xlib().InternAtom(m_display, "RESOURCE_MANAGER", 0), 31 /* STRING */, 8, 0 /* replace */,
                          reinterpret_cast<const unsigned char *>(resources.data()), int(resources.size()));
    xlib().Flush(m_display);
    return startWindowManager(manager);
}

QString XSession::useWindowManager(WindowManager manager)
{
    if (!m_display || !m_server)
        return QStringLiteral("no server of this session");
    if (manager == m_manager && m_wm > 0)
        return QString();
    if (QStandardPaths::findExecutable(name(manager)).isEmpty())
        return name(manager) + QStringLiteral(" is not installed");
    stopWindowManager();
    return startWindowManager(manager);
}

void XSession::stopWindowManager()
{
    stop(m_wm);
    stop(m_wmBus);
    m_wm = m_wmBus = 0;
    m_wmHome.reset();
    if (!m_display)
        return;
    // The manager leaves its mark on the root window behind: the next one is
    // up once it has set it again.
    const unsigned long none = 0;
    xlib().ChangeProperty(m_display, xlib().DefaultRootWindow(m_display),
                          xlib().InternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", 0), 33 /* WINDOW */, 32,
                          0 /* replace */, reinterpret_cast<const unsigned char *>(&none), 0);
    xlib().Sync(m_display, 0);
}

QString XSession::startWindowManager(WindowManager manager)
{
    const QString wm = name(manager);
    m_manager = manager;
    // Its settings and caches go with the session.
    m_wmHome.emplace();
    if (!m_wmHome->isValid())
        return QStringLiteral("no folder for ") + wm;
    const std::string home = m_wmHome->path().toStdString();
    const std::vector<std::string> ownFolders{"XDG_CONFIG_HOME=" + home, "XDG_CACHE_HOME=" + home,
                                              "XDG_DATA_HOME=" + home};
    std::string bus = "unix:path=/nonexistent";
    if (manager == WindowManager::Xfwm4 || manager == WindowManager::KWin) {
        bus.clear();
        m_wmBus = startBus(bus);
        if (!m_wmBus)
            return QStringLiteral("no session bus for ") + wm;
    }
    std::vector<std::string> env = ownFolders;
    env.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
    // However long a busy machine keeps it, short of a hang (a manager that
    // ends as it starts is told at once).
    const int startMs = testsupport::kHangMs;
    switch (manager) {
    case WindowManager::Mutter:
        // As an X11 window and compositing manager, without the desktop's
        // session bus (it warns of each service it misses).
        m_wm = spawn({"mutter", "--x11", "--sm-disable"}, -1, env, true);
        break;
    case WindowManager::Xfwm4:
        m_wm = spawn({"xfwm4", "--replace", "--compositor=off"}, -1, env, true);
        break;
    case WindowManager::KWin: {
        // Focus-stealing prevention as a desktop has it by default (Low);
        // no compositing on a server without a GPU.
        QFile rc(m_wmHome->filePath(QStringLiteral("kwinrc")));
        if (!rc.open(QIODevice::WriteOnly)
            || rc.write("[Windows]\nFocusStealingPreventionLevel=1\n[Compositing]\nEnabled=false\n") < 0)
            return QStringLiteral("no settings for kwin_x11");
        rc.close();
        env.push_back("QT_QPA_PLATFORM=xcb");
        m_wm = spawn({"kwin_x11", "--replace"}, -1, env, true);
        break;
    }
    case WindowManager::Openbox:
        m_wm = spawn({"openbox", "--sm-disable"});
        break;
    }
    // Qt asks the window manager what it supports when it connects, so
    // the manager must be up first.
    QElapsedTimer waited;
    waited.start();
    while (!windowManagerRuns()) {
        if (waited.elapsed() > startMs)
            return wm + QStringLiteral(" did not start: hung");
        if (int status = 0; m_wm <= 0 || ::waitpid(m_wm, &status, WNOHANG) == m_wm)
            return wm + QStringLiteral(" ended as it started");
        ::usleep(20000);
    }
    // Managers set that mark part way through starting (xfwm4 before it
    // loads its settings and takes the windows already there), and a window
    // mapped in that moment may never be managed (openbox leaves it as it
    // is): the program's first window would wait for an activation that
    // never comes. The manager is up once it has framed a window of its
    // own, mapped again until it has.
    constexpr long kStructureNotifyMask = 1L << 17;
    constexpr int kReparentNotify = 21;
    constexpr qint64 kMapAgainMs = 500;
    const unsigned long root = xlib().DefaultRootWindow(m_display);
    const unsigned long probe = xlib().CreateSimpleWindow(m_display, root, 0, 0, 10, 10, 0, 0, 0);
    // Told as the manager puts it in a frame (or takes it out again).
    xlib().SelectInput(m_display, probe, kStructureNotifyMask);
    const auto isFramed = [&] {
        unsigned long treeRoot = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (xlib().QueryTree(m_display, probe, &treeRoot, &parent, &children, &count) && children)
            xlib().Free(children);
        return parent != 0 && parent != root;
    };
    long event[24]; // an XEvent
    bool framed = false;
    while (!framed && waited.elapsed() <= startMs) {
        xlib().UnmapWindow(m_display, probe);
        xlib().MapWindow(m_display, probe);
        xlib().Sync(m_display, 0);
        QElapsedTimer round;
        round.start();
        framed = isFramed();
        while (!framed && round.elapsed() < kMapAgainMs) {
            if (xlib().CheckTypedWindowEvent(m_display, probe, kReparentNotify, event)) {
                framed = isFramed();
                continue;
            }
            pollfd p{xlib().ConnectionNumber(m_display), POLLIN, 0};
            ::poll(&p, 1, int(kMapAgainMs - round.elapsed()));
        }
    }
    xlib().DestroyWindow(m_display, probe);
    xlib().Sync(m_display, 0);
    // Managers set the server's key repeat from their keyboard settings as
    // they start (mutter turns it on): it goes off once the manager is up.
    repeatOff();
    return framed ? QString() : wm + QStringLiteral(" did not take windows");
}

void XSession::repeatOff()
{
    xlib().AutoRepeatOff(m_display);
    xlib().Sync(m_display, 0);
}

void XSession::press(unsigned long keysym, bool down)
{
    xlib().FakeKeyEvent(m_display, keycode(keysym), down ? 1 : 0, 0);
}

unsigned char XSession::keycode(unsigned long keysym)
{
    mapKey(keysym);
    return xlib().KeysymToKeycode(m_display, keysym);
}

void XSession::mapKey(unsigned long keysym)
{
    if (!m_display || xlib().KeysymToKeycode(m_display, keysym) != 0)
        return;
    int low = 0, high = 0, perKey = 0;
    xlib().DisplayKeycodes(m_display, &low, &high);
    unsigned long *map = xlib().GetKeyboardMapping(m_display, (unsigned char)low, high - low + 1, &perKey);
    if (!map)
        return;
    // The highest key with no symbol at all.
    for (int code = high; code >= low; --code) {
        bool empty = true;
        for (int i = 0; i < perKey && empty; ++i)
            empty = map[(code - low) * perKey + i] == 0;
        if (empty) {
            unsigned long symbols[1] = {keysym};
            xlib().ChangeKeyboardMapping(m_display, code, 1, symbols, 1);
            xlib().Sync(m_display, 0);
            break;
        }
    }
    xlib().Free(map);
}

void XSession::tapRemapped(unsigned long keysym, int ms)
{
    int low = 0, high = 0, perKey = 0;
    xlib().DisplayKeycodes(m_display, &low, &high);
    unsigned long *map = xlib().GetKeyboardMapping(m_display, (unsigned char)low, high - low + 1, &perKey);
    if (!map)
        return;
    int spare = 0;
    for (int code = high; code >= low && spare == 0; --code) {
        bool empty = true;
        for (int i = 0; i < perKey && empty; ++i)
            empty = map[(code - low) * perKey + i] == 0;
        if (empty)
            spare = code;
    }
    xlib().Free(map);
    if (spare == 0)
        return;
    unsigned long symbols[1] = {keysym};
    xlib().ChangeKeyboardMapping(m_display, spare, 1, symbols, 1);
    xlib().Sync(m_display, 0);
    xlib().FakeKeyEvent(m_display, unsigned(spare), 1, 0);
    xlib().Sync(m_display, 0);
    // The typist's pace, as a typing tool's delay: the key held half of
    // it, its code kept the other half once released.
    ::usleep(useconds_t(ms) * 500);
    xlib().FakeKeyEvent(m_display, unsigned(spare), 0, 0);
    xlib().Sync(m_display, 0);
    ::usleep(useconds_t(ms) * 500);
    symbols[0] = 0;
    xlib().ChangeKeyboardMapping(m_display, spare, 1, symbols, 1);
    xlib().Sync(m_display, 0);
}

void XSession::tapCode(unsigned char code)
{
    xlib().FakeKeyEvent(m_display, code, 1, 0);
    xlib().FakeKeyEvent(m_display, code, 0, 0);
    xlib().Flush(m_display);
}

void XSession::setKeySymbols(unsigned char code, const QList<unsigned long> &symbols)
{
    std::vector<unsigned long> given(symbols.begin(), symbols.end());
    xlib().ChangeKeyboardMapping(m_display, code, int(given.size()), given.data(), 1);
    xlib().Sync(m_display, 0);
}

bool XSession::setLayout(const QString &layout)
{
    if (!m_display || QStandardPaths::findExecutable(QStringLiteral("setxkbmap")).isEmpty())
        return false;
    xlib().Sync(m_display, 0);
    return QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), layout}) == 0;
}

void XSession::tap(unsigned long keysym, const QList<unsigned long> &held)
{
    constexpr unsigned long kShift = 0xffe1;
    QList<unsigned long> modifiers = held;
    const unsigned char code = keycode(keysym);
    if (xlib().KeycodeToKeysym(m_display, code, 0, 0) != keysym && xlib().KeycodeToKeysym(m_display, code, 0, 1) == keysym
        && !modifiers.contains(kShift))
        modifiers << kShift;
    for (unsigned long m : modifiers)
        press(m, true);
    press(keysym, true);
    press(keysym, false);
    for (auto m = modifiers.crbegin(); m != modifiers.crend(); ++m)
        press(*m, false);
    xlib().Flush(m_display);
}

void XSession::click(int x, int y)
{
    xlib().FakeMotionEvent(m_display, -1, x, y, 0);
    xlib().FakeButtonEvent(m_display, 1, 1, 0);
    xlib().FakeButtonEvent(m_display, 1, 0, 0);
    xlib().Flush(m_display);
}

void XSession::sync()
{
    xlib().Sync(m_display, 0);
}

bool XSession::holdWindowManager(bool held)
{
    if (m_wm <= 0 || !m_display)
        return false;
    if (!held) {
        ::kill(m_wm, SIGCONT);
        return true;
    }
    constexpr long kPropertyChangeMask = 1L << 22;
    if (!m_probe) {
        m_probe = xlib().CreateSimpleWindow(m_display, xlib().DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        xlib().SelectInput(m_display, m_probe, kPropertyChangeMask);
        m_probeAtom = xlib().InternAtom(m_display, "_QVX_SERVER_ANSWERS", 0);
        xlib().Sync(m_display, 0);
    }
    // A manager stopped while it holds the server to itself is let go on
    // and stopped again, however many times a busy machine takes.
    QElapsedTimer waited;
    waited.start();
    while (!waited.hasExpired(testsupport::kHangMs)) {
        ::kill(m_wm, SIGSTOP);
        int status = 0;
        ::waitpid(m_wm, &status, WUNTRACED);
        if (serverAnswers(300))
            return true;
        // It was stopped holding the server to itself: let it finish, and
        // take the answer that then comes.
        ::kill(m_wm, SIGCONT);
        xlib().Sync(m_display, 0);
        serverAnswers(0);
        ::usleep(5000);
    }
    return false;
}

bool XSession::serverAnswers(int ms)
{
    constexpr int kPropertyNotify = 28;
    long event[24]; // an XEvent
    while (xlib().CheckTypedWindowEvent(m_display, m_probe, kPropertyNotify, event)) {
    }
    if (ms <= 0)
        return true;
    const unsigned char one = 1;
    xlib().ChangeProperty(m_display, m_probe, m_probeAtom, 31 /* STRING */, 8, 0 /* replace */, &one, 1);
    xlib().Flush(m_display);
    QElapsedTimer waited;
    waited.start();
    while (!xlib().CheckTypedWindowEvent(m_display, m_probe, kPropertyNotify, event)) {
        if (waited.hasExpired(ms))
            return false;
        pollfd p{xlib().ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&p, 1, 10);
    }
    return true;
}

QRect XSession::geometry(unsigned long window, bool frame)
{
    if (!m_display)
        return QRect();
    // A window that has gone meanwhile answers with an error, which is no
    // reason to end the test: its geometry reads as empty.
    static const bool quiet = (xlib().SetErrorHandler([](void *, void *) { return 0; }), true);
    Q_UNUSED(quiet);
    const unsigned long root = xlib().DefaultRootWindow(m_display);
    while (frame) {
        unsigned long treeRoot = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (!xlib().QueryTree(m_display, window, &treeRoot, &parent, &children, &count))
            return QRect();
        if (children)
            xlib().Free(children);
        if (parent == root || parent == 0)
            break;
        window = parent;
    }
    unsigned long geometryRoot = 0, child = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!xlib().GetGeometry(m_display, window, &geometryRoot, &x, &y, &width, &height, &border, &depth))
        return QRect();
    const int b = int(border);
    if (!xlib().TranslateCoordinates(m_display, window, root, -b, -b, &x, &y, &child))
        return QRect();
    return QRect(x, y, int(width), int(height)).adjusted(-b, -b, b, b);
}

unsigned long XSession::mark(unsigned long window)
{
    const unsigned long atom = xlib().InternAtom(m_display, "_QVX_KEYS_SENT", 0);
    const unsigned char one = 1;
    xlib().ChangeProperty(m_display, window, atom, 31 /* STRING */, 8, 0 /* replace */, &one, 1);
    xlib().Sync(m_display, 0);
    return atom;
}

unsigned long XSession::focus()
{
    unsigned long w = 0;
    int revert = 0;
    xlib().GetInputFocus(m_display, &w, &revert);
    return w;
}

bool XSession::focusLeaves(unsigned long window, int ms)
{
    constexpr long kFocusChangeMask = 1L << 21;
    constexpr int kFocusOut = 10;
    if (!m_display || window <= 1) // None, PointerRoot: no window to watch
        return false;
    // Told of each time the window loses the focus; the server's focus is
    // read again then, as a popup's grab tells so too while the focus stays.
    xlib().SelectInput(m_display, window, kFocusChangeMask);
    xlib().Sync(m_display, 0);
    QElapsedTimer waited;
    waited.start();
    long event[24]; // an XEvent
    while (focus() == window) {
        const qint64 left = ms - waited.elapsed();
        if (left <= 0)
            return false;
        if (xlib().CheckTypedWindowEvent(m_display, window, kFocusOut, event))
            continue;
        pollfd p{xlib().ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&p, 1, int(left));
    }
    return true;
}

QString XSession::join()
{
    if (!xlib().load())
        return QStringLiteral("libX11 or libXtst is missing");
    m_display = xlib().OpenDisplay(nullptr);
    return m_display ? QString() : QStringLiteral("cannot open the display");
}

long XSession::windowPid(unsigned long window)
{
    if (!m_display || window <= 1)
        return 0;
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char *data = nullptr;
    xlib().GetWindowProperty(m_display, window, xlib().InternAtom(m_display, "_NET_WM_PID", 0), 0, 1, 0,
                             6 /* CARDINAL */, &type, &format, &items, &after, &data);
    long pid = 0;
    if (data && format == 32 && items == 1)
        pid = *reinterpret_cast<long *>(data); // Xlib gives 32-bit items as longs
    if (data)
        xlib().Free(data);
    return pid;
}

bool XSession::windowManagerRuns()
{
    const unsigned long check = xlib().InternAtom(m_display, "_NET_SUPPORTING_WM_CHECK", 0);
    unsigned long type = 0, items = 0, after = 0;
    int format = 0;
    unsigned char *data = nullptr;
    xlib().GetWindowProperty(m_display, xlib().DefaultRootWindow(m_display), check, 0, 1, 0, 0 /* any */, &type,
                             &format, &items, &after, &data);
    if (data)
        xlib().Free(data);
    return items > 0;
}
