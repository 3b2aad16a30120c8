#include "core/ProgramFolderChoice.h"
#include "platform/text/LineFile.h"
#include "Unprivileged.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using Kind = ProgramFolderChoice::Kind;

// Which folder a start works on, and the user's folder made from the
// installed template once and never again. Every folder lies under one
// scratch folder: <root>/bin (the executable's), <root>/template,
// <root>/data (the XDG data home).
class tst_ProgramFolderChoice : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_root;

    QString at(const QString &name) const { return m_root.path() + QLatin1Char('/') + name; }

    static void put(const QString &path, const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every file and folder below `folder`, with each file's bytes.
    static QStringList tree(const QString &folder)
    {
        QStringList entries;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            const QString name = QDir(folder).relativeFilePath(info.filePath());
            entries << (info.isDir() ? name + QLatin1Char('/') : name + QLatin1Char('=') + QString::fromUtf8(bytes(info.filePath())));
        }
        entries.sort();
        return entries;
    }
    ProgramFolderPlaces installed(const QString &dataHome) const
    {
        return {{}, {}, at(QStringLiteral("bin")), dataHome, at(QStringLiteral("template"))};
    }
    // The user's folder as the first start makes it: the template less the
    // manual and the samples, with the data folders.
    QStringList madeFromTemplate() const
    {
        QStringList expected;
        for (const QString &entry : tree(at(QStringLiteral("template"))))
            if (!entry.startsWith(QStringLiteral("Quorvex5.html")) && !entry.contains(QStringLiteral("SampleForm")))
                expected << entry;
        for (const char *made : {"Define/CustomerKensakuFilter/", "Define/ShohinKensakuFilter/",
                                 "Define/DenpyoListPrintForm/", "Define/TsukiSeikyushoPrintForm/",
                                 "Define/CustomerPrintForm/", "Define/CustomerListPrintForm/",
                                 "Define/ShohinPrintForm/", "Define/ShohinListPrintForm/"})
            expected << QString::fromLatin1(made);
        expected.sort();
        return expected;
    }
    static int mode(const QString &path)
    {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // The folders must let nobody through for the unwritable case.
        QCOMPARE(::chmod(QFile::encodeName(m_root.path()).constData(), 0755), 0);
        put(at(QStringLiteral("template/DATABASE/QVX.MDB")), "pristine");
        QVERIFY(QDir().mkpath(at(QStringLiteral("template/DATABASE/TsukiSeikyusho"))));
        put(at(QStringLiteral("template/Define/DenpyoPrintSampleForm/納品書.rpx")), "sample");
        put(at(QStringLiteral("template/Define/DenpyoPrintForm/納品書.rpx")), "sample");
        QVERIFY(QDir().mkpath(at(QStringLiteral("template/Define/DenpyoKensakuFilter"))));
        put(at(QStringLiteral("template/Quorvex5.html")), "manual");
        put(at(QStringLiteral("built/DATABASE/QVX.MDB")), "worked on");
        QVERIFY(QDir().mkpath(at(QStringLiteral("bin"))));
    }

    void choice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environment");
        // "bin" (no database beside it) or "built" (a program folder).
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<bool>("templateInstalled");
        QTest::addColumn<int>("kind");
        // Relative to the scratch folder; with kind -1, the message.
        QTest::addColumn<QString>("expected");

        const QString option = QString::fromLatin1(kProgramFolderOption);
        const int given = int(Kind::Given), beside = int(Kind::BesideProgram), user = int(Kind::UserFolder);
        QTest::newRow("option") << QStringList{option, at("given/")} << QString() << "bin" << true << given << "given";
        QTest::newRow("option=, among Qt's own") << QStringList{"-platform", "xcb", option + "=" + at("given")}
                                                 << QString() << "bin" << true << given << "given";
        QTest::newRow("environment") << QStringList() << at("env") << "bin" << true << given << "env";
        QTest::newRow("option over environment") << QStringList{option, at("given")} << at("env") << "bin" << true
                                                 << given << "given";
        QTest::newRow("given folder beside a built program") << QStringList() << at("env") << "built" << true
                                                             << given << "env";
        QTest::newRow("built program folder") << QStringList() << QString() << "built" << true << beside << "built";
        QTest::newRow("installed") << QStringList() << QString() << "bin" << true << user << "data/quorvex5";
        QTest::newRow("no template, no database") << QStringList() << QString() << "bin" << false << beside << "bin";
        QTest::newRow("option without a folder") << QStringList{option} << at("env") << "bin" << true << -1
                                                 << "--program-folder の後にプログラムフォルダーを指定してください。";
    }
    void choice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environment);
        QFETCH(QString, executableFolder);
        QFETCH(bool, templateInstalled);
        QFETCH(int, kind);
        QFETCH(QString, expected);
        const ProgramFolderPlaces places{arguments, environment, at(executableFolder), at(QStringLiteral("data")),
                                         templateInstalled ? at(QStringLiteral("template")) : at(QStringLiteral("none"))};
        const ProgramFolderChoice choice = chooseProgramFolder(places);
        if (kind == -1) {
            QCOMPARE(choice.error, expected);
            QCOMPARE(prepareProgramFolder(choice, places.templateFolder), expected);
            return;
        }
        QCOMPARE(choice.error, QString());
        QCOMPARE(int(choice.kind), kind);
        QCOMPARE(choice.folder, at(expected));
        // The manual and the samples come from the installation whatever
        // folder is worked on.
        QCOMPARE(choice.versionFolder, templateInstalled ? at(QStringLiteral("template")) : QString());
    }

    // The first start makes the whole folder, the data home included, with
    // nothing left beside it; later starts leave the user's changes alone,
    // a removed sample and a replaced database too.
    void firstStartMakesLaterStartsKeep()
    {
        const QString dataHome = at(QStringLiteral("fresh/.local/share"));
        const ProgramFolderChoice choice = chooseProgramFolder(installed(dataHome));
        QCOMPARE(int(choice.kind), int(Kind::UserFolder));
        QCOMPARE(prepareProgramFolder(choice, at(QStringLiteral("template"))), QString());
        QCOMPARE(tree(choice.folder), madeFromTemplate());
        QCOMPARE(QDir(dataHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("quorvex5")});

        put(choice.folder + QStringLiteral("/DATABASE/QVX.MDB"), "slips saved");
        QVERIFY(QFile::remove(choice.folder + QStringLiteral("/Define/DenpyoPrintForm/納品書.rpx")));
        const QStringList changed = tree(choice.folder);
        QCOMPARE(prepareProgramFolder(chooseProgramFolder(installed(dataHome)), at(QStringLiteral("template"))),
                 QString());
        QCOMPARE(tree(choice.folder), changed);
    }

    // The office's customers and slips are the user's alone: the folder is
    // made 0700 whatever the umask, and so is a data home the start makes;
    // its files are as the checked writer makes them. A folder that exists
    // keeps its mode.
    void userFolderIsPrivate_data()
    {
        QTest::addColumn<int>("umask");
        QTest::newRow("umask 022") << 022;
        QTest::newRow("umask 0") << 0;
        QTest::newRow("umask 077") << 077;
    }
    void userFolderIsPrivate()
    {
        QFETCH(int, umask);
        const QString home = at(QStringLiteral("private-%1").arg(umask));
        QVERIFY(QDir().mkpath(home));
        const QString dataHome = home + QStringLiteral("/.local/share");
        const ProgramFolderChoice choice = chooseProgramFolder(installed(dataHome));
        const mode_t previous = ::umask(mode_t(umask));
        const QString message = prepareProgramFolder(choice, at(QStringLiteral("template")));
        ::umask(previous);
        QCOMPARE(message, QString());
        QCOMPARE(mode(choice.folder), 0700);
        QCOMPARE(mode(home + QStringLiteral("/.local")), 0700);
        QCOMPARE(mode(dataHome), 0700);
        QCOMPARE(mode(choice.folder + QStringLiteral("/DATABASE/QVX.MDB")), 0666 & ~umask);

        QCOMPARE(::chmod(QFile::encodeName(choice.folder).constData(), 0750), 0);
        QCOMPARE(prepareProgramFolder(chooseProgramFolder(installed(dataHome)), at(QStringLiteral("template"))),
                 QString());
        QCOMPARE(mode(choice.folder), 0750);
    }

    // A first start killed while it copied left its work folder; no running
    // start holds it (its lock died with it). The next start removes it and
    // makes the folder, even when its process id is the one the leftover
    // carries (each start in a fresh pid namespace). A work folder a running
    // start holds is left to it, and stepped around.
    void leftoverWorkFolder_data()
    {
        QTest::addColumn<bool>("samePid");
        QTest::addColumn<bool>("held");
        QTest::newRow("leftover of this process id") << true << false;
        QTest::newRow("leftover of another") << false << false;
        QTest::newRow("running start of another") << false << true;
        QTest::newRow("running start of this process id elsewhere") << true << true;
    }
    void leftoverWorkFolder()
    {
        QFETCH(bool, samePid);
        QFETCH(bool, held);
        const QString dataHome = at(QStringLiteral("leftover-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
        const QString work = dataHome + QStringLiteral("/.quorvex5.making-%1").arg(samePid ? ::getpid() : 4194000);
        put(work + QStringLiteral("/DATABASE/QVX.MDB"), "half");
        int lock = -1;
        if (held) {
            lock = ::open(QFile::encodeName(work).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            QVERIFY(lock >= 0);
            QCOMPARE(::flock(lock, LOCK_EX | LOCK_NB), 0);
        }
        const ProgramFolderChoice choice = chooseProgramFolder(installed(dataHome));
        const QString message = prepareProgramFolder(choice, at(QStringLiteral("template")));
        if (lock >= 0)
            ::close(lock);
        QCOMPARE(message, QString());
        QCOMPARE(tree(choice.folder), madeFromTemplate());
        QStringList left{QStringLiteral("quorvex5")};
        if (held)
            left << QFileInfo(work).fileName();
        left.sort();
        QCOMPARE(QDir(dataHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), left);
        if (held)
            QCOMPARE(bytes(work + QStringLiteral("/DATABASE/QVX.MDB")), QByteArray("half"));
    }

    // A user's folder that cannot be made is told, naming it and why, and
    // nothing is left behind: not a half copy under its name, nor the work
    // folder it was put together in.
    void folderNotMade_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("why");
        QTest::newRow("data home the user may not write in") << false << "保存先に書き込む権限がありません。";
        QTest::newRow("disk full at the print form") << true << "ディスク";
    }
    void folderNotMade()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, why);
        const QString dataHome = at(QStringLiteral("notmade-%1").arg(QTest::currentDataTag()));
        QVERIFY(QDir().mkpath(dataHome));
        QCOMPARE(::chmod(QFile::encodeName(dataHome).constData(), diskFull ? 0755 : 0555), 0);
        const ProgramFolderChoice choice = chooseProgramFolder(installed(dataHome));
        QString message;
        if (diskFull) {
            text::setFaultHook([](text::FileStep step, const QString &path) {
                return step == text::FileStep::Write && path.endsWith(QStringLiteral("DenpyoPrintForm/納品書.rpx"))
                           ? ENOSPC
                           : 0;
            });
            message = prepareProgramFolder(choice, at(QStringLiteral("template")));
            text::setFaultHook({});
        } else {
            testsupport::Unprivileged nobody;
            if (!nobody.acts())
                QSKIP("cannot act as an unprivileged user");
            message = prepareProgramFolder(choice, at(QStringLiteral("template")));
        }
        QVERIFY2(message.startsWith(QStringLiteral("プログラムフォルダー(%1)を作成できません。\n").arg(choice.folder)),
                 qPrintable(message));
        QVERIFY2(message.contains(why), qPrintable(message));
        QCOMPARE(QDir(dataHome).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(tst_ProgramFolderChoice)
#include "tst_programfolderchoice.moc"
