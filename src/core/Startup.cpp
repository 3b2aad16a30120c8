#include "core/Startup.h"

#include "core/DatabaseFailure.h"
#include "core/BasicInfo.h"
#include "core/Globals.h"
#include "core/ProgramFolderChoice.h"
#include "core/Routines.h"
#include "core/SchemaUpgrade.h"
#include "core/Settings.h"
#include "core/Tables.h"
#include "platform/text/FileFailure.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/QtTextsJa.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDatabaseVersion = 5;

QString &folderOverride()
{
    static QString f;
    return f;
}

QString &versionFolderSet()
{
    static QString f;
    return f;
}

void exclamation(const QString &text)
{
    ui::showMessage(text, ui::Icon::Exclamation);
}

bool isNetworkPath(const QString &path)
{
    return path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\"));
}

// The folders of the program's data, relative to the program folder, in
// the order they are checked at start-up; the first one's message names its
// path.
struct DataFolder {
    QString *global;
    const char *relative;
    QString name;
    bool pathInMessage;
};

const QList<DataFolder> &dataFolders()
{
    static const QList<DataFolder> folders{
        {&gstrDenpyoKensakuFilterFolder, "Define/DenpyoKensakuFilter", QStringLiteral("伝票検索フィルターフォルダー"), true},
        {&gstrCustomerKensakuFilterFolder, "Define/CustomerKensakuFilter", QStringLiteral("顧客検索フィルターフォルダー"), false},
        {&gstrShohinKensakuFilterFolder, "Define/ShohinKensakuFilter", QStringLiteral("商品検索フィルターフォルダー"), false},
        {&gstrDenpyoPrintFormFolder, "Define/DenpyoPrintForm", QStringLiteral("伝票印刷フォームフォルダー"), false},
        {&gstrDenpyoListPrintFormFolder, "Define/DenpyoListPrintForm", QStringLiteral("伝票リスト印刷フォームフォルダー"), false},
        {&gstrTsukiSeikyushoPrintFormFolder, "Define/TsukiSeikyushoPrintForm",
         QStringLiteral("月締め請求書印刷フォームフォルダー"), false},
        {&gstrCustomerPrintFormFolder, "Define/CustomerPrintForm", QStringLiteral("顧客印刷フォームフォルダー"), false},
        {&gstrCustomerListPrintFormFolder, "Define/CustomerListPrintForm", QStringLiteral("顧客リスト印刷フォームフォルダー"), false},
        {&gstrShohinPrintFormFolder, "Define/ShohinPrintForm", QStringLiteral("商品印刷フォームフォルダー"), false},
        {&gstrShohinListPrintFormFolder, "Define/ShohinListPrintForm", QStringLiteral("商品リスト印刷フォームフォルダー"), false},
        {&gstrTsukiSeikyushoFolder, "DATABASE/TsukiSeikyusho", QStringLiteral("月締め請求書フォルダー"), false},
    };
    return folders;
}

// 0 when something stands at the path (followed through links), else why
// it cannot be reached (ENOENT: nothing is there).
int reachError(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? 0 : errno;
}

// 0 when this process may write to the file or folder, else why not
// (EROFS for a read-only disk, EACCES for one the user may only read).
int writeRefusal(const QString &path)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The program still runs where it cannot save: what it cannot keep is said
// once, now, and not first when the user has done the work. Reading and
// printing need no writes.
void noticeWhatCannotBeSaved()
{
    QStringList dataPlaces{QFileInfo(gstrDatabasePath).absolutePath(), gstrDatabasePath};
    for (const DataFolder &f : dataFolders())
        dataPlaces << *f.global;
    QString refused;
    int why = 0;
    for (const QString &place : dataPlaces) {
        if ((why = writeRefusal(place)) != 0) {
            refused = place;
            break;
        }
    }
    const bool dataRefused = why != 0;
    // The settings live in the start-up folder, often the same one.
    const int settingsWhy = writeRefusal(gstrStartupDir);
    if (!dataRefused && settingsWhy) {
        refused = gstrStartupDir;
        why = settingsWhy;
    }
    if (why) {
        const QString what = QFileInfo(refused).isDir() ? QStringLiteral("フォルダー") : QStringLiteral("ファイル");
        const QString lost = !dataRefused ? QStringLiteral("画面の位置や大きさなどの設定は保存されません。")
                             : settingsWhy ? QStringLiteral("伝票や設定などは保存できません。表示と印刷はできます。")
                                           : QStringLiteral("伝票や検索フィルターなどは保存できません。表示と印刷はできます。");
        exclamation(QStringLiteral("%1(%2)に書き込めません。").arg(what, QDir::cleanPath(refused))
                    + text::failureReason(why, refused) + QLatin1Char('\n') + lost);
    }
    const QString problem = settingsFileNameProblem();
    if (!problem.isEmpty())
        exclamation(problem);
    // Each settings file would otherwise say again, at its first write,
    // what has just been said for all of them.
    if (settingsWhy || !problem.isEmpty())
        settingsFailuresToldAtStartup();
}

} // namespace

QString programFolder()
{
    return folderOverride().isEmpty() ? QCoreApplication::applicationDirPath() : folderOverride();
}

void setProgramFolder(const QString &folder)
{
    folderOverride() = folder;
}

QString versionFolder()
{
    return versionFolderSet();
}

void setVersionFolder(const QString &folder)
{
    versionFolderSet() = folder;
}

QString manualPath()
{
    const QString version = versionFolder();
    return QDir(version.isEmpty() ? programFolder() : version).absoluteFilePath(QLatin1String(kManualName));
}

bool enterProgramFolder(const QString &templateFromExecutable)
{
    const ProgramFolderPlaces places = currentProgramFolderPlaces(templateFromExecutable);
    const ProgramFolderChoice choice = chooseProgramFolder(places);
    if (const QString problem = prepareProgramFolder(choice, places.templateFolder); !problem.isEmpty()) {
        ui::showMessage(problem, ui::Icon::Critical);
        return false;
    }
    setProgramFolder(choice.folder);
    setVersionFolder(choice.versionFolder);
    if (choice.kind == ProgramFolderChoice::Kind::UserFolder && !QDir::setCurrent(choice.folder)) {
        ui::showMessage(QStringLiteral("プログラムフォルダー(%1)を開けません。").arg(choice.folder)
                            + text::reachFailureReason(errno, choice.folder),
                        ui::Icon::Critical);
        return false;
    }
    return true;
}

void SetFolderGlobals(const QString &folder)
{
    QString p = folder;
    while (!p.isEmpty() && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    gstrDatabasePath = p + QStringLiteral("/DATABASE/QVX.MDB");
    for (const DataFolder &f : dataFolders())
        *f.global = p + QLatin1Char('/') + QLatin1String(f.relative) + QLatin1Char('/');
}

QStringList dataFolderNames()
{
    QStringList names;
    for (const DataFolder &f : dataFolders())
        names << QLatin1String(f.relative);
    return names;
}

void ignoreRelativeXdgPaths()
{
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME",
                                 "XDG_RUNTIME_DIR"}) {
        if (qEnvironmentVariableIsSet(variable) && !qEnvironmentVariable(variable).startsWith(QLatin1Char('/')))
            qunsetenv(variable);
    }
    for (const char *variable : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        if (!qEnvironmentVariableIsSet(variable))
            continue;
        QStringList kept;
        for (const QString &dir : qEnvironmentVariable(variable).split(QLatin1Char(':')))
            if (dir.startsWith(QLatin1Char('/')))
                kept << dir;
        // Nothing left: the list's default, as for an unset one.
        if (kept.isEmpty())
            qunsetenv(variable);
        else
            qputenv(variable, QFile::encodeName(kept.join(QLatin1Char(':'))));
    }
}

void useJapaneseSystemLocale()
{
    // Qt reads the system locale from the environment once, at its first
    // use; the C library, set up later by the application object, keeps
    // the user's own settings.
    const bool wasSet = qEnvironmentVariableIsSet("LC_ALL");
    const QByteArray previous = qgetenv("LC_ALL");
    qputenv("LC_ALL", "ja_JP.UTF-8");
    (void)QLocale::system().name();
    if (wasSet)
        qputenv("LC_ALL", previous);
    else
        qunsetenv("LC_ALL");
}

bool installQtTranslation()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto *translator = new QTranslator(app);
    const bool loaded = translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
                        && QCoreApplication::installTranslator(translator);
    if (!loaded)
        delete translator;
    // Installed last, asked first: the texts Qt's translation lacks.
    QCoreApplication::installTranslator(new ui::QtTextsJa(app));
    return loaded;
}

bool fnStartup()
{
    try {
        const QString folder = programFolder();
        if (isNetworkPath(folder)) {
            ui::showMessage(QStringLiteral("ネットワーク上のプログラムを実行することはできません。\n"
                                           "プログラムをローカルコンピュータにコピーして実行してください。"),
                            ui::Icon::Critical);
            return false;
        }
        gstrStartupDir = QDir::currentPath();
        SetFolderGlobals(folder);
        if (!fnOpenDatabase())
            return false;
        if (!fnCheckFolders())
            return false;
        noticeWhatCannotBeSaved();
        keepLastPrinterInSettings();
        InitDenpyoListColumns();
        InitDenpyoKensakuItems();
        InitCustomerKensakuItems();
        InitShohinKensakuItems();
        return true;
    } catch (const FolderError &e) {
        // The sentence names the folder and why; an error number tells the
        // user nothing.
        ui::showMessage(e.description());
    } catch (const text::TextFileError &e) {
        ui::showMessage(e.message());
    } catch (const std::exception &e) {
        ui::showMessage(databaseFailureText(e));
    }
    return false;
}

bool fnOpenDatabase()
{
    // A folder or a pipe in the file's place is named as what it is; a pipe
    // is never opened, which would wait for a writer.
    if (const QString kind = text::nonFileKind(gstrDatabasePath); !kind.isEmpty()) {
        exclamation(QStringLiteral("データベース(%1)はファイルではなく%2です。").arg(gstrDatabasePath, kind));
        return false;
    }
    // Only a file that is not there "does not exist"; one that cannot be
    // reached is told why (a symbolic link in a loop, a folder on the way
    // the user may not open).
    if (const int error = reachError(gstrDatabasePath)) {
        exclamation(error == ENOENT ? QStringLiteral("データベース(%1)が存在しません。").arg(gstrDatabasePath)
                                    : QStringLiteral("データベース(%1)を開けません。").arg(gstrDatabasePath)
                                          + text::reachFailureReason(error, gstrDatabasePath));
        return false;
    }
    try {
        gConnection = db::Connection::open(gstrDatabasePath);
        if (!isProgramDatabase(*gConnection)) {
            gConnection.reset();
            exclamation(QStringLiteral("ファイル(%1)はこのプログラムのデータベースではありません。").arg(gstrDatabasePath));
            return false;
        }
        BasicInfo info;
        info.Initialize();
        info.Load(QStringLiteral("DatabaseVersion"));
        const qint32 version = info.LongValue();
        if (version != kDatabaseVersion) {
            exclamation(QStringLiteral("システムのバージョンとデータベースのバージョンが一致していません。\n"
                                       "システムバージョン：%1\n"
                                       "データベースバージョン：%2")
                            .arg(kDatabaseVersion)
                            .arg(version));
            return false;
        }
        UpgradeSchema(*gConnection);
    } catch (const db::DbError &e) {
        exclamation(e.description());
        return false;
    }
    return true;
}

bool fnCheckFolders()
{
    for (const DataFolder &f : dataFolders()) {
        const QString &path = *f.global;
        if (fnFolderExists(path))
            continue;
        // Something else in the folder's place is named as what it is, and
        // a folder that cannot be reached is told why.
        const QString place = QDir::cleanPath(path);
        const int error = reachError(place);
        if (!error) {
            const QString kind = text::nonFileKind(place);
            exclamation(QStringLiteral("%1(%2)はフォルダーではなく%3です。")
                            .arg(f.name, place, kind.isEmpty() ? QStringLiteral("ファイル") : kind));
        } else if (error == ENOENT) {
            exclamation(f.name + (f.pathInMessage ? QStringLiteral("(%1)").arg(path) : QString())
                        + QStringLiteral("が存在しません。"));
        } else {
            exclamation(QStringLiteral("%1(%2)を開けません。").arg(f.name, place)
                        + text::reachFailureReason(error, place));
        }
        return false;
    }
    return true;
}

void CloseDatabase()
{
    gConnection.reset();
}
