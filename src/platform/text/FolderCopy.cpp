#include "platform/text/FolderCopy.h"

#include "platform/text/FileFailure.h"
#include "platform/text/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

QString cannotMake(const QString &folder, int error)
{
    return QStringLiteral("フォルダー(%1)を作成できません。").arg(QDir::cleanPath(folder)) + failureReason(error, folder);
}

// Makes `folder` and the folders above it that are missing.
void makePath(const QString &folder)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean)
        makePath(parent);
    if (::mkdir(QFile::encodeName(clean).constData(), 0777) != 0 && errno != EEXIST)
        throw TextFileError(cannotMake(clean, errno));
}

void copyTree(const QString &from, const QString &to)
{
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            if (::mkdir(QFile::encodeName(target).constData(), 0777) != 0)
                throw TextFileError(cannotMake(target, errno));
            copyTree(entry.filePath(), target);
            continue;
        }
        const std::optional<QByteArray> bytes = readBytes(entry.filePath());
        if (!bytes)
            throw TextFileError(QStringLiteral("ファイル(%1)を読み込めません。").arg(entry.filePath())
                                + readFailureReason(errno, entry.filePath()));
        writeBytes(target, *bytes, WriteMode::IntoNewFolder);
    }
    syncFolder(to);
}

} // namespace

bool copyToNewFolder(const QString &from, const QString &to)
{
    const QFileInfo target(QDir::cleanPath(to));
    const QString parent = target.absolutePath();
    makePath(parent);
    const QString work = parent + QStringLiteral("/.") + target.fileName() + QStringLiteral(".making-")
                         + QString::number(::getpid());
    bool locked = false;
    // Held while it is filled: a second start at the same moment makes a
    // work folder of its own.
    const int held = makeHeldFolder(work, &locked);
    if (held < 0)
        throw TextFileError(cannotMake(target.filePath(), errno));
    auto discard = [&] {
        QDir(work).removeRecursively();
        ::close(held);
    };
    try {
        copyTree(from, work);
    } catch (...) {
        discard();
        throw;
    }
    const MoveResult moved = moveWithoutReplacing(work, target.filePath());
    if (moved == MoveResult::Moved) {
        ::close(held);
        return true;
    }
    const int why = errno;
    discard();
    if (moved == MoveResult::Exists)
        return false;
    throw TextFileError(cannotMake(target.filePath(), why));
}

} // namespace text
