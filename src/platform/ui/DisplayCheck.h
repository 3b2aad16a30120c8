#pragma once

#include <QProcessEnvironment>
#include <QStringList>

namespace ui {

// Whether the window system Qt is about to use can be reached, asked before
// the application object is made, with the program's arguments and
// environment: Qt itself would end the program with an abort.
//
// An X server whose last client leaves resets, and drops a connection made
// meanwhile (a fresh virtual screen, xvfb-run: the program is its only
// client). The check's own connection to the server is kept until release(),
// called once the application object has made Qt's, so that the server
// never sees the program leave between the two.
class DisplayCheck {
public:
    explicit DisplayCheck(const QStringList &arguments,
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
    // The same for the arguments main() was given.
    DisplayCheck(int argc, char *argv[]);
    ~DisplayCheck();
    DisplayCheck(const DisplayCheck &) = delete;
    DisplayCheck &operator=(const DisplayCheck &) = delete;

    // Empty when the window system can be reached, or when Qt will draw
    // elsewhere (offscreen, a framebuffer); else the one line that tells the
    // user there is no display and how to start the program on one.
    const QString &missing() const { return m_missing; }
    // Closes the connection the check keeps.
    void release();

private:
    QString m_missing;
    void *m_x = nullptr; // the X connection kept
};

} // namespace ui
