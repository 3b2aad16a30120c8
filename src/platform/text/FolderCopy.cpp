#include "platform/text/FolderCopy.h"

#include "platform/text/FileFailure.h"
#include "platform/text/LineFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace text {

namespace {

// Folders above the copy are made as the XDG base directory rules ask of a
// missing data home.
constexpr mode_t kPrivate = 0700;

QString cannotMake(const QString &folder, int error)
{
    return QStringLiteral("フォルダー(%1)を作成できません。").arg(QDir::cleanPath(folder)) + failureReason(error, folder);
}

// Makes `folder` and the folders above it that are missing.
void makePath(const QString &folder, mode_t mode)
{
    const QString clean = QDir::cleanPath(folder);
    if (QFileInfo(clean).isDir())
        return;
    const QString parent = QFileInfo(clean).absolutePath();
    if (parent != clean)
        makePath(parent, mode);
    if (::mkdir(QFile::encodeName(clean).constData(), mode) != 0 && errno != EEXIST)
        throw TextFileError(cannotMake(clean, errno));
}

class Copier {
public:
    explicit Copier(const QStringList &leaveOut)
    {
        for (const QString &pattern : leaveOut)
            m_leaveOut << QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive);
    }

    void copyTree(const QString &from, const QString &to, const QString &relative = QString()) const
    {
        const QDir source(from);
        const QFileInfoList entries =
            source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo &entry : entries) {
            const QString name = relative.isEmpty() ? entry.fileName() : relative + QLatin1Char('/') + entry.fileName();
            if (leftOut(name))
                continue;
            const QString target = to + QLatin1Char('/') + entry.fileName();
            if (entry.isDir()) {
                if (::mkdir(QFile::encodeName(target).constData(), 0777) != 0)
                    throw TextFileError(cannotMake(target, errno));
                copyTree(entry.filePath(), target, name);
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

private:
    bool leftOut(const QString &relative) const
    {
        for (const QRegularExpression &pattern : m_leaveOut)
            if (pattern.match(relative).hasMatch())
                return true;
        return false;
    }

    QList<QRegularExpression> m_leaveOut;
};

void makeFolders(const QString &copy, const QStringList &folders)
{
    for (const QString &relative : folders) {
        const QString folder = QDir::cleanPath(copy + QLatin1Char('/') + relative);
        if (QFileInfo(folder).isDir())
            continue;
        makePath(folder, 0777);
        syncFolder(QFileInfo(folder).absolutePath());
    }
}

// Removes the work folders (names starting with `prefix`) that no running
// copy holds: the copy that made one was killed (a logout, a power cut),
// and its process id may since have been given to this or any other
// process. A running copy holds its own locked from before it had the name
// (makeHeldFolder). Where nothing can be locked, a leftover stays: it is
// only stepped around.
void removeLeftovers(const QString &parent, const QString &prefix)
{
    const QByteArray folder = QFile::encodeName(parent);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.startsWith(prefix))
            names << name;
    }
    ::closedir(dir);
    for (const QString &name : names) {
        const QString path = parent + QLatin1Char('/') + name;
        const QByteArray encoded = QFile::encodeName(path);
        const int fd = ::open(encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat locked {}, named {};
        // Held while it goes, and only when the name is still the folder
        // locked.
        if (lockInUse(fd, path) == 0 && ::fstat(fd, &locked) == 0 && ::lstat(encoded.constData(), &named) == 0
            && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino)
            QDir(path).removeRecursively();
        ::close(fd);
    }
}

} // namespace

bool copyToNewFolder(const QString &from, const QString &to, const FolderCopyPlan &plan)
{
    const QFileInfo target(QDir::cleanPath(to));
    const QString parent = target.absolutePath();
    makePath(parent, kPrivate);
    const QString prefix = QStringLiteral(".") + target.fileName() + QStringLiteral(".making-");
    removeLeftovers(parent, prefix);
    // And the empty folder a start killed before it named its work folder.
    removeStaleTemporaries(parent);
    const QString work = parent + QLatin1Char('/') + prefix + QString::number(::getpid());
    bool locked = false;
    // Held while it is filled: a second start at the same moment makes a
    // work folder of its own. The name is taken only by a running start of
    // the same process id in another pid namespace sharing this home.
    QString made = work;
    int held = makeHeldFolder(made, &locked);
    for (int other = 1; held < 0 && errno == EEXIST && other < 100; ++other) {
        made = work + QLatin1Char('-') + QString::number(other);
        held = makeHeldFolder(made, &locked);
    }
    if (held < 0)
        throw TextFileError(cannotMake(target.filePath(), errno));
    auto discard = [&] {
        QDir(made).removeRecursively();
        ::close(held);
    };
    try {
        if (::fchmod(held, 0700) != 0)
            throw TextFileError(cannotMake(target.filePath(), errno));
        Copier(plan.leaveOut).copyTree(from, made);
        makeFolders(made, plan.makeFolders);
    } catch (...) {
        discard();
        throw;
    }
    const MoveResult moved = moveWithoutReplacing(made, target.filePath());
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
