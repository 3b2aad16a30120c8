/*
 * Cuts long work into batches timed by a clock that can be replaced, and runs the steps behind a
 * progress window. A Batch fixes its end and its start time when it is made; CommittedBatches
 * shortens each batch's budget by the time the last commit took. The batch size and the clock are
 * process-wide statics that tests set.
 */
#include "core/RecordSteps.h"

#include "platform/ui/ProgressWindow.h"

#include <QElapsedTimer>

#include <algorithm>

namespace recordsteps {

namespace {

int &batch()
{
    static int records = 0;
    return records;
}

std::function<qint64()> &clock()
{
    static std::function<qint64()> own;
    return own;
}

} // namespace

int batchSize()
{
    return batch();
}

void setBatchSize(int records)
{
    batch() = records;
}

qint64 clockMs()
{
    if (const auto &own = clock())
        return own();
    // The steady timer starts on the first call, so its readings count from then and mean
    // something only as differences.
    static const QElapsedTimer steady = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return steady.elapsed();
}

void setClock(std::function<qint64()> own)
{
    clock() = std::move(own);
}

Batch::Batch(int done, int total, int budgetMs)
    : m_first(done), m_end(total), m_timed(batchSize() <= 0), m_start(clockMs()), m_budget(budgetMs)
{
    if (batchSize() > 0)
        m_end = std::min(total, done + batchSize());
}

bool Batch::takes(int next) const
{
    // A timed batch always takes its first record, even with a budget of zero, so every batch
    // moves on by at least one record.
    return next < m_end && (!m_timed || next == m_first || clockMs() - m_start < m_budget);
}

Batch CommittedBatches::next(int done, int total) const
{
    // With a last commit of 30 ms the work gets 50 ms; a commit of 100 ms leaves 0, which still
    // gives one record.
    return Batch(done, total, int(std::max<qint64>(0, kBatchMs - m_commitMs)));
}

void CommittedBatches::commit(const std::function<void()> &commit)
{
    const qint64 start = clockMs();
    commit();
    m_commitMs = clockMs() - start;
}

bool run(QWidget *parent, const QString &title, const QString &counting, int total, const std::function<int()> &step)
{
    ui::ProgressWindow progress(title, QString(), parent);
    progress.setMaximum(total);
    return progress.runShownLate([&] {
        const int done = step();
        progress.setText(counting.arg(done).arg(total));
        progress.setValue(done);
        // The window stops calling once this is true, when every record is done.
        return done >= total;
    });
}

} // namespace recordsteps
