#include "platform/report/PrinterSteps.h"

#include "platform/report/JobFollower.h"
#include "platform/report/PrintReasons.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressWindow.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QTimer>

namespace report {

namespace {

// The window's own patience beyond a call's: a call gives up by itself
// once the print system is silent, and this catches one that does not.
constexpr int kGraceMs = 1000;

// How often a job handed over is looked at.
constexpr int kFollowTickMs = 100;

// IPP's job-state of a job being printed.
constexpr int kProcessing = 5;

void tell(const QString &text, QWidget *parent, ui::Icon icon = ui::Icon::Critical)
{
    ui::showMessage(text, icon, ui::Buttons::Ok, ui::Answer::Ok, QString(), parent);
}

QString cannotPrint(const QString &printer)
{
    return QStringLiteral("プリンタ「%1」に印刷できませんでした。\r\n").arg(printer);
}

// A call's answer, waited for behind a progress window; nothing when the
// user cancelled, a value whose reach is Silent when the print system said
// nothing for silentMs.
template <class T>
std::optional<T> await(const QFuture<T> &call, const QString &text, int silentMs, QWidget *parent)
{
    ui::ProgressWindow progress(QStringLiteral("印刷"), text, parent);
    QFutureWatcher<T> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &progress, &ui::ProgressWindow::finish);
    watcher.setFuture(call);
    switch (progress.wait(silentMs + kGraceMs)) {
    case ui::ProgressWindow::Waited::Done: return call.result();
    case ui::ProgressWindow::Waited::Cancelled: return std::nullopt;
    case ui::ProgressWindow::Waited::Silent: break;
    }
    T silent;
    silent.reach = Reach::Silent;
    return silent;
}

} // namespace

QString silentPrintSystem()
{
    return QStringLiteral("印刷システムが応答しません。\r\nしばらくしてから、もう一度印刷してください。");
}

std::optional<PrinterList> askPrinters(QWidget *parent)
{
    const std::optional<PrinterList> printers =
        await(PrintSystem::instance().printers(kAskPrintersMs), QStringLiteral("プリンタを調べています..."),
              kAskPrintersMs, parent);
    if (!printers)
        return std::nullopt;
    if (printers->reach == Reach::Silent) {
        tell(silentPrintSystem(), parent, ui::Icon::Exclamation);
        return std::nullopt;
    }
    if (printers->reach == Reach::Unreachable || printers->names.isEmpty()) {
        tell(QStringLiteral("使用できるプリンタがありません。\r\n"
                            "プリンタを設定してから印刷してください。PDFファイルはプレビューの「PDF保存」で保存できます。"),
             parent, ui::Icon::Exclamation);
        return std::nullopt;
    }
    return printers;
}

std::optional<PrinterState> askPrinter(const QString &printer, QWidget *parent)
{
    const std::optional<PrinterState> state =
        await(PrintSystem::instance().printer(printer, kAnswerMs), QStringLiteral("プリンタを確認しています..."),
              kAnswerMs, parent);
    if (!state)
        return std::nullopt;
    QString why;
    if (state->reach == Reach::Silent)
        why = silentPrintSystem();
    else if (state->reach == Reach::Unreachable)
        why = QStringLiteral("印刷システムに接続できません。");
    else if (!state->known)
        why = statusSentence(state->ippStatus);
    else if (!state->accepting)
        why = QStringLiteral("プリンタが印刷を受け付けていません。");
    if (why.isEmpty())
        return state;
    const QString reasons = state->reach == Reach::Answered ? reasonSentences(state->reasons) : QString();
    tell(cannotPrint(printer) + why + (reasons.isEmpty() ? QString() : QStringLiteral("\r\n") + reasons), parent);
    return std::nullopt;
}

bool handOver(const QString &printer, const PrinterState &state, const QString &title, const QByteArray &pdf,
              const JobOptions &options, QWidget *parent)
{
    PrintSystem &system = PrintSystem::instance();
    // Made before the hand-over: it also tells of a job cut off in it that
    // the print system could not cancel.
    JobFollower &follower = JobFollower::instance();
    ui::ProgressWindow progress(QStringLiteral("印刷"), QStringLiteral("プリンタ「%1」に送っています...").arg(printer),
                                parent);
    QFutureWatcher<Handover> handing;
    QFutureWatcher<JobState> asking;
    QTimer next;
    next.setSingleShot(true);
    next.setInterval(kFollowTickMs);
    QElapsedTimer following;
    QElapsedTimer printing; // since the job is being printed
    Handover handover;
    handover.reach = Reach::Silent;
    JobState job;
    job.reach = Reach::Answered;
    const auto ask = [&] { asking.setFuture(system.job(printer, handover.job, kAnswerMs)); };
    QObject::connect(&handing, &QFutureWatcherBase::progressValueChanged, &progress, &ui::ProgressWindow::alive);
    QObject::connect(&handing, &QFutureWatcherBase::finished, &progress, [&] {
        handover = handing.result();
        if (handover.job == 0) {
            progress.finish();
            return;
        }
        progress.alive();
        progress.setText(QStringLiteral("プリンタ「%1」の受付を確かめています...").arg(printer));
        following.start();
        ask();
    });
    QObject::connect(&asking, &QFutureWatcherBase::finished, &progress, [&] {
        job = asking.result();
        progress.alive();
        if (job.state == kProcessing && !printing.isValid())
            printing.start();
        // A stopped printer holds the job: it is told so at once. A print
        // system that could not be reached is asked again while the job is
        // followed; one that is silent has had its time.
        const bool unreachable = job.reach == Reach::Unreachable;
        if (job.reach == Reach::Silent || job.ended() || job.held() || following.hasExpired(kFollowMs)
            || (!unreachable && printing.isValid() && printing.hasExpired(kPrintingMs)))
            progress.finish();
        else
            next.start();
    });
    QObject::connect(&next, &QTimer::timeout, &progress, ask);
    handing.setFuture(system.handOver(printer, title, pdf, options, kAnswerMs));

    const ui::ProgressWindow::Waited waited = progress.wait(kAnswerMs + kGraceMs);
    if (waited == ui::ProgressWindow::Waited::Cancelled) {
        // What was not handed over whole does not print; a job handed
        // over is only no longer waited for.
        handing.cancel();
        follower.follow(printer, handover.job, false);
        return handover.job != 0;
    }
    if (handover.job == 0) {
        QString why;
        if (waited == ui::ProgressWindow::Waited::Silent || handover.reach == Reach::Silent)
            why = silentPrintSystem();
        else if (handover.reach == Reach::Unreachable)
            why = QStringLiteral("印刷システムに接続できません。");
        else
            why = statusSentence(handover.ippStatus, state.quota);
        tell(cannotPrint(printer) + why, parent);
        return false;
    }
    if (waited == ui::ProgressWindow::Waited::Silent || job.reach != Reach::Answered) {
        tell(QStringLiteral("プリンタ「%1」に印刷を渡しましたが、その後、印刷システムが応答しません。\r\n"
                            "印刷されたかどうかを確かめてください。")
                 .arg(printer),
             parent, ui::Icon::Exclamation);
        follower.follow(printer, handover.job, false);
        return true;
    }
    if (job.failed()) {
        tell(jobFailedNotice(printer, job), parent);
        return false;
    }
    if (job.held())
        tell(jobStoppedNotice(printer, job), parent, ui::Icon::Information);
    // The rest of the job's way is followed with no window waiting for it.
    follower.follow(printer, handover.job, job.held());
    return true;
}

} // namespace report
