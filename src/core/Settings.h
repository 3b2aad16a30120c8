#pragma once

#include <QString>
#include <QVariant>

#include "platform/text/LineFile.h"

// A settings file that takes no more writes: one more line would take it
// past the size up to which it can be read, or it is past it already.
class SettingsFileFull : public text::TextFileError {
public:
    using text::TextFileError::TextFileError;
};

// Small settings in CP932 text files "SECTION,KEY,VALUE" (CR LF) in the
// start-up directory. `file` is given without ".txt"; see settingsFileName().

// The settings file name for a suffix ("Size", "Ini" or ""): the executable's
// name in upper case, "5" and the suffix, e.g. "QUORVEX5SIZE".
QString settingsFileName(const QString &suffix);
// What keeps the settings from being saved at all, for one notice at
// start-up: a settings file name (from a long program name) longer than the
// start-up folder takes. Empty when every name fits.
QString settingsFileNameProblem();

// A file that cannot be read (a folder, a pipe, a symbolic link in a loop,
// a file the user may not read, one past its size limit in its place) gives
// the default; that is said once per file and run, once the event under way
// is over (ui::tellLater), and nothing in the file's place is touched. A
// missing file is no failure.
QString fnReadSetting(const QString &file, const QString &section, const QString &key,
                      const QVariant &defaultValue = QVariant());
// Writes never throw: a file that cannot be written leaves the old one (or
// whatever stands in its place) as it is and returns false. Why it cannot
// be written is said once per file and run, whether a read said it first
// or the write does: every later write would be refused alike.
bool fnWriteSetting(const QString &file, const QString &section, const QString &key,
                    const QVariant &value);
// The start-up notice has said already that no setting will be saved (the
// start-up folder takes no writes, a settings file name is too long): no
// settings file's failure is said again in this run.
void settingsFailuresToldAtStartup();
QString fnGetTextSetting(const QString &path, const QString &section, const QString &key);
// Sets the line's section and key to its value; a file whose bytes would
// not change is not written again. Throws text::TextFileError when the file
// cannot be written or read (a missing file is made; nothing else in its
// place is replaced), and SettingsFileFull (writing nothing) when it would
// grow past the size up to which it can still be read, or already has.
void SaveTextSetting(const QString &line, const QString &path);

// The print dialog offers the printer chosen last, kept in the "Ini"
// settings file (section PRINT, key PRINTER); one that no longer exists
// gives way to the print system's default.
void keepLastPrinterInSettings();
