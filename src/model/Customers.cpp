/*
 * Loads customer rows from 顧客テーブル into m_rows as CustomerDisplay objects. listStatement builds the
 * query from a caller's WHERE text, passed through recordfields::whereClause, and an ORDER BY
 * text. Load prepares that query, finds each column's position by name once, then converts row
 * after row. Texts are copied as read, while the discount rate and the monthly-invoice flag go
 * through recordfields conversions whose db::StoredValueError is rethrown as an error naming the
 * customer. Load appends to m_rows without clearing it first.
 */
#include "model/Customers.h"

#include "core/Globals.h"
#include "model/RecordFields.h"
#include "model/UnreadableRecord.h"
#include "platform/db/DbError.h"


QString Customers::listStatement(const QString &strSQLWHERE, const QString &strORDERBY)
{
    QString sql = QStringLiteral("SELECT * FROM 顧客テーブル ") + recordfields::whereClause(strSQLWHERE);
    // An empty ORDER BY text falls back to the key, so rows come in 顧客ID order. Any other text
    // follows the keyword as it stands, e.g. "顧客名かな" ends the statement with " ORDER BY 顧客名かな;".
    if (strORDERBY.isEmpty())
        sql += QStringLiteral(" ORDER BY 顧客ID;");
    else
        sql += QStringLiteral(" ORDER BY ") + strORDERBY + QStringLiteral(";");
    return sql;
}

void Customers::Load(const QString &strSQLWHERE, const QString &strORDERBY)
{
    db::Statement st = connection().prepare(listStatement(strSQLWHERE, strORDERBY));
    // SELECT * leaves the column order to the table, so each position is looked up by name before
    // the first step and reused for every row.
    const int cCustomerID = st.columnIndex(QStringLiteral("顧客ID"));
    const int cNameKana = st.columnIndex(QStringLiteral("顧客名かな"));
    const int cNameKnj = st.columnIndex(QStringLiteral("顧客名漢字"));
    const int cBumon = st.columnIndex(QStringLiteral("部門"));
    const int cPostNumber = st.columnIndex(QStringLiteral("郵便番号"));
    const int cAddress1 = st.columnIndex(QStringLiteral("所在地１"));
    const int cAddress2 = st.columnIndex(QStringLiteral("所在地２"));
    const int cPhone = st.columnIndex(QStringLiteral("電話番号"));
    const int cFax = st.columnIndex(QStringLiteral("FAX番号"));
    const int cNebikiRitsu = st.columnIndex(QStringLiteral("値引率"));
    const int cMemo = st.columnIndex(QStringLiteral("メモ"));
    const int cTsukiSeikyu = st.columnIndex(QStringLiteral("月締め請求"));
    const int cShimeBi = st.columnIndex(QStringLiteral("締め日"));
    const int cSeikyushoForm = st.columnIndex(QStringLiteral("請求書フォーム"));
    while (st.step()) {
        auto row = std::make_shared<CustomerDisplay>();
        row->setCustomerID(st.text(cCustomerID));
        row->setNameKana(st.text(cNameKana));
        row->setNameKnj(st.text(cNameKnj));
        row->setBumon(st.text(cBumon));
        row->setPostNumber(st.text(cPostNumber));
        row->setAddress1(st.text(cAddress1));
        row->setAddress2(st.text(cAddress2));
        row->setPhone(st.text(cPhone));
        row->setFax(st.text(cFax));
        row->setMemo(st.text(cMemo));
        // Only these two conversions can throw db::StoredValueError here. The customer ID is
        // already set on the row, so the rethrown error can name the customer whose stored value
        // did not fit.
        try {
            row->setNebikiRitsu(recordfields::int16(st, cNebikiRitsu));
            row->setTsukiSeikyu(recordfields::flag(st, cTsukiSeikyu));
        } catch (const db::StoredValueError &error) {
            throw unreadable::ofCustomer(error, row->CustomerID());
        }
        row->setShimeBi(st.text(cShimeBi));
        row->setSeikyushoForm(st.text(cSeikyushoForm));
        m_rows.push_back(std::move(row));
    }
}
