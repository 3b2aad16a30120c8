/*
 * Tests fnStartup, which starts the program from a folder. It refuses network paths, checks the
 * database file, its kind and version, upgrades an earlier schema, and checks every data folder.
 * It then sets the folder globals, opens gConnection and loads the item lists. Most tests build a
 * testsupport::ProgramFolder, break one part of it, call start, and expect exactly one message
 * from the responder installed for the whole run. snapshot compares folder trees before and after,
 * to show a failed start touched nothing. init and cleanup reset globals, the current folder, the
 * connection and the program folder, so each start begins fresh.
 */
#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/ui/MessageBox.h"
#include "FullFileSystem.h"
#include "TestSupport.h"
#include "Unprivileged.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QProcess>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using ui::Icon;
using ui::MessageRequest;

class tst_Startup : public QObject {
    Q_OBJECT

private:
    // Filled by the responder for the whole run and emptied in init, so each test sees only its
    // own messages.
    QList<MessageRequest> m_messages;
    // The current folder every test returns to; some tests move it into the program folder.
    QTemporaryDir m_current;

    void change(const testsupport::ProgramFolder &folder, const QString &sql)
    {
        // Edits the database through a connection of its own before the program starts.
        auto c = db::Connection::open(folder.databasePath());
        c->exec(sql);
    }
    bool start(const QString &folder)
    {
        // The program folder is set before fnStartup runs, and the bool is fnStartup's own result.
        setProgramFolder(folder);
        return fnStartup();
    }
    // Every file and folder under `folder` with its size, time and bytes
    // (a pipe is not read).
    static QStringList snapshot(const QString &folder)
    {
        // Each entry records its path, size, modification time to the millisecond and SHA-256.
        QStringList state;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            // Only regular files are read; a FIFO is not, so snapshot never blocks on a pipe.
            const QByteArray bytes = entry.isFile() ? testsupport::FullFileSystem::contents(entry.filePath()) : QByteArray();
            state << QStringLiteral("%1 %2 %3 %4")
                         .arg(entry.filePath())
                         .arg(entry.size())
                         .arg(entry.lastModified().toString(Qt::ISODateWithMs),
                              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
        // Sorted so the iteration order does not affect the comparison.
        state.sort();
        return state;
    }
    void expectOneMessage(const QString &text, Icon icon)
    {
        // Exactly one message, with Ok as the only button and no title.
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages.at(0).text, text);
        QCOMPARE(m_messages.at(0).icon, icon);
        QCOMPARE(m_messages.at(0).buttons, ui::Buttons::Ok);
        QVERIFY(m_messages.at(0).title.isEmpty());
    }

private slots:
    void initTestCase()
    {
        // Answers Ok at once, so no message box waits for a user during the run.
        ui::setMessageResponder([this](const MessageRequest &r) {
            m_messages.append(r);
            return ui::Answer::Ok;
        });
    }
    void init()
    {
        m_messages.clear();
        QDir::setCurrent(m_current.path());
        // Globals are emptied so a failed start can be shown to leave them unset.
        gstrStartupDir.clear();
        garrDenpyoListColumns.clear();
        garrDenpyoKensakuItems.clear();
        garrCustomerKensakuItems.clear();
        garrShohinKensakuItems.clear();
    }
    void cleanup()
    {
        // Runs even after a failing test, so the next start finds no open database.
        CloseDatabase();
        setProgramFolder(QString());
    }

    void successfulStart()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(start(folder.path()));
        QVERIFY(m_messages.isEmpty());
        QVERIFY(gConnection);
        // The start-up folder is the current folder, not the program folder given to start.
        QCOMPARE(gstrStartupDir, QDir::currentPath());
        QCOMPARE(gstrDatabasePath, folder.path() + QStringLiteral("/DATABASE/QVX.MDB"));
        QCOMPARE(gstrTsukiSeikyushoFolder, folder.path() + QStringLiteral("/DATABASE/TsukiSeikyusho/"));
        QCOMPARE(gstrShohinListPrintFormFolder, folder.path() + QStringLiteral("/Define/ShohinListPrintForm/"));
        // Every data folder global ends in '/' and exists after a good start.
        for (const QString *p : {&gstrDenpyoKensakuFilterFolder, &gstrCustomerKensakuFilterFolder,
                                 &gstrShohinKensakuFilterFolder, &gstrDenpyoPrintFormFolder,
                                 &gstrDenpyoListPrintFormFolder, &gstrTsukiSeikyushoPrintFormFolder,
                                 &gstrCustomerPrintFormFolder, &gstrCustomerListPrintFormFolder,
                                 &gstrShohinPrintFormFolder}) {
            QVERIFY(p->endsWith(QLatin1Char('/')));
            QVERIFY(QDir(*p).exists());
        }
        // The list and search items are loaded with fixed counts: 16, 23, 13 and 7.
        QCOMPARE(garrDenpyoListColumns.size(), 16);
        QCOMPARE(garrDenpyoKensakuItems.size(), 23);
        QCOMPARE(garrCustomerKensakuItems.size(), 13);
        QCOMPARE(garrShohinKensakuItems.size(), 7);

        CloseDatabase();
        QVERIFY(!gConnection);
        // Once the database is closed, connection() throws db::DbError instead of giving a null
        // connection.
        QVERIFY_THROWS_EXCEPTION(db::DbError, connection());
    }

    void networkPathRefused_data()
    {
        QTest::addColumn<QString>("folder");
        // Both spellings of a network path are refused before anything is opened, so no connection
        // is made and gstrStartupDir stays empty.
        QTest::newRow("slashes") << "//server/share/quorvex";
        QTest::newRow("backslashes") << "\\\\server\\share\\quorvex";
    }
    void networkPathRefused()
    {
        QFETCH(QString, folder);
        QVERIFY(!start(folder));
        expectOneMessage(QStringLiteral("ネットワーク上のプログラムを実行することはできません。\n"
                                        "プログラムをローカルコンピュータにコピーして実行してください。"),
                         Icon::Critical);
        QVERIFY(!gConnection);
        QVERIFY(gstrStartupDir.isEmpty());
    }

    void missingDatabase()
    {
        testsupport::ProgramFolder folder;
        QVERIFY(QFile::remove(folder.databasePath()));
        QVERIFY(!start(folder.path()));
        expectOneMessage(QStringLiteral("データベース(%1)が存在しません。").arg(folder.databasePath()),
                         Icon::Exclamation);
        QVERIFY(!QFile::exists(folder.databasePath())); // never created behind our back
    }

    void notADatabase()
    {
        testsupport::ProgramFolder folder;
        QFile f(folder.databasePath());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 8192 bytes of 'Q' carry no database header, so opening fails as "not a database".
        f.write(QByteArray(8192, 'Q'));
        f.close();
        QVERIFY(!start(folder.path()));
        expectOneMessage(QStringLiteral("ファイル(%1)はデータベースではありません。").arg(folder.databasePath()), Icon::Exclamation);
        // A failed start leaves the item lists unloaded.
        QVERIFY(garrDenpyoListColumns.isEmpty());
    }

    // The day indexes of an earlier schema are rebuilt on SQLite's own
    // substr(), as a fresh database has them; the slips stay as they were and
    // a second start changes nothing.
    void earlierSchemaIsUpgraded()
    {
        testsupport::ProgramFolder folder;
        // A slip is added before the downgrade, so its survival across the upgrade can be checked.
        change(folder, QStringLiteral("INSERT INTO 伝票テーブル (伝票番号, 作成日付) VALUES (7, '2024/04/01 09:00:00')"));
        testsupport::useEarlierSchema(folder.databasePath());
        QVERIFY(start(folder.path()));
        QVERIFY(m_messages.isEmpty());
        // Lists every index as name:sql in name order, so two databases compare as one string.
        const QString indexes = QStringLiteral("SELECT group_concat(name || ':' || sql, '\n') FROM "
                                               "(SELECT name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name)");
        QTemporaryDir fresh;
        // A freshly created database elsewhere is the reference for the expected indexes.
        const QString freshPath = testsupport::createFreshDatabase(fresh.filePath(QStringLiteral("QVX.MDB")));
        QCOMPARE(gConnection->scalar(indexes).toString(), db::Connection::open(freshPath)->scalar(indexes).toString());
        // The slip added earlier is still found through substr() on its date.
        QCOMPARE(gConnection->scalar(QStringLiteral("SELECT 伝票番号 FROM 伝票テーブル WHERE substr(作成日付,1,10) = "
                                                    "'2024/04/01'")).toInt(), 7);
        CloseDatabase();

        // The bytes after the first upgrade; a second start must leave them exactly the same.
        QFile file(folder.databasePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray upgraded = file.readAll();
        file.close();
        QVERIFY(start(folder.path()));
        CloseDatabase();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), upgraded);
    }

    // An upgrade that cannot write (another program holds the file) is
    // reported and leaves the earlier schema whole.
    void upgradeThatCannotWriteChangesNothing()
    {
        testsupport::ProgramFolder folder;
        testsupport::useEarlierSchema(folder.databasePath());
        const QString earlier = QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%Mid(%'");
        // A second connection holds a transaction open while the program starts.
        auto other = db::Connection::open(folder.databasePath());
        other->begin();
        QVERIFY(!start(folder.path()));
        expectOneMessage(QStringLiteral("データベースファイル(%1)は、ほかのプログラムが使用しています。しばらくしてからもう一度行ってください。")
                             .arg(folder.databasePath()),
                         Icon::Exclamation);
        other->rollback();
        // After the rollback, the two earlier-schema objects found by the LIKE '%Mid(%' query are
        // still there.
        QCOMPARE(other->scalar(earlier).toInt(), 2);
    }

    // A start that must write (the upgrade of an earlier schema) into a
    // database folder that cannot take it says why.
    void databaseFolderFailureSaysWhy_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only") << "read-only" << "保存先は読み取り専用です。";
        QTest::newRow("full") << "full" << "ディスクの空き容量が足りません。";
    }
    void databaseFolderFailureSaysWhy()
    {
        QFETCH(QString, cause);
        QFETCH(QString, reason);
        testsupport::FullFileSystem fs;
        QVX_NEED_FULL_FS(fs);
        testsupport::ProgramFolder folder;
        testsupport::useEarlierSchema(folder.databasePath());
        // The database folder moves onto the small file system.
        const QString databaseFolder = QFileInfo(folder.databasePath()).path();
        QVERIFY(QFile::copy(folder.databasePath(), fs.filePath(QStringLiteral("QVX.MDB"))));
        QVERIFY(QDir(databaseFolder).removeRecursively());
        QVERIFY(QFile::link(fs.path(), databaseFolder));
        // The two causes are a full disk and a read-only file system; the message must give the
        // matching reason.
        QVERIFY(cause == QLatin1String("full") ? fs.fill() : fs.makeReadOnly());
        QVERIFY(!start(folder.path()));
        QCOMPARE(m_messages.size(), 1);
        QVERIFY(testsupport::saysWhyInJapanese(m_messages.at(0).text, reason));
    }

    void wrongVersion_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("lastLine");
        // The database version is compared with the program's 5. A missing row and a NULL value
        // are both shown as 0.
        QTest::newRow("version 4") << "UPDATE 基本情報テーブル SET 数値型データ = 4 WHERE 基本情報ID = 'DatabaseVersion'"
                                   << "データベースバージョン：4";
        QTest::newRow("no version row") << "DELETE FROM 基本情報テーブル WHERE 基本情報ID = 'DatabaseVersion'"
                                        << "データベースバージョン：0";
        QTest::newRow("version Null") << "UPDATE 基本情報テーブル SET 数値型データ = NULL WHERE 基本情報ID = 'DatabaseVersion'"
                                      << "データベースバージョン：0";
    }
    void wrongVersion()
    {
        QFETCH(QString, sql);
        QFETCH(QString, lastLine);
        testsupport::ProgramFolder folder;
        change(folder, sql);
        QVERIFY(!start(folder.path()));
        expectOneMessage(QStringLiteral("システムのバージョンとデータベースのバージョンが一致していません。\n"
                                        "システムバージョン：5\n") + lastLine,
                         Icon::Exclamation);
        QVERIFY(garrDenpyoListColumns.isEmpty());
    }

    void unreadableVersion_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("message");
        QTest::newRow("no settings table") << "DROP TABLE 基本情報テーブル"
                                           << "ファイル(%1)はこのプログラムのデータベースではありません。";
        // A version that is not a number gets its own message, which quotes the value.
        QTest::newRow("version is no number")
            << "UPDATE 基本情報テーブル SET 数値型データ = 'five' WHERE 基本情報ID = 'DatabaseVersion'"
            << "基本情報(DatabaseVersion)の数値型データ(five)を整数にできません。";
    }
    void unreadableVersion()
    {
        QFETCH(QString, sql);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        change(folder, sql);
        QVERIFY(!start(folder.path()));
        // Only messages with a %1 placeholder take the database path.
        expectOneMessage(message.contains(QStringLiteral("%1")) ? message.arg(folder.databasePath()) : message,
                         Icon::Exclamation);
    }

    // What stands where the database should be and is not this program's
    // database is named, with its path, and left exactly as it was: no
    // table made, no journal left beside it, and a pipe never waited on.
    void databaseOfAnotherKindIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString notOurs = QStringLiteral("ファイル(%1)はこのプログラムのデータベースではありません。");
        // A zero-byte file is reported as not this program's database, rather than being opened as
        // a new empty one.
        QTest::newRow("zero bytes") << "empty" << notOurs;
        QTest::newRow("another program's SQLite") << "foreign" << notOurs;
        QTest::newRow("folder") << "folder" << "データベース(%1)はファイルではなくフォルダーです。";
        QTest::newRow("FIFO") << "fifo" << "データベース(%1)はファイルではなく名前付きパイプ(FIFO)です。";
    }
    void databaseOfAnotherKindIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        const QString path = folder.databasePath();
        QVERIFY(QFile::remove(path));
        if (kind == QLatin1String("empty")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("foreign")) {
            // A valid database with tables of its own but none of this program's.
            db::Connection::create(path)->execScript(
                QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x');"));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        }
        // An unchanged snapshot shows the failed start created no table or journal, and it
        // returned without blocking on the FIFO.
        const QStringList before = snapshot(folder.path());
        QVERIFY(!start(folder.path()));
        expectOneMessage(message.arg(path), Icon::Exclamation);
        QVERIFY(!gConnection);
        QCOMPARE(snapshot(folder.path()), before);
    }

    // A program folder the program may only read: it starts, says once
    // what cannot be saved there and why, reads its data, and leaves every
    // file as it was.
    void readOnlyProgramFolder_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only bind mount") << "mount" << "保存先は読み取り専用です。";
        QTest::newRow("0500 folders, started as nobody") << "nobody" << "保存先に書き込む権限がありません。";
    }
    void readOnlyProgramFolder()
    {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        // Both ways need root: one to mount, the other to switch to another user.
        if (::geteuid() != 0)
            QSKIP("needs root to mount, or to start as another user");
        testsupport::ProgramFolder folder;
        const QByteArray where = QFile::encodeName(folder.path());
        const QStringList before = snapshot(folder.path());
        const QString expected = QStringLiteral("フォルダー(%1/DATABASE)に書き込めません。").arg(folder.path()) + reason
                                 + QStringLiteral("\n伝票や設定などは保存できません。表示と印刷はできます。");
        // The program is started from its folder, where it keeps its settings.
        QDir::setCurrent(folder.path());
        if (how == QLatin1String("mount")) {
            // The folder is bind-mounted onto itself and then remounted read-only.
            QCOMPARE(::mount(where.constData(), where.constData(), nullptr, MS_BIND, nullptr), 0);
            const bool readOnly =
                ::mount(nullptr, where.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
            if (readOnly) {
                // The checks wait until the database is closed, the current folder is restored and
                // the mount is detached. A failing QVERIFY returns at once and would otherwise
                // leave the mount in place.
                const bool started = start(folder.path());
                const bool reads = started && gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")).isValid();
                CloseDatabase();
                QDir::setCurrent(m_current.path());
                QCOMPARE(::umount2(where.constData(), MNT_DETACH), 0);
                QVERIFY(started);
                QVERIFY(reads);
                expectOneMessage(expected, Icon::Exclamation);
            } else {
                ::umount2(where.constData(), MNT_DETACH);
                QFAIL("cannot make the bind mount read-only");
            }
        } else {
            // Folders 0500 and files 0400 of nobody, started as nobody in a
            // child process; it reports what it was told through a pipe.
            QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
            // The program folder itself is included, so every level becomes 0500 and is owned by
            // user 65534.
            QStringList all{folder.path()};
            while (it.hasNext())
                all << it.next();
            for (const QString &path : all) {
                const QByteArray name = QFile::encodeName(path);
                QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
                QCOMPARE(::chmod(name.constData(), QFileInfo(path).isDir() ? 0500 : 0400), 0);
            }
            int pipe[2];
            QCOMPARE(::pipe(pipe), 0);
            const pid_t child = ::fork();
            QVERIFY(child >= 0);
            if (child == 0) {
                ::close(pipe[0]);
                // setgid must come before setuid, because once the uid is dropped the group can no
                // longer be changed.
                bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0;
                ok = ok && start(folder.path());
                ok = ok && gConnection->scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")).isValid();
                // The first line is "started" or "failed", followed by each message, each ending
                // in a NUL.
                QByteArray report = ok ? "started\n" : "failed\n";
                for (const MessageRequest &m : m_messages)
                    report += m.text.toUtf8() + '\0';
                ::_exit(::write(pipe[1], report.constData(), size_t(report.size())) == report.size() ? 0 : 1);
            }
            ::close(pipe[1]);
            QByteArray report;
            char buffer[4096];
            // Reads until end of file, which comes once the child exits; the parent closed its own
            // write end first, so that end-of-file can arrive.
            for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
                report.append(buffer, n);
            ::close(pipe[0]);
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QDir::setCurrent(m_current.path());
            QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            QVERIFY2(report.startsWith("started\n"), report.constData());
            // mid(8) skips "started\n"; the rest must be exactly one message followed by its NUL.
            QCOMPARE(QString::fromUtf8(report.mid(8)), expected + QChar(0));
        }
        QCOMPARE(snapshot(folder.path()), before);
    }

    // A program name so long that a settings file name passes the 255
    // bytes the folder takes: the program starts and says so once. The test
    // program runs again under such a name.
    void longProgramNameIsToldOnce()
    {
        // The copy started by this same test sets this variable and runs the checks under the long
        // name.
        if (qEnvironmentVariableIsSet("QVX_LONG_NAME_CHILD")) {
            // Temporary folders are named after the program too.
            QCoreApplication::setApplicationName(QStringLiteral("tst_startup"));
            testsupport::ProgramFolder folder;
            QDir::setCurrent(folder.path());
            QVERIFY(start(folder.path()));
            // The size settings file name is the upper-cased executable name plus "5SIZE.txt",
            // placed in the program folder.
            const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUpper();
            const QString size = folder.path() + QLatin1Char('/') + exe + QStringLiteral("5SIZE.txt");
            expectOneMessage(QStringLiteral("設定ファイル(%1)を保存できません。").arg(size)
                                 + QStringLiteral("ファイル名が長すぎます。このフォルダーのファイル名は、拡張子「.txt」を除いて"
                                                  "半角英数字で251文字(全角文字は83文字)までです。\n"
                                                  "画面の位置や大きさなどの設定は保存されません。プログラムのファイル名を短くしてください。"),
                             Icon::Exclamation);
            QDir::setCurrent(m_current.path());
            return;
        }
        QTemporaryDir dir;
        // "…5.txt" takes 255 bytes and fits; "…5SIZE.txt" takes 259.
        const QString copy = dir.filePath(QStringLiteral("tst_startup_") + QString(238, QLatin1Char('x')));
        QCOMPARE(QFile::encodeName(QFileInfo(copy).fileName()).size(), 250);
        const QByteArray self = QFile::encodeName(QCoreApplication::applicationFilePath());
        // A hard link avoids copying the binary; a copy is used where linking fails.
        if (::link(self.constData(), QFile::encodeName(copy).constData()) != 0)
            QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QVX_LONG_NAME_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The child runs only this test function.
        child.start(copy, {QStringLiteral("longProgramNameIsToldOnce")});
        QVERIFY(child.waitForFinished(60000));
        // The child's merged output becomes the failure text.
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, child.readAll().constData());
    }

    void missingFolders_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("message");
        // The message for the first missing folder names its path, ending in '/'.
        QTest::newRow("first names its path")
            << QStringList{"Define/DenpyoKensakuFilter"} << "伝票検索フィルターフォルダー(%1/Define/DenpyoKensakuFilter/)が存在しません。";
        // With two folders missing, the customer search filter folder is reported rather than the
        // product list print form folder, so it is checked first.
        QTest::newRow("first missing wins")
            << QStringList{"Define/ShohinListPrintForm", "Define/CustomerKensakuFilter"}
            << "顧客検索フィルターフォルダーが存在しません。";
        QTest::newRow("archive checked last")
            << QStringList{"DATABASE/TsukiSeikyusho"} << "月締め請求書フォルダーが存在しません。";
        // With both missing, the print form folder is reported before the archive folder.
        QTest::newRow("print forms")
            << QStringList{"Define/TsukiSeikyushoPrintForm", "DATABASE/TsukiSeikyusho"}
            << "月締め請求書印刷フォームフォルダーが存在しません。";
    }
    void missingFolders()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        for (const QString &m : missing)
            QVERIFY(QDir(folder.path() + QLatin1Char('/') + m).removeRecursively());
        QVERIFY(!start(folder.path()));
        expectOneMessage(message.contains(QStringLiteral("%1")) ? message.arg(folder.path()) : message,
                         Icon::Exclamation);
        QVERIFY(garrDenpyoListColumns.isEmpty());
    }

    // A file or a pipe where a data folder should be is named as what it
    // is, with its place, and left there.
    void somethingElseWhereAFolderShouldBe_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("file as the filter folder")
            << "Define/CustomerKensakuFilter" << "file" << "顧客検索フィルターフォルダー(%1)はフォルダーではなくファイルです。";
        QTest::newRow("pipe as the archive")
            << "DATABASE/TsukiSeikyusho" << "fifo" << "月締め請求書フォルダー(%1)はフォルダーではなく名前付きパイプ(FIFO)です。";
    }
    void somethingElseWhereAFolderShouldBe()
    {
        QFETCH(QString, folder);
        QFETCH(QString, kind);
        QFETCH(QString, message);
        testsupport::ProgramFolder program;
        const QString place = program.path() + QLatin1Char('/') + folder;
        // The folder is removed, then a file or a FIFO takes its place.
        QVERIFY(QDir(place).removeRecursively());
        if (kind == QLatin1String("file")) {
            QFile file(place);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("x");
        } else {
            QCOMPARE(::mkfifo(QFile::encodeName(place).constData(), 0644), 0);
        }
        const QStringList before = snapshot(program.path());
        QVERIFY(!start(program.path()));
        expectOneMessage(message.arg(place), Icon::Exclamation);
        // The unchanged snapshot shows the file or pipe was neither removed nor opened for
        // writing.
        QCOMPARE(snapshot(program.path()), before);
    }

    // A database or data folder that is there but cannot be reached is told
    // why, with its place; only what is not there "does not exist". The
    // program folder is {P}; "nobody" starts as an unprivileged user (root
    // may open any folder).
    void unreachableSaysWhy_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("made");
        QTest::addColumn<QString>("message");
        // Each row gives a place under the program folder, how it is made unreachable, and the
        // expected message with {P} for the program folder.
        QTest::newRow("database a symbolic link in a loop")
            << "DATABASE/QVX.MDB" << "loop"
            << "データベース({P}/DATABASE/QVX.MDB)を開けません。シンボリックリンクが循環していて、たどり着けません。";
        QTest::newRow("database folder unreadable")
            << "DATABASE" << "000"
            << "データベース({P}/DATABASE/QVX.MDB)を開けません。フォルダー({P}/DATABASE)を開く権限がありません。";
        QTest::newRow("database folder a file")
            << "DATABASE" << "file"
            << "データベース({P}/DATABASE/QVX.MDB)を開けません。{P}/DATABASEはフォルダーではなくファイルです。";
        // A link to nothing is reported as not existing, unlike a loop, which is reported as
        // unreachable.
        QTest::newRow("database a link to nothing") << "DATABASE/QVX.MDB" << "dangling"
                                                     << "データベース({P}/DATABASE/QVX.MDB)が存在しません。";
        QTest::newRow("archive folder a symbolic link in a loop")
            << "DATABASE/TsukiSeikyusho" << "loop"
            << "月締め請求書フォルダー({P}/DATABASE/TsukiSeikyusho)を開けません。"
               "シンボリックリンクが循環していて、たどり着けません。";
        QTest::newRow("Define unreadable")
            << "Define" << "000"
            << "伝票検索フィルターフォルダー({P}/Define/DenpyoKensakuFilter)を開けません。フォルダー({P}/Define)を開く権限がありません。";
        QTest::newRow("print form folder a link to nothing")
            << "Define/CustomerPrintForm" << "dangling" << "顧客印刷フォームフォルダーが存在しません。";
    }
    void unreachableSaysWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, made);
        QFETCH(QString, message);
        testsupport::ProgramFolder folder;
        const QString path = folder.path() + QLatin1Char('/') + place;
        const QByteArray name = QFile::encodeName(path);
        if (made == QLatin1String("000")) {
            // nobody may pass the folders on the way.
            QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0755), 0);
            QCOMPARE(::chmod(name.constData(), 0), 0);
        } else {
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
            if (made == QLatin1String("loop")) {
                // The link names its own absolute path, so following it loops.
                QCOMPARE(::symlink(name.constData(), name.constData()), 0);
            } else if (made == QLatin1String("dangling")) {
                QCOMPARE(::symlink(QFile::encodeName(path + QStringLiteral(".gone")).constData(), name.constData()), 0);
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        bool started = true;
        {
            // Unprivileged is used only for the mode-0 rows, and this block ends its life before
            // the mode is put back.
            std::optional<testsupport::Unprivileged> nobody;
            if (made == QLatin1String("000")) {
                nobody.emplace();
                QVERIFY(nobody->acts());
            }
            started = start(folder.path());
            CloseDatabase();
        }
        ::chmod(name.constData(), 0755);
        QVERIFY(!started);
        expectOneMessage(message.replace(QStringLiteral("{P}"), folder.path()), Icon::Exclamation);
    }

    // A relative path in an XDG variable is invalid and ignored, as the XDG
    // base directory rules say: the user's folder is never made relative to
    // wherever the program was started.
    void relativeXdgPathsIgnored_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::addColumn<QByteArray>("value");
        // Empty: the variable is unset.
        QTest::addColumn<QByteArray>("kept");
        QTest::newRow("data home relative") << QByteArray("XDG_DATA_HOME") << QByteArray("data") << QByteArray();
        QTest::newRow("data home ./") << QByteArray("XDG_DATA_HOME") << QByteArray("./share") << QByteArray();
        QTest::newRow("data home empty") << QByteArray("XDG_DATA_HOME") << QByteArray("") << QByteArray();
        QTest::newRow("data home absolute") << QByteArray("XDG_DATA_HOME") << QByteArray("/srv/u/share")
                                            << QByteArray("/srv/u/share");
        QTest::newRow("config home") << QByteArray("XDG_CONFIG_HOME") << QByteArray("conf") << QByteArray();
        QTest::newRow("state home") << QByteArray("XDG_STATE_HOME") << QByteArray("~/state") << QByteArray();
        QTest::newRow("cache home") << QByteArray("XDG_CACHE_HOME") << QByteArray("cache") << QByteArray();
        QTest::newRow("runtime dir") << QByteArray("XDG_RUNTIME_DIR") << QByteArray("run/1000") << QByteArray();
        QTest::newRow("runtime dir absolute") << QByteArray("XDG_RUNTIME_DIR") << QByteArray("/run/user/1000")
                                              << QByteArray("/run/user/1000");
        // Relative and empty entries are dropped from the colon list, and the absolute ones keep
        // their order.
        QTest::newRow("data dirs, relative dropped")
            << QByteArray("XDG_DATA_DIRS") << QByteArray("share:/usr/local/share::/usr/share")
            << QByteArray("/usr/local/share:/usr/share");
        // When every entry is relative, the variable is unset instead of left empty.
        QTest::newRow("data dirs, all relative") << QByteArray("XDG_DATA_DIRS") << QByteArray("a:b") << QByteArray();
        QTest::newRow("config dirs") << QByteArray("XDG_CONFIG_DIRS") << QByteArray("/etc/xdg:etc")
                                     << QByteArray("/etc/xdg");
    }
    void relativeXdgPathsIgnored()
    {
        QFETCH(QByteArray, variable);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, kept);
        const bool wasSet = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray previous = qgetenv(variable.constData());
        qputenv(variable.constData(), value);
        ignoreRelativeXdgPaths();
        const bool set = qEnvironmentVariableIsSet(variable.constData());
        const QByteArray now = qgetenv(variable.constData());
        // The variable is restored before the comparisons, so a failing row does not change the
        // environment for the rows after it.
        if (wasSet)
            qputenv(variable.constData(), previous);
        else
            qunsetenv(variable.constData());
        QCOMPARE(set, !kept.isEmpty());
        QCOMPARE(now, kept);
    }

    void folderGlobalsForTests()
    {
        // The folder passed in ends in '/', and every path is built by appending to it.
        SetFolderGlobals(QStringLiteral("/opt/q/"));
        QCOMPARE(gstrDatabasePath, QStringLiteral("/opt/q/DATABASE/QVX.MDB"));
        QCOMPARE(gstrDenpyoKensakuFilterFolder, QStringLiteral("/opt/q/Define/DenpyoKensakuFilter/"));
    }

    // Qt's own save box and its replace question speak Japanese once the
    // start-up has installed Qt's translation. Last: it stays installed.
    void qtDialogsSpeakJapanese()
    {
        QVERIFY(installQtTranslation());
        QFileDialog box;
        // Qt's own dialog is used, not the platform's, so its widgets can be found by object name.
        box.setOption(QFileDialog::DontUseNativeDialog);
        box.setAcceptMode(QFileDialog::AcceptSave);
        auto *buttons = box.findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        QVERIFY(buttons);
        const QStringList shown = {box.windowTitle(),
                                   box.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(),
                                   box.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                                   buttons->button(QDialogButtonBox::Save)->text(),
                                   buttons->button(QDialogButtonBox::Cancel)->text(),
                                   QFileDialog::tr("%1 already exists.\nDo you want to replace it?"),
                                   QDialogButtonBox(QDialogButtonBox::Yes | QDialogButtonBox::No)
                                       .button(QDialogButtonBox::Yes)
                                       ->text()};
        QCOMPARE(shown, (QStringList{"名前を付けて保存", "アドレス:", "ファイル名(&N):", "保存(&S)", "キャンセル",
                                     "%1 は既に存在します。\n置き換えますか?", "はい(&Y)"}));
    }
};

QVX_TEST_MAIN(tst_Startup)
#include "tst_startup.moc"
