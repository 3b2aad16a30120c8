#pragma once

#include <QString>

namespace text {

// Makes the folder `to`, which must not exist yet, as a copy of the folder
// `from` with everything below it. The copy is put together in a hidden
// folder beside `to`, every file written through writeBytes, and given its
// name only when whole: `to` never stands half made. True when made; false
// when `to` appeared meanwhile (another start of the program made it), which
// is then left as it is. Throws TextFileError, saying which file or folder
// and why, when a file cannot be read or written or a folder not be made;
// nothing is left behind then.
bool copyToNewFolder(const QString &from, const QString &to);

} // namespace text
