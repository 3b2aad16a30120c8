#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

DbError::DbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

DbError DbError::inEngineWords(int number, const QString &words)
{
    DbError error(number, words);
    error.m_engineWords = true;
    return error;
}

StoredValueError::StoredValueError(const QString &column, const QString &found)
    : StoredValueError(column, found, QString(),
                       QStringLiteral("データベースの「%1」に%2が保存されています。").arg(column, found))
{
}

StoredValueError::StoredValueError(const QString &column, const QString &found, const QString &record,
                                   const QString &description)
    : DbError(SQLITE_MISMATCH, description), m_column(column), m_found(found), m_record(record)
{
}

StoredValueError StoredValueError::ofRecord(const QString &record, const QString &remedy) const
{
    return StoredValueError(m_column, m_found, record,
                            QStringLiteral("%1 の「%2」に%3が保存されています。").arg(record, m_column, m_found)
                                + remedy);
}

} // namespace db
