/*
 * Builds a fixed dialog of kCount stage columns, each a check box above a date picker inside one
 * frame, plus update and close buttons, with Enter, arrow, Home, End, F12 and Escape handling
 * through a KeyNavigator. The class's load() runs once, on the first show, and save() runs from
 * the update button or F12. The m_filling flag is raised whenever this code sets a picker itself,
 * so dateChanged() hears only the user's own date edits. An unchecked stage shows
 * slipdialog::zeroDay() in a disabled picker, and pickedDate() turns that day back into
 * zeroDate().
 */
#include "slips/ProgressDialog.h"

#include "core/DateValue.h"
#include "core/WindowMemory.h"
#include "masters/TwipsGeometry.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/Twips.h"
#include "slips/SlipDialogParts.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using ui::NavKey;
using namespace denpyostages;

// frameTop and buttonTop let each form place the stage frame and the buttons at its own height.
// All geometry is in twips.
ProgressDialog::ProgressDialog(const QString &formName, const QString &title, int titleWidth, int frameTop,
                               int buttonTop, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(formName);
    setWindowTitle(QLatin1Char(' ') + title);
    lblTitle = slipdialog::titleBlock(this, title, 840, titleWidth, 7800).title;
    framStages = new QFrame(this);
    framStages->setObjectName(QStringLiteral("framStages"));
    framStages->setFrameShape(QFrame::StyledPanel);
    placeTwips(framStages, 120, frameTop, 7800, 1335);
    // The stage columns are 1560 twips apart: stage 0 sits at x=120, stage 1 at 1680 and stage 2
    // at 3240.
    for (int i = 0; i < kCount; ++i) {
        chkShinko[i] = new QCheckBox(label(i), framStages);
        chkShinko[i]->setObjectName(QStringLiteral("chkShinko%1").arg(i));
        placeTwips(chkShinko[i], 120 + 1560 * i, 360, 1335, 255);
        datShinko[i] = slipdialog::datePicker("datShinko", framStages);
        datShinko[i]->setObjectName(QStringLiteral("datShinko%1").arg(i));
        placeTwips(datShinko[i], 120 + 1560 * i, 720, 1335, 300);
        connect(chkShinko[i], &QCheckBox::clicked, this, [this, i] { boxClicked(i); });
        // The signal is forwarded only while m_filling is false, so setDate calls made by load,
        // boxClicked or setPickerQuietly never reach dateChanged.
        connect(datShinko[i], &QDateEdit::dateChanged, this, [this, i] {
            if (!m_filling)
                dateChanged(i);
        });
    }
    cmdOK = new QPushButton(QStringLiteral("更新(F12)"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    placeTwips(cmdOK, 4920, buttonTop, 1455, 540);
    cmdCancel = new QPushButton(QStringLiteral("閉じる(ESC)"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    placeTwips(cmdCancel, 6480, buttonTop, 1455, 540);
    connect(cmdOK, &QPushButton::clicked, this, [this] { save(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { reject(); });

    // Tab walks each stage's check box and then its picker, in stage order, and ends with OK and
    // then Cancel.
    QWidget *previous = nullptr;
    for (int i = 0; i < kCount; ++i) {
        for (QWidget *w : {static_cast<QWidget *>(chkShinko[i]), static_cast<QWidget *>(datShinko[i])}) {
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // Before anything is read: a dialog may read its slips before it shows.
    for (int i = 0; i < kCount; ++i)
        resetPicker(i);

    m_keys = new ui::KeyNavigator(this);
    for (int i = 0; i < kCount; ++i) {
        m_keys->watch({chkShinko[i], datShinko[i]});
        // The last stage has no next box; enterFrom skips the null candidate and falls through to
        // cmdOK.
        QWidget *next = i + 1 < kCount ? static_cast<QWidget *>(chkShinko[i + 1]) : nullptr;
        // The first of the candidates that is usable takes the focus.
        auto enterFrom = [this](QList<QWidget *> candidates) {
            return [this, candidates] {
                for (QWidget *w : candidates) {
                    if (w && ui::KeyNavigator::canTakeFocus(w)) {
                        w->setFocus(Qt::OtherFocusReason);
                        return;
                    }
                }
            };
        };
        // Enter on a check box moves to its picker. If the picker is disabled because the stage is
        // unchecked, Enter moves to the next stage's box, or finally to OK.
        m_keys->setAction(chkShinko[i], NavKey::Enter, enterFrom({datShinko[i], next, cmdOK}));
        m_keys->setAction(datShinko[i], NavKey::Enter, enterFrom({next, cmdOK}));
        // On the check boxes the arrows are bound to actions that do nothing, so the navigator
        // takes them there without effect.
        for (NavKey key : {NavKey::Up, NavKey::Down, NavKey::Right, NavKey::Left})
            m_keys->setAction(chkShinko[i], key, [] {});
    }
    m_keys->watch({cmdOK, cmdCancel});
    for (QPushButton *b : {cmdOK, cmdCancel})
        for (NavKey key : {NavKey::Up, NavKey::Down, NavKey::Right, NavKey::Left})
            m_keys->setAction(b, key, [] {});
    // A null widget makes these actions apply anywhere in the dialog.
    m_keys->setAction(nullptr, NavKey::Home, [this] { chkShinko[0]->setFocus(Qt::OtherFocusReason); });
    m_keys->setAction(nullptr, NavKey::End, [this] { cmdOK->setFocus(Qt::OtherFocusReason); });
    m_keys->setAction(nullptr, NavKey::F12, [this] { save(); });
    m_keys->setAction(nullptr, NavKey::Escape, [this] { reject(); });
    ui::setDialogFrame(this, ui::DialogFrame::Fixed);
}

ProgressDialog::~ProgressDialog() = default;

// m_loaded makes the load happen only on the first show. m_resultModified is cleared before
// loading, and m_filling stays up during load() so that the dates it sets are not taken as user
// edits.
void ProgressDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_loaded)
        return;
    m_loaded = true;
    LoadWindowPosition(this);
    m_resultModified = false;
    m_filling = true;
    load();
    m_filling = false;
    chkShinko[0]->setFocus(Qt::OtherFocusReason);
}

// Checking a box fills in today's date and enables the picker; unchecking resets the picker to
// zeroDay and disables it. stageClicked runs only after m_filling is lowered, and it sees the
// widgets already updated.
void ProgressDialog::boxClicked(int stage)
{
    m_filling = true;
    if (chkShinko[stage]->checkState() == Qt::Checked) {
        datShinko[stage]->setDate(today());
        datShinko[stage]->setEnabled(true);
    } else {
        resetPicker(stage);
    }
    m_filling = false;
    stageClicked(stage);
}

// setCheckState does not emit clicked, so loading a stage never runs boxClicked. A stage that is
// on but has a zero date shows zeroDay, not the picker's previous value.
void ProgressDialog::showStage(int stage, bool on, const QDateTime &date)
{
    chkShinko[stage]->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    if (on) {
        setPickerQuietly(stage, isZeroDate(date) ? slipdialog::zeroDay() : date.date());
        datShinko[stage]->setEnabled(true);
    } else {
        resetPicker(stage);
    }
}

QDateTime ProgressDialog::pickedDate(int stage) const
{
    const QDate d = datShinko[stage]->date();
    // Any day at or before zeroDay counts as unset and gives zeroDate(). Any later day gives local
    // midnight of that day.
    return d > slipdialog::zeroDay() ? localDateTime(d, QTime(0, 0)) : zeroDate();
}

void ProgressDialog::resetPicker(int stage)
{
    setPickerQuietly(stage, slipdialog::zeroDay());
    datShinko[stage]->setEnabled(false);
}

// The previous flag is restored rather than cleared, so a call made while m_filling is already
// true (during load or boxClicked) leaves it true for the rest of that caller.
void ProgressDialog::setPickerQuietly(int stage, const QDate &date)
{
    const bool filling = m_filling;
    m_filling = true;
    datShinko[stage]->setDate(date);
    m_filling = filling;
}

// slipdialog::dialogKey gets the key first; only a key it does not handle reaches QDialog's
// default handling.
void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    if (!slipdialog::dialogKey(this, event))
        QDialog::keyPressEvent(event);
}

// accept() and reject() both end here, so the window position is saved on every way of closing.
void ProgressDialog::done(int result)
{
    SaveWindowPosition(this);
    QDialog::done(result);
}
