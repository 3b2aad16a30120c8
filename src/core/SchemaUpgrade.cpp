/*
 * Checks that an opened SQLite file holds this program's tables, and rebuilds any slip-table day
 * index whose stored SQL differs from the expected text. UpgradeSchema first collects the stale
 * indexes, then drops and recreates each one inside a single transaction.
 */
#include "core/SchemaUpgrade.h"

#include "platform/db/Connection.h"

#include <QStringList>

namespace {

struct IndexDefinition {
    const char16_t *name;
    // Compared as exact text, so any difference in spacing or case marks the index stale.
    const char16_t *sql; // exactly as tools/schema.sql creates it
};

constexpr IndexDefinition kIndexes[] = {
    {u"伝票テーブル_作成日", u"CREATE INDEX 伝票テーブル_作成日 ON 伝票テーブル (substr(作成日付,1,10))"},
    {u"伝票テーブル_更新日", u"CREATE INDEX 伝票テーブル_更新日 ON 伝票テーブル (substr(更新日付,1,10))"},
};

bool isCurrent(db::Connection &c, const IndexDefinition &index)
{
    db::Statement st = c.prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?"));
    st.bindText(1, QString::fromUtf16(index.name));
    // A missing index returns no row, so it also counts as stale.
    return st.step() && st.text(0) == QString::fromUtf16(index.sql);
}

} // namespace

bool isProgramDatabase(db::Connection &connection)
{
    static const char16_t *const tables[] = {u"基本情報テーブル", u"伝票テーブル", u"明細テーブル", u"顧客テーブル",
                                             u"商品テーブル"};
    db::Statement st = connection.prepare(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"));
    for (const char16_t *table : tables) {
        // One prepared statement is reused for every table name; the first missing table returns
        // false.
        st.reset();
        st.bindText(1, QString::fromUtf16(table));
        if (!st.step())
            return false;
    }
    return true;
}

void UpgradeSchema(db::Connection &connection)
{
    QList<const IndexDefinition *> stale;
    for (const IndexDefinition &index : kIndexes) {
        if (!isCurrent(connection, index))
            stale.append(&index);
    }
    if (stale.isEmpty())
        return;
    db::Transaction transaction(connection);
    for (const IndexDefinition *index : stale) {
        // IF EXISTS lets an index that was never built be created without error.
        connection.exec(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QString::fromUtf16(index->name)));
        connection.exec(QString::fromUtf16(index->sql));
    }
    transaction.commit();
}
