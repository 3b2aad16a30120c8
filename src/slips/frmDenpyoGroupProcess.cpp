/*
 * Edits the progress stages of every selected slip at once. Each selected slip is read in list
 * order, either by the launcher calling ReadNext step by step or by load reading whatever is left.
 * The first slip sets each stage box and its date. Each later slip turns a stage grey when it
 * disagrees, and appends its ID to the summary shown in lblMessage. Clicking a stage or changing
 * its date marks that stage. Save then loads each slip, overwrites only the marked stages and
 * applies it, one slip per progress step, and reports refused slips afterwards.
 */
#include "slips/frmDenpyoGroupProcess.h"

#include "core/DatabaseFailure.h"
#include "core/DateValue.h"
#include "masters/TwipsGeometry.h"
#include "model/Denpyo.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/ProgressWindow.h"
#include "slips/SlipDialogParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>

using namespace denpyostages;

frmDenpyoGroupProcess::frmDenpyoGroupProcess(QWidget *parent)
    : ProgressDialog(QStringLiteral("frmDenpyoGroupProcess"), QStringLiteral("進行状況一括変更"), 2055, 1560, 3000,
                     parent)
{
    QLabel *note = placedLabel(QStringLiteral("ここでの変更は現在選択されているすべての伝票に対して適用されます。"), this,
                               240, 840, 4335, 600);
    note->setWordWrap(true);
    // Read-only and unfocusable, so Tab skips it; load fills it with the count and the list of
    // selected slip IDs.
    lblMessage = new QPlainTextEdit(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setReadOnly(true);
    lblMessage->setFocusPolicy(Qt::NoFocus);
    placeTwips(lblMessage, 4680, 720, 3255, 855);
    // Boxes start two-state; ReadNext makes a box tristate only when the slips disagree on that
    // stage. Auto-fill lets the background colour that mark sets actually show.
    for (QCheckBox *box : chkShinko) {
        box->setTristate(false);
        box->setAutoFillBackground(true);
    }
    setFixedSize(ui::twipsToPixelsX(8115, this), ui::twipsToPixelsY(3645, this));
}

int frmDenpyoGroupProcess::ReadNext()
{
    // Once every slip is read, further calls do nothing but return the count, so load finds no
    // work if the launcher already read them all.
    if (m_read >= SelectedDenpyoIDs.size())
        return m_read;
    // The reader is created at the first call and kept across calls; it is dropped after the last
    // slip.
    if (!m_reader)
        m_reader.emplace();
    const QString &id = SelectedDenpyoIDs[m_read];
    // A slip deleted meanwhile reads as one without stages.
    Denpyo d;
    m_reader->Load(d, slipdialog::slipNumber(id));
    for (int i = 0; i < kCount; ++i) {
        const bool on = flag(d, i);
        // The first slip seeds each box; later slips only compare against what it set.
        if (m_read == 0) {
            showStage(i, on, date(d, i));
            continue;
        }
        // A grey stage stays grey; no later slip can make it agree again.
        if (m_grey[i])
            continue;
        // An off stage compares as a null date. For example, if the first slip has the stage on
        // and the next has it off, then ticked is true and on is false, so same is false and the
        // box turns grey.
        const QDate day = on ? date(d, i).date() : QDate();
        const bool ticked = chkShinko[i]->checkState() == Qt::Checked;
        const bool same = ticked ? (on && day == datShinko[i]->date()) : !on;
        if (!same) {
            m_grey[i] = true;
            chkShinko[i]->setTristate(true);
            chkShinko[i]->setCheckState(Qt::PartiallyChecked);
            resetPicker(i);
        }
    }
    // Each ID goes on its own line, indented three spaces, in selection order.
    m_summary += QStringLiteral("   ") + id + QLatin1Char('\n');
    // The count reaching the selection size is the only point where the reader is released.
    if (++m_read == SelectedDenpyoIDs.size())
        m_reader.reset();
    return m_read;
}

void frmDenpyoGroupProcess::load()
{
    try {
        // A throw stops reading. The summary then lists only the slips read so far, while the
        // count line still gives the full selection size.
        while (ReadNext() < SelectedDenpyoIDs.size()) {
        }
    } catch (const std::exception &e) {
        showDatabaseFailure(e, this);
    }
    lblMessage->setPlainText(QStringLiteral(" 次の") + QString::number(SelectedDenpyoIDs.size())
                             + QStringLiteral("件の伝票が選択されています。\n\n") + m_summary + QStringLiteral("   "));
}

void frmDenpyoGroupProcess::mark(int stage)
{
    // A grey box goes to ticked and cleared only; grey is the opening state.
    chkShinko[stage]->setTristate(false);
    // Save writes only the stages marked here. A grey stage left untouched keeps each slip's own
    // value.
    m_marked[stage] = true;
    // A check box fills and writes with its own roles (the button's), not
    // the window's.
    QCheckBox *box = chkShinko[stage];
    QPalette p = box->palette();
    p.setColor(box->backgroundRole(), QColor(128, 128, 255));
    p.setColor(box->foregroundRole(), QApplication::palette().color(QPalette::Base));
    box->setPalette(p);
}

void frmDenpyoGroupProcess::DenpyoGroupProcessSave()
{
    // With nothing marked, the message is shown and the dialog stays open.
    bool any = false;
    for (bool m : m_marked)
        any = any || m;
    if (!any) {
        ui::showMessage(QStringLiteral("変更されておりません。"), ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok,
                        QString(), this);
        return;
    }
    if (ui::showMessage(QStringLiteral("選択されているすべての伝票を更新します。よろしいですか？"), ui::Icon::Question,
                        ui::Buttons::YesNo, ui::Answer::Yes, QString(), this)
        != ui::Answer::Yes)
        return;
    // Each slip is saved in its own transaction, one step of the progress
    // window: thousands take a while, and キャンセル keeps the slips saved by
    // then. A slip that could not be saved is told once the work is over.
    QList<qint32> refused;
    int done = 0;
    int saved = 0;
    Denpyo d;
    // done is advanced before the load, so a refused or throwing slip still uses up its step and
    // is never retried.
    const auto saveNext = [&] {
        // d is reused for every slip, so it is reset first; without this, one slip's values could
        // carry into the next.
        d.Initialize();
        const qint32 number = slipdialog::slipNumber(SelectedDenpyoIDs[done++]);
        // A slip deleted meanwhile is reported like a refused one rather
        // than stored again from an empty record.
        bool ok = d.Load(number);
        if (ok) {
            for (int i = 0; i < kCount; ++i) {
                if (!m_marked[i])
                    continue;
                // A ticked box writes the picked date; a cleared box writes the stage off with
                // zeroDate.
                const bool on = chkShinko[i]->checkState() == Qt::Checked;
                set(d, i, on, on ? pickedDate(i) : zeroDate());
            }
            ok = d.Apply();
        }
        if (!ok)
            refused << number;
        else
            ++saved;
        // Becomes true once any slip is applied, even if the run is later cancelled.
        m_resultModified = m_resultModified || ok;
    };
    ui::ProgressWindow progress(QStringLiteral("進行状況一括変更"), QString(), this);
    progress.setMaximum(int(SelectedDenpyoIDs.size()));
    bool whole = true;
    try {
        // The step function runs repeatedly, saving one slip per call. A false result is reported
        // as cancelled, along with how many slips were saved.
        whole = progress.runShownLate([&] {
            if (done < SelectedDenpyoIDs.size())
                saveNext();
            progress.setText(
                QStringLiteral("伝票を更新しています... %1 / %2 件").arg(done).arg(SelectedDenpyoIDs.size()));
            progress.setValue(done);
            // With an empty selection the first call saves nothing and ends the run at once.
            return done >= SelectedDenpyoIDs.size();
        });
    } catch (const std::exception &e) {
        // A throw ends the run with whole still true, so no cancel message follows, but refused
        // slips are still listed.
        showDatabaseFailure(e, this);
    }
    // Each refused slip gets its own message box.
    for (qint32 number : refused)
        ui::showMessage(QStringLiteral("伝票 ") + QString::number(number) + QStringLiteral(" を更新できませんでした。"),
                        ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
    if (!whole)
        ui::showMessage(QStringLiteral("更新を中止しました。\n伝票を") + QString::number(saved)
                            + QStringLiteral("件、更新しました。"),
                        ui::Icon::Information, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
    // The dialog closes in every case: after cancel, failure or success.
    accept();
}
