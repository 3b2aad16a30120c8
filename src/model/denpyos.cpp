/*
 * Lists slips. selectPart builds SELECT DISTINCT over 伝票テーブル, inner-joined to 明細テーブル when a line
 * condition is given. listStatement adds the ORDER BY, and countStatement counts the same set.
 * load runs the list statement, converts each row into a DenpyoDisplay with shared text and date
 * caches, and can stop once limit+1 rows are read. LoadWithLimit removes the rows a call appended
 * when the list is refused or fails.
 */
#include "model/denpyos.h"

#include "core/Globals.h"
#include "model/RecordFields.h"
#include "model/UnreadableRecord.h"
#include "platform/db/DbError.h"

namespace {

// The list statement up to, not including, its ORDER BY.
QString selectPart(const QString &columns, const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE)
{
    // DISTINCT folds the repeated slip rows that the join yields when several lines match.
    QString sql = QStringLiteral("SELECT DISTINCT ") + columns + QStringLiteral(" FROM 伝票テーブル ");
    if (!strSQLMEISAIWHERE.isEmpty())
        sql += QStringLiteral(" INNER JOIN 明細テーブル ON (伝票テーブル.伝票番号 = 明細テーブル.伝票番号 AND ")
               + strSQLMEISAIWHERE + QStringLiteral(")");
    return sql + recordfields::whereClause(strSQLWHERE);
}

} // namespace

QString denpyos::listStatement(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                               const QString &strSQLORDER)
{
    return selectPart(QStringLiteral("伝票テーブル.*"), strSQLWHERE, strSQLMEISAIWHERE) + QStringLiteral(" ORDER BY ") + strSQLORDER
           + QStringLiteral(";");
}

QString denpyos::countStatement(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                                const QString &strSQLORDER)
{
    // The order changes no count. 伝票番号 is the key: without a line
    // condition every row is one slip, and with one each slip counts once.
    Q_UNUSED(strSQLORDER);
    // Without a line condition, the count comes straight from 伝票テーブル. With one, it counts the rows
    // of the same DISTINCT 伝票番号 selection, one per slip.
    if (strSQLMEISAIWHERE.isEmpty())
        return QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル") + recordfields::whereClause(strSQLWHERE);
    return QStringLiteral("SELECT COUNT(*) FROM (")
           + selectPart(QStringLiteral("伝票テーブル.伝票番号"), strSQLWHERE, strSQLMEISAIWHERE) + QStringLiteral(")");
}

void denpyos::Load(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                   const QString &strSQLORDER)
{
    // A limit of -1 makes asked -1, which read (starting at 1) never equals, so the empty proceed
    // is never called.
    load(strSQLWHERE, strSQLMEISAIWHERE, strSQLORDER, -1, {});
}

bool denpyos::load(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE, const QString &strSQLORDER,
                   qint32 limit, const std::function<bool()> &proceed)
{
    db::Statement st = connection().prepare(listStatement(strSQLWHERE, strSQLMEISAIWHERE, strSQLORDER));
    const auto column = [&st](const char16_t *name) { return st.columnIndex(QString::fromUtf16(name)); };
    const int denpyoID = column(u"伝票番号");
    const int customerID = column(u"顧客ID");
    const int nouki = column(u"納期");
    const int customerName = column(u"顧客名");
    const int customerBumon = column(u"顧客部門");
    const int total = column(u"合計消費税込み");
    const int mitsumori = column(u"見積もり");
    const int mitsumoriDate = column(u"見積もり日付");
    const int juchu = column(u"受注");
    const int juchuDate = column(u"受注日付");
    const int nouhin = column(u"納品");
    const int nouhinDate = column(u"納品日付");
    const int seikyu = column(u"請求");
    const int seikyuDate = column(u"請求日付");
    const int nyukin = column(u"入金");
    const int nyukinDate = column(u"入金日付");
    const int insertDate = column(u"作成日付");
    const int modifyDate = column(u"更新日付");

    // Both caches live for this call only.
    recordfields::SharedTexts texts;
    recordfields::DateReader dates;
    // Blank texts and dates leave the row's empty text and zero date.
    const auto setText = [&](int column, auto &&set) {
        // Blankness is judged on the raw bytes, so Null and empty both leave the setter uncalled.
        const QByteArrayView bytes = st.utf8(column);
        if (!bytes.isEmpty())
            set(texts.get(bytes));
    };
    const auto setDate = [&](int column, auto &&set) {
        const QByteArrayView bytes = st.utf8(column);
        if (!bytes.isEmpty())
            set(dates.read(st, column, bytes));
    };

    // The question comes with the row after the limit, once.
    const qint64 asked = limit < 0 ? -1 : qint64(limit) + 1;
    qint64 read = 0;
    while (st.step()) {
        auto row = std::make_shared<DenpyoDisplay>();
        DenpyoDisplay &r = *row;
        try {
            // A Null 伝票番号 leaves the row's default ID.
            if (!st.isNull(denpyoID))
                r.setDenpyoID(recordfields::int32(st, denpyoID));
            setText(customerID, [&](const QString &v) { r.setCustomerID(v); });
            setDate(nouki, [&](const QDateTime &v) { r.setNouki(v); });
            setText(customerName, [&](const QString &v) { r.setCustomerName(v); });
            setText(customerBumon, [&](const QString &v) { r.setCustomerBumon(v); });
            // The total and the five flags must be present: Null throws, and so does a total out
            // of qint32 range.
            r.setSummeryWithShouhizei(recordfields::int32(st, total));
            r.setMitsumori(recordfields::flag(st, mitsumori));
            setDate(mitsumoriDate, [&](const QDateTime &v) { r.setMitsumoriDate(v); });
            r.setJuchu(recordfields::flag(st, juchu));
            setDate(juchuDate, [&](const QDateTime &v) { r.setJuchuDate(v); });
            r.setNouhin(recordfields::flag(st, nouhin));
            setDate(nouhinDate, [&](const QDateTime &v) { r.setNouhinDate(v); });
            r.setSeikyu(recordfields::flag(st, seikyu));
            setDate(seikyuDate, [&](const QDateTime &v) { r.setSeikyuDate(v); });
            r.setNyukin(recordfields::flag(st, nyukin));
            setDate(nyukinDate, [&](const QDateTime &v) { r.setNyukinDate(v); });
            setDate(insertDate, [&](const QDateTime &v) { r.setInsertDate(v); });
            setDate(modifyDate, [&](const QDateTime &v) { r.setModifyDate(v); });
        } catch (const db::StoredValueError &error) {
            // The ID is read again as text for the message; a text that is no number gives 0.
            throw unreadable::ofSlip(error, st.text(denpyoID).toLongLong());
        }
        m_rows.push_back(std::move(row));
        // The row is appended before the question, so a refused load leaves limit+1 rows for
        // LoadWithLimit to take back.
        if (++read == asked && !proceed())
            return false;
    }
    return true;
}

qint32 denpyos::CountCheck(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                           const QString &strSQLORDER) const
{
    db::Statement st = connection().prepare(countStatement(strSQLWHERE, strSQLMEISAIWHERE, strSQLORDER));
    // The result of step is not checked, since COUNT(*) always yields one row.
    st.step();
    return recordfields::int32(st, 0);
}

bool denpyos::LoadWithLimit(const QString &strSQLWHERE, const QString &strSQLMEISAIWHERE,
                            const QString &strSQLORDER, qint32 limit, const std::function<bool()> &proceed)
{
    // Only rows appended by this call lie past before, so resizing back removes just those.
    const std::size_t before = m_rows.size();
    bool loaded = false;
    try {
        loaded = load(strSQLWHERE, strSQLMEISAIWHERE, strSQLORDER, limit, proceed);
    } catch (...) {
        // The appended rows are removed before the error is passed on.
        m_rows.resize(before);
        throw;
    }
    if (!loaded)
        m_rows.resize(before);
    return loaded;
}
