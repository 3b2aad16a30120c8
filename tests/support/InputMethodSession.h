#pragma once

#include "KeyPace.h"
#include "UserSession.h"

#include <QString>
#include <QStringList>

class XSession;

// A Japanese input method (ibus or fcitx5, each with mozc) running on a
// test's private display, as on a Japanese desktop, and the flows of
// keypace typed through it.
//
// Mozc does not run as root, so the input method, its private session bus and
// the child of keypace::type() run as an unprivileged user (UserSession), with
// a home, runtime and temporary folder of their own that go with the session.
// The child runs a copy of the test program (and of the build's own
// libraries), so that the build tree need not be readable by that user.
// Everything the session starts is stopped when it goes, however the test
// ends.
class InputMethodSession {
public:
    enum class Kind { IBus, Fcitx5 };
    // Mozc's state in a box that gets the keyboard: composing hiragana, or
    // letting keys through until the on/off key is pressed.
    enum class Mozc { Hiragana, Direct };

    // The input method's on/off key (Zenkaku_Hankaku), for both kinds;
    // keypace types it as "{Zenkaku}".
    static constexpr unsigned long kOnOffKey = 0xff2a;

    InputMethodSession() = default;
    ~InputMethodSession();
    InputMethodSession(const InputMethodSession &) = delete;
    InputMethodSession &operator=(const InputMethodSession &) = delete;

    // Starts the input method of `kind` on `session`'s running display.
    // Empty when it runs; else why not (a missing program, a daemon that did
    // not come up), which the test skips with.
    QString start(XSession &session, Kind kind, Mozc mozc = Mozc::Hiragana);
    // Stops every process the session started. Also done when it goes.
    void stop();

    // For keypace::type(): the child runs as the session's user, on its bus,
    // with Qt's input-method module for the kind (QT_IM_MODULE).
    keypace::Launcher launcher() const;

    // Runs a short command as the session's user, in its environment: its
    // exit code (-1 when it did not end within `ms`) and output.
    int run(const QStringList &args, QString *output, int ms = 5000) { return m_user.run(args, output, ms); }

    // "ibus" or "fcitx5".
    static QString name(Kind kind);
    // What the daemons wrote, for a failing test's message.
    QString log() const;

private:
    QString writeSettings(Kind kind, Mozc mozc);
    QString waitForIBus();
    QString waitForFcitx();

    UserSession m_user;
};
