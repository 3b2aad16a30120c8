#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// The machine's own programs and small files, as the tests that start
// system services (the print system and what it needs) use them.
namespace testsupport {

// The program's path, looked for also in the administrator's folders
// (cupsd, lpadmin, avahi-daemon ...); empty when it is not installed.
QString findTool(const QString &name);

// Runs a program to its end: its output, or a null string when it could
// not run or failed (an empty output is an empty, not a null, string).
QString toolOutput(const QString &program, const QStringList &arguments, const QProcessEnvironment &env = {});

// Writes a whole small file, with the permissions given (none: the
// process's default).
bool writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions = {});

} // namespace testsupport
