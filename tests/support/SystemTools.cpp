/*
 * Helpers for tests that start system services: finding a program, running one to its end, and
 * writing a small file. Each reports failure by its return value, a null string or false, and does
 * not stop the test.
 */
#include "SystemTools.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace testsupport {

QString findTool(const QString &name)
{
    const QString path = QStandardPaths::findExecutable(name);
    // When the search path lacks the program, /usr/sbin and /sbin are searched as well.
    return path.isEmpty() ? QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                          : path;
}

QString toolOutput(const QString &program, const QStringList &arguments, const QProcessEnvironment &env)
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), p.readAllStandardError().constData());
        return QString();
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Output that converts to a null string is returned as an empty one, so callers can tell a
    // failed run (null) from one that printed nothing.
    return out.isNull() ? QString(QLatin1String("")) : out;
}

bool writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return permissions == QFileDevice::Permissions() || f.setPermissions(permissions);
}

} // namespace testsupport
