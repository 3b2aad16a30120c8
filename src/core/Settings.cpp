#include "core/Settings.h"
#include "core/Globals.h"
#include "core/Routines.h"
#include "platform/report/PageOutput.h"
#include "platform/text/Cp932.h"
#include "platform/text/FileFailure.h"
#include "platform/text/LineFile.h"
#include "platform/ui/LaterNotice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// A settings file holds a few lines per window; one far longer is damaged
// (or no settings file at all) and is neither read nor replaced. No write
// takes a file past it: the file would no longer read.
constexpr qint64 kMaxSettingsFileSize = 1 << 20;

// The suffixes of the program's settings files (settingsFileName).
const QString kSettingsSuffixes[] = {QString(), QStringLiteral("Size"), QStringLiteral("Ini")};

QString fileOf(const QString &file)
{
    return file.toUpper() + QStringLiteral(".txt");
}

// Settings files have no folder part: they live in the start-up directory.
QString resolve(const QString &file)
{
    if (QDir::isAbsolutePath(file) || gstrStartupDir.isEmpty())
        return file;
    return QDir(gstrStartupDir).filePath(file);
}

QString valueText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    return value.toString();
}

// A line break inside a value would split its line in two.
QString oneLine(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

// A value with a character CP932 has no code for: no fault of the file.
class UnfitText : public text::TextFileError {
public:
    using text::TextFileError::TextFileError;
};

bool &allTold()
{
    static bool told = false;
    return told;
}

// Each settings file's failure is said once, the first time a read or a
// write meets it, and never again, however often the windows read and write
// their places. Most are met as a window closes or a list loses the focus:
// it is said once that event is over.
void tellOnce(const QString &path, const QString &message)
{
    if (!allTold())
        ui::tellOnce(path, message);
}

QString cannotRead(const QString &path, int error)
{
    return QStringLiteral("ファイル(%1)を読み込めません。").arg(path) + text::readFailureReason(error, path);
}

// Lines with fewer than three fields (hand edits, blank lines) match nothing.
bool matches(const QString &line, const QString &section, const QString &key)
{
    const QStringList fields = line.split(QLatin1Char(','));
    return fields.size() >= 3 && fields.at(0) == section && fields.at(1) == key;
}

// The value of the last line with that section and key; a line holding a
// NUL is damaged and not taken, the others still are.
QString settingFrom(const QByteArray &bytes, const QString &section, const QString &key)
{
    QString value;
    for (const QByteArray &raw : text::splitLines(bytes)) {
        if (raw.contains('\0'))
            continue;
        const QString line = text::fromCp932(raw);
        if (matches(line, section, key))
            value = line.section(QLatin1Char(','), 2, 2);
    }
    return value;
}

} // namespace

QString settingsFileName(const QString &suffix)
{
    QString exe;
    if (QCoreApplication::instance())
        exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (exe.isEmpty())
        exe = QStringLiteral("quorvex");
    return (exe + QLatin1Char('5') + suffix).toUpper();
}

QString settingsFileNameProblem()
{
    for (const QString &suffix : kSettingsSuffixes) {
        const QString path = resolve(fileOf(settingsFileName(suffix)));
        const QFileInfo info(path);
        if (QFile::encodeName(info.fileName()).size() > text::longestName(info.absolutePath()))
            return QStringLiteral("設定ファイル(%1)を保存できません。").arg(path)
                   + text::failureReason(ENAMETOOLONG, path)
                   + QStringLiteral("\n画面の位置や大きさなどの設定は保存されません。プログラムのファイル名を短くしてください。");
    }
    return QString();
}

QString fnReadSetting(const QString &file, const QString &section, const QString &key,
                      const QVariant &defaultValue)
{
    const QString fallback = valueText(defaultValue);
    const QString path = resolve(fileOf(file));
    const auto bytes = text::readBytes(path, kMaxSettingsFileSize);
    // A file not made yet is no failure; anything else standing in its
    // place (a folder, a pipe, a link that leads nowhere but to itself, a
    // file the user may not read) keeps the defaults, and is said.
    if (!bytes && errno != ENOENT)
        tellOnce(path, cannotRead(path, errno));
    const QString value = bytes ? fnTrimBlanks(settingFrom(*bytes, section.toUpper(), key.toUpper())) : QString();
    return value.isEmpty() ? fallback : value;
}

void settingsFailuresToldAtStartup()
{
    allTold() = true;
}

bool fnWriteSetting(const QString &file, const QString &section, const QString &key,
                    const QVariant &value)
{
    const QString line = oneLine(section.toUpper()) + QLatin1Char(',') + oneLine(key.toUpper())
                         + QLatin1Char(',') + oneLine(valueText(value).toUpper());
    const QString path = resolve(fileOf(file));
    try {
        SaveTextSetting(line, path);
        return true;
    } catch (const UnfitText &) {
        return false;
    } catch (const text::TextFileError &failure) {
        // A settings file that cannot be written must not keep a window from
        // opening or closing; the old file stays whole, and what keeps it
        // from being written is said once. A file past its size limit
        // refuses every later write alike.
        tellOnce(path, failure.message());
        return false;
    } catch (const std::exception &) {
        return false;
    }
}

QString fnGetTextSetting(const QString &path, const QString &section, const QString &key)
{
    const auto bytes = text::readBytes(path, kMaxSettingsFileSize);
    return bytes ? settingFrom(*bytes, section, key) : QString();
}

void SaveTextSetting(const QString &line, const QString &path)
{
    bool ok = true;
    const QByteArray encoded = text::toCp932(line, &ok);
    if (!ok || line.contains(QChar(0)))
        throw UnfitText(QStringLiteral("ファイル(%1)に保存できない文字があります。").arg(path));
    const auto old = text::readBytes(path, kMaxSettingsFileSize);
    if (!old) {
        const int error = errno;
        // Whatever stands in the file's place and cannot be read (a folder,
        // a pipe, a symbolic link in a loop, a file the user may not read)
        // stays as it is: only a missing file is made, through a link that
        // points at one. One past the limit refuses every write alike.
        if (error == EFBIG)
            throw SettingsFileFull(cannotRead(path, error));
        if (error != ENOENT)
            throw text::TextFileError(cannotRead(path, error));
        text::writeBytes(path, encoded + "\r\n");
        return;
    }
    const QString section = line.section(QLatin1Char(','), 0, 0);
    const QString key = line.section(QLatin1Char(','), 1, 1);
    // Lines other than the one set go back as they were read: a line the
    // program cannot decode, or a character with two codes, stays as stored.
    QByteArray bytes;
    bool replaced = false;
    for (const QByteArray &existing : text::splitLines(*old)) {
        if (existing.isEmpty())
            continue;
        if (matches(text::fromCp932(existing), section, key)) {
            bytes += encoded;
            replaced = true;
        } else {
            bytes += existing;
        }
        bytes += "\r\n";
    }
    if (!replaced)
        bytes += encoded + "\r\n";
    // A file that holds these bytes already stays as it is: most windows
    // close where they opened, and a rewrite would wait for two syncs.
    if (bytes == *old)
        return;
    if (bytes.size() > kMaxSettingsFileSize)
        throw SettingsFileFull(QStringLiteral("ファイル(%1)に書き込めません。設定ファイルが上限の1MBを超えます。").arg(path));
    text::writeBytes(path, bytes);
}

void keepLastPrinterInSettings()
{
    static const QString section = QStringLiteral("Print");
    static const QString key = QStringLiteral("Printer");
    report::setPrinterMemory(
        {[] { return fnReadSetting(settingsFileName(QStringLiteral("Ini")), section, key); },
         [](const QString &name) { fnWriteSetting(settingsFileName(QStringLiteral("Ini")), section, key, name); }});
}
