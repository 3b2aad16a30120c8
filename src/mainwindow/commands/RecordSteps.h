#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <functional>

class QWidget;

// Work over many records (a deletion, a copy, a file of the list) done a
// batch of records at a time, behind the progress window when it lasts, so
// that the windows repaint between two batches and キャンセル is heard.
namespace recordsteps {

// How long one batch runs: the windows repaint at least this often, and a
// deletion commits once per batch (each commit waits for the disk).
constexpr int kBatchMs = 80;

// 0 (as the program runs): a batch holds as many records as kBatchMs
// allows. A test sets a few records a batch, which every batch then holds
// whatever the time, to see a stop part-way.
int batchSize();
void setBatchSize(int records);

// The records of one batch, from `done` on, never past `total`: as many as
// kBatchMs allows, at least one, or batchSize() when it is set.
class Batch {
public:
    Batch(int done, int total);
    // Whether the record `next` still belongs to the batch.
    bool takes(int next) const;

private:
    const int m_first;
    int m_end;
    const bool m_timed;
    const QDeadlineTimer m_time;
};

// Calls `step`, which handles the next records and answers how many of the
// `total` are done, until all are done: at once, or behind the progress
// window titled `title` (when the work lasts, see runShownLate), whose text
// `counting` shows how many are done with %1 and the total with %2. False
// when the user stopped it.
bool run(QWidget *parent, const QString &title, const QString &counting, int total,
         const std::function<int()> &step);

} // namespace recordsteps
