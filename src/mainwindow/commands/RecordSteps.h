#pragma once

#include <QString>

#include <functional>

class QWidget;

// Work over many records (a deletion, a copy, a file of the list) done a
// batch of records at a time, behind the progress window when it lasts, so
// that the windows repaint between two batches and キャンセル is heard.
namespace recordsteps {

// How many records one step handles: a few hundred take some tens of
// milliseconds. A test may choose fewer to see a stop part-way.
int batchSize();
void setBatchSize(int records);

// Calls `step`, which handles the next records and answers how many of the
// `total` are done, until all are done: at once, or behind the progress
// window titled `title` (when the work lasts, see runShownLate), whose text
// `counting` shows how many are done with %1 and the total with %2. False
// when the user stopped it.
bool run(QWidget *parent, const QString &title, const QString &counting, int total,
         const std::function<int()> &step);

} // namespace recordsteps
