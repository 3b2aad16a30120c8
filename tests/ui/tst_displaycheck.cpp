#include "TestMain.h"
#include "TestSupport.h"
#include "XSession.h"

#include "platform/ui/DisplayCheck.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The line for a start without a display: why, and how to start `program`
// on a virtual one.
QString noDisplayLine(const QString &why, const QString &program)
{
    return QStringLiteral("画面に接続できないため起動できません(") + why
           + QStringLiteral(")。デスクトップで起動するか、仮想の画面で起動してください: xvfb-run ") + program;
}

// A display number no X server holds.
QString freeDisplay()
{
    for (int n = 900;; ++n)
        if (!QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n))
            && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

// A Unix socket that accepts connections, as a Wayland compositor's does.
class ListeningSocket {
public:
    explicit ListeningSocket(const QString &path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::copy(name.begin(), name.end(), address.sun_path);
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(m_fd, 4) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~ListeningSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool listens() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

// A display in front of a private X server that ends, as a server resets,
// when its last client leaves: a connection made after every earlier one
// has gone, as the server does with one made while it resets, is dropped.
// The display passes each connection on to the server in the order the
// clients make and close them, and a connection to the server waits for
// the server to have handled every close before it: what is left to the
// luck of the moment on a real server happens every time here.
class EndingDisplay : public QObject {
public:
    // Empty when the display runs (name() names it); else why not.
    QString start()
    {
        m_server.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server picks its number and writes it out.
        m_server.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-terminate"),
                               QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                               QStringLiteral("0"), QStringLiteral("1024x768x24")});
        m_server.start();
        if (!m_server.waitForStarted() || !m_server.waitForReadyRead(testsupport::kHangMs))
            return QStringLiteral("Xvfb did not start");
        m_serverSocket = QStringLiteral("/tmp/.X11-unix/X") + QString::fromLatin1(m_server.readAllStandardOutput().trimmed());
        m_name = freeDisplay();
        m_front.setSocketOptions(QLocalServer::WorldAccessOption);
        if (!m_front.listen(QStringLiteral("/tmp/.X11-unix/X") + m_name.mid(1)))
            return m_front.errorString();
        connect(&m_front, &QLocalServer::newConnection, this, &EndingDisplay::accept);
        return QString();
    }
    QString name() const { return m_name; }
    int connections() const { return m_connections; }

private:
    struct Link {
        QLocalSocket *client;
        QLocalSocket *server;
    };

    // Whether a client has closed its end: nothing left to read but the end.
    static bool left(QLocalSocket *client)
    {
        if (client->state() != QLocalSocket::ConnectedState)
            return true;
        char byte;
        const ssize_t n = ::recv(int(client->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
        return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    }

    void accept()
    {
        while (QLocalSocket *client = m_front.nextPendingConnection()) {
            ++m_connections;
            bool everyOneLeft = !m_links.isEmpty();
            for (const Link &link : std::as_const(m_links))
                everyOneLeft = everyOneLeft && left(link.client);
            if (everyOneLeft) {
                // The server learns of the closes first, and ends.
                for (const Link &link : std::as_const(m_links)) {
                    link.server->write(link.client->readAll());
                    link.server->flush();
                    link.server->abort();
                }
                m_links.clear();
                m_server.waitForFinished(testsupport::kHangMs);
            }
            auto *server = new QLocalSocket(this);
            server->connectToServer(m_serverSocket);
            if (!server->waitForConnected(testsupport::kHangMs)) {
                client->abort();
                delete server;
                continue;
            }
            m_links.append(Link{client, server});
            connect(client, &QLocalSocket::readyRead, server, [client, server] { server->write(client->readAll()); });
            connect(server, &QLocalSocket::readyRead, client, [client, server] { client->write(server->readAll()); });
            connect(client, &QLocalSocket::disconnected, server, [server] {
                server->flush();
                server->disconnectFromServer();
            });
            connect(server, &QLocalSocket::disconnected, client, [client] { client->disconnectFromServer(); });
        }
    }

    QProcess m_server;
    QString m_serverSocket;
    QString m_name;
    QLocalServer m_front;
    QList<Link> m_links;
    int m_connections = 0;
};

} // namespace

// Whether the program can reach a display, asked before Qt would abort
// without one; and the program itself started with and without one.
class tst_DisplayCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();

    void missingDisplay_data();
    void missingDisplay();
    void programWithoutDisplaySaysSoInOneLine_data();
    void programWithoutDisplaySaysSoInOneLine();
    void programStartsWhereThereIsADisplay_data();
    void programStartsWhereThereIsADisplay();
    void programStartsOnAServerWhoseLastClientLeaves();

private:
    // The environment of a shell with no display and no Qt platform chosen,
    // plus the `KEY=value` entries of `settings` ("$X" stands for the live X
    // display, "$RUNTIME" for a runtime folder where a compositor listens
    // at "wayland-live").
    QProcessEnvironment environment(const QStringList &settings) const;

    XSession m_x;
    QString m_xNotRunning;
    QString m_liveDisplay;
    QTemporaryDir m_runtime;
    std::unique_ptr<ListeningSocket> m_compositor;
};

void tst_DisplayCheck::initTestCase()
{
    QVERIFY(m_runtime.isValid());
    m_compositor = std::make_unique<ListeningSocket>(m_runtime.filePath(QStringLiteral("wayland-live")));
    QVERIFY(m_compositor->listens());
    // The private server sets DISPLAY for this process only; the cases set
    // their own.
    m_xNotRunning = m_x.start();
    m_liveDisplay = qEnvironmentVariable("DISPLAY");
}

QProcessEnvironment tst_DisplayCheck::environment(const QStringList &settings) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                             "XDG_RUNTIME_DIR", "QVX_PRIVATE_DISPLAY"})
        env.remove(QString::fromLatin1(name));
    for (QString setting : settings) {
        setting.replace(QStringLiteral("$X"), m_liveDisplay).replace(QStringLiteral("$RUNTIME"), m_runtime.path());
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    }
    return env;
}

void tst_DisplayCheck::missingDisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("needsX");
    // Empty: the program may start; else what the line must say.
    QTest::addColumn<QString>("said");

    const QStringList program{QStringLiteral("./quorvex")};
    const QString noDisplay = QStringLiteral("DISPLAY が設定されていません");
    const QString deadX = freeDisplay();
    QTest::newRow("nothing set") << program << QStringList() << false
                                 << noDisplay + QStringLiteral("、WAYLAND_DISPLAY が設定されていません");
    QTest::newRow("X display without a server")
        << program << QStringList{"DISPLAY=" + deadX} << false
        << QStringLiteral("DISPLAY=%1 に接続できません、WAYLAND_DISPLAY が設定されていません").arg(deadX);
    QTest::newRow("X display") << program << QStringList{"DISPLAY=$X"} << true << QString();
    QTest::newRow("-display names the server")
        << QStringList{"./quorvex", "-display", "$X"} << QStringList{"DISPLAY=" + deadX} << true << QString();
    QTest::newRow("-display names none")
        << QStringList{"./quorvex", "--display", deadX} << QStringList{"QT_QPA_PLATFORM=xcb", "DISPLAY=$X"} << true
        << QStringLiteral("DISPLAY=%1 に接続できません").arg(deadX);
    QTest::newRow("xcb chosen") << program << QStringList{"QT_QPA_PLATFORM=xcb"} << false << noDisplay;
    QTest::newRow("xcb chosen, a compositor listens")
        << program << QStringList{"QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=wayland-live"}
        << false << noDisplay;
    QTest::newRow("offscreen") << program << QStringList{"QT_QPA_PLATFORM=offscreen"} << false << QString();
    QTest::newRow("offscreen with its options")
        << program << QStringList{"QT_QPA_PLATFORM=offscreen:configfile=/nonexistent.json"} << false << QString();
    QTest::newRow("-platform offscreen over xcb")
        << QStringList{"./quorvex", "-platform", "offscreen"} << QStringList{"QT_QPA_PLATFORM=xcb"} << false
        << QString();
    QTest::newRow("--platform xcb over offscreen")
        << QStringList{"./quorvex", "--platform", "xcb"} << QStringList{"QT_QPA_PLATFORM=offscreen"} << false
        << noDisplay;
    QTest::newRow("framebuffer") << program << QStringList{"QT_QPA_PLATFORM=linuxfb"} << false << QString();
    QTest::newRow("compositor listening")
        << program << QStringList{"XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=wayland-live"} << false << QString();
    QTest::newRow("compositor by its full path")
        << program << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=$RUNTIME/wayland-live"} << false
        << QString();
    QTest::newRow("wayland chosen, no compositor there")
        << program << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME", "WAYLAND_DISPLAY=wayland-9"}
        << false << QStringLiteral("WAYLAND_DISPLAY=wayland-9 に接続できません");
    QTest::newRow("wayland chosen, no runtime folder")
        << program << QStringList{"QT_QPA_PLATFORM=wayland-egl"} << false
        << QStringLiteral("WAYLAND_DISPLAY が設定されていません");
    QTest::newRow("wayland, then xcb on a server")
        << program << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=$X"} << true << QString();
    QTest::newRow("wayland, then xcb, neither there")
        << program << QStringList{"QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=" + deadX} << false
        << QStringLiteral("WAYLAND_DISPLAY が設定されていません、DISPLAY=%1 に接続できません").arg(deadX);
}

void tst_DisplayCheck::missingDisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, settings);
    QFETCH(bool, needsX);
    QFETCH(QString, said);
    if (needsX && !m_xNotRunning.isEmpty())
        QSKIP(qPrintable(m_xNotRunning));
    arguments.replaceInStrings(QStringLiteral("$X"), m_liveDisplay);
    const QString line = ui::DisplayCheck(arguments, environment(settings)).missing();
    if (said.isEmpty()) {
        QCOMPARE(line, QString());
        return;
    }
    QCOMPARE(line, noDisplayLine(said, arguments[0]));
}

void tst_DisplayCheck::programWithoutDisplaySaysSoInOneLine_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("said");
    const QString deadX = freeDisplay();
    QTest::newRow("nothing set") << QStringList()
                                 << "DISPLAY が設定されていません、WAYLAND_DISPLAY が設定されていません";
    QTest::newRow("X display without a server")
        << QStringList{"DISPLAY=" + deadX}
        << QStringLiteral("DISPLAY=%1 に接続できません、WAYLAND_DISPLAY が設定されていません").arg(deadX);
    QTest::newRow("xcb chosen") << QStringList{"QT_QPA_PLATFORM=xcb"} << "DISPLAY が設定されていません";
    QTest::newRow("wayland chosen") << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=$RUNTIME"}
                                    << "WAYLAND_DISPLAY が設定されていません";
}

// As a user starts it from a terminal without a desktop: one line on the
// error output and exit status 1, no abort and no core.
void tst_DisplayCheck::programWithoutDisplaySaysSoInOneLine()
{
    QFETCH(QStringList, settings);
    QFETCH(QString, said);
    QTemporaryDir startDir;
    QProcess program;
    program.setProcessEnvironment(environment(settings));
    program.setWorkingDirectory(startDir.path());
    program.start(QStringLiteral(QVX_PROGRAM), {});
    QVERIFY(program.waitForFinished(60000));
    const QString out = QString::fromUtf8(program.readAllStandardOutput());
    const QString err = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    QCOMPARE(err, noDisplayLine(said, QStringLiteral(QVX_PROGRAM)) + QLatin1Char('\n'));
    QCOMPARE(out, QString());
    // Nothing was written where it was started.
    QCOMPARE(QDir(startDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void tst_DisplayCheck::programStartsWhereThereIsADisplay_data()
{
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<bool>("needsX");
    QTest::newRow("offscreen, no display") << QStringList{"QT_QPA_PLATFORM=offscreen"} << false;
    QTest::newRow("X display") << QStringList{"DISPLAY=$X"} << true;
}

// The program in a folder of its own shows its first list and ends
// (QVX_FIRST_PAINT_EXIT): the check lets every display through.
void tst_DisplayCheck::programStartsWhereThereIsADisplay()
{
    QFETCH(QStringList, settings);
    QFETCH(bool, needsX);
    if (needsX && !m_xNotRunning.isEmpty())
        QSKIP(qPrintable(m_xNotRunning));
    testsupport::ProgramFolder folder;
    const QString executable = folder.path() + QStringLiteral("/quorvex");
    QVERIFY(QFile::copy(QStringLiteral(QVX_PROGRAM), executable));
    QProcess program;
    QProcessEnvironment env = environment(settings);
    env.insert(QStringLiteral("QVX_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(executable, {});
    QVERIFY(program.waitForFinished(60000));
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, err.constData());
    QCOMPARE(program.readAllStandardOutput(), QByteArray("painted 0\n"));
}

// The program as the only client of its X server (xvfb-run, a fresh
// virtual screen), whose server ends as its last client leaves: the display
// check's connection must still be there when Qt makes its own. It is the
// server's reset, made certain; the first list shows every time.
void tst_DisplayCheck::programStartsOnAServerWhoseLastClientLeaves()
{
    if (!m_xNotRunning.isEmpty())
        QSKIP(qPrintable(m_xNotRunning));
    EndingDisplay display;
    if (const QString failure = display.start(); !failure.isEmpty())
        QSKIP(qPrintable(failure));
    testsupport::ProgramFolder folder;
    const QString executable = folder.path() + QStringLiteral("/quorvex");
    QVERIFY(QFile::copy(QStringLiteral(QVX_PROGRAM), executable));
    QProcess program;
    QProcessEnvironment env = environment({QStringLiteral("DISPLAY=") + display.name()});
    env.insert(QStringLiteral("QVX_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    // The display passes bytes on, not the file descriptors that shared
    // memory and direct rendering hand to the server.
    env.insert(QStringLiteral("QT_XCB_NO_MITSHM"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(folder.path());
    program.start(executable, {});
    // The display runs in this thread: the test waits in the event loop.
    QTRY_VERIFY(program.state() == QProcess::NotRunning);
    const QByteArray err = program.readAllStandardError();
    QVERIFY2(program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0, err.constData());
    QCOMPARE(program.readAllStandardOutput(), QByteArray("painted 0\n"));
    // The check's connection, then Qt's.
    QVERIFY(display.connections() >= 2);
}

QVX_TEST_MAIN(tst_DisplayCheck)
#include "tst_displaycheck.moc"
