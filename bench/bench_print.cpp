// The slip-list print handed to a printer: the sample list form with 30,000
// listed rows (1,000 pages), printed from the preview's 印刷... to a printer
// of a private CUPS scheduler that behaves like an office printer (cups-
// filters' Generic PDF Printer driver, A4 offered, hardware margins).
//
// - BM_PrintToQueue: ours, the program's print path (report::printWithDialog)
//   from 印刷... until the job has been handed to the print system and
//   followed: the printers asked for, the print dialog (its 印刷 pressed at
//   once), the printer's state and paper, the pages written as PDF with the
//   progress window, the job sent and followed until the printer has been at
//   it for a moment.
// - BM_PrintToQueue_Raw: the same pages handed to the same printer by Qt's
//   QPrinter painting the same page items (A4, the painter moved by the
//   printer's margins so that each item prints at its place), until
//   QPainter::end() has handed the job over.
//
// The pages are laid out once beforehand; between the runs (not timed) the
// scheduler finishes every job, so that its filters do not run during the
// next. Needs root (the scheduler); otherwise both report an error.
#include "bench_support.h"

#include "PrivateCups.h"
#include "TestSupport.h"

#include "core/BasicInfo.h"
#include "core/Globals.h"
#include "model/Denpyo.h"
#include "platform/report/PageOutput.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PrintDialog.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/MessageBox.h"
#include "printing/DenpyoListPrint.h"
#include "platform/process/ProcessSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <optional>

namespace {

const QString kPrinter = QStringLiteral("office");
const QString kFormName = QStringLiteral("伝票一覧");
constexpr int kSlips = 1000;
constexpr int kListed = 30000; // every slip listed 30 times: 1,000 pages

struct Shared {
    std::optional<testsupport::PrivateCups> cups;
    std::optional<testsupport::ProgramFolder> folder;
    QVector<report::Page> pages;
};
Shared *gShared = nullptr;

void storeSlips()
{
    for (int n = 1; n <= kSlips; ++n) {
        Denpyo d;
        d.setDenpyoID(n);
        d.setNouki(QDateTime(QDate(2024, 1 + n % 12, 1 + n % 28), QTime(0, 0)));
        d.setCustomerID(QStringLiteral("K%1").arg(n % 7));
        d.setCustomerName(QStringLiteral("山田商店%1").arg(n % 7));
        d.setSummery(1000 * n);
        d.setShouhizei(100 * n);
        d.setSummeryWithShouhizei(1100 * n);
        d.setTanto(QStringLiteral("担当%1").arg(n % 4));
        if (!d.Apply())
            qFatal("cannot store slip %d", n);
    }
}

// The pages of the list, as the preview holds them.
QVector<report::Page> listPages()
{
    QStringList keys{QString()};
    for (int i = 0; i < kListed; ++i)
        keys << QString::number(1 + i % kSlips);
    QVector<report::Page> pages;
    report::setPreviewDriver([&](report::PreviewDialog &d) {
        pages = d.viewer()->pages();
        return int(QDialog::Accepted);
    });
    PrintDenpyoList(gstrDenpyoListPrintFormFolder, kFormName, QDateTime(QDate(2024, 6, 14), QTime(0, 0)), keys,
                    QString());
    report::setPreviewDriver({});
    return pages;
}

// Lets the scheduler finish the jobs of the run before (not timed).
void drain(benchmark::State &state)
{
    state.PauseTiming();
    gShared->cups->waitForNoPendingJobs(60000);
    QFile::remove(gShared->cups->outputPath(kPrinter));
    state.ResumeTiming();
}

bool ready(benchmark::State &state)
{
    if (!gShared->cups->skipReason().isEmpty()) {
        state.SkipWithError(qPrintable(gShared->cups->skipReason()));
        return false;
    }
    return true;
}

void BM_PrintToQueue(benchmark::State &state)
{
    if (!ready(state))
        return;
    // The print dialog's 印刷 is pressed as soon as the dialog shows.
    QTimer press;
    press.setInterval(1);
    QObject::connect(&press, &QTimer::timeout, [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<report::PrintDialog *>(w); d && d->isVisible())
                d->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    press.start();
    for (auto _ : state) {
        drain(state);
        if (!report::printWithDialog(gShared->pages, nullptr, kFormName)) {
            state.SkipWithError("the job was not handed over");
            break;
        }
    }
}

void BM_PrintToQueue_Raw(benchmark::State &state)
{
    if (!ready(state))
        return;
    for (auto _ : state) {
        drain(state);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(kPrinter);
        printer.setResolution(1440); // painter units are twips, as in ours
        printer.setDocName(kFormName);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        QPainter painter;
        if (!painter.begin(&printer)) {
            state.SkipWithError("QPrinter did not start");
            break;
        }
        // The paper's corner lies the printer's margin up and left of the
        // painter's origin.
        const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
        const QRectF page = printer.pageRect(QPrinter::DevicePixel);
        report::GlyphCache glyphs;
        for (int i = 0; i < gShared->pages.size(); ++i) {
            if (i > 0)
                printer.newPage();
            painter.save();
            painter.translate(paper.topLeft() - page.topLeft());
            report::paintPage(painter, gShared->pages[i], glyphs);
            painter.restore();
        }
        if (!painter.end()) {
            state.SkipWithError("QPrinter did not hand the job over");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_PrintToQueue)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintToQueue_Raw)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // As the program's main: the time zone read once, the heap's thresholds.
    process::prepare();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Shared shared;
    gShared = &shared;
    // The scheduler first: the print system is found once per process.
    shared.cups.emplace();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    if (shared.cups->skipReason().isEmpty() && !shared.cups->addPrinter(kPrinter, true))
        qFatal("cannot add the printer");
    ui::setMessageResponder([](const ui::MessageRequest &r) {
        std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
        return ui::Answer::Ok;
    });
    shared.folder.emplace();
    shared.folder->open();
    if (!QFile::copy(QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx"),
                     gstrDenpyoListPrintFormFolder + kFormName + QStringLiteral(".rpx")))
        qFatal("cannot copy the sample list form");
    storeSlips();
    shared.pages = listPages();
    std::fprintf(stderr, "%d pages\n", int(shared.pages.size()));
    return benchsupport::run(argc, argv, {{"BM_PrintToQueue", "BM_PrintToQueue_Raw"}});
}
