#pragma once

#include <QString>
#include <QStringList>

// Which program folder a start of the program works on, and making it.
//
// A folder named on the command line (--program-folder <folder>) or by
// QVX_PROGRAM_FOLDER is used as it is; so is the executable's own folder
// when it holds the database, as a built or copied program folder does.
// An installed program (no database beside it, its template installed)
// works on the user's own folder under the XDG data home, made from the
// template on the first start and never touched by later ones; it is then
// also the folder the program starts in, where the settings files are kept.
// The folder holds the office's customers and slips: it is made readable by
// its user alone. What comes with the version (the manual, the sample print
// forms) is not copied: the program reads it from the installed template,
// so that an upgrade reaches every user.

// What the choice is made from.
struct ProgramFolderPlaces {
    // The command line after the program's name.
    QStringList arguments;
    // QVX_PROGRAM_FOLDER; empty when not set.
    QString environment;
    QString executableFolder;
    // The XDG data home (~/.local/share unless XDG_DATA_HOME says).
    QString dataHome;
    // The installed template of a program folder.
    QString templateFolder;
};

struct ProgramFolderChoice {
    enum class Kind { Given, BesideProgram, UserFolder };
    Kind kind = Kind::BesideProgram;
    // Absolute, without a trailing "/".
    QString folder;
    // Empty, or why the command line cannot be followed.
    QString error;
    // Where what comes with the version is read from (see versionFolder in
    // Startup.h): the installed template, empty when none is installed.
    QString versionFolder;
};

// The command-line option that names a program folder.
inline constexpr char kProgramFolderOption[] = "--program-folder";
// The environment variable that names one.
inline constexpr char kProgramFolderVariable[] = "QVX_PROGRAM_FOLDER";
// The user's folder's name under the XDG data home.
inline constexpr char kUserFolderName[] = "quorvex5";

ProgramFolderChoice chooseProgramFolder(const ProgramFolderPlaces &places);

// What of the template comes with the version and stays out of the user's
// folder, as patterns of paths relative to the template.
QStringList versionEntries();

// Makes the user's folder from the template when it does not exist yet (the
// template less its version entries, with the data folders it lacks); any
// other choice, and a folder that exists, is left as it is. Empty when the
// folder is there, else what to tell the user.
QString prepareProgramFolder(const ProgramFolderChoice &choice, const QString &templateFolder);

// The places of this process: its arguments and environment, the folder of
// its executable, the XDG data home, and the template found at
// `templateFromExecutable` relative to the executable's folder. Needs the
// application object.
ProgramFolderPlaces currentProgramFolderPlaces(const QString &templateFromExecutable);
