#include "mainwindow/commands/RecordSteps.h"

#include "platform/ui/ProgressWindow.h"

namespace recordsteps {

namespace {

int &batch()
{
    static int records = 250;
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
