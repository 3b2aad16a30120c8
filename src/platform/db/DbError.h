#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failure of the database engine: the engine's (extended) result code and
// its description. Every database error of the program travels as one.
class DbError : public std::runtime_error {
public:
    DbError(int number, const QString &description);

    // A failure the engine describes in its own (English) words, for which
    // this layer has no sentence of its own.
    static DbError inEngineWords(int number, const QString &words);

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    bool engineWords() const { return m_engineWords; }

private:
    int m_number;
    QString m_description;
    bool m_engineWords = false;
};

// A stored value that does not fit what the program reads from its column:
// a fraction or a text where a whole number belongs, a Null, a number out
// of range, a text that is no date. Put in by another tool, it makes its
// record unreadable until the value is mended.
class StoredValueError : public DbError {
public:
    // found: what is stored, as a noun ("整数でない値「10.5」").
    StoredValueError(const QString &column, const QString &found);

    const QString &column() const { return m_column; }
    const QString &found() const { return m_found; }
    // The record the value belongs to ("伝票№ 000000123"), empty while it
    // is not known.
    const QString &record() const { return m_record; }

    // The same failure told of its record, with what the user can do.
    StoredValueError ofRecord(const QString &record, const QString &remedy) const;

private:
    StoredValueError(const QString &column, const QString &found, const QString &record, const QString &description);

    QString m_column;
    QString m_found;
    QString m_record;
};

} // namespace db
