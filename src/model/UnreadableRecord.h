#pragma once

#include "platform/db/DbError.h"

#include <QString>

// A record holding a stored value that does not fit its column (put in by
// another tool) cannot be read. The user is told which record it is, which
// field holds what, and what to do about it.
namespace unreadable {

// The record as the lists show it: "伝票№ 000000123", "顧客「K01」",
// "商品「S01」".
QString slipName(qint64 denpyoID);
QString customerName(const QString &customerID);
QString productName(const QString &shohinID);

// The failure told of its record, with what the user can do; a failure
// that names its record already stays as it is.
db::StoredValueError ofSlip(const db::StoredValueError &error, qint64 denpyoID);
db::StoredValueError ofCustomer(const db::StoredValueError &error, const QString &customerID);
db::StoredValueError ofProduct(const db::StoredValueError &error, const QString &shohinID);

} // namespace unreadable
