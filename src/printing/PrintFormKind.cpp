/*
 * Holds the fixed table of the seven print form kinds, finds a kind by its code or by its list
 * name, and lists, locates and checks the ".rpx" layout files of a folder. Each kind reads its
 * user folder through a pointer to a global, so a later change to that global shows in
 * formFolder() and sampleFolder() without rebuilding the table.
 */
#include "printing/PrintFormKind.h"

#include "core/Globals.h"
#include "core/Routines.h"
#include "core/Startup.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

QString PrintFormKind::listName() const
{
    return displayName + QStringLiteral("印刷フォーム");
}

// Without a version folder, the sample folder is a sibling of the user folder: for
// "/a/app/DenpyoForm/" and code "Denpyo" it gives "/a/app/DenpyoPrintSampleForm/".
QString PrintFormKind::sampleFolder() const
{
    // The samples come with the version: an installed program reads them
    // from its installation.
    if (const QString version = versionFolder(); !version.isEmpty())
        return version + QStringLiteral("/Define/") + code + QStringLiteral("PrintSampleForm/");
    QString user = formFolder();
    // Every trailing slash goes so that path() yields the parent rather than the folder itself.
    while (user.endsWith(QLatin1Char('/')))
        user.chop(1);
    // No user folder, or one made only of slashes, means no sample folder either.
    if (user.isEmpty())
        return QString();
    return QFileInfo(user).path() + QLatin1Char('/') + code + QStringLiteral("PrintSampleForm/");
}

const QVector<PrintFormKind> &printFormKinds()
{
    // Built once on first call; the pointers that the lookups return point into it and stay valid
    // for the whole run.
    static const QVector<PrintFormKind> kinds = {
        {QStringLiteral("Denpyo"), QStringLiteral("伝票"), &gstrDenpyoPrintFormFolder, false, false},
        {QStringLiteral("DenpyoList"), QStringLiteral("伝票リスト"), &gstrDenpyoListPrintFormFolder, true, true},
        {QStringLiteral("TsukiSeikyusho"), QStringLiteral("月締め請求書"), &gstrTsukiSeikyushoPrintFormFolder, true,
         true},
        {QStringLiteral("Customer"), QStringLiteral("顧客"), &gstrCustomerPrintFormFolder, false, false},
        {QStringLiteral("CustomerList"), QStringLiteral("顧客リスト"), &gstrCustomerListPrintFormFolder, true, false},
        {QStringLiteral("Shohin"), QStringLiteral("商品"), &gstrShohinPrintFormFolder, false, false},
        {QStringLiteral("ShohinList"), QStringLiteral("商品リスト"), &gstrShohinListPrintFormFolder, true, false},
    };
    return kinds;
}

const PrintFormKind *printFormKindByCode(const QString &code)
{
    for (const PrintFormKind &k : printFormKinds())
        if (k.code == code)
            return &k;
    return nullptr;
}

const PrintFormKind *printFormKindByListName(const QString &listName)
{
    for (const PrintFormKind &k : printFormKinds())
        if (k.listName() == listName)
            return &k;
    return nullptr;
}

QStringList printFormNames(const QString &folder)
{
    // An empty folder yields nothing without any listing.
    if (folder.isEmpty())
        return {};
    QStringList names;
    const QStringList files = listFolder(folder, {QStringLiteral("*.rpx")}, QDir::Files, QDir::Name);
    for (const QString &file : files)
        names << file.chopped(4);
    names.sort();
    return names;
}

QString printFormPath(const QString &folder, const QString &name)
{
    // No separator is inserted, so the folder must end with one: "forms/" and "A" give
    // "forms/A.rpx".
    return folder + name + QStringLiteral(".rpx");
}

bool printFormExists(const QString &folder, const QString &name)
{
    // The exact file is tried first; only when it is missing are the names scanned ignoring case,
    // so "abc" matches "ABC.rpx".
    if (QFileInfo::exists(printFormPath(folder, name)))
        return true;
    for (const QString &other : printFormNames(folder))
        if (other.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
