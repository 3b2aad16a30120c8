#pragma once

#include "core/DateValue.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"

#include <QDateTime>

// Records the tests start from (the customer and product the slips are made
// out to and of, the slips the exchange tests copy); each test sets on them
// what it is about.
namespace samples {

// Customer A1, 山田商店 (やまだ).
inline Customer yamada()
{
    Customer c;
    c.setCustomerID(QStringLiteral("A1"));
    c.setNameKana(QStringLiteral("やまだ"));
    c.setNameKnj(QStringLiteral("山田商店"));
    return c;
}

// The same with the address the editors show: 〒1234567, 東京都,
// 03-1111-2222.
inline Customer yamadaWithAddress()
{
    Customer c = yamada();
    c.setPostNumber(QStringLiteral("1234567"));
    c.setAddress1(QStringLiteral("東京都"));
    c.setPhone(QStringLiteral("03-1111-2222"));
    return c;
}

// Product P1, 鉛筆 (HB-1), 100 a 本.
inline Shohin pencil()
{
    Shohin p;
    p.setShohinID(QStringLiteral("P1"));
    p.setNumber(QStringLiteral("HB-1"));
    p.setName(QStringLiteral("鉛筆"));
    p.setTanka(100);
    p.setTanni(QStringLiteral("本"));
    return p;
}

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

// Slip 5 of yamada(), due 2026/12/01, with one line: 2 of pencil() at its
// price, without its number.
inline void fillPencilSlip(Denpyo &slip)
{
    const Customer customer = yamada();
    const Shohin product = pencil();
    slip.setDenpyoID(5);
    slip.setNouki(QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    slip.setCustomerID(customer.CustomerID());
    slip.setCustomerName(customer.NameKnj());
    Meisai &line = slip.Meisais().Add();
    line.setItemID(product.ShohinID());
    line.setItemName(product.Name());
    line.setItemTanka(product.Tanka());
    line.setItemSuryo(2);
    line.setItemTanni(product.Tanni());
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
