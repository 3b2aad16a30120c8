/*
 * Reads stored rows back as text, finds the schema and sample paths, and builds a test's program
 * folder. The constructors make the folder tree and then a database, either from the schema or by
 * copying one. open() then enters the folder, sets the globals, opens the global connection and
 * runs the Init calls. OpenedProgramFolder drops that connection when it ends.
 */
#include "TestSupport.h"

#include "core/Settings.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/Tables.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>

namespace testsupport {

QString storedRows(const QString &sql)
{
    db::Statement query = connection().prepare(sql);
    QStringList rows;
    while (query.step()) {
        QStringList columns;
        for (int c = 0; c < query.columnCount(); ++c)
            columns << query.text(c);
        // Each row's columns are joined by '|' and rows by newlines; a query that returns no rows
        // gives an empty string.
        rows << columns.join(QLatin1Char('|'));
    }
    return rows.join(QLatin1Char('\n'));
}

QString storedSlip(int slip, const QString &lineColumns)
{
    const QString number = QString::number(slip);
    QStringList parts{storedRows(QStringLiteral("SELECT 顧客ID, 納期 FROM 伝票テーブル WHERE 伝票番号 = %1").arg(number)),
                      storedRows(QStringLiteral("SELECT 商品ID, printf('%g', 数量), %1 FROM 明細テーブル WHERE 伝票番号 = %2 "
                                                "ORDER BY 明細番号")
                                     .arg(lineColumns, number))};
    // Removes every empty part, so a slip with no header row or no lines leaves no stray newline.
    parts.removeAll(QString());
    return parts.join(QLatin1Char('\n'));
}

QList<CheckoutPath> checkoutPaths()
{
    return {{QStringLiteral("QVX_SCHEMA_SQL"), QStringLiteral(QVX_SCHEMA_SQL)},
            {QStringLiteral("QVX_SAMPLES"), QStringLiteral(QVX_SAMPLES)}};
}

QString checkoutPath(const QString &variable)
{
    // An environment variable of the same name overrides the path built in.
    const QString copy = qEnvironmentVariable(variable.toLatin1().constData());
    if (!copy.isEmpty())
        return copy;
    for (const CheckoutPath &path : checkoutPaths())
        if (path.variable == variable)
            return path.path;
    qFatal("no such path of the checkout: %s", qPrintable(variable));
    return QString();
}

QString samplesFolder()
{
    return checkoutPath(QStringLiteral("QVX_SAMPLES"));
}

QString schemaSql()
{
    QFile f(checkoutPath(QStringLiteral("QVX_SCHEMA_SQL")));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    return QString::fromUtf8(f.readAll());
}

QString createFreshDatabase(const QString &path)
{
    // The same step the program folder's database comes from (qvx_dbinit).
    if (!db::Connection::createFile(path, schemaSql()))
        qFatal("a file is already at %s", qPrintable(path));
    return path;
}

void useEarlierSchema(const QString &path)
{
    auto c = db::Connection::open(path);
    // Drops each of the two date indexes and makes it again over Mid(…,1,10) of 作成日付 or 更新日付.
    for (const char *day : {"作成日", "更新日"}) {
        const QString name = QString::fromUtf8(day);
        c->exec(QStringLiteral("DROP INDEX 伝票テーブル_%1").arg(name));
        c->exec(QStringLiteral("CREATE INDEX 伝票テーブル_%1 ON 伝票テーブル (Mid(%1付,1,10))").arg(name));
    }
}

// These folders are made under Define/ in every test program folder, next to
// DATABASE/TsukiSeikyusho.
static const char *const kDefineFolders[] = {
    "DenpyoKensakuFilter", "CustomerKensakuFilter", "ShohinKensakuFilter",
    "DenpyoPrintForm", "DenpyoListPrintForm", "TsukiSeikyushoPrintForm",
    "CustomerPrintForm", "CustomerListPrintForm", "ShohinPrintForm", "ShohinListPrintForm"};

static void makeFolders(const QString &path)
{
    QDir d(path);
    d.mkpath(QStringLiteral("DATABASE/TsukiSeikyusho"));
    for (const char *f : kDefineFolders)
        d.mkpath(QStringLiteral("Define/") + QLatin1String(f));
}

ProgramFolder::ProgramFolder()
{
    makeFolders(path());
    createFreshDatabase(databasePath());
}

ProgramFolder::ProgramFolder(const QString &database)
{
    makeFolders(path());
    // QFile::copy fails when a file is already at the target, and then the process stops.
    if (!QFile::copy(database, databasePath()))
        qFatal("cannot copy %s", qPrintable(database));
}

void ProgramFolder::enter() const
{
    setProgramFolder(path());
    QDir::setCurrent(path());
}

void ProgramFolder::open()
{
    // Entering first makes path() the program folder and the current folder before the globals are
    // set from it.
    enter();
    gstrStartupDir = path();
    SetFolderGlobals(path());
    gConnection = db::Connection::open(databasePath());
    keepLastPrinterInSettings();
    InitDenpyoListColumns();
    InitDenpyoKensakuItems();
    InitCustomerKensakuItems();
    InitShohinKensakuItems();
}

OpenedProgramFolder::~OpenedProgramFolder()
{
    // Drops the global connection that open() set.
    gConnection.reset();
}

} // namespace testsupport
