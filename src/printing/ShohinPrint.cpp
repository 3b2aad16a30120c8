/*
 * Puts a product's fields into a report, either as page items of a one-product sheet through
 * PrintRecordSheet or as detail items of one row per product through PrintRecordList. The same
 * item setter serves both; only the report part differs.
 */
#include "printing/ShohinPrint.h"

#include "model/Shohin.h"
#include "printing/PrintValues.h"
#include "printing/RecordPrint.h"
#include "printing/clsReportPrint.h"

namespace {

// The product's items, as page items of a sheet or detail items of a row.
void setShohinItems(clsReportPrint &report, ReportPart part, const Shohin &s)
{
    // Each item goes to the page or to the current detail row, according to part.
    const auto set = [&](const QString &name, const QVariant &value) { SetReportData(report, part, name, value); };
    set(QStringLiteral("商品ID"), s.ShohinID());
    set(QStringLiteral("品番"), s.Number());
    set(QStringLiteral("品名"), s.Name());
    set(QStringLiteral("品名１－２５"), fnNameHead(s.Name()));
    set(QStringLiteral("品名２６－５０"), fnNameTail(s.Name()));
    set(QStringLiteral("製造元"), s.Maker());
    set(QStringLiteral("単価"), double(s.Tanka()));
    set(QStringLiteral("単位"), s.Tanni());
    // The memo lines come after the other items, into the same part.
    SetMemoLines(report, part, s.Memo());
}

} // namespace

bool PrintShohin(const Shohin &shohin, const QString &formFolder, const QString &formName,
                 const QDateTime &printDate, QWidget *parent)
{
    const auto setItems = [&](clsReportPrint &report) { setShohinItems(report, ReportPart::Page, shohin); };
    return PrintRecordSheet(setItems, formFolder, formName, printDate, parent);
}

void AddShohinListRow(clsReportPrint &report, const QString &shohinID)
{
    Shohin s;
    s.Load(shohinID);
    // The row is added first so that the detail items below land on it.
    report.AddDetailData();
    setShohinItems(report, ReportPart::Detail, s);
}

bool PrintShohinList(const QString &formFolder, const QString &formName, const QDateTime &printDate,
                     const QStringList &shohinIDs, const QString &savePath, QWidget *parent)
{
    // AddShohinListRow is the row callback; PrintRecordList skips shohinIDs[0].
    return PrintRecordList(AddShohinListRow, formFolder, formName, printDate, shohinIDs, savePath, parent);
}
