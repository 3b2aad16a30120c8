/*
 * Builds the program's database errors: each keeps its engine result code and its description,
 * once as a QString and once as the std::runtime_error message. A StoredValueError always carries
 * SQLITE_MISMATCH, and ofRecord turns it into a new error whose sentence names the record.
 */
#include "platform/db/DbError.h"

#include <sqlite3.h>

namespace db {

DbError::DbError(int number, const QString &description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

DbError DbError::inEngineWords(int number, const QString &words)
{
    // The flag is set after construction, so the public constructor always yields an error in this
    // layer's own words.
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
    // "伝票№ 000000123 の", "顧客「K01」の": no blank after a closing bracket.
    const QString of = record.endsWith(QStringLiteral("」")) ? QStringLiteral("の") : QStringLiteral(" の");
    // The copy keeps column and found value and fills in the record; the original error is left
    // unchanged.
    return StoredValueError(m_column, m_found, record,
                            QStringLiteral("%1%2「%3」に%4が保存されています。").arg(record, of, m_column, m_found)
                                + remedy);
}

} // namespace db
