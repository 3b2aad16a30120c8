#pragma once

#include "core/DateValue.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"

#include <QDateTime>

// Records the exchange tests (clipboard text, CSV files) start from; each
// test sets on them what it is about.
namespace samples {

// Midnight of a day, local time, as the program stores dates.
inline QDateTime day(int y, int m, int d)
{
    return localDateTime(QDate(y, m, d), QTime(0, 0));
}

// Slip 123 of 山田商店 (C001, 〒1234567, 東京都千代田区), due 2025/03/31,
// its estimate stage on since 2025/03/01; no lines.
inline void fillSlip(Denpyo &d)
{
    d.setDenpyoID(123);
    d.setNouki(day(2025, 3, 31));
    d.setCustomerID(QStringLiteral("C001"));
    d.setCustomerPostNumber(QStringLiteral("1234567"));
    d.setCustomerAddress1(QStringLiteral("東京都千代田区"));
    d.setCustomerName(QStringLiteral("山田商店"));
    d.setMitsumori(true);
    d.setMitsumoriDate(day(2025, 3, 1));
}

// Slip 5 of 山田商店 (A1), due 2026/12/01, with one line: 2 本 of 鉛筆 (P1)
// at 100.
inline void fillPencilSlip(Denpyo &slip)
{
    slip.setDenpyoID(5);
    slip.setNouki(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    slip.setCustomerID(QStringLiteral("A1"));
    slip.setCustomerName(QStringLiteral("山田商店"));
    Meisai &line = slip.Meisais().Add();
    line.setItemID(QStringLiteral("P1"));
    line.setItemName(QStringLiteral("鉛筆"));
    line.setItemTanka(100);
    line.setItemSuryo(2);
    line.setItemTanni(QStringLiteral("本"));
}

// Product S01 with a quoted name, a fractional price and a memo of two lines.
inline Shohin product()
{
    Shohin s;
    s.setShohinID(QStringLiteral("S01"));
    s.setNumber(QStringLiteral("AB-1"));
    s.setName(QStringLiteral("六角ボルト \"M8\""));
    s.setMaker(QStringLiteral("日本製作所"));
    s.setTanka(12.75);
    s.setTanni(QStringLiteral("本"));
    s.setMemo(QStringLiteral("説明1\r\n説明2"));
    return s;
}

} // namespace samples
