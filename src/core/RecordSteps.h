#pragma once

#include <QtGlobal>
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

// The time the batches go by, in milliseconds: the steady clock as the
// program runs; a test sets a clock of its own, to see how the batches are
// cut without depending on the machine's speed (empty: the steady clock).
qint64 clockMs();
void setClock(std::function<qint64()> clock);

// The records of one batch, from `done` on, never past `total`: as many as
// kBatchMs allows (or `budgetMs`), at least one, or batchSize() when it is
// set.
class Batch {
public:
    Batch(int done, int total, int budgetMs = kBatchMs);
    // Whether the record `next` still belongs to the batch.
    bool takes(int next) const;

private:
    int m_first;
    int m_end;
    bool m_timed;
    qint64 m_start;
    int m_budget;
};

// Batches that each end with a commit, which waits for the disk (a
// deletion's transaction): the commit is part of the batch's time. Each
// batch's work is given what kBatchMs leaves after the last commit, so
// that work and commit together hold the windows no longer than another
// step; the first batch of a run, before any commit is known, half of it.
class CommittedBatches {
public:
    Batch next(int done, int total) const;
    // Runs the batch's commit and keeps how long it took.
    void commit(const std::function<void()> &commit);

private:
    qint64 m_commitMs = kBatchMs / 2;
};

// Calls `step`, which handles the next records and answers how many of the
// `total` are done, until all are done: at once, or behind the progress
// window titled `title` (when the work lasts, see runShownLate), whose text
// `counting` shows how many are done with %1 and the total with %2. False
// when the user stopped it.
bool run(QWidget *parent, const QString &title, const QString &counting, int total,
         const std::function<int()> &step);

} // namespace recordsteps
