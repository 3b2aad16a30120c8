/*
 * Wraps one engine statement: binding parameters, stepping it, and reading columns as QVariant,
 * text, UTF-8 view, whole number or real. Engine result codes go through the owning Connection's
 * check and failure, so each failure arrives as a DbError. A stored value that cannot be read as
 * asked throws a StoredValueError naming the column and quoting the value. A statement built with
 * a cache is handed back to it on release, together with its SQL text and generation. One built
 * without a cache is finalized. Moves pass ownership, so each engine statement is released exactly
 * once.
 */
#include "platform/db/Statement.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementCache.h"

#include <cmath>
#include <sqlite3.h>

namespace db {

Statement::Statement(Connection *connection, sqlite3_stmt *stmt, QString sql)
    : m_connection(connection), m_stmt(stmt), m_sql(std::move(sql))
{
}

// The generation is kept only to be handed back to the cache with the statement in release().
Statement::Statement(Connection *connection, sqlite3_stmt *stmt, QString sql, std::shared_ptr<StatementCache> cache,
                     quint64 generation)
    : m_connection(connection), m_stmt(stmt), m_sql(std::move(sql)), m_cache(std::move(cache)),
      m_generation(generation)
{
}

Statement::Statement(Statement &&other) noexcept
    : m_connection(other.m_connection), m_stmt(other.m_stmt), m_sql(std::move(other.m_sql)),
      m_cache(std::move(other.m_cache)), m_generation(other.m_generation), m_columns(std::move(other.m_columns)), m_asked(std::move(other.m_asked))
{
    // The source no longer owns the engine statement, so its destructor releases nothing.
    other.m_stmt = nullptr;
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement held so far is given back or finalized before this object takes over the
        // other's.
        release();
        m_connection = other.m_connection;
        m_stmt = other.m_stmt;
        m_sql = std::move(other.m_sql);
        m_cache = std::move(other.m_cache);
        m_generation = other.m_generation;
        m_columns = std::move(other.m_columns);
        m_asked = std::move(other.m_asked);
        other.m_stmt = nullptr;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::release() noexcept
{
    if (!m_stmt)
        return;
    // A cached statement goes back under the same SQL text and generation it was handed out with.
    if (m_cache)
        m_cache->giveBack(m_sql, m_stmt, m_generation);
    else
        sqlite3_finalize(m_stmt);
    m_stmt = nullptr;
}

void Statement::check(int rc) const
{
    m_connection->check(rc);
}

int Statement::paramIndex(const QString &name) const
{
    const int index = sqlite3_bind_parameter_index(m_stmt, name.toUtf8().constData());
    // The engine answers 0 for a name the statement does not contain. The name must be spelt with
    // its prefix, as in the SQL (":name").
    if (index == 0)
        throw DbError(SQLITE_RANGE, QStringLiteral("パラメーター %1 がありません。").arg(name));
    return index;
}

Statement &Statement::bind(int index, const QVariant &value)
{
    // An invalid QVariant and a null one both bind Null.
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bindInt(index, value.toBool() ? 1 : 0);
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // Each integer type binds through toLongLong as a 64-bit integer.
        return bindInt(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bindDouble(index, value.toDouble());
    default:
        // Any other type binds its QVariant string form as text.
        return bindText(index, value.toString());
    }
}

Statement &Statement::bind(const QString &name, const QVariant &value)
{
    return bind(paramIndex(name), value);
}

Statement &Statement::bindNull(int index)
{
    check(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement &Statement::bindText(int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since utf8 is destroyed when this method
    // returns.
    check(sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement &Statement::bindInt(int index, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement &Statement::bindDouble(int index, double value)
{
    check(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

int Statement::parameterCount() const
{
    return sqlite3_bind_parameter_count(m_stmt);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The engine's message belongs to the connection; reset keeps it.
    const DbError error = m_connection->failure(rc);
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::exec()
{
    // Any rows produced are stepped over and discarded.
    while (step()) {
    }
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString &name) const
{
    // Looks first at the spellings already asked for, comparing lengths first as a cheap
    // pre-check. The second time a row loop asks for "金額", the answer comes from here without
    // case-folding.
    for (const auto &asked : m_asked) {
        if (asked.first.size() == name.size() && asked.first == name)
            return asked.second;
    }
    // The case-folded name map is built once, on the first name that is not found in m_asked. When
    // two columns share a name, the first one wins.
    if (m_columns.isEmpty()) {
        const int n = columnCount();
        for (int i = 0; i < n; ++i) {
            const QString key = columnName(i).toCaseFolded();
            if (!m_columns.contains(key))
                m_columns.insert(key, i);
        }
    }
    const auto it = m_columns.constFind(name.toCaseFolded());
    if (it == m_columns.constEnd())
        throw DbError(SQLITE_RANGE, QStringLiteral("列 %1 がありません。").arg(name));
    // At most 64 spellings are remembered. Further names are still found, but always through the
    // case-folded map.
    if (m_asked.size() < 64)
        m_asked.append({name, it.value()});
    return it.value();
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        // Integers come back as qint64 and reals as double. A blob comes back as its bytes, and
        // anything else as text.
        return QVariant(qint64(sqlite3_column_int64(m_stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, column));
    case SQLITE_NULL:
        return QVariant();
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                                   sqlite3_column_bytes(m_stmt, column)));
    default:
        return QVariant(text(column));
    }
}

QString Statement::text(int column) const
{
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    // The engine gives a null pointer for Null, which reads as an empty QString.
    if (!p)
        return QString();
    return QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, column));
}

QByteArrayView Statement::utf8(int column) const
{
    // The column's value is looked up once for its text and its length.
    // Reading it through the value calls is safe on a connection that one
    // thread uses, as this program's are.
    sqlite3_value *value = sqlite3_column_value(m_stmt, column);
    const auto *p = reinterpret_cast<const char *>(sqlite3_value_text(value));
    if (!p)
        return QByteArrayView();
    // The view points into the engine's own buffer, so it must not be kept past the next step or
    // reset.
    return QByteArrayView(p, sqlite3_value_bytes(value));
}

bool Statement::int64IfPresent(int column, qint64 &value) const
{
    // One look-up of the column for its type and its number, as utf8().
    sqlite3_value *v = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        // On Null, value is left untouched.
        return false;
    case SQLITE_INTEGER:
        value = sqlite3_value_int64(v);
        return true;
    default:
        // A real or a text goes through int64(), which converts it or throws StoredValueError.
        value = int64(column);
        return true;
    }
}

qint64 Statement::int64(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
        return sqlite3_column_int64(m_stmt, column);
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(m_stmt, column);
        // A whole real within about ±9.2e18, just under the qint64 limit, converts: 12.0 gives 12.
        // A value of 10.5, an infinity or NaN falls through to the throw.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return qint64(d);
        break;
    }
    default: {
        bool ok = false;
        // Text is read after trimming: " 42 " gives 42, while "4.2" or "abc" throws.
        const qint64 v = text(column).trimmed().toLongLong(&ok);
        if (ok)
            return v;
        break;
    }
    }
    throw StoredValueError(columnName(column), QStringLiteral("整数でない値") + quotedValue(column));
}

double Statement::real(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_NULL:
        return 0;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        // Integers are widened to double. Reals are never refused.
        return sqlite3_column_double(m_stmt, column);
    default: {
        bool ok = false;
        const double v = text(column).trimmed().toDouble(&ok);
        if (ok)
            return v;
        throw StoredValueError(columnName(column), QStringLiteral("数値でない値") + quotedValue(column));
    }
    }
}

QString Statement::quotedValue(int column) const
{
    constexpr qsizetype kShown = 20;
    const QString value = text(column);
    // A value of 25 characters is shown as its first 20 followed by "…". A value of 20 characters
    // or fewer is quoted whole.
    return QStringLiteral("「") + (value.size() > kShown ? value.left(kShown) + QStringLiteral("…") : value)
           + QStringLiteral("」");
}

} // namespace db
