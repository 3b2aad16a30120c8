#pragma once

#include "KeyPace.h"
#include "UserSession.h"

#include <QString>
#include <sys/types.h>

// The accessibility stack of a desktop on a test's private display, with an
// assistive program listening as a screen reader does: at-spi2-core's bus
// and registry on the session's own bus, accessibility switched on there
// (as the desktop's setting does), and a client subscribed to every object,
// window, focus and key event of the registry (AccessibilityListener.py,
// through pyatspi). Qt's accessibility bridge in a program started on that
// bus then reports every change to the registry and hands every key to it
// before the program sees it.
//
// The programs run as the desktop's user (UserSession): when the test runs
// as root, the user made for the tests, with copies of the test program and
// of any other program typed at. Everything the session started is stopped
// when it stops or goes.
class AccessibilitySession {
public:
    AccessibilitySession() = default;
    ~AccessibilitySession();
    AccessibilitySession(const AccessibilitySession &) = delete;
    AccessibilitySession &operator=(const AccessibilitySession &) = delete;

    // Starts the stack and the listener, `programs` copied for launcher().
    // Empty when the listener is subscribed; else why not (a missing
    // package, a daemon that did not come up), which the test skips with.
    // With `keyHandlerMs` the listener's key handler takes that long for
    // every key, as a slow screen reader's does.
    QString start(const QStringList &programs = {}, int keyHandlerMs = 0);
    // Stops every process the session started; also done when it goes.
    void stop();

    // For keypace::type(): the child runs the copy of the test program, or
    // of one of the other programs given to start() (by its path), as the
    // desktop's user on the session's bus.
    keypace::Launcher launcher(const QString &program = {}) const;
    // Runs a short command as the desktop's user, in its environment.
    int run(const QStringList &args, QString *output, int ms = 5000) { return m_user.run(args, output, ms); }

    // Child: whether Qt's accessibility bridge reports to the registry (and
    // hands it the keys), waiting for it to connect as the program starts.
    static bool bridgeOn();

    // What the listener heard once it was stopped ("heard n events, n keys,
    // ..."), and what the daemons wrote, for a failing test's message.
    QString heard() const { return m_heard; }
    QString log() const { return m_user.log(); }

private:
    QString waitForLog(const QString &name, const QString &line, int ms);

    UserSession m_user;
    QString m_folder;
    pid_t m_listener = 0;
    QString m_heard;
};
