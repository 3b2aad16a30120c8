/*
 * Adds to a StoredValueError the record it belongs to, with a message telling the user to mend the
 * stored value or, if the record is listed, to delete it and redo it. The slip, customer and
 * product forms differ only in name, kind and the redo verb.
 */
#include "model/UnreadableRecord.h"

namespace unreadable {
namespace {

db::StoredValueError of(const db::StoredValueError &error, const QString &record, const QString &kind,
                        const QString &again)
{
    // An error that already names a record is returned unchanged, so the innermost record named is
    // kept.
    if (!error.record().isEmpty())
        return error;
    // A record the list itself cannot read is not shown there to be
    // deleted: mending the value is the way that always works.
    return error.ofRecord(record, QStringLiteral("この%1は読み込めません。データベースの値を直してください"
                                                 "（一覧に表示されていれば、この%1を削除して%2こともできます）。")
                                      .arg(kind, again));
}

} // namespace

QString slipName(qint64 denpyoID)
{
    // The ID is padded with zeros to nine digits: 123 becomes "伝票№ 000000123".
    return QStringLiteral("伝票№ %1").arg(denpyoID, 9, 10, QLatin1Char('0'));
}

QString customerName(const QString &customerID)
{
    return QStringLiteral("顧客「%1」").arg(customerID);
}

QString productName(const QString &shohinID)
{
    return QStringLiteral("商品「%1」").arg(shohinID);
}

db::StoredValueError ofSlip(const db::StoredValueError &error, qint64 denpyoID)
{
    return of(error, slipName(denpyoID), QStringLiteral("伝票"), QStringLiteral("作り直す"));
}

db::StoredValueError ofCustomer(const db::StoredValueError &error, const QString &customerID)
{
    return of(error, customerName(customerID), QStringLiteral("顧客"), QStringLiteral("登録し直す"));
}

db::StoredValueError ofProduct(const db::StoredValueError &error, const QString &shohinID)
{
    return of(error, productName(shohinID), QStringLiteral("商品"), QStringLiteral("登録し直す"));
}

} // namespace unreadable
