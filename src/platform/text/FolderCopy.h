#pragma once

#include <QString>
#include <QStringList>

namespace text {

// What copyToNewFolder leaves out of the copy and adds to it.
struct FolderCopyPlan {
    // Wildcard patterns ("Define/*Sample") of paths relative to the source
    // that are not copied, with everything below them.
    QStringList leaveOut;
    // Folders, relative to the copy, made where the copy lacks them.
    QStringList makeFolders;
};

// Makes the folder `to`, which must not exist yet, as a copy of the folder
// `from` with everything below it, by `plan`. The copy is readable by this
// user alone (0700, whatever the umask); the missing folders above it are
// made so too. It is put together in a hidden work folder beside `to`,
// every file written through writeBytes, and given its name only when
// whole: `to` never stands half made. A work folder that an earlier,
// interrupted copy left (no running copy holds it) is removed first,
// whatever process id its name carries; one a running copy holds is
// stepped around. True when made; false when `to` appeared meanwhile
// (another start of the program made it), which is then left as it is.
// Throws TextFileError, saying which file or folder and why, when a file
// cannot be read or written or a folder not be made; nothing is left
// behind then.
bool copyToNewFolder(const QString &from, const QString &to, const FolderCopyPlan &plan = {});

} // namespace text
