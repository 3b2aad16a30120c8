/*
 * Runs the two record print shapes over clsReportPrint: a single-record sheet and a list of
 * records, both starting with the print date and the own company as page items. The list does not
 * add its rows up front; it registers a feed with SetReportDetailFeed that adds rows as the report
 * asks for them, removes that feed however the preview ends, and rethrows any database failure the
 * feed caught only after the report has returned.
 */
#include "printing/RecordPrint.h"

#include "printing/OwnCompanyInfo.h"
#include "printing/PrintValues.h"
#include "printing/ReportGlobal.h"
#include "printing/clsReportPrint.h"

#include "core/Globals.h"
#include "platform/db/DbError.h"
#include "platform/db/ReadTransaction.h"

#include <QScopeGuard>

#include <algorithm>
#include <exception>

bool PrintRecordSheet(const std::function<void(clsReportPrint &)> &setItems, const QString &formFolder,
                      const QString &formName, const QDateTime &printDate, QWidget *parent)
{
    clsReportPrint report;
    report.SetPageData(QStringLiteral("印刷日付"), fnReportDate(printDate));
    setItems(report);
    SetOwnCompanyPageData(report);
    // The one empty detail row gives the sheet its page; the items above are all page items.
    report.AddDetailData();
    // An empty save path is passed: the sheet is previewed only.
    return report.ReportPrintView(formFolder + formName + QStringLiteral(".rpx"), QString(), parent);
}

void SetRecordListPageData(clsReportPrint &report, const QDateTime &printDate)
{
    report.SetPageData(QStringLiteral("印刷日付"), fnReportDate(printDate));
    SetOwnCompanyPageData(report);
}

bool PrintRecordList(const std::function<void(clsReportPrint &, const QString &)> &addRow,
                     const QString &formFolder, const QString &formName, const QDateTime &printDate,
                     const QStringList &keys, const QString &savePath, QWidget *parent)
{
    const QString layoutPath = formFolder + formName + QStringLiteral(".rpx");
    clsReportPrint report;
    SetRecordListPageData(report, printDate);
    // Key 0 is not used, so reading starts at keys[1].
    qsizetype next = 1;
    std::exception_ptr failure;
    // The feed announces keys.size() - 1 rows, never fewer than 0; five keys mean four rows. Each
    // call opens its own read transaction and adds rows until the collected count reaches the
    // requested row or the keys run out.
    SetReportDetailFeed({int(std::max<qsizetype>(0, keys.size() - 1)), [&](int row) {
                             // Once a read has failed, later requests add nothing.
                             if (failure)
                                 return;
                             try {
                                 db::ReadTransaction read(connection());
                                 while (ReportDetailRowsCollected() < row && next < keys.size())
                                     addRow(report, keys[next++]);
                             } catch (const db::DbError &) {
                                 // Thrown out of the report's run it would
                                 // cross the preview's event loop.
                                 failure = std::current_exception();
                             }
                         }});
    // The feed refers to report, next and failure on this stack, so it must be cleared on every
    // exit, including a throw from ReportPrintView.
    const auto noFeed = qScopeGuard([] { SetReportDetailFeed({}); });
    const bool printed = report.ReportPrintView(layoutPath, savePath, parent);
    // A caught read failure outweighs the print result: it is thrown even when the pages were
    // shown.
    if (failure)
        std::rethrow_exception(failure);
    return printed;
}
