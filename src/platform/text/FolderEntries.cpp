#include "platform/text/FolderEntries.h"

#include "platform/text/FileFailure.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>

namespace text {

FolderUnreadable::FolderUnreadable(const QString &folder, int error)
    : TextFileError(QStringLiteral("フォルダー(%1)を読み込めません。").arg(QDir::cleanPath(folder))
                    + reachFailureReason(error, folder)),
      m_folder(folder), m_error(error)
{
}

QStringList folderEntries(const QString &folder, const QStringList &nameFilters, QDir::Filters filters,
                          QDir::SortFlags sort)
{
    // QDir says nothing of a folder it cannot open: it is opened here first.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        const int error = errno;
        // A link to a folder that has gone (moved, or on a disk not
        // mounted) stands where a folder should be, as a file can.
        if (error == ENOENT && danglingLink(folder).isEmpty())
            return {};
        throw FolderUnreadable(folder, error);
    }
    ::closedir(dir);
    return QDir(folder).entryList(nameFilters, filters, sort);
}

} // namespace text
