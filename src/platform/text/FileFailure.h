#pragma once

#include <QString>

namespace text {

// Why a file operation failed, for a message to the user: a short Japanese
// sentence for an errno value. The C library's own texts are English under
// most locales the program runs in. `path`, when given, is the file the
// operation was on: a name too long for its folder is then told with the
// longest name that folder takes.
QString failureReason(int error, const QString &path = QString());
// The same for a file that could not be read: a missing file or a refused
// read is told as such, not as a missing or refused place to save in; a
// pipe or a device where a file should be is named.
QString readFailureReason(int error, const QString &path = QString());

// Why `path` could not be reached (stat) or, for a folder, not be listed
// (opendir): a folder on the way that the user may not enter, or something
// else where a folder should be, is named with its place; a folder the user
// may not read is told as such.
QString reachFailureReason(int error, const QString &path);

// The first symbolic link on the way to `path`, `path` itself included,
// that leads to nothing (a moved folder, a disk not mounted); empty when
// there is none.
QString danglingLink(const QString &path);

// What stands at `path` when it is neither a plain file nor missing, as a
// noun for a message ("フォルダー", "名前付きパイプ(FIFO)"); empty for a
// plain file (or a link to one) and for nothing at all.
QString nonFileKind(const QString &path);

// The longest file name, in bytes, that the folder takes (a file system's
// own limit, 255 on most).
long longestName(const QString &folder);

} // namespace text
