#pragma once

#include "KeyPace.h"
#include "UserSession.h"
#include "VirtualKeyboard.h"

#include <QString>

// A Wayland desktop of the test's own: the sway compositor on a headless
// output with a software renderer and no input devices, with XWayland, run as
// an unprivileged user (UserSession) with a runtime folder and configuration
// of its own. Keys are typed by a Wayland client, the test itself, on a
// keyboard it attaches to the compositor's seat (VirtualKeyboard), into the
// window that has the keyboard, as a user's keys are.
//
// The child of keypace::type() runs on that desktop as a program started
// there is: WAYLAND_DISPLAY and DISPLAY (XWayland's) set, XDG_SESSION_TYPE
// "wayland", and no QT_QPA_PLATFORM, so that the program chooses its Qt
// platform itself.
class WaylandSession {
public:
    WaylandSession() = default;
    ~WaylandSession();
    WaylandSession(const WaylandSession &) = delete;
    WaylandSession &operator=(const WaylandSession &) = delete;

    // Starts the compositor and waits until XWayland answers. Empty when it
    // runs; else why not (a missing program, a compositor that did not come
    // up on this machine), which the test skips with.
    QString start();
    // Stops the compositor, XWayland and everything else the session
    // started. Also done when it goes.
    void stop();

    // For keypace::type(): the keys typed on the desktop's keyboard, and
    // keypace's last key after them; no clicks.
    keypace::Typist typist();
    // For keypace::type(): the child runs on the desktop, as its user.
    keypace::Launcher launcher() const;

    // What the compositor wrote, for a failing test's message.
    QString log() const;

private:
    UserSession m_user;
    VirtualKeyboard m_keyboard;
};
