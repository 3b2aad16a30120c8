/*
 * Feeds page items and detail rows into the shared report data, then runs a print form over them,
 * either straight to the print dialog or through a preview that can write the pages out. Both
 * runners start with loadInto. When the layout cannot be read, loadInto tells the user and the
 * runner returns false without running anything. Problems gathered while collecting or running are
 * kept in a list numbered from 1. They are shown after the report object has been destroyed.
 */
#include "printing/clsReportPrint.h"

#include "platform/report/LayoutFile.h"
#include "platform/report/PageFile.h"
#include "platform/report/PageOutput.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"
#include "printing/ActiveReport1.h"
#include "printing/ReportGlobal.h"

#include <memory>
#include <utility>

namespace {

bool loadInto(ActiveReport1 &report, const QString &rpxFilePath, QWidget *parent)
{
    try {
        report.loadLayout(rpxFilePath);
        return true;
    } catch (const report::LayoutError &e) {
        ui::showMessage(QStringLiteral("印刷フォームを読み込めませんでした。\r\n") + e.message(), ui::Icon::Critical,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
        return false;
    }
}

} // namespace

clsReportPrint::clsReportPrint()
{
    ClearReportData();
}

void clsReportPrint::SetPageData(QString inName, QVariant inValue)
{
    garrReportPageData.append({std::move(inName), std::move(inValue)});
}

void clsReportPrint::AddDetailData()
{
    // Records where the next row's items will begin. For example, after three items have been set,
    // the new row's entry is 3, so that row's items start at offset 3 of the detail data.
    garrReportDetailIndex.append(int(garrReportDetailData.size()));
}

void clsReportPrint::SetDetailData(QString inName, QVariant inValue)
{
    // When no row has been opened, the item is still appended, and the recorded message is the
    // only trace of the problem.
    if (ReportDetailRowsCollected() == 0)
        AddErrorMessage(QStringLiteral("SetDetailData:詳細データインデックスが設定されていません"));
    garrReportDetailData.append({std::move(inName), std::move(inValue)});
}

int clsReportPrint::GetErrorMessageCount() const
{
    // Slot 0 holds no message, so the count is the size less one.
    return int(garrReportErrorMessage.size()) - 1;
}

QString clsReportPrint::GetErrorMessage(int iIndex) const
{
    // Index 0 and any index past the end give an empty string.
    return iIndex >= 1 && iIndex < garrReportErrorMessage.size() ? garrReportErrorMessage[iIndex] : QString();
}

void clsReportPrint::ShowErrorMessages(QWidget *parent) const
{
    if (GetErrorMessageCount() == 0)
        return;
    QString text;
    for (int i = 1; i <= GetErrorMessageCount(); ++i)
        text += GetErrorMessage(i) + QStringLiteral("\r\n");
    ui::showMessage(text, ui::Icon::None, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}

bool clsReportPrint::ReportPrint(const QString &rpxFilePath, QWidget *parent)
{
    auto report = std::make_unique<ActiveReport1>();
    if (!loadInto(*report, rpxFilePath, parent))
        return false;
    report->run();
    report::printWithDialog(report->pages(), parent);
    report.reset();
    ShowErrorMessages(parent);
    return true;
}

bool clsReportPrint::ReportPrintView(const QString &rpxFilePath, const QString &savePath, QWidget *parent)
{
    auto report = std::make_unique<ActiveReport1>();
    if (!loadInto(*report, rpxFilePath, parent))
        return false;
    report->SavePath = savePath;
    report->ShowPreview(parent);
    QString failure;
    try {
        report->Terminate();
    } catch (const report::PageFileError &e) {
        failure = e.message();
    } catch (const text::TextFileError &e) {
        failure = e.message();
    }
    if (!failure.isEmpty())
        ui::showMessage(QStringLiteral("印刷したページを保存できませんでした。\r\n") + failure, ui::Icon::Critical,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
    report.reset();
    ShowErrorMessages(parent);
    return failure.isEmpty();
}
