#pragma once

#include "model/DenpyoReader.h"
#include "slips/ProgressDialog.h"

#include <QStringList>
#include <optional>

class QPlainTextEdit;

// The progress stages of several slips at once. A stage box is ticked when
// every slip has the stage on the same date, cleared when none has it, and
// grey when they differ. Only the stages the user changed (marked) are
// written; each slip keeps its other stages.
class frmDenpyoGroupProcess : public ProgressDialog {
    Q_OBJECT
public:
    explicit frmDenpyoGroupProcess(QWidget *parent = nullptr);

    // The slips, as the rows of the main list give them (nine digits),
    // in list order. Set before the dialog is shown.
    QStringList SelectedDenpyoIDs;

    // Reads the next selected slip into the stages and the list the dialog
    // opens with, and answers how many are read. Thousands take a while:
    // the launcher reads them a batch a step behind the progress window
    // before it shows the dialog; one shown before reads the rest as it
    // opens. Throws as Denpyo::Load does.
    int ReadNext();
    int ReadCount() const { return m_read; }

    void DenpyoGroupProcessSave();
    bool marked(int stage) const { return m_marked[stage]; }

    QPlainTextEdit *lblMessage = nullptr;

protected:
    void load() override;
    void save() override { DenpyoGroupProcessSave(); }
    void stageClicked(int stage) override { mark(stage); }
    void dateChanged(int stage) override { mark(stage); }

private:
    void mark(int stage);

    bool m_marked[denpyostages::kCount] = {};
    // What ReadNext has gathered; the reader keeps its statements for the
    // whole selection and goes once all are read.
    std::optional<DenpyoReader> m_reader;
    int m_read = 0;
    bool m_grey[denpyostages::kCount] = {};
    QString m_summary;
};
