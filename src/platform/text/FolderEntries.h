#pragma once

#include "platform/text/LineFile.h"

#include <QDir>
#include <QString>
#include <QStringList>

namespace text {

// A folder that is there but cannot be listed; message() says which and
// why.
class FolderUnreadable : public TextFileError {
public:
    FolderUnreadable(const QString &folder, int error);
    const QString &folder() const { return m_folder; }
    int error() const { return m_error; }

private:
    QString m_folder;
    int m_error;
};

// The names QDir::entryList gives for these arguments. A folder that is not
// there has none; one that is there but cannot be read (the user may not
// read it or a folder on its way, a symbolic link in a loop or to nothing,
// a file in its place) throws FolderUnreadable, where QDir would list it as
// empty.
QStringList folderEntries(const QString &folder, const QStringList &nameFilters, QDir::Filters filters,
                          QDir::SortFlags sort = QDir::NoSort);

} // namespace text
