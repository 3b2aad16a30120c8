/*
 * Checks text::folderEntries against a folder path, parent/forms inside a temporary folder, put
 * into one of ten states: readable, missing, unreadable, behind a closed parent, a symbolic link
 * that loops or points nowhere, or a file or pipe where a folder should be. Each state lists *.rpx
 * entries sorted by name. The test then checks either the names returned or the message and folder
 * carried by a thrown text::FolderUnreadable. Rows ending in "000" list while a
 * testsupport::Unprivileged is held. Modes are restored afterwards so the temporary folder can be
 * removed.
 */
#include "Unprivileged.h"

#include "platform/text/FolderEntries.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>
#include <sys/stat.h>

// A folder's entries as QDir lists them, and why one that is there cannot
// be listed, where QDir would list nothing.
class tst_FolderEntries : public QObject {
    Q_OBJECT

private slots:
    void listsOrSaysWhy_data()
    {
        QTest::addColumn<QString>("place");
        // Empty: listed; else the reason given, "%1" the test's folder.
        QTest::addColumn<QString>("reason");
        QTest::newRow("a readable folder") << "readable" << QString();
        QTest::newRow("no folder at all") << "missing" << QString();
        QTest::newRow("no permission to read it") << "mode 000" << "フォルダーを読む権限がありません。";
        QTest::newRow("a folder on the way that may not be opened")
            << "parent 000" << "フォルダー(%1/parent)を開く権限がありません。";
        QTest::newRow("a symbolic link in a loop") << "loop" << "シンボリックリンクが循環していて、たどり着けません。";
        QTest::newRow("a symbolic link to nothing")
            << "dangling" << "シンボリックリンクの指す先(%1/moved)がありません。";
        QTest::newRow("a symbolic link to nothing on the way")
            << "dangling parent" << "%1/parentはシンボリックリンクで、その指す先(%1/moved)がありません。";
        QTest::newRow("a file in its place") << "file" << "フォルダーではなくファイルです。";
        QTest::newRow("a pipe in its place") << "fifo" << "フォルダーではなく名前付きパイプ(FIFO)です。";
        QTest::newRow("a file on the way") << "file parent" << "%1/parentはフォルダーではなくファイルです。";
    }
    void listsOrSaysWhy()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Whoever the listing runs as passes the test's folder.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString parent = dir.filePath(QStringLiteral("parent"));
        const QString folder = parent + QStringLiteral("/forms");
        const QByteArray folderName = QFile::encodeName(folder);
        const QByteArray moved = QFile::encodeName(dir.filePath(QStringLiteral("moved")));
        // "dangling parent" and "file parent" never create forms; every other row except "missing"
        // first builds a real forms folder with files.
        if (place == QLatin1String("dangling parent")) {
            QCOMPARE(::symlink(moved.constData(), QFile::encodeName(parent).constData()), 0);
        } else if (place == QLatin1String("file parent")) {
            QFile file(parent);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (place != QLatin1String("missing")) {
            QVERIFY(QDir().mkpath(folder));
            // Made in the order b, a so that the expected a.rpx, b.rpx proves sorting by
            // QDir::Name; c.txt proves the *.rpx filter drops other names.
            for (const char *name : {"b.rpx", "a.rpx", "c.txt"}) {
                QFile file(folder + QLatin1Char('/') + QLatin1String(name));
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        if (place == QLatin1String("mode 000")) {
            QCOMPARE(::chmod(folderName.constData(), 0), 0);
        } else if (place == QLatin1String("parent 000")) {
            QCOMPARE(::chmod(QFile::encodeName(parent).constData(), 0), 0);
        } else if (place == QLatin1String("loop") || place == QLatin1String("file") || place == QLatin1String("fifo")
                   || place == QLatin1String("dangling")) {
            // The folder just made is removed so its path can be taken by a link, a pipe or a
            // plain file.
            QVERIFY(QDir(folder).removeRecursively());
            if (place == QLatin1String("dangling")) {
                QCOMPARE(::symlink(moved.constData(), folderName.constData()), 0);
            } else if (place == QLatin1String("loop")) {
                // The link points at its own name, so following it can never end.
                QCOMPARE(::symlink(folderName.constData(), folderName.constData()), 0);
            } else if (place == QLatin1String("fifo")) {
                QCOMPARE(::mkfifo(folderName.constData(), 0644), 0);
            } else {
                QFile file(folder);
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }

        QStringList listed;
        QString said;
        {
            // Held only inside these braces, and only for rows ending in "000"; acts() must hold,
            // and the scope closes before the modes are put back.
            std::optional<testsupport::Unprivileged> nobody;
            if (place.endsWith(QLatin1String("000"))) {
                nobody.emplace();
                QVERIFY(nobody->acts());
            }
            try {
                listed = text::folderEntries(folder, {QStringLiteral("*.rpx")}, QDir::Files, QDir::Name);
            } catch (const text::FolderUnreadable &unreadable) {
                said = unreadable.message();
                QCOMPARE(unreadable.folder(), folder);
            }
        }
        ::chmod(folderName.constData(), 0755);
        ::chmod(QFile::encodeName(parent).constData(), 0755);
        if (reason.isEmpty()) {
            QCOMPARE(said, QString());
            // A missing folder throws nothing and lists empty, so absence is not a reason; every
            // other listed row expects exactly a.rpx, b.rpx.
            const QStringList expected = place == QLatin1String("missing") ? QStringList() : QStringList{"a.rpx", "b.rpx"};
            QCOMPARE(listed, expected);
        } else {
            // The message is the fixed prefix naming the folder followed by the row's reason, with
            // "%1" replaced by the temporary path. For "file parent" this becomes the prefix, then
            // "<dir>/parent" and the file sentence.
            QCOMPARE(said, QStringLiteral("フォルダー(%1)を読み込めません。").arg(folder) + reason.arg(dir.path()));
        }
    }
};

QTEST_GUILESS_MAIN(tst_FolderEntries)
#include "tst_folderentries.moc"
