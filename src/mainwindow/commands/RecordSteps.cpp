/*
 * Does record work in batches: Batch bounds each batch by the count set through setBatchSize or,
 * while that is 0, by the kBatchMs deadline, and run repeats the step behind the progress window.
 */
#include "mainwindow/commands/RecordSteps.h"

#include "platform/ui/ProgressWindow.h"

#include <algorithm>

namespace recordsteps {

namespace {

int &batch()
{
    static int records = 0;
    return records;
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

Batch::Batch(int done, int total) : m_first(done), m_end(total), m_timed(batchSize() <= 0), m_time(kBatchMs)
{
    if (batchSize() > 0)
        m_end = std::min(total, done + batchSize());
}

bool Batch::takes(int next) const
{
    // In timed mode the first record is taken even after the deadline, so each step moves on by at
    // least one record.
    return next < m_end && (!m_timed || next == m_first || !m_time.hasExpired());
}

bool run(QWidget *parent, const QString &title, const QString &counting, int total, const std::function<int()> &step)
{
    ui::ProgressWindow progress(title, QString(), parent);
    progress.setMaximum(total);
    return progress.runShownLate([&] {
        const int done = step();
        progress.setText(counting.arg(done).arg(total));
        progress.setValue(done);
        return done >= total;
    });
}

} // namespace recordsteps
