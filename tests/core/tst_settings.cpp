/*
 * Tests the settings store, which keeps section,key,value lines in a CR LF text file in the
 * start-up folder. The file is named after the upper-cased settings name plus ".txt". The private
 * helpers reach that file directly: put seeds its bytes, raw reads them back, and inode tells
 * whether a write replaced the file. The tests then call fnReadSetting and fnWriteSetting and
 * compare the result. initTestCase points gstrStartupDir at a temporary folder, and init deletes
 * the file so every test starts without one. Failure tests install a message responder that
 * collects what would be shown, to check each reason is said once.
 */
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"

#include "FullFileSystem.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

class tst_Settings : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Settings name passed to the functions under test; path() spells out the file it must resolve
    // to, so the naming rule is checked as well.
    const QString m_file = QStringLiteral("QuorvexTest5Ini");

    // The upper-cased name plus ".txt" inside the temporary start-up folder, which is where the
    // settings code is expected to look.
    QString path() const { return m_dir.filePath(QStringLiteral("QUORVEXTEST5INI.txt")); }
    QByteArray raw() const
    {
        QFile f(path());
        // An absent file and an empty file both give an empty array here.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A replaced file is a new file renamed over the old one.
    ino_t inode() const
    {
        struct stat info {};
        // Gives 0 when stat fails, so callers check for 0 before comparing inodes.
        return ::stat(QFile::encodeName(path()).constData(), &info) == 0 ? info.st_ino : 0;
    }
    void put(const QByteArray &bytes)
    {
        QFile f(path());
        // Truncate so bytes left by an earlier row cannot trail the new content.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The start-up directory, not the current one, holds the files.
        gstrStartupDir = m_dir.path();
        // Moving the current folder away means any read or write resolved against it, rather than
        // against gstrStartupDir, would miss the file and fail the tests.
        QDir::setCurrent(QDir::tempPath());
    }
    void init() { QFile::remove(path()); }

    void fileNameFromExecutable()
    {
        // The name comes from the executable, not the argument alone: "tst_settings" upper-cased,
        // then "5", then the upper-cased suffix. An empty suffix leaves just "TST_SETTINGS5".
        QCOMPARE(settingsFileName(QStringLiteral("Size")), QStringLiteral("TST_SETTINGS5SIZE"));
        QCOMPARE(settingsFileName(QString()), QStringLiteral("TST_SETTINGS5"));
    }

    void missingFileGivesDefaultAndFirstWriteCreatesIt()
    {
        // With no file, the given default comes back unchanged, and without a default the result
        // is an empty string.
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DateItem"), QStringLiteral("0")),
                 QStringLiteral("0"));
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DateItem")), QString());
        // The first write creates the file with the section and key upper-cased and the integer 3
        // written as "3".
        QVERIFY(fnWriteSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DateItem"), 3));
        QCOMPARE(raw(), QByteArray("INITIAL DATA,DATEITEM,3\r\n"));
        // Lower-case names still find the line, because names are upper-cased before matching. The
        // default 0 is ignored because a value is found.
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("initial data"), QStringLiteral("dateitem"), 0),
                 QStringLiteral("3"));
    }

    void valuesAreUpperCase()
    {
        // Values are upper-cased on write too: "True" is stored as "TRUE".
        fnWriteSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DayMode"), QStringLiteral("True"));
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DayMode"), QStringLiteral("True")),
                 QStringLiteral("TRUE"));
        // A bool false is stored as "FALSE".
        fnWriteSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DayMode"), false);
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("Initial Data"), QStringLiteral("DayMode")), QStringLiteral("FALSE"));
        // A default is returned as given, not upper-cased: the bool true comes back as "True".
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("X"), QStringLiteral("Y"), true), QStringLiteral("True"));
    }

    void readsEdgeCases_data()
    {
        // Each row holds the file's bytes and the value read for S,K with the default "default".
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("expected");
        // Reading does not stop at the first match: the last matching line gives the value.
        QTest::newRow("later line wins") << QByteArray("S,K,1\r\nS,K,2\r\n") << "2";
        // Names in the file are compared as they stand, so a hand-written lower-case line never
        // matches the upper-cased lookup.
        QTest::newRow("lower case by hand is not found") << QByteArray("s,k,1\r\n") << "default";
        // The value ends at the next comma; "b" is dropped.
        QTest::newRow("comma cuts the value") << QByteArray("S,K,a,b\r\n") << "a";
        QTest::newRow("blank value gives default") << QByteArray("S,K,   \r\n") << "default";
        QTest::newRow("blanks around value trimmed") << QByteArray("S,K, v \r\n") << "v";
        // Lines with fewer than three fields, and blank lines, are skipped rather than treated as
        // errors.
        QTest::newRow("short lines match nothing") << QByteArray("S,K\r\nS\r\n\r\n   \r\nS,K,ok\r\n") << "ok";
        QTest::newRow("missing last CR LF") << QByteArray("A,B,C\r\nS,K,last") << "last";
        QTest::newRow("CP932 value") << QByteArray("S,K,\x8c\xda\x8b\x71\r\n") << QString::fromUtf8("顧客");
        // The explicit lengths keep the NUL, which the const char* constructor would stop at. The
        // first row is 8 + 8 = 16 bytes; the next row is "S,K,o", NUL, "k", CR, LF, which is 9
        // bytes.
        QTest::newRow("NUL in another line") << QByteArray("A,B,\0x\r\nS,K,ok\r\n", 16) << "ok";
        // A NUL in another line leaves the match intact, but a NUL in the matching line makes that
        // line give the default.
        QTest::newRow("NUL in the value's line") << QByteArray("S,K,o\0k\r\n", 9) << "default";
    }
    void readsEdgeCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        put(content);
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("default")), expected);
    }

    void writesEdgeCases_data()
    {
        // Each row holds the file before and after writing s,k,"new". The names and value are
        // upper-cased, so the target line is "S,K,NEW".
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("expected");
        // The line keeps its place, and the lines around it keep their order.
        QTest::newRow("replaced in place")
            << QByteArray("A,B,1\r\nS,K,old\r\nC,D,2\r\n") << QByteArray("A,B,1\r\nS,K,NEW\r\nC,D,2\r\n");
        // Every matching line is rewritten, not just the first or the last.
        QTest::newRow("every duplicate replaced")
            << QByteArray("S,K,1\r\nA,B,1\r\nS,K,2\r\n") << QByteArray("S,K,NEW\r\nA,B,1\r\nS,K,NEW\r\n");
        // A lower-case line does not match, so it stays and a new line is appended at the end.
        QTest::newRow("lower case kept, new line appended")
            << QByteArray("s,k,1\r\n") << QByteArray("s,k,1\r\nS,K,NEW\r\n");
        // Empty lines are dropped when the file is written again.
        QTest::newRow("empty lines disappear")
            << QByteArray("A,B,1\r\n\r\n\r\nC,D,2\r\n") << QByteArray("A,B,1\r\nC,D,2\r\nS,K,NEW\r\n");
        // Unlike empty lines, short lines and whitespace-only lines are written back as they are.
        QTest::newRow("short lines kept as they are")
            << QByteArray("S,K\r\njunk\r\n  \r\n") << QByteArray("S,K\r\njunk\r\n  \r\nS,K,NEW\r\n");
        // The unterminated last line gets its CR LF before the new line follows.
        QTest::newRow("missing last CR LF")
            << QByteArray("A,B,1") << QByteArray("A,B,1\r\nS,K,NEW\r\n");
        // Untouched lines go back byte for byte: a second code of one
        // character (纊 as ED40, not FA5C) and a line saved as UTF-8 by an
        // editor, which no longer keeps every later write from failing.
        QTest::newRow("second code of a character kept")
            << QByteArray("A,B,\xED\x40\r\nS,K,old\r\n") << QByteArray("A,B,\xED\x40\r\nS,K,NEW\r\n");
        // A line that does not decode is still written back byte for byte.
        QTest::newRow("undecodable line kept")
            << QByteArray("A,B,\xC3\xBC\xE2\x82\xAC\x80\r\nS,K,old\r\n")
            << QByteArray("A,B,\xC3\xBC\xE2\x82\xAC\x80\r\nS,K,NEW\r\n");
        // When the undecodable bytes are in the matching line itself, the whole value is replaced.
        QTest::newRow("undecodable value replaced")
            << QByteArray("S,K,\xE2\x82\xAC\x80\r\n") << QByteArray("S,K,NEW\r\n");
        // Both arrays are 16 bytes: 7 for "A,B,", NUL, CR LF and 9 for "S,K,old" or "S,K,NEW" with
        // CR LF.
        QTest::newRow("line with a NUL kept")
            << QByteArray("A,B,\0\r\nS,K,old\r\n", 16) << QByteArray("A,B,\0\r\nS,K,NEW\r\n", 16);
        // A lone LF counts as a line break and is written back as CR LF.
        QTest::newRow("lone LF and CR LF mixed")
            << QByteArray("A,B,1\nC,D,2\r\n") << QByteArray("A,B,1\r\nC,D,2\r\nS,K,NEW\r\n");
    }
    void writesEdgeCases()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, expected);
        put(content);
        // The write reports success in every row, whatever the old bytes were.
        QVERIFY(fnWriteSetting(m_file, QStringLiteral("s"), QStringLiteral("k"), QStringLiteral("new")));
        QCOMPARE(raw(), expected);
    }

    // Writing what the file holds already costs the disk a file and a folder
    // sync for nothing (a window closed where it opened); only bytes that
    // change are written.
    void unchangedFileIsNotReplaced_data()
    {
        QTest::addColumn<QByteArray>("content");
        // True when the write must put a new file in place (a new inode); false when the file is
        // left untouched.
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<QByteArray>("expected");
        // "new" upper-cases to the stored "NEW", so nothing changes and the inode stays the same.
        QTest::newRow("value already stored")
            << QByteArray("A,B,1\r\nS,K,NEW\r\nC,D,2\r\n") << false << QByteArray("A,B,1\r\nS,K,NEW\r\nC,D,2\r\n");
        QTest::newRow("every duplicate already stored")
            << QByteArray("S,K,NEW\r\nS,K,NEW\r\n") << false << QByteArray("S,K,NEW\r\nS,K,NEW\r\n");
        QTest::newRow("value changes") << QByteArray("S,K,OLD\r\n") << true << QByteArray("S,K,NEW\r\n");
        QTest::newRow("one duplicate differs")
            << QByteArray("S,K,NEW\r\nS,K,OLD\r\n") << true << QByteArray("S,K,NEW\r\nS,K,NEW\r\n");
        QTest::newRow("line appended") << QByteArray("A,B,1\r\n") << true << QByteArray("A,B,1\r\nS,K,NEW\r\n");
        // Even with the value already stored, any byte the rewrite would change counts as a
        // change. That covers a dropped empty line, a lone LF turned into CR LF, and a missing
        // final CR LF.
        QTest::newRow("empty line dropped")
            << QByteArray("S,K,NEW\r\n\r\n") << true << QByteArray("S,K,NEW\r\n");
        QTest::newRow("lone LF made CR LF") << QByteArray("S,K,NEW\n") << true << QByteArray("S,K,NEW\r\n");
        QTest::newRow("missing last CR LF") << QByteArray("S,K,NEW") << true << QByteArray("S,K,NEW\r\n");
        // put makes a zero-byte file, so there is an inode to compare, and the first line still
        // counts as a change.
        QTest::newRow("empty file") << QByteArray() << true << QByteArray("S,K,NEW\r\n");
    }
    void unchangedFileIsNotReplaced()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, replaced);
        QFETCH(QByteArray, expected);
        put(content);
        const ino_t before = inode();
        // Without an existing file the inode comparison would prove nothing.
        QVERIFY(before != 0);
        QVERIFY(fnWriteSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("new")));
        QCOMPARE(inode() != before, replaced);
        QCOMPARE(raw(), expected);
    }

    void lineBreaksInAValueStayOnOneLine()
    {
        // CR and LF are removed from the value, so "a\r\nb" becomes "AB" and cannot split the
        // line.
        QVERIFY(fnWriteSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("a\r\nb")));
        QCOMPARE(raw(), QByteArray("S,K,AB\r\n"));
    }

    void failedWriteLeavesOldFileAndDoesNotThrow()
    {
        put("S,K,OLD\r\n");
        bool ok = true;
        // The emoji value makes the write fail; it returns false instead of throwing, and the old
        // bytes stay.
        QVERIFY_THROWS_NO_EXCEPTION(ok = fnWriteSetting(m_file, QStringLiteral("S"), QStringLiteral("K"),
                                                        QStringLiteral("😀")));
        QVERIFY(!ok);
        QCOMPARE(raw(), QByteArray("S,K,OLD\r\n"));

        // A path that cannot be written at all: said once.
        const QString blocked = QStringLiteral("Blocked5Size");
        // A folder holding the file name that "Blocked5Size" resolves to makes the path
        // unwritable.
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("BLOCKED5SIZE.txt")));
        QStringList messages;
        // Records each message instead of showing a box, and answers Ok.
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        QVERIFY_THROWS_NO_EXCEPTION(ok = fnWriteSetting(blocked, QStringLiteral("S"), QStringLiteral("K"), 1));
        QVERIFY(!ok);
        // The read of the blocked path gives the default, and together with the failed write it
        // produces just one message.
        QCOMPARE(fnReadSetting(blocked, QStringLiteral("S"), QStringLiteral("K"), 7), QStringLiteral("7"));
        // Reset before the local list goes out of scope, because the responder holds a reference
        // to it.
        ui::setMessageResponder({});
        QCOMPARE(messages.size(), 1);
        try {
            // The low-level save throws TextFileError instead of returning false, and its message
            // gives the reason.
            SaveTextSetting(QStringLiteral("S,K,1"), m_dir.filePath(QStringLiteral("BLOCKED5SIZE.txt")));
            QFAIL("wrote over a folder");
        } catch (const text::TextFileError &e) {
            QVERIFY(testsupport::saysWhyInJapanese(e.message(), QStringLiteral("ファイルではなくフォルダーです。")));
        }
    }

    // A settings file far longer than any the program writes (a damaged
    // one, a huge sparse one) gives the defaults and is left as it is; the
    // program starts all the same, and the first read says why, once.
    void hugeFileGivesDefaultsAndStays()
    {
        put("S,K,OLD\r\n");
        // 100 GiB: 100 << 30 is 107374182400 bytes, set by truncate without writing them.
        const off_t size = off_t(100) << 30;
        QCOMPARE(::truncate(QFile::encodeName(path()).constData(), size), 0);
        QStringList messages;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        // The oversized file is not parsed, so the default 7 comes back as "7".
        QCOMPARE(fnReadSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), 7), QStringLiteral("7"));
        bool ok = true;
        QVERIFY_THROWS_NO_EXCEPTION(ok = fnWriteSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), 1));
        QVERIFY(!ok);
        // A second refused write adds no message: the one reason is given on the first read.
        QVERIFY_THROWS_NO_EXCEPTION(ok = fnWriteSetting(m_file, QStringLiteral("S"), QStringLiteral("K"), 2));
        ui::setMessageResponder({});
        QVERIFY(!ok);
        QCOMPARE(messages, QStringList{QStringLiteral("ファイル(%1)を読み込めません。ファイルが大きすぎます。").arg(path())});
        // The size is unchanged, so the file was neither cut nor rewritten.
        QCOMPARE(QFileInfo(path()).size(), qint64(size));
    }

    // A file near its size limit takes a write that fits; one that would
    // take it past the limit (after which it would no longer read) is
    // refused, said once, and the file stays as it was, readable.
    void writePastTheLimitIsRefused_data()
    {
        // room is how many bytes the file lacks below 1 MiB before the write; written says whether
        // the 7-byte line is accepted.
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("written");
        // "S,K,1" and CR LF take 7 bytes.
        QTest::newRow("fits to the last byte") << 7 << true;
        QTest::newRow("one byte over") << 6 << false;
        QTest::newRow("far over") << 0 << false;
    }
    void writePastTheLimitIsRefused()
    {
        QFETCH(int, room);
        QFETCH(bool, written);
        // Lines of 64 bytes, then one that leaves `room` bytes below 1 MiB.
        const QByteArray line = "WINDOW POSITIONS,FRM" + QByteArray(40, 'X') + ",1\r\n";
        QCOMPARE(line.size(), 64);
        QByteArray old;
        const int limit = 1 << 20;
        // The loop stops while at least 64 bytes remain, so the last line always has a value. For
        // room 7 it stops at 1048448 bytes, and the last line then takes 121.
        while (old.size() + 2 * line.size() <= limit - room)
            old += line;
        // 6 is the length of "A,B," plus CR LF, so the final line fills old exactly to limit -
        // room.
        const int valueSize = limit - room - int(old.size()) - 6;
        old += "A,B," + QByteArray(valueSize, 'v') + "\r\n";
        QCOMPARE(old.size(), limit - room);
        // A file of its own per row: the refusal is said once per file.
        const QString file = QStringLiteral("Limit%1T5Ini").arg(room);
        const QString limited = m_dir.filePath(file.toUpper() + QStringLiteral(".txt"));
        // Written with writeBytes directly, so the setup itself is not subject to the settings
        // limit.
        text::writeBytes(limited, old);
        QStringList messages;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        bool first = false, second = false;
        QVERIFY_THROWS_NO_EXCEPTION(first = fnWriteSetting(file, QStringLiteral("S"), QStringLiteral("K"), 1));
        // The second write returns what the first did; a refusal is still reported only once.
        QVERIFY_THROWS_NO_EXCEPTION(second = fnWriteSetting(file, QStringLiteral("S"), QStringLiteral("K"), 1));
        ui::setMessageResponder({});
        QCOMPARE(first, written);
        QCOMPARE(second, written);
        if (written) {
            QCOMPARE(testsupport::FullFileSystem::contents(limited), old + "S,K,1\r\n");
            QVERIFY(messages.isEmpty());
        } else {
            QCOMPARE(testsupport::FullFileSystem::contents(limited), old);
            QCOMPARE(messages, QStringList{QStringLiteral("ファイル(%1)に書き込めません。設定ファイルが上限の1MBを超えます。")
                                               .arg(limited)});
        }
        // The long value reads back at its full length, so the file stays readable whether or not
        // the write was taken.
        QCOMPARE(fnReadSetting(file, QStringLiteral("A"), QStringLiteral("B")).size(), valueSize);
    }

    // A full disk: the write reports failure and the file keeps every line.
    void fullDiskKeepsOldFile()
    {
        testsupport::FullFileSystem fs;
        QVX_NEED_FULL_FS(fs);
        const QString saved = gstrStartupDir;
        // Settings files resolve against gstrStartupDir, so this puts the file on the small file
        // system; the old value is put back before any check.
        gstrStartupDir = fs.path();
        QByteArray old;
        for (int i = 0; i < 30; ++i)
            old += "WINDOW POSITIONS,FRMFORM" + QByteArray::number(i) + ",1200\r\n";
        const QString file = fs.filePath(QStringLiteral("QUORVEXTEST5SIZE.txt"));
        text::writeBytes(file, old);
        // The file is written before the disk is filled, so only the settings writes meet the full
        // disk.
        QVERIFY(fs.fill());
        QStringList messages;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        bool ok = true;
        // With &&, the second write runs only if the first succeeded.
        for (int frame = 3; frame < 5; ++frame)
            ok = ok && fnWriteSetting(QStringLiteral("QuorvexTest5Size"), QStringLiteral("Window Positions"),
                                      QStringLiteral("frmForm%1").arg(frame), 900);
        ui::setMessageResponder({});
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the global pointing at the small file system.
        gstrStartupDir = saved;
        QVERIFY(!ok);
        QCOMPARE(fs.contents(file), old);
        QCOMPARE(messages, QStringList{QStringLiteral("ファイル(%1)に書き込めません。ディスクの空き容量が足りません。").arg(file)});
    }

    // Whatever stands where a settings file should be and cannot be read
    // (a folder, a pipe, a symbolic link in a loop, a file the user may not
    // read) gives the defaults, is said once however often the windows
    // read and write it, and stays exactly as it was.
    void whatStandsInTheFilesPlaceIsToldOnceAndKept_data()
    {
        QTest::addColumn<QString>("what");
        // The end of the expected message, which gives the reason after naming the file.
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder" << "ファイルではなくフォルダーです。";
        QTest::newRow("FIFO") << "fifo" << "ファイルではなく名前付きパイプ(FIFO)です。";
        QTest::newRow("symbolic link loop") << "loop" << "シンボリックリンクが循環していて、たどり着けません。";
        QTest::newRow("file without permission") << "unreadable" << "ファイルを読む権限がありません。";
    }
    void whatStandsInTheFilesPlaceIsToldOnceAndKept()
    {
        QFETCH(QString, what);
        QFETCH(QString, reason);
        // A file of its own per row: each is said once per run.
        const QString file = QStringLiteral("Place%1T5Size").arg(what);
        const QString place = m_dir.filePath(file.toUpper() + QStringLiteral(".txt"));
        const QByteArray name = QFile::encodeName(place);
        if (what == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(place));
        else if (what == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        else if (what == QLatin1String("loop"))
            QVERIFY(QFile::link(QFileInfo(place).fileName(), place));
        else
            QVERIFY(QFile(place).open(QIODevice::WriteOnly) && ::chmod(name.constData(), 0) == 0);
        struct stat before {};
        // lstat does not follow the link, so a loop can be stat'ed and a replaced link would show
        // a new inode.
        QCOMPARE(::lstat(name.constData(), &before), 0);
        const QString target = QFileInfo(place).symLinkTarget();

        // Reads and writes twice, as windows would. It returns the messages, the two reads joined,
        // and whether any write succeeded, so "77" means the default both times.
        const auto useIt = [&] {
            QStringList messages;
            ui::setMessageResponder([&](const ui::MessageRequest &r) {
                messages << r.text;
                return ui::Answer::Ok;
            });
            bool wrote = false;
            QString read;
            for (int i = 0; i < 2; ++i) {
                read += fnReadSetting(file, QStringLiteral("Window Positions"), QStringLiteral("frmMainForm"), 7);
                // The write is on the left of ||, so it runs on every pass even after one has
                // succeeded.
                wrote = fnWriteSetting(file, QStringLiteral("Window Positions"), QStringLiteral("frmMainForm"), 9) || wrote;
            }
            ui::setMessageResponder({});
            return std::make_tuple(messages, read, wrote);
        };
        const QStringList expected{QStringLiteral("ファイル(%1)を読み込めません。").arg(place) + reason};
        if (what == QLatin1String("unreadable") && ::geteuid() == 0) {
            // Root reads anything; the program runs as nobody, in a child.
            QVERIFY(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777) == 0);
            const pid_t child = ::fork();
            if (child == 0) {
                // Exit code 2 means the switch of user failed, kept apart from 1 for a wrong
                // result.
                if (::setuid(65534) != 0)
                    ::_exit(2);
                const auto [messages, read, wrote] = useIt();
                ::_exit(messages == expected && read == QLatin1String("77") && !wrote ? 0 : 1);
            }
            int status = 0;
            QVERIFY(child > 0 && ::waitpid(child, &status, 0) == child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        } else {
            const auto [messages, read, wrote] = useIt();
            QCOMPARE(messages, expected);
            QCOMPARE(read, QStringLiteral("77"));
            QVERIFY(!wrote);
        }
        struct stat after {};
        QCOMPARE(::lstat(name.constData(), &after), 0);
        // The same inode, mode and link target show that the thing in the file's place was neither
        // replaced nor changed.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(QFileInfo(place).symLinkTarget(), target);
        // Only one entry carries the file's name, so no temporary or backup file was left beside
        // it.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Hidden | QDir::System | QDir::AllEntries | QDir::NoDotAndDotDot)
                     .filter(file.toUpper()),
                 QStringList{QFileInfo(place).fileName()});
    }

    void lowLevelRoutines()
    {
        put("S,K,1\r\n");
        // The low-level read takes a full path and does not upper-case names, so the lower-case
        // section "s" finds nothing.
        QCOMPARE(fnGetTextSetting(path(), QStringLiteral("S"), QStringLiteral("K")), QStringLiteral("1"));
        QCOMPARE(fnGetTextSetting(path(), QStringLiteral("s"), QStringLiteral("K")), QString());
        // A missing file gives an empty string rather than an error.
        QCOMPARE(fnGetTextSetting(m_dir.filePath(QStringLiteral("none.txt")), QStringLiteral("S"), QStringLiteral("K")),
                 QString());
        // The low-level save appends the line as given, without upper-casing; this is why "v"
        // stays lower case.
        SaveTextSetting(QStringLiteral("T,U,v"), path());
        QCOMPARE(raw(), QByteArray("S,K,1\r\nT,U,v\r\n"));
    }
};

QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
