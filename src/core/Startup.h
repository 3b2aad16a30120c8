#pragma once

#include <QString>
#include <QStringList>

// Start-up: refuses a network path, sets the folder globals, opens the
// database, checks its version and brings an earlier schema up to date,
// checks the data folders and builds the fixed tables. False: a message has
// been shown and the program must end.
bool fnStartup();
// A relative path in an XDG base directory variable is invalid, as the XDG
// base directory rules say, and ignored: XDG_DATA_HOME, XDG_CONFIG_HOME,
// XDG_STATE_HOME, XDG_CACHE_HOME and XDG_RUNTIME_DIR are unset (their
// defaults, such as ~/.local/share, then serve), and the relative entries of
// XDG_DATA_DIRS and XDG_CONFIG_DIRS dropped; else the user's folder would be
// made wherever the program happened to be started. Called before the
// application object exists, so that Qt reads the same.
void ignoreRelativeXdgPaths();
// Makes Japanese the system locale as Qt sees it, whatever the user's
// locale: Qt's file box shows dates and sizes by it. Called before the
// application object exists.
void useJapaneseSystemLocale();
// Lets Qt's own dialogs and buttons (file boxes, print dialogs, standard
// buttons) speak Japanese, as the rest of the program does: Japanese as the
// default locale, Qt's translation and the texts it lacks. Called once the
// application object exists, before the first window. False when Qt's
// translation is not installed on this system: most of those texts then
// stay in English.
bool installQtTranslation();
bool fnOpenDatabase();
bool fnCheckFolders();
// Sets gstrDatabasePath and the folder globals (each ending in "/") for a
// program folder.
void SetFolderGlobals(const QString &programFolder);
// The data folders of a program folder (the invoice archive, the filter and
// print form folders), relative to it, as "Define/DenpyoKensakuFilter".
QStringList dataFolderNames();
// Closes and releases gConnection; the first step of the main window's unload.
void CloseDatabase();

// Chooses the program folder of this start and makes the user's own on the
// first start of an installed program (see ProgramFolderChoice.h); the user's
// folder is also made the current folder, where the settings are kept.
// `templateFromExecutable` is where the installed template lies, relative to
// the executable's folder. False: a message has been shown and the program
// must end. Needs the application object.
bool enterProgramFolder(const QString &templateFromExecutable);

// The program folder (no trailing "/"): the one enterProgramFolder chose,
// else the folder that holds the executable. Tests set it.
QString programFolder();
void setProgramFolder(const QString &folder);

// The manual's file.
inline constexpr char kManualName[] = "Quorvex5.html";
// The folder of what comes with the program's version and the user never
// edits (the manual, the sample print forms): the installed template when
// the program runs from an installation, so that an upgrade reaches every
// user; empty for a built or copied program folder, which holds them
// itself. enterProgramFolder sets it; tests too.
QString versionFolder();
void setVersionFolder(const QString &folder);
// The manual: in the version folder, else in the program folder.
QString manualPath();
