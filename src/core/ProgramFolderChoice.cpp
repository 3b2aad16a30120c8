/*
 * Decides which program folder a start works on, from the command line, the environment, the
 * executable's folder and the XDG data home, and makes the user's folder from the installed
 * template when that is the choice. currentProgramFolderPlaces gathers these places from the
 * running process, chooseProgramFolder turns them into a choice, and prepareProgramFolder acts on
 * it. The chooser only asks whether files and folders exist; only prepareProgramFolder writes.
 */
#include "core/ProgramFolderChoice.h"

#include "core/Startup.h"

#include "platform/text/FolderCopy.h"
#include "platform/text/LineFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

QString absoluteFolder(const QString &path)
{
    QString folder = QDir::cleanPath(QDir(path).absolutePath());
    // A lone "/" is kept, so the root stays a folder; any longer path loses its trailing slashes,
    // so later joins with "/" never double one.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

bool holdsDatabase(const QString &folder)
{
    // A folder counts as holding the data by the database file alone.
    return QFileInfo::exists(folder + QStringLiteral("/DATABASE/QVX.MDB"));
}

} // namespace

QStringList versionEntries()
{
    return {QLatin1String(kManualName), QStringLiteral("Define/*PrintSampleForm")};
}

ProgramFolderChoice chooseProgramFolder(const ProgramFolderPlaces &places)
{
    ProgramFolderChoice choice;
    // The version folder is set before any choice is made, so it is kept even when a folder is
    // given.
    if (!places.templateFolder.isEmpty() && QFileInfo(places.templateFolder).isDir())
        choice.versionFolder = absoluteFolder(places.templateFolder);
    const QString option = QLatin1String(kProgramFolderOption);
    // The first occurrence of the option wins, in either the "--program-folder DIR" or the
    // "--program-folder=DIR" form.
    for (qsizetype i = 0; i < places.arguments.size(); ++i) {
        const QString &argument = places.arguments.at(i);
        QString given;
        if (argument == option) {
            given = places.arguments.value(i + 1);
            // An option with nothing after it, or with an empty next argument, is refused with a
            // message instead of falling back to another place.
            if (given.isEmpty()) {
                choice.error = QStringLiteral("%1 の後にプログラムフォルダーを指定してください。").arg(option);
                return choice;
            }
        } else if (argument.startsWith(option + QLatin1Char('='))) {
            given = argument.mid(option.size() + 1);
        } else {
            continue;
        }
        choice.kind = ProgramFolderChoice::Kind::Given;
        choice.folder = absoluteFolder(given);
        return choice;
    }
    // The environment variable is heeded only when no command-line option named a folder.
    if (!places.environment.isEmpty()) {
        choice.kind = ProgramFolderChoice::Kind::Given;
        choice.folder = absoluteFolder(places.environment);
        return choice;
    }
    const QString beside = absoluteFolder(places.executableFolder);
    // The folder beside the program is chosen when it holds the database, or when there is no
    // usable template or data home to build a user folder from; the kind then stays BesideProgram.
    if (holdsDatabase(beside) || places.templateFolder.isEmpty() || !QFileInfo(places.templateFolder).isDir()
        || places.dataHome.isEmpty()) {
        choice.folder = beside;
        return choice;
    }
    choice.kind = ProgramFolderChoice::Kind::UserFolder;
    choice.folder = absoluteFolder(places.dataHome) + QLatin1Char('/') + QLatin1String(kUserFolderName);
    return choice;
}

QString prepareProgramFolder(const ProgramFolderChoice &choice, const QString &templateFolder)
{
    if (!choice.error.isEmpty())
        return choice.error;
    if (choice.kind != ProgramFolderChoice::Kind::UserFolder)
        return QString();
    // Whatever stands there is the user's: a later start never copies over
    // it, and start-up tells what it lacks.
    if (QFileInfo::exists(choice.folder) || QFileInfo(choice.folder).isSymLink())
        return QString();
    try {
        // A failed copy arrives as a TextFileError, whose message follows the refusal on the next
        // line.
        text::copyToNewFolder(templateFolder, choice.folder, {versionEntries(), dataFolderNames()});
    } catch (const text::TextFileError &e) {
        return QStringLiteral("プログラムフォルダー(%1)を作成できません。\n").arg(choice.folder) + e.message();
    }
    return QString();
}

ProgramFolderPlaces currentProgramFolderPlaces(const QString &templateFromExecutable)
{
    ProgramFolderPlaces places;
    places.arguments = QCoreApplication::arguments().mid(1);
    places.environment = qEnvironmentVariable(kProgramFolderVariable);
    places.executableFolder = QCoreApplication::applicationDirPath();
    places.dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // The template path is taken relative to the executable's folder, so the program and its
    // template can move together.
    if (!templateFromExecutable.isEmpty())
        places.templateFolder = QDir::cleanPath(places.executableFolder + QLatin1Char('/') + templateFromExecutable);
    return places;
}
