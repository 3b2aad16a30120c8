#include "KeyNotation.h"
#include "XSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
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
    // a terminal starts it.
    void start(QProcess &program, const User &user, bool exitOnFirstList)
    {
        QProcessEnvironment env;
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
        QVERIFY2(program.waitForStarted(10000), qPrintable(program.errorString()));
    }

    // Starts the program on the user's data until its first list is on the
    // screen; the rows it lists.
    QString firstList(const User &user)
    {
        QProcess program;
        start(program, user, true);
        if (!program.waitForFinished(60000))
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
        // The main window has the keyboard (the window manager's own
        // stand-in for none is a pixel small).
        QTRY_VERIFY2_WITH_TIMEOUT(m_session->geometry(m_session->focus()).width() > 200
                                      || program.state() != QProcess::Running,
                                  "the program's window never took the keyboard", 30000);
        QVERIFY2(program.state() == QProcess::Running, program.readAllStandardError().constData());
        for (const char *made : {"DATABASE/QVX.MDB", "DATABASE/TsukiSeikyusho", "Define/DenpyoKensakuFilter",
                                 "Define/DenpyoPrintSampleForm/納品書.rpx", "Define/DenpyoPrintForm/納品書.rpx",
                                 "Define/TsukiSeikyushoPrintSampleForm/請求書.rpx", "Quorvex5.html"}) {
            const QFileInfo info(user.folder() + QLatin1Char('/') + QString::fromUtf8(made));
            QVERIFY2(info.exists(), made);
            QCOMPARE(info.ownerId(), user.uid);
        }
        const QString database = user.folder() + QStringLiteral("/DATABASE/QVX.MDB");
        QCOMPARE(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("0"));
        // A new slip of today, saved and its question answered.
        type(QStringLiteral("{Alt+e}s{F12}{Enter}"));
        QTRY_COMPARE_WITH_TIMEOUT(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("1"), 30000);
        // The editor closed, then the program by 一覧表 > Quorvexの終了.
        type(QStringLiteral("{Esc}{Alt+l}x"));
        if (!program.waitForFinished(20000)) {
            program.kill();
            program.waitForFinished();
            QFAIL("the program did not end by its menu");
        }
        // Started from the home, it kept its settings in its own folder.
        QVERIFY(QFileInfo::exists(user.folder() + QStringLiteral("/QUORVEX5SIZE.txt")));
        QCOMPARE(QDir(user.home).entryList(QDir::Files), QStringList());

        QCOMPARE(firstList(user), QStringLiteral("painted 1"));
        QCOMPARE(count(database, QStringLiteral("伝票テーブル")), QStringLiteral("1"));
    }

    // A second user gets a folder of their own; the first one's stays as it
    // was.
    void secondUserHasOwnFolder()
    {
        const User &second = m_users.at(1);
        QCOMPARE(firstList(second), QStringLiteral("painted 0"));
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
