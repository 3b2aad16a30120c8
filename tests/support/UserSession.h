#pragma once

#include "KeyPace.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <sys/types.h>

#include <memory>
#include <vector>

// The programs of a desktop a test starts (an input method, a compositor),
// and the copy of the test program typed at there, run as an unprivileged
// user, as on an office's desktop. When the test runs as root that is a user
// made for the tests ("qvxim", made on first use; some programs refuse to run
// as root); else the test's own user.
//
// The session has a folder of its own under /tmp, which every user can reach:
// a home, a runtime folder, a temporary folder and the programs' logs. Every
// process it starts carries the session's token in its environment, so that
// it is found and stopped with whatever it started, daemons included, when
// the session stops or goes, however the test ends.
class UserSession {
public:
    UserSession() = default;
    ~UserSession();
    UserSession(const UserSession &) = delete;
    UserSession &operator=(const UserSession &) = delete;

    // Makes the user where needed and the session's folder
    // (/tmp/qvx-<name>-XXXXXX). Empty when done; else why not.
    QString start(const QString &name);
    // Copies the test program, the build's own libraries it has loaded, what
    // it reads from the checkout (testsupport::checkoutPaths()) and the
    // sanitizers' suppression files into the session's folder, for
    // launcher(): nothing run as the user reads the checkout or the build
    // folder, which may be closed to it.
    QString copyProgram();
    // Gives the session's folder to the user, once its files are written.
    QString handOver();
    // A session bus of its own, on which the session's programs meet; without
    // one they are given none.
    QString startBus();

    // Added to (or, with an empty value, taken from) the environment of every
    // program the session starts from now on.
    void setVariable(const QString &name, const QString &value);
    void unsetVariable(const QString &name);
    QStringList environment() const;

    // Starts a program as the user in a process group of its own, its output
    // in the log `logName`; its pid, 0 when it did not start.
    pid_t spawn(const QStringList &args, const QString &logName);
    // Runs a short command as the user; its exit code (-1 when it did not
    // end within `ms`) and output.
    int run(const QStringList &args, QString *output, int ms = 5000);
    // For keypace::type(): the child runs the copy of the test program as
    // the user, in the session's environment. Run so by root, it sees neither
    // the checkout nor the build folder: a read of either fails there as it
    // would from a checkout in root's home, wherever this one is.
    keypace::Launcher launcher() const;

    // What the programs wrote: the last lines of each log, or all of them.
    QString log(bool whole = false) const;
    // Stops every process the session started. Also done when it goes.
    void stop();

    QString folder() const;
    QString home() const { return m_home; }
    QString runtime() const { return m_runtime; }

private:
    std::unique_ptr<QTemporaryDir> m_base;
    QString m_home, m_runtime, m_temp, m_program, m_libraries, m_busAddress, m_token;
    // The variables that name the copies copyProgram() made.
    QProcessEnvironment m_copies;
    QProcessEnvironment m_set;
    QStringList m_unset;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    bool m_switchUser = false;
    std::vector<pid_t> m_started;
};
