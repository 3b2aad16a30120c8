#pragma once

#include "platform/process/ProcessSettings.h"
#include "platform/ui/WindowServices.h"
#include "TestMain.h"

#include <QApplication>
#include <QRect>
#include <QSize>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <optional>
#include <sys/types.h>

// A private X server (Xvfb) with a window manager (openbox, GNOME's mutter,
// XFCE's xfwm4 or KDE's kwin_x11) for the run of a test, and its keyboard pressed through the server
// (XTEST): a key goes to whichever window the server gives the keyboard to,
// as the user's keys do. Xlib and XTEST are loaded at run time, so that
// building the tests needs no X development files.
class XSession {
public:
    enum class WindowManager { Openbox, Mutter, Xfwm4, KWin };

    XSession() = default;
    ~XSession();
    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when the session runs (DISPLAY names it then, and Qt is set to
    // use it); else why not, and Qt is set to draw offscreen. A process
    // started by a test on its private display joins that display instead.
    // The manager is openbox, or the one QVX_WINDOW_MANAGER names.
    QString start() { return start(QSize(1280, 1024), 96, named(qEnvironmentVariable("QVX_WINDOW_MANAGER"))); }
    // The same on a screen of `screen` pixels whose desktop asks for `dpi`
    // dots per inch (Xft.dpi; 96 is a scale of 100%), framed by `manager`.
    QString start(const QSize &screen, int dpi = 96, WindowManager manager = WindowManager::Openbox);
    // "openbox", "mutter", "xfwm4" or "kwin_x11", the program's name; the
    // manager of a name, or openbox for any other.
    static QString name(WindowManager manager);
    static WindowManager named(const QString &name);
    // Joins the running display that DISPLAY names (one another program
    // started), for tap(), sync() and focus(), leaving Qt's choice of
    // platform alone. Empty when joined; else why not.
    QString join();
    // Stops the window manager the session runs and starts `manager` in its
    // place on the same server (nothing when it runs already). Empty when it
    // runs; else why not. Windows open meanwhile are framed anew.
    QString useWindowManager(WindowManager manager);
    WindowManager windowManager() const { return m_manager; }

    // Presses and releases a key, with the modifier keys `held` down around
    // it; Shift too where the key's symbol needs it ("A", ":").
    void tap(unsigned long keysym, const QList<unsigned long> &held = {});
    // Gives a key symbol the keyboard lacks (the input method's on/off key
    // on Xvfb's US keyboard) a free key of its own; tap() does it when needed.
    void mapKey(unsigned long keysym);
    // Clicks the first mouse button at a place of the screen.
    void click(int x, int y);
    // Returns once the server has handled every key sent so far.
    void sync();
    // The window the server sends keys to.
    unsigned long focus();
    // Returns once the server sends keys to another window than `window`
    // (true), or after `ms` (false).
    bool focusLeaves(unsigned long window, int ms);
    // The process that made `window`, as its _NET_WM_PID says; 0 if unsaid.
    long windowPid(unsigned long window);
    // Where the server has `window` of any program, in its pixels, border
    // included; with `frame`, the frame the window manager put it in (its
    // ancestor that is a child of the root window). Empty when it is gone.
    QRect geometry(unsigned long window, bool frame = false);
    // Changes a property of `window` (of another program on the display):
    // the program hears of it behind every event the server had for it
    // before. Returns the property's name (an atom).
    unsigned long mark(unsigned long window);
    // Stops the window manager (held), as a busy machine's that answers
    // late, or lets it go on; false when it runs in no session of this
    // process. It is stopped only while it leaves the server free for the
    // others (it holds the server to itself for moments as it frames a
    // window).
    bool holdWindowManager(bool held);

    // Types `keysym` as `xdotool type` types a character the keyboard map
    // lacks: a spare key code (always the same one) gets that symbol alone,
    // the key is pressed and, half of `ms` later, released through XTEST,
    // and after the other half the code is left without a symbol again; each
    // step handled by the server before the next.
    void tapRemapped(unsigned long keysym, int ms);
    // The key code that has `keysym` (a free one given it first where none
    // has); presses and releases key code `code`, whatever symbol it has.
    unsigned char keycode(unsigned long keysym);
    void tapCode(unsigned char code);
    // Gives key code `code` the symbols `symbols` (lower and upper case), as
    // a tool that changes one key's symbols (xmodmap) does: a few keys'
    // change of the keyboard map.
    void setKeySymbols(unsigned char code, const QList<unsigned long> &symbols);
    // Switches the server's keyboard to the layout `layout` ("us", "ru") by
    // setxkbmap, as a desktop's layout switch with one layout at a time
    // does: a new keyboard map. False when that cannot run.
    bool setLayout(const QString &layout);

private:
    QString startServer(const QSize &screen, int dpi, WindowManager manager);
    QString startWindowManager(WindowManager manager);
    void stopWindowManager();
    void press(unsigned long keysym, bool down);
    // Turns the server's key repeat off for the session: a busy machine may
    // hold a key sent through XTEST past the repeat delay, and the server
    // would type it again.
    void repeatOff();
    bool windowManagerRuns();
    // Whether the server handles a request of this session within `ms`; the
    // answers of earlier ones are taken first.
    bool serverAnswers(int ms);

    pid_t m_server = 0, m_wm = 0, m_wmBus = 0;
    WindowManager m_manager = WindowManager::Openbox;
    // Where the window manager keeps its settings and caches for the
    // session's run.
    std::optional<QTemporaryDir> m_wmHome;
    void *m_display = nullptr;
    // A window of this session's own, whose property the server's answer
    // changes.
    unsigned long m_probe = 0, m_probeAtom = 0;
};

// The main of a test on the private display: `session` and `notRunning` are
// set for the test's run, whose cases skip when `notRunning` says why.
template <class Test>
int runOnPrivateDisplay(int argc, char *argv[], XSession *&session, QString &notRunning)
{
    process::prepare();
    XSession x;
    session = &x;
    notRunning = x.start();
    QApplication app(argc, argv);
    ui::installWindowServices();
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// Takes `option` out of a test's arguments, before Qt Test reads them; true
// when it was there.
inline bool takeTestOption(int &argc, char *argv[], const char *option)
{
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], option) != 0)
            continue;
        for (int j = i; j < argc; ++j)
            argv[j] = argv[j + 1];
        --argc;
        return true;
    }
    return false;
}

// The main of a test that runs offscreen as QVX_TEST_MAIN's does and, with
// -privatedisplay among its arguments, on the private display as
// runOnPrivateDisplay's does: its second run takes the cases that need what
// only a real window system has (the X selection the middle button pastes).
#define QVX_TEST_MAIN_OR_PRIVATE_DISPLAY(TestObject, session, notRunning) \
    QTEST_MAIN_WRAPPER(TestObject, \
                       if (takeTestOption(argc, argv, "-privatedisplay")) return \
                           runOnPrivateDisplay<TestObject>(argc, argv, session, notRunning); \
                       QVX_TEST_MAIN_SETUP(TestObject))
