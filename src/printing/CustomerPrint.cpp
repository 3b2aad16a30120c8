/*
 * Fills a clsReportPrint with one customer's items and hands it to the shared drivers:
 * PrintRecordSheet for a single sheet whose items are page items, PrintRecordList for a list with
 * one detail row per key. setCustomerItems holds the item names once, so a sheet and a list row
 * carry the same names and values.
 */
#include "printing/CustomerPrint.h"

#include "model/Customer.h"
#include "printing/PrintValues.h"
#include "printing/RecordPrint.h"
#include "printing/clsReportPrint.h"

namespace {

// The customer's items, as page items of a sheet or detail items of a row.
void setCustomerItems(clsReportPrint &report, ReportPart part, const Customer &c)
{
    // The part picks page or detail items, so the same names serve both prints.
    const auto set = [&](const QString &name, const QVariant &value) { SetReportData(report, part, name, value); };
    set(QStringLiteral("顧客ID"), c.CustomerID());
    set(QStringLiteral("顧客名かな"), c.NameKana());
    set(QStringLiteral("顧客名漢字"), c.NameKnj());
    set(QStringLiteral("顧客名漢字+様"), c.NameKnj() + QStringLiteral(" 様"));
    set(QStringLiteral("顧客名漢字+御中"), c.NameKnj() + QStringLiteral(" 御中"));
    set(QStringLiteral("部門"), c.Bumon());
    set(QStringLiteral("郵便番号"), fnPostNumberText(c.PostNumber()));
    set(QStringLiteral("所在地１"), c.Address1());
    set(QStringLiteral("所在地２"), c.Address2());
    set(QStringLiteral("電話番号"), c.Phone());
    set(QStringLiteral("FAX番号"), c.Fax());
    set(QStringLiteral("値引率"), qint16(c.NebikiRitsu()));
    set(QStringLiteral("月締め請求"), c.TsukiSeikyu() ? QStringLiteral("する") : QStringLiteral("しない"));
    set(QStringLiteral("締め日"), c.ShimeBi());
    set(QStringLiteral("請求書フォーム"), c.SeikyushoForm());
    // The memo lines go into the same part as the fixed items.
    SetMemoLines(report, part, c.Memo());
}

} // namespace

bool PrintCustomer(const Customer &customer, const QString &formFolder, const QString &formName,
                   const QDateTime &printDate, QWidget *parent)
{
    // The customer is captured by reference, so the lambda is only good while this call runs.
    const auto setItems = [&](clsReportPrint &report) { setCustomerItems(report, ReportPart::Page, customer); };
    return PrintRecordSheet(setItems, formFolder, formName, printDate, parent);
}

void AddCustomerListRow(clsReportPrint &report, const QString &customerID)
{
    Customer c;
    c.Load(customerID);
    // The row has to exist before its items are set, since they go into the newest detail row.
    report.AddDetailData();
    setCustomerItems(report, ReportPart::Detail, c);
}

bool PrintCustomerList(const QString &formFolder, const QString &formName, const QDateTime &printDate,
                       const QStringList &customerIDs, const QString &savePath, QWidget *parent)
{
    // AddCustomerListRow is the row callback that is handed the keys of customerIDs.
    return PrintRecordList(AddCustomerListRow, formFolder, formName, printDate, customerIDs, savePath, parent);
}
