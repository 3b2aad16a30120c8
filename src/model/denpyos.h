#pragma once

#include "model/DenpyoDisplay.h"
#include "model/RowList.h"

#include <QString>
#include <functional>

// Slip rows matching a condition, positions 1 to Count. The three texts of
// Load and CountCheck are SQL fragments built by the caller (a filter
// compiler, the main window) and go into the statement as given:
// strSQLWHERE a condition on 伝票テーブル or "", strSQLMEISAIWHERE a
// condition on 明細テーブル or "" (a slip is listed once when any of its
// lines meets it), strSQLORDER the ORDER BY list (never empty).
class denpyos : public RowList<DenpyoDisplay> {
public:
    // Appends one row per matching slip. Throws db::DbError; rows appended
    // before an error stay.
    void Load(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE, const QString &strSQLORDER);
    // The number of slips Load would append with the same texts.
    qint32 CountCheck(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                      const QString &strSQLORDER) const;

    // Load with a check of the count: once more than `limit` slips have
    // been read, `proceed` is asked whether the rest are wanted, and the
    // rows are appended only when it answers true; returns whether they
    // were (true as well when no more than `limit` match). One run of the
    // list statement serves both: a refused list is read no further than
    // its limit. Throws db::DbError, then appending nothing.
    bool LoadWithLimit(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE, const QString &strSQLORDER,
                       qint32 limit, const std::function<bool()> &proceed);

    // The statements Load and CountCheck run.
    static QString listStatement(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                                 const QString &strSQLORDER);
    static QString countStatement(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                                  const QString &strSQLORDER);

private:
    // Load; with a limit of 0 or more, proceed() is asked after the row
    // past it, and a false answer ends the reading (returning false, the
    // rows read so far left for the caller to take back).
    bool load(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE, const QString &strSQLORDER,
              qint32 limit, const std::function<bool()> &proceed);
};
