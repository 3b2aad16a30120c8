/*
 * Holds per-kind facts for the three search filter kinds and builds filter file paths from names.
 * The facts are a display word, a file extension, a folder and a search item table. A static table
 * indexed by the kind's integer value supplies them. filePath checks the name and joins folder,
 * name and extension, and exists and savedNames apply the same name check. ensureTemporaryFilter
 * writes an empty filter file under the temporary name when none exists.
 */
#include "filters/SearchFilterKind.h"

#include "core/Globals.h"
#include "core/Routines.h"
#include "filters/SearchFilterFile.h"

#include <QDir>
#include <QFileInfo>

namespace searchfilter {
namespace {

// Indexed by SearchFilterKind.
struct KindInfo {
    QString objectName;
    QString extension;
    // These are pointers to the globals, so folder and itemTable read the current value on every
    // call rather than a value taken when the table was built.
    QString *folder;
    QStringList *items;
};

const KindInfo &info(SearchFilterKind kind)
{
    // info indexes by int(kind), so these entries must stay in the enum's order.
    static const KindInfo kinds[] = {
        {QStringLiteral("伝票"), QStringLiteral(".dkj"), &gstrDenpyoKensakuFilterFolder,
         &garrDenpyoKensakuItems},
        {QStringLiteral("顧客"), QStringLiteral(".ckj"),
         &gstrCustomerKensakuFilterFolder, &garrCustomerKensakuItems},
        {QStringLiteral("商品"), QStringLiteral(".skj"), &gstrShohinKensakuFilterFolder,
         &garrShohinKensakuItems},
    };
    return kinds[int(kind)];
}

} // namespace

QString objectName(SearchFilterKind kind)
{
    return info(kind).objectName;
}

std::optional<SearchFilterKind> kindFromObjectName(const QString &name)
{
    // The comparison is exact; a name matching no kind's display word gives nullopt.
    for (auto kind : {SearchFilterKind::Denpyo, SearchFilterKind::Customer, SearchFilterKind::Shohin}) {
        if (objectName(kind) == name)
            return kind;
    }
    return std::nullopt;
}

QString folder(SearchFilterKind kind)
{
    return *info(kind).folder;
}

QString extension(SearchFilterKind kind)
{
    return info(kind).extension;
}

bool isValidName(const QString &name)
{
    // A name of only blanks, ".", or ".." is refused.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        // Either slash would make the name a path into another folder, and a NUL character is
        // refused as well.
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.isNull())
            return false;
    }
    return true;
}

// Every path built from a filter name is built here.
QString filePath(SearchFilterKind kind, const QString &name)
{
    if (!isValidName(name))
        throw InvalidFilterName(QStringLiteral("%1検索フィルター名(%2)はファイル名に使えません。")
                                    .arg(objectName(kind), name));
    // No separator is added here, so the folder string must already end with one.
    return folder(kind) + name + extension(kind);
}

bool exists(SearchFilterKind kind, const QString &name)
{
    // Checking the name first makes an invalid name return false instead of throwing from
    // filePath.
    return isValidName(name) && QFileInfo(filePath(kind, name)).isFile();
}

const QStringList &itemTable(SearchFilterKind kind)
{
    return *info(kind).items;
}

QStringList savedNames(SearchFilterKind kind)
{
    const QString ext = extension(kind);
    QStringList names;
    // The pattern match is case-insensitive on some systems only; compare
    // the extension ourselves so every platform lists the same filters.
    const QStringList entries = listFolder(folder(kind), {}, QDir::Files);
    for (const QString &fileName : entries) {
        // The size check skips a file named only the extension. The case-insensitive comparison
        // lists "X.DKJ" as "X" on every platform.
        if (fileName.size() <= ext.size() || !fileName.endsWith(ext, Qt::CaseInsensitive))
            continue;
        const QString name = fileName.left(fileName.size() - ext.size());
        // The temporary filter is kept out of the list, and names filePath would refuse are
        // skipped.
        if (name != kTemporaryName && isValidName(name))
            names << name;
    }
    names.sort();
    return names;
}

void ensureTemporaryFilter(SearchFilterKind kind)
{
    // An empty SearchFilterFile writes no lines, and parse accepts an empty line list as a filter
    // with no fields.
    if (!exists(kind, kTemporaryName))
        SearchFilterFile().write(filePath(kind, kTemporaryName));
}

} // namespace searchfilter
