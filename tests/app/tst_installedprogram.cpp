#include "KeyNotation.h"
#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <grp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

// The program as the Debian package installs it (QVX_INSTALLED_PROGRAM names
// its quorvex5 in the unpacked package), started as an office's users start
// it from the menu: on a desktop (a private X server), as ordinary users
// (nobody, and a second user id), each with a home of their own.
class tst_InstalledProgram : public QObject {
    Q_OBJECT

public:
    explicit tst_InstalledProgram(XSession *session, QString notRunning)
        : m_session(session), m_notRunning(std::move(notRunning))
    {
    }

private:
    struct User {
        uid_t uid;
        gid_t gid;
        QString home;
        QString folder() const { return home + QStringLiteral("/.local/share/quorvex5"); }
    };

    XSession *m_session;
    QString m_notRunning;
    QString m_program;
    QTemporaryDir m_stage{QStringLiteral("/tmp/qvx-users-XXXXXX")};
    QList<User> m_users;

    // A start of the program as `user`, from the user's home as a menu or
    // a terminal starts it, with `xdgDataHome` as XDG_DATA_HOME when given.
    void start(QProcess &program, const User &user, bool exitOnFirstList, const QString &xdgDataHome = QString())
    {
        QProcessEnvironment env;
        if (!xdgDataHome.isNull())
            env.insert(QStringLiteral("XDG_DATA_HOME"), xdgDataHome);
        env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), user.home);
        env.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        if (exitOnFirstList)
            env.insert(QStringLiteral("QVX_FIRST_PAINT_EXIT"), QStringLiteral("1"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(user.home);
        const uid_t uid = user.uid;
        const gid_t gid = user.gid;
        program.setChildProcessModifier([uid, gid] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
                ::_exit(126);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        program.start(m_program, {});
        QVERIFY2(program.waitForStarted(testsupport::kHangMs), qPrintable(program.errorString()));
    }

    // Starts the program on the user's data until its first list is on the
    // screen; the rows it lists.
    QString firstList(const User &user, const QString &xdgDataHome = QString())
    {
        QProcess program;
        start(program, user, true, xdgDataHome);
        if (!program.waitForFinished(testsupport::kHangMs))
            program.kill();
        const QString out = QString::fromUtf8(program.readAllStandardOutput()).trimmed();
        if (program.exitCode() != 0 || !out.startsWith(QStringLiteral("painted ")))
            return QStringLiteral("exit %1: %2 %3").arg(program.exitCode()).arg(out, QString::fromUtf8(program.readAllStandardError()));
        return out;
    }

    static QString count(const QString &database, const QString &table)
    {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {database, QStringLiteral("SELECT count(*) FROM %1").arg(table)});
        sqlite.waitForFinished(10000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

    // A property of a window as xprop shows it: the part after " = ".
    static QString property(unsigned long window, const QString &name)
    {
        QProcess xprop;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        xprop.setProcessEnvironment(env);
        xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window), name});
        xprop.waitForFinished(10000);
        const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
        const qsizetype at = out.indexOf(QStringLiteral(" = "));
        return at < 0 ? out : out.mid(at + 3);
    }

    // The installed file below the prefix the unpacked package's quorvex5
    // sits in (<prefix>/bin).
    QString installed(const QString &path) const
    {
        return QFileInfo(m_program).absolutePath() + QStringLiteral("/../") + path;
    }

    // The main window has the keyboard (the window manager's own stand-in
    // for none is a pixel small).
    bool mainWindowFocused(QProcess &program)
    {
        QTest::qWaitFor([&] {
            return m_session->geometry(m_session->focus()).width() > 200 || program.state() != QProcess::Running;
        }, testsupport::kHangMs);
        return program.state() == QProcess::Running && m_session->geometry(m_session->focus()).width() > 200;
    }

    // Ends the program by 一覧表 > Quorvexの終了.
    void quit(QProcess &program)
    {
        type(QStringLiteral("{Alt+l}x"));
        if (!program.waitForFinished(testsupport::kHangMs)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end by its menu: hung");
        }
    }

    void type(const QString &keys)
    {
        QString error;
        const QList<keynotation::Chord> chords = keynotation::parse(keys, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        for (const keynotation::Chord &chord : chords)
            m_session->tap(chord.keysym, chord.held);
        m_session->sync();
    }

private slots:
    void initTestCase()
    {
        m_program = qEnvironmentVariable("QVX_INSTALLED_PROGRAM");
        if (m_program.isEmpty())
            QSKIP("QVX_INSTALLED_PROGRAM does not name an installed program");
        if (!m_notRunning.isEmpty())
            QSKIP(qPrintable(m_notRunning));
        if (::geteuid() != 0)
            QSKIP("starting the program as other users needs root");
        QVERIFY(m_stage.isValid());
        QCOMPARE(::chmod(QFile::encodeName(m_stage.path()).constData(), 0755), 0);
        // nobody, and a user id without a name of its own.
        for (const uid_t uid : {uid_t(65534), uid_t(65533)}) {
            const User user{uid, 65534, m_stage.path() + QStringLiteral("/home-%1").arg(uid)};
            QVERIFY(QDir().mkpath(user.home));
            QCOMPARE(::chown(QFile::encodeName(user.home).constData(), user.uid, user.gid), 0);
            m_users << user;
        }
    }

    // The first start makes the user's folder from the installed template,
    // a slip typed and saved goes into it, and the next start lists it.
    void firstUserSavesASlip()
    {
        const User &user = m_users.at(0);
        QVERIFY(!QFileInfo::exists(user.folder()));
        QProcess program;
        start(program, user, false);
        QVERIFY2(mainWindowFocused(program), program.readAllStandardError().constData());
        // The template's empty folders are made by the start.
        for (const char *made : {"DATABASE/QVX.MDB", "DATABASE/TsukiSeikyusho", "Define/DenpyoKensakuFilter",
                                 "Define/ShohinKensakuFilter", "Define/DenpyoPrintForm/納品書.rpx",
                                 "Define/TsukiSeikyushoPrintForm/請求書.rpx"}) {
            const QFileInfo info(user.folder() + QLatin1Char('/') + QString::fromUtf8(made));
            QVERIFY2(info.exists(), made);
            QCOMPARE(info.ownerId(), user.uid);
        }
        // The office's data is the user's alone.
        struct stat folder {};
        QCOMPARE(::stat(QFile::encodeName(user.folder()).constData(), &folder), 0);
        QCOMPARE(folder.st_mode & 07777, mode_t(0700));
        // The window is grouped with its menu entry: Qt names the window's
        // WM_CLASS class after the application, and the entry says which.
        const QStringList wmClass = property(m_session->focus(), QStringLiteral("WM_CLASS")).split(QStringLiteral(", "));
        QCOMPARE(wmClass.size(), 2);
        QFile entry(installed(QStringLiteral("share/applications/jp.quorvex.Quorvex5.desktop")));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        QString startupWmClass;
        for (const QByteArray &line : entry.readAll().split('\n'))
            if (line.startsWith("StartupWMClass="))
                startupWmClass = QString::fromUtf8(line.mid(15).trimmed());
        QVERIFY(!startupWmClass.isEmpty());
        QCOMPARE(wmClass.at(1), QLatin1Char('"') + startupWmClass + QLatin1Char('"'));
        // What comes with the version is read from the installation.
        for (const char *notCopied : {"Quorvex5.html", "Define/DenpyoPrintSampleForm"})
            QVERIFY2(!QFileInfo::exists(user.folder() + QLatin1Char('/') + QString::fromUtf8(notCopied)), notCopied);
        const QString database = user.folder() + QStringLiteral("/DATABASE/QVX.MDB");
        QCOMPARE(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("0"));
        // A new slip of today, saved and its question answered.
        type(QStringLiteral("{Alt+e}s{F12}{Enter}"));
        QTRY_COMPARE(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("1"));
        // The editor closed, then the program.
        type(QStringLiteral("{Esc}"));
        quit(program);
        // Started from the home, it kept its settings in its own folder.
        QVERIFY(QFileInfo::exists(user.folder() + QStringLiteral("/QUORVEX5SIZE.txt")));
        QCOMPARE(QDir(user.home).entryList(QDir::Files), QStringList());

        QCOMPARE(firstList(user), QStringLiteral("painted 1"));
        QCOMPARE(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("1"));
    }

    // After an upgrade ヘルプ shows the installed version's manual, also to
    // a user whose folder an earlier version copied its manual into.
    void upgradedManualReachesTheUser()
    {
        const User &user = m_users.at(0);
        const QString manual = installed(QStringLiteral("share/quorvex5/template/Quorvex5.html"));
        QFile file(manual);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray shipped = file.readAll();
        file.close();
        QByteArray upgraded = shipped;
        upgraded.replace("<title>Quorvex5 ヘルプ</title>", "<title>Quorvex5 ヘルプ 5.0.1</title>");
        QVERIFY(upgraded != shipped);
        QFile copied(user.folder() + QStringLiteral("/Quorvex5.html"));
        QVERIFY(copied.open(QIODevice::WriteOnly));
        copied.write(shipped);
        copied.close();
        // The shipped manual is put back however the test ends.
        auto restore = qScopeGuard([&file, shipped] {
            file.close();
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(shipped);
        });
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(upgraded);
        file.close();

        QProcess program;
        start(program, user, false);
        QVERIFY2(mainWindowFocused(program), program.readAllStandardError().constData());
        // ヘルプ > Quorvexのﾍﾙﾌﾟ: the manual's window, named by its title.
        type(QStringLiteral("{Alt+h}h"));
        const QString title = QStringLiteral("\"Quorvex5 ヘルプ 5.0.1\"");
        QTRY_COMPARE(property(m_session->focus(), QStringLiteral("_NET_WM_NAME")), title);
        type(QStringLiteral("{Esc}"));
        QTRY_VERIFY(property(m_session->focus(), QStringLiteral("_NET_WM_NAME")) != title && mainWindowFocused(program));
        quit(program);
    }

    // A second user gets a folder of their own; the first one's stays as it
    // was. A relative XDG_DATA_HOME is no place: ~/.local/share serves.
    void secondUserHasOwnFolder()
    {
        const User &second = m_users.at(1);
        QCOMPARE(firstList(second, QStringLiteral("data")), QStringLiteral("painted 0"));
        QVERIFY(!QFileInfo::exists(second.home + QStringLiteral("/data")));
        QCOMPARE(QFileInfo(second.folder()).ownerId(), second.uid);
        QCOMPARE(QFileInfo(second.folder() + QStringLiteral("/DATABASE/QVX.MDB")).ownerId(), second.uid);
        QCOMPARE(count(m_users.at(0).folder() + QStringLiteral("/DATABASE/QVX.MDB"), QStringLiteral("伝票テーブル")),
                 QStringLiteral("1"));
    }
};

int main(int argc, char *argv[])
{
    XSession session;
    const QString notRunning = session.start();
    QCoreApplication app(argc, argv);
    tst_InstalledProgram test(&session, notRunning);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_installedprogram.moc"
