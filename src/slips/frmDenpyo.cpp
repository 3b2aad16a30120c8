/*
 * Builds the slip editor window: header fields, a customer block, a line grid whose columns all
 * come from MeisaiColumns, the totals and the buttons, all placed in twips and re-laid on resize.
 * On the first show, FormLoad reads the tax settings, clears the form and calls ApplyMode, which
 * sets the window up according to strMode. Keys pass through two layers. An application-wide event
 * filter sends the window keys to windowKey, and a KeyNavigator moves focus between fields on
 * Enter and the arrows. The flags flgLoading and flgKeepGridCell, shared between loading and the
 * handlers, keep amounts from being recalculated while fields are filled and keep the grid's cell
 * when focus is moved there by code.
 */
#include "slips/frmDenpyo.h"

#include "core/BasicInfo.h"
#include "core/DatabaseFailure.h"
#include "core/DateValue.h"
#include "core/Routines.h"
#include "core/WindowMemory.h"
#include "core/controls/DateBox.h"
#include "core/controls/ucDenpyoID.h"
#include "core/controls/ucIDInput.h"
#include "core/controls/ucJaInput.h"
#include "core/controls/ucKingakuInput.h"
#include "core/controls/ucNumLeftInput.h"
#include "core/controls/ucNumRightInput.h"
#include "core/controls/ucRightLabel.h"
#include "core/controls/ucTelInput.h"
#include "masters/TwipsGeometry.h"
#include "model/Denpyo.h"
#include "platform/grid/FlexGrid.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "slips/MeisaiColumns.h"
#include "slips/frmDenpyoTexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>

using namespace DenpyoTexts;
using ui::NavKey;

namespace {
// Outer window size less the client area, in twips.
constexpr int kFrameWidth = 90;
constexpr int kFrameHeight = 660;
// These are the smallest outer window size. The client minimum subtracts the frame sizes above.
constexpr int kMinWidth = 11430;
constexpr int kMinHeight = 7935;
// This status bar height is used by FormLayout to pin the bar to the window's bottom edge.
constexpr int kStatusHeight = 315;

QFrame *plainFrame(const char *name, QWidget *parent, bool border)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
    return frame;
}

// autoDefault is off, so no button turns into the default one that Enter would press.
// tabStop=false gives ClickFocus, so Tab skips the button but a click still focuses it.
QPushButton *button(const char *name, const QString &caption, QWidget *parent, bool tabStop)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    if (!tabStop)
        b->setFocusPolicy(Qt::ClickFocus);
    return b;
}
} // namespace

frmDenpyo::frmDenpyo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDenpyo"));
    buildControls();
    ui::setDialogFrame(this, ui::DialogFrame::Sizable);
    setMinimumSize(ui::twipsToPixelsX(kMinWidth - kFrameWidth, this),
                   ui::twipsToPixelsY(kMinHeight - kFrameHeight, this));
    resize(minimumSize());
    buildKeys();
    // The filter is application-wide, so it also sees keys meant for the grid's cell editor and
    // the inner boxes of the composite fields; eventFilter narrows them down to this window.
    qApp->installEventFilter(this);
}

frmDenpyo::~frmDenpyo()
{
    // qApp can be null at shutdown, so it is checked before the filter is removed.
    if (qApp)
        qApp->removeEventFilter(this);
    // The controls are destroyed after this part of the window: their last
    // focus and change signals must find no handler here.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

void frmDenpyo::buildControls()
{
    auto *picture = new QLabel(this);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(16, 16));
    placeTwips(picture, 120, 120, 375, 375);
    lblTitle = placedLabel(kTitle, this, 720, 240, 1500, 255);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    // The two lines lie 15 twips apart, dark above light.
    Line1 = separatorLine(this, 120, 480, 11000, QPalette::Dark);
    Line2 = separatorLine(this, 120, 495, 11000, QPalette::Light);

    lblDenpyoID = placedLabel(QStringLiteral("伝票番号　"), this, 2640, 165, 1095, 255);
    txtDenpyoID = placedField<ucDenpyoID>("txtDenpyoID", this, 3720, 120, 1335, 300);
    cmdDenpyoID = button("cmdDenpyoID", QStringLiteral("検索(F11)"), this, false);
    placeTwips(cmdDenpyoID, 5100, 60, 1095, 405);
    lblNouki = placedLabel(QStringLiteral("納期"), this, 6400, 165, 555, 255);
    datNouki = placedField<DateBox>("datNouki", this, 6960, 120, 1700, 300);
    // The minimum is set to zeroDate's day so that a zero date can still be shown in the box.
    datNouki->setMinimumDate(zeroDate().date());
    cmbPrint = placedField<QComboBox>("cmbPrint", this, 9030, 120, 2000, 300);

    framCustomer = plainFrame("framCustomer", this, true);
    placeTwips(framCustomer, 120, 960, 10970, 1800);
    placedLabel(QStringLiteral("顧客ID"), framCustomer, 120, 285, 900, 255);
    txtCustomerID = placedField<ucIDInput>("txtCustomerID", framCustomer, 1080, 240, 1695, 300);
    cmdCustomerID = button("cmdCustomerID", QStringLiteral("検索(F11)"), framCustomer, false);
    placeTwips(cmdCustomerID, 2820, 180, 1095, 405);
    cmdDenpyoSearch = button("cmdDenpyoSearch", QStringLiteral("伝票参照"), framCustomer, true);
    placeTwips(cmdDenpyoSearch, 9160, 180, 1335, 405);
    placedLabel(QStringLiteral("所在地１〒"), framCustomer, 120, 705, 975, 255);
    txtCustomerPostNumber1 = placedField<ucNumLeftInput>("txtCustomerPostNumber1", framCustomer, 1080, 660, 435, 300);
    txtCustomerPostNumber2 = placedField<ucNumLeftInput>("txtCustomerPostNumber2", framCustomer, 1510, 660, 525, 300);
    txtCustomerAddress1 = placedField<ucJaInput>("txtCustomerAddress1", framCustomer, 2040, 660, 3900, 300);
    placedLabel(QStringLiteral("所在地２"), framCustomer, 6000, 705, 800, 255);
    txtCustomerAddress2 = placedField<ucJaInput>("txtCustomerAddress2", framCustomer, 6840, 660, 3900, 300);
    placedLabel(QStringLiteral("顧客名"), framCustomer, 120, 1065, 900, 255);
    txtCustomerName = placedField<ucJaInput>("txtCustomerName", framCustomer, 1080, 1020, 4860, 300);
    placedLabel(QStringLiteral("顧客部門"), framCustomer, 6000, 1065, 800, 255);
    txtCustomerBumon = placedField<ucJaInput>("txtCustomerBumon", framCustomer, 6840, 1020, 3900, 300);
    placedLabel(QStringLiteral("Tel　"), framCustomer, 120, 1425, 900, 255);
    txtCustomerTelephone = placedField<ucTelInput>("txtCustomerTelephone", framCustomer, 1080, 1380, 1800, 300);
    placedLabel(QStringLiteral("Fax　"), framCustomer, 3000, 1425, 500, 255);
    txtCustomerFax = placedField<ucTelInput>("txtCustomerFax", framCustomer, 3500, 1380, 1800, 300);

    frmMeisai = plainFrame("frmMeisai", this, true);
    placeTwips(frmMeisai, 120, 2850, 10970, 3435);
    VSFlexGrid1 = new grid::FlexGrid(frmMeisai);
    VSFlexGrid1->setObjectName(QStringLiteral("VSFlexGrid1"));
    VSFlexGrid1->setFont(QFont(QStringLiteral("MS Gothic"), 9));
    // The grid's columns are configured entirely from the MeisaiColumns specs. A limit of 0 or -1
    // maps to -1, meaning no maximum length, because number columns are cleaned instead of cut.
    VSFlexGrid1->setCols(MeisaiColumns::Count);
    for (int col = 0; col < MeisaiColumns::Count; ++col) {
        const MeisaiColumns::Spec &s = MeisaiColumns::spec(col);
        VSFlexGrid1->setHeading(col, QString::fromUtf16(s.heading));
        VSFlexGrid1->setColumnAlignment(col, s.alignment);
        VSFlexGrid1->setColumnEditable(col, MeisaiColumns::isEditable(col));
        VSFlexGrid1->setColumnHalfWidth(col, MeisaiColumns::isHalfWidth(col));
        VSFlexGrid1->setColumnMaxLength(col, s.limit > 0 ? s.limit : -1);
        VSFlexGrid1->setColWidth(col, ui::twipsToPixelsX(s.widthTwips, this));
    }
    placeTwips(VSFlexGrid1, 120, 240, 10610, 1635);
    cmdShohinID = button("cmdShohinID", QStringLiteral("商品ID検索(F11)"), frmMeisai, false);
    cmdDel = button("cmdDel", QStringLiteral("削除(Alt+Del)"), frmMeisai, false);
    cmdIns = button("cmdIns", QStringLiteral("挿入(Alt+Ins)"), frmMeisai, false);

    fram3 = plainFrame("fram3", frmMeisai, false);
    placeTwips(fram3, 3070, 2135, 7780, 1200);
    placedLabel(QStringLiteral("明細数"), fram3, 1300, 45, 700, 255);
    wlbMeisaisu = placedField<ucRightLabel>("wlbMeisaisu", fram3, 2000, 0, 700, 300);
    placedLabel(QStringLiteral(" 明細計"), fram3, 5000, 45, 900, 255);
    lblMeisaiKei = placedLabel(QString(), fram3, 5900, 0, 1800, 300);
    lblMeisaiKei->setObjectName(QStringLiteral("lblMeisaiKei"));
    lblMeisaiKei->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMeisaiKei->setFrameShape(QFrame::StyledPanel);
    chkNebikiRitsu = placedField<QCheckBox>("chkNebikiRitsu", fram3, 1300, 420, 900, 300);
    chkNebikiRitsu->setText(QStringLiteral("値引率"));
    txtNebikiRitsu = placedField<ucNumRightInput>("txtNebikiRitsu", fram3, 2200, 420, 500, 300);
    placedLabel(QStringLiteral("％"), fram3, 2720, 465, 250, 255);
    placedLabel(QStringLiteral("値引金額"), fram3, 3050, 465, 850, 255);
    txtNebikiKingaku = placedField<ucKingakuInput>("txtNebikiKingaku", fram3, 3900, 420, 1300, 300);
    placedLabel(QStringLiteral("合計"), fram3, 5300, 465, 600, 255);
    wlbSum = placedField<ucRightLabel>("wlbSum", fram3, 5900, 420, 1800, 300);
    chkShouhizei = placedField<QCheckBox>("chkShouhizei", fram3, 1300, 840, 1750, 300);
    chkShouhizei->setText(kShouhizei);
    wlbShouhizei = placedField<ucRightLabel>("wlbShouhizei", fram3, 3900, 840, 1000, 300);
    placedLabel(QStringLiteral("税込合計"), fram3, 5000, 885, 900, 255);
    wlbSumWithShouhizei = placedField<ucRightLabel>("wlbSumWithShouhizei", fram3, 5900, 840, 1800, 300);
    // The row buttons stand in front of the amounts frame's empty left part.
    for (QPushButton *b : {cmdShohinID, cmdDel, cmdIns})
        b->raise();

    cmdOK = button("cmdOK", kRegist, this, true);
    cmdEnd = button("cmdEnd", kClose, this, true);
    lblMessage = placedLabel(QString(), this, 120, 6615, 7800, 255);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));

    stbStatusBar = new QStatusBar(this);
    stbStatusBar->setObjectName(QStringLiteral("stbStatusBar"));
    stbStatusBar->setSizeGripEnabled(false);
    stbPanel1 = new QLabel(stbStatusBar);
    stbPanel1->setObjectName(QStringLiteral("stbPanel1"));
    stbPanel2 = new QLabel(stbStatusBar);
    stbPanel2->setObjectName(QStringLiteral("stbPanel2"));
    // stbPanel2 is the permanent right panel that ApplyMode fills with the new or update text.
    // stbPanel1 stretches and carries the field hints.
    stbPanel2->setMinimumWidth(ui::twipsToPixelsX(1500, this));
    stbStatusBar->addWidget(stbPanel1, 1);
    stbStatusBar->addPermanentWidget(stbPanel2);
    setWindowTitle(kCaption);
}

// FormLoad runs once, before the base showEvent, so the content is ready when the window appears.
// Column widths are read once after the base show, and flgActivated also lets FormLayout re-read
// them on later resizes.
void frmDenpyo::showEvent(QShowEvent *event)
{
    if (!m_opened) {
        m_opened = true;
        FormLoad();
    }
    QDialog::showEvent(event);
    if (!flgActivated) {
        flgActivated = true;
        LoadGridColumnWidth(this, VSFlexGrid1->horizontalHeader());
    }
}

// flgLoading stays true for the whole load, so the check box and text changes made by FormClear
// and ApplyMode do not trigger DenpyoKingakuKeisan through the handlers. The tax settings are read
// before FormClear, so the default for chkShouhizei is known when a new slip is prepared.
void frmDenpyo::FormLoad()
{
    LoadWindowPosition(this);
    setWindowTitle(kCaption);
    flgLoading = true;
    txtCustomerPostNumber1->setMaxLength(3);
    txtCustomerPostNumber2->setMaxLength(4);
    txtNebikiRitsu->setMaxLength(3);
    for (QPushButton *b : {cmdIns, cmdDel, cmdShohinID})
        b->setEnabled(false);
    m_resultModified = false;
    guarded([this] {
        // Each key is read with a fresh BasicInfo. If the read fails, guarded shows the failure,
        // and the three members keep the values they already had.
        auto readLong = [](const char *key) {
            BasicInfo info;
            info.Initialize();
            info.Load(QString::fromLatin1(key));
            return info.LongValue();
        };
        flgShouhizeiDefault = readLong("Shouhizei") == 1;
        lngShouhizeiRitsu = readLong("ShouhizeiRitsu");
        lngShouhizeiPattern = readLong("ShouhizeiPattern");
    });
    // Only pattern 1 adds kUchizei to the check box caption.
    if (lngShouhizeiPattern == 1)
        chkShouhizei->setText(kShouhizei + kUchizei);
    FillPrintBox();
    dtmToday = today();
    FormClear();
    ApplyMode();
    flgLoading = false;
    flgKeepGridCell = false;
}

void frmDenpyo::ApplyMode()
{
    // Worked through: "New" makes loadsSlip false and so gives a new slip; "ReferenceNew" loads a
    // slip but stays new; "SelectedUpdate" loads a slip and updates it. "SelectableUpdate" returns
    // early in the Key state, with focus on the number field and nothing loaded.
    const bool loadsSlip = strMode == QLatin1String("ReferenceNew") || strMode == QLatin1String("SelectedUpdate");
    if (strMode == QLatin1String("SelectableUpdate")) {
        strEditState = QStringLiteral("Key");
        SetEditState(strEditState);
        cmdOK->setText(kUpdate);
        flgNewDenpyo = false;
        SetTabOrder(true);
        txtDenpyoID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // "New" and unknown texts open a blank new slip.
    const bool reference = strMode == QLatin1String("ReferenceNew");
    flgNewDenpyo = !loadsSlip || reference;
    bool loaded = true;
    if (loadsSlip) {
        FormClear();
        // strDenpyoID is trimmed and parsed, and a non-numeric text becomes 0. The null second
        // argument goes to SetFormFromDenpyo as given.
        loaded = SetFormFromDenpyo(strDenpyoID.trimmed().toInt(), nullptr);
    }
    if (flgNewDenpyo) {
        if (!loadsSlip) {
            datNouki->setDate(dtmToday);
            chkShouhizei->setChecked(flgShouhizeiDefault);
            gridReset();
            MeisaiRenumber();
            txtNebikiKingaku->setText(QStringLiteral("0"));
            DenpyoKingakuKeisan(false);
        }
        // A referenced slip also takes a fresh number. If it could not be read, the delivery date
        // still falls back to today.
        GetNextDenpyoID();
        if (!loaded)
            datNouki->setDate(dtmToday);
    }
    txtDenpyoID->setEnabled(false);
    cmdDenpyoID->setEnabled(false);
    cmbPrint->setEnabled(true);
    cmdOK->setText(flgNewDenpyo ? kRegist : kUpdate);
    stbPanel2->setText(flgNewDenpyo ? kNewSlip : kUpdateSlip);
    SetTabOrder(false);
    datNouki->takeFocus();
    // A slip that cannot be read leaves nothing to update.
    if (!loaded && strMode == QLatin1String("SelectedUpdate"))
        QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

// The "Key" state disables everything except the number field, its search button and cmdEnd, which
// then reads kClose. Any other state text unlocks the form and disables the number field. cmdEnd
// is enabled again after the loop, because the loop disables it in the Key state.
void frmDenpyo::SetEditState(const QString &state)
{
    const bool locked = state == QLatin1String("Key");
    cmdEnd->setText(locked ? kClose : kClear);
    for (QPushButton *b : {cmdDenpyoID, cmdShohinID, cmdDel, cmdIns, cmdEnd, cmdOK, cmdDenpyoSearch, cmdCustomerID})
        b->setEnabled(!locked);
    framCustomer->setEnabled(!locked);
    txtDenpyoID->setEnabled(locked);
    cmdDenpyoID->setEnabled(locked);
    cmbPrint->setEnabled(!locked);
    cmdEnd->setEnabled(true);
    frmMeisai->setEnabled(!locked);
    VSFlexGrid1->setForeColor(QApplication::palette().color(locked ? QPalette::Disabled : QPalette::Active,
                                                            locked ? QPalette::Dark : QPalette::Text));
}

void frmDenpyo::GetNextDenpyoID()
{
    std::optional<qint32> next;
    QString refusal;
    // If the guarded call fails, the number field is left as it was. An empty result with a
    // refusal text shows the message and closes the window once the current call returns.
    if (!guarded([&] { next = Denpyo::NextDenpyoID(&refusal); }))
        return;
    if (next) {
        txtDenpyoID->setText(QString::number(*next));
        return;
    }
    txtDenpyoID->setText(QString());
    ui::showMessage(refusal, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
    QMetaObject::invokeMethod(this, [this] { reject(); }, Qt::QueuedConnection);
}

void frmDenpyo::CancelOrClose()
{
    // Only a SelectableUpdate window holding a loaded slip ("Data") drops back to the Key state
    // and clears the form. In every other case, for example Esc in "New" mode, the window closes.
    if (strMode != QLatin1String("SelectableUpdate") || strEditState != QLatin1String("Data")) {
        reject();
        return;
    }
    strEditState = QStringLiteral("Key");
    SetEditState(strEditState);
    FormClear();
    txtDenpyoID->setFocus(Qt::OtherFocusReason);
}

void frmDenpyo::SetTabOrder(bool withNumber)
{
    QWidget *box = txtDenpyoID->TextBox();
    // With withNumber, the number field's inner box takes Tab focus and heads the chain; otherwise
    // it takes focus only by click, and the chain starts at datNouki.
    box->setFocusPolicy(withNumber ? Qt::StrongFocus : Qt::ClickFocus);
    // The refer button has no key of its own: Tab reaches it after the
    // customer block it stands in, before the lines it fills.
    const QList<QWidget *> chain = {datNouki, txtCustomerID, txtCustomerPostNumber1, txtCustomerPostNumber2,
                                    txtCustomerAddress1, txtCustomerAddress2, txtCustomerName, txtCustomerBumon,
                                    txtCustomerTelephone, txtCustomerFax, cmdDenpyoSearch, VSFlexGrid1,
                                    chkNebikiRitsu, txtNebikiRitsu, txtNebikiKingaku, chkShouhizei, cmdOK, cmdEnd};
    QWidget *previous = withNumber ? static_cast<QWidget *>(txtDenpyoID) : nullptr;
    for (QWidget *w : chain) {
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

void frmDenpyo::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FormLayout();
}

void frmDenpyo::FormLayout()
{
    // m_layingOut blocks re-entry while the child widgets are moved and resized here. A minimized
    // window is left untouched.
    if (isMinimized() || m_layingOut)
        return;
    m_layingOut = true;
    // Below the designed smallest size only where the screen is smaller
    // (the window's minimum then gives way): the buttons and the status
    // bar stay inside the window, the line grid shrinks.
    const bool designedMinimum = minimumWidth() >= ui::twipsToPixelsX(kMinWidth - kFrameWidth, this)
                                 && minimumHeight() >= ui::twipsToPixelsY(kMinHeight - kFrameHeight, this);
    const int minWidth = designedMinimum ? kMinWidth : ui::pixelsToTwipsX(minimumWidth(), this) + kFrameWidth;
    const int minHeight = designedMinimum ? kMinHeight : ui::pixelsToTwipsY(minimumHeight(), this) + kFrameHeight;
    // W and H are the outer window size in twips, never below the minimum. At the designed
    // minimum, W=11430 and H=7935 give meisaiHeight 3435, gridHeight 1635 and fram3 at y 2135,
    // which are exactly the sizes buildControls used.
    const int W = std::max(ui::pixelsToTwipsX(width(), this) + kFrameWidth, minWidth);
    const int H = std::max(ui::pixelsToTwipsY(height(), this) + kFrameHeight, minHeight);
    auto x = [this](int twips) { return ui::twipsToPixelsX(twips, this); };
    auto y = [this](int twips) { return ui::twipsToPixelsY(twips, this); };

    Line1->setGeometry(Line1->x(), Line1->y(), x(W - 300 - 120), Line1->height());
    Line2->setGeometry(Line2->x(), Line2->y(), x(W - 300 - 120), Line2->height());
    framCustomer->resize(x(W - 460), framCustomer->height());
    cmdDenpyoSearch->move(x(W - 2150 - 120), cmdDenpyoSearch->y());
    // meisaiHeight is at least 1800, so gridHeight never goes negative.
    const int meisaiHeight = std::max(H - 4500, 1800);
    frmMeisai->resize(x(W - 460), y(meisaiHeight));
    fram3->move(x(W - 460 - 7900), y(meisaiHeight - 1300));
    const int gridHeight = meisaiHeight - 1800;
    VSFlexGrid1->resize(x(W - 820), y(gridHeight));
    placeTwips(cmdShohinID, 120, gridHeight + 350, 1575, 375);
    placeTwips(cmdDel, 1740, gridHeight + 350, 1215, 375);
    placeTwips(cmdIns, 3000, gridHeight + 350, 1215, 375);
    cmbPrint->move(x(W - 2400), cmbPrint->y());
    // Both buttons keep a fixed offset from the right and bottom edges. At the minimum size, cmdOK
    // lands at x=8060, y=6355.
    placeTwips(cmdOK, W - 3370, H - 1580, 1455, 540);
    placeTwips(cmdEnd, W - 1810, H - 1580, 1455, 540);
    placeTwips(lblMessage, 120, H - 1320, W - 3600, 255);
    // The status bar is placed in pixels from the real height rather than from H, so it stays on
    // the bottom edge even when H was raised to the minimum.
    stbStatusBar->setGeometry(0, height() - y(kStatusHeight), width(), y(kStatusHeight));
    if (flgActivated)
        LoadGridColumnWidth(this, VSFlexGrid1->horizontalHeader());
    m_layingOut = false;
}

void frmDenpyo::done(int result)
{
    // Any open cell edit is cancelled before the window position is saved and the dialog closes.
    VSFlexGrid1->cancelEdit();
    SaveWindowPosition(this);
    QDialog::done(result);
}

void frmDenpyo::keyPressEvent(QKeyEvent *event)
{
    // Enter presses the focused button; no button is the default.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *b = qobject_cast<QPushButton *>(focusWidget()))
            b->click();
        event->accept();
        return;
    // Escape is consumed here so that QDialog does not reject on its own; windowKey has already
    // run CancelOrClose through the filter.
    case Qt::Key_Escape:
        event->accept();
        return;
    default: QDialog::keyPressEvent(event);
    }
}

bool frmDenpyo::eventFilter(QObject *watched, QEvent *event)
{
    // DateBox is not one of the ucTextInput fields wired to hints in buildKeys, so its hint is
    // shown from here.
    if (watched == datNouki && event->type() == QEvent::FocusIn)
        StatusGuideShow(datNouki->objectName());
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    QWidget *modal = QApplication::activeModalWidget();
    // Keys are handled only for widgets in this window, and not while another modal dialog is up.
    if (widget->window() != this || (modal && modal != this))
        return QDialog::eventFilter(watched, event);
    // A key reaches the filter once per widget it propagates to.
    QWidget *focus = QApplication::focusWidget();
    // Only the focused widget's copy of a key is handled, or the window's own copy when nothing
    // has focus, so each press is acted on once.
    if (focus ? widget != focus : widget != this)
        return QDialog::eventFilter(watched, event);
    return windowKey(static_cast<QKeyEvent *>(event)) || QDialog::eventFilter(watched, event);
}

bool frmDenpyo::windowKey(QKeyEvent *event)
{
    // The keypad modifier is dropped, so Alt with the keypad Ins or Del still counts as the row
    // keys.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    // Tab leaves the date box instead of walking its parts.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) && datNouki->hasFocus()) {
        // Tab moves forward, while Shift+Tab or Backtab moves back.
        focusNextPrevChild(event->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
        return true;
    }
    switch (event->key()) {
    case Qt::Key_Insert:
        if (mods != Qt::AltModifier)
            return false;
        MeisaiRowInsert();
        return true;
    case Qt::Key_Delete:
        if (mods != Qt::AltModifier)
            return false;
        MeisaiRowDelete();
        return true;
    case Qt::Key_Home:
        datNouki->takeFocus();
        return true;
    case Qt::Key_End:
        // End and F12 act only while cmdOK is enabled, but they consume the key either way.
        if (cmdOK->isEnabled())
            cmdOK->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        CancelOrClose();
        return true;
    case Qt::Key_F12:
        if (cmdOK->isEnabled())
            DenpyoRegist();
        return true;
    default: return false;
    }
}

void frmDenpyo::buildKeys()
{
    m_keys = new ui::KeyNavigator(this);
    // A move to a widget that cannot take focus does nothing, so focus stays where it is.
    auto to = [](QWidget *target) {
        return [target] {
            if (ui::KeyNavigator::canTakeFocus(target))
                target->setFocus(Qt::OtherFocusReason);
        };
    };
    // The arguments are the targets for Enter, Up, Down, Right and Left. For example,
    // txtCustomerPostNumber2 goes on Enter or Right to Address1, on Up to CustomerID, on Down to
    // Name, and on Left to PostNumber1.
    auto targets = [this, &to](QWidget *from, QWidget *enter, QWidget *up, QWidget *down, QWidget *right,
                               QWidget *left) {
        m_keys->watch(from);
        const std::pair<NavKey, QWidget *> list[] = {
            {NavKey::Enter, enter}, {NavKey::Up, up}, {NavKey::Down, down}, {NavKey::Right, right}, {NavKey::Left, left}};
        // On a button, an arrow with no target gets an action that does nothing, while Enter is
        // left unbound.
        const bool isButton = qobject_cast<QAbstractButton *>(from) != nullptr;
        for (const auto &[key, target] : list) {
            if (target)
                m_keys->setAction(from, key, to(target));
            else if (isButton && key != NavKey::Enter)
                m_keys->setAction(from, key, [] {});
        }
    };
    targets(txtDenpyoID, datNouki, nullptr, nullptr, nullptr, nullptr);
    targets(datNouki, txtCustomerID, nullptr, nullptr, nullptr, nullptr);
    targets(txtCustomerID, txtCustomerPostNumber1, datNouki, txtCustomerPostNumber1, nullptr, nullptr);
    targets(txtCustomerPostNumber1, txtCustomerPostNumber2, txtCustomerID, txtCustomerName, txtCustomerPostNumber2,
            nullptr);
    targets(txtCustomerPostNumber2, txtCustomerAddress1, txtCustomerID, txtCustomerName, txtCustomerAddress1,
            txtCustomerPostNumber1);
    targets(txtCustomerAddress1, txtCustomerAddress2, txtCustomerID, txtCustomerName, txtCustomerAddress2,
            txtCustomerPostNumber2);
    targets(txtCustomerAddress2, txtCustomerName, txtCustomerID, txtCustomerBumon, nullptr, txtCustomerAddress1);
    targets(txtCustomerName, txtCustomerBumon, txtCustomerPostNumber1, txtCustomerTelephone, txtCustomerBumon,
            nullptr);
    targets(txtCustomerBumon, txtCustomerTelephone, txtCustomerAddress2, txtCustomerFax, nullptr, txtCustomerName);
    targets(txtCustomerTelephone, txtCustomerFax, txtCustomerName, VSFlexGrid1, txtCustomerFax, nullptr);
    targets(txtCustomerFax, VSFlexGrid1, txtCustomerName, VSFlexGrid1, nullptr, txtCustomerTelephone);
    targets(chkNebikiRitsu, txtNebikiRitsu, VSFlexGrid1, cmdOK, nullptr, nullptr);
    targets(txtNebikiRitsu, txtNebikiKingaku, chkNebikiRitsu, cmdOK, txtNebikiKingaku, chkNebikiRitsu);
    targets(txtNebikiKingaku, chkShouhizei, VSFlexGrid1, cmdOK, chkShouhizei, txtNebikiRitsu);
    targets(chkShouhizei, cmdOK, nullptr, nullptr, nullptr, nullptr);
    targets(cmdOK, nullptr, nullptr, nullptr, nullptr, nullptr);
    targets(cmdEnd, nullptr, nullptr, nullptr, nullptr, nullptr);
    // F11 in every field of the mover, the two buttons included.
    m_keys->setAction(nullptr, NavKey::F11, [this] { F11Key(); });

    // Enter that acts before the mover.
    m_keys->setAction(txtDenpyoID, NavKey::Enter, [this] {
        // In SelectableUpdate, focus stays in the number field unless numberEntered() returns
        // true.
        if (strMode == QLatin1String("SelectableUpdate") && !numberEntered())
            return;
        if (ui::KeyNavigator::canTakeFocus(datNouki))
            datNouki->takeFocus();
    });
    m_keys->setAction(txtCustomerID, NavKey::Enter, [this] {
        // A customer found by ID jumps straight to the grid's first cell and skips the address
        // fields. An empty ID, a customer that is not found, or a failed read moves on to the
        // first postal code box.
        bool found = false;
        if (!txtCustomerID->Text().isEmpty())
            guarded([this, &found] { found = CustomerLoadByID(); });
        if (found) {
            focusGridFirstCell();
            return;
        }
        if (ui::KeyNavigator::canTakeFocus(txtCustomerPostNumber1))
            txtCustomerPostNumber1->setFocus(Qt::OtherFocusReason);
    });

    // Hints.
    const QList<ucTextInput *> hinted = {txtDenpyoID,          txtCustomerID,        txtCustomerPostNumber1,
                                         txtCustomerPostNumber2, txtCustomerAddress1, txtCustomerAddress2,
                                         txtCustomerName,      txtCustomerBumon,     txtCustomerTelephone,
                                         txtCustomerFax,       txtNebikiRitsu,       txtNebikiKingaku};
    for (ucTextInput *box : hinted) {
        connect(box, &ucTextInput::TextBoxGotFocus, this, [this, box] { StatusGuideShow(box->objectName()); });
    }
    // Only these four boxes clear the hint when they lose focus; the other fields leave theirs
    // until the next hint replaces it.
    for (ucTextInput *box : {static_cast<ucTextInput *>(txtCustomerID), static_cast<ucTextInput *>(txtCustomerPostNumber1),
                             static_cast<ucTextInput *>(txtCustomerPostNumber2),
                             static_cast<ucTextInput *>(txtCustomerAddress1)})
        connect(box, &ucTextInput::TextBoxLostFocus, this, [this] { stbPanel1->clear(); });

    // Amount controls.
    connect(chkShouhizei, &QCheckBox::stateChanged, this, [this] {
        // While flgLoading is up, the filling done by FormLoad does not recalculate the amounts.
        if (!flgLoading)
            DenpyoKingakuKeisan(false);
    });
    connect(chkNebikiRitsu, &QCheckBox::stateChanged, this, [this] {
        if (!flgLoading)
            DenpyoKingakuKeisan(false);
    });
    connect(txtNebikiRitsu, &ucTextInput::TextBoxChange, this, [this] {
        if (!flgLoading)
            DenpyoKingakuKeisan(false);
    });
    connect(txtNebikiKingaku, &ucTextInput::TextBoxChange, this, [this] {
        // Only an edit of the discount amount passes true to DenpyoKingakuKeisan; the rate and the
        // check boxes pass false.
        if (!flgLoading)
            DenpyoKingakuKeisan(true);
    });

    // Buttons.
    connect(cmdOK, &QPushButton::clicked, this, [this] { DenpyoRegist(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { CancelOrClose(); });
    connect(cmdDenpyoID, &QPushButton::clicked, this, [this] { DenpyoSearchLoad(); });
    connect(cmdDenpyoSearch, &QPushButton::clicked, this, [this] { DenpyoRefer(); });
    connect(cmdIns, &QPushButton::clicked, this, [this] { MeisaiRowInsert(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] { MeisaiRowDelete(); });
    connect(cmdCustomerID, &QPushButton::clicked, this, [this] {
        bool picked = false;
        guarded([this, &picked] { picked = CustomerListSelect(); });
        if (picked)
            focusGridFirstCell();
    });
    connect(cmdShohinID, &QPushButton::clicked, this, [this] {
        const int row = VSFlexGrid1->Row();
        const int col = VSFlexGrid1->Col();
        // Row 0 and any row before it are skipped, so the search runs only for a line row.
        if (row < 1)
            return;
        bool picked = false;
        guarded([this, row, &picked] { picked = ShohinListSelect(row); });
        VSFlexGrid1->setFocus(Qt::OtherFocusReason);
        // After a pick, focus moves on to the price or quantity cell. Without a pick, the same
        // cell is made current again and its editor reopens.
        if (picked) {
            focusPriceOrQuantity(row);
        } else {
            VSFlexGrid1->setCurrentCell(row, col);
            editCurrentCell();
        }
    });
    connect(cmbPrint, &QComboBox::activated, this, [this] { printBoxChosen(); });

    // Grid.
    connect(VSFlexGrid1, &grid::FlexGrid::cellClicked, this, [this] {
        if (MeisaiColumns::isEditable(VSFlexGrid1->Col()))
            VSFlexGrid1->EditCell();
    });
    connect(VSFlexGrid1, &grid::FlexGrid::cellEntered, this, [this](int, int col) {
        // Editing starts only while the grid has focus, so setting the current cell from code with
        // focus elsewhere opens no editor.
        if (!MeisaiColumns::isEditable(col) || !gridHasFocus())
            return;
        VSFlexGrid1->EditCell();
        StatusGuideShow(QString::fromUtf16(MeisaiColumns::spec(col).key));
    });
    connect(VSFlexGrid1, &grid::FlexGrid::cellLeft, this, [this](int row, int col) {
        // Leaving an editable cell runs CellFormatOnLeave.
        if (MeisaiColumns::isEditable(col))
            CellFormatOnLeave(row, col);
    });
    // Keys typed ahead stay queued while an edit starts: run here, they would
    // be handled in the middle of the move that opens this editor.
    connect(VSFlexGrid1, &grid::FlexGrid::editStarted, this, [this](int, int col) {
        // The input method is turned on only for Hinmei, Tanni and Biko.
        if (MeisaiColumns::usesIme(col))
            ImeHiraganaOn(VSFlexGrid1->editor());
    });
    connect(VSFlexGrid1, &grid::FlexGrid::editCommitted, this, [this](int row, int col) { cellEdited(row, col); });
    connect(VSFlexGrid1, &grid::FlexGrid::keyDown, this, [this](int &key, Qt::KeyboardModifiers mods) {
        // Setting key to 0 swallows a key that GridKeyProcess has handled.
        if (GridKeyProcess(VSFlexGrid1->Row(), VSFlexGrid1->Col(), key, mods))
            key = 0;
    });
    connect(VSFlexGrid1, &grid::FlexGrid::editorKeyDown, this,
            [this](int row, int col, int &key, Qt::KeyboardModifiers mods) {
                if (GridKeyProcess(row, col, key, mods))
                    key = 0;
            });
    // The grid refuses kana in the half-width columns; the columns' own
    // rules do the rest, for keys and pastes alike.
    connect(VSFlexGrid1, &grid::FlexGrid::editorKeyPress, this,
            [](int, int col, QChar &c) { c = MeisaiColumns::typedCharacter(col, c); });
    // Each column resize saves the grid's widths at once.
    connect(VSFlexGrid1, &grid::FlexGrid::columnResized, this,
            [this] { SaveGridColumnWidth(this, VSFlexGrid1->horizontalHeader()); });
    connect(VSFlexGrid1, &grid::FlexGrid::focusReceived, this, [this] { gridFocusArrived(); });
}

void frmDenpyo::F11Key()
{
    // While the number field is enabled (the Key state), F11 searches slips; otherwise it opens
    // the customer list.
    if (txtDenpyoID->Enabled()) {
        DenpyoSearchLoad();
        return;
    }
    bool picked = false;
    guarded([this, &picked] { picked = CustomerListSelect(); });
    if (picked)
        focusGridFirstCell();
}

// flgKeepGridCell is raised only for the duration of this call. Cell (1, ShohinID) is the first
// line row's ID cell.
void frmDenpyo::focusGridFirstCell()
{
    if (!ui::KeyNavigator::canTakeFocus(VSFlexGrid1))
        return;
    // The cell is made current first, so that the grid's focus arrival
    // opens the editor there.
    flgKeepGridCell = true;
    VSFlexGrid1->setCurrentCell(1, MeisaiColumns::ShohinID);
    VSFlexGrid1->setFocus(Qt::OtherFocusReason);
    editCurrentCell();
    flgKeepGridCell = false;
}

void frmDenpyo::StatusGuideShow(const QString &name)
{
    // Row counts from 0, so with Rows()=4 the current row 3 counts as the last row and gets the
    // add-row hints.
    const bool lastRow = VSFlexGrid1->Row() == VSFlexGrid1->Rows() - 1;
    stbPanel1->setText(MeisaiColumns::guideText(name, lastRow));
    const bool gridKey = MeisaiColumns::isGridKey(name);
    // The row buttons are enabled only while a grid column has focus; every other field disables
    // them.
    for (QPushButton *b : {cmdIns, cmdDel, cmdShohinID})
        b->setEnabled(gridKey);
}

void frmDenpyo::CellFormatOnLeave(int row, int col)
{
    // Number cells get thousands separators when left, and the hint is cleared for every editable
    // column.
    if (MeisaiColumns::isNumber(col))
        VSFlexGrid1->setTextMatrix(row, col, fnFormatComma(VSFlexGrid1->TextMatrix(row, col)));
    stbPanel1->clear();
}

bool frmDenpyo::guarded(const std::function<void()> &action)
{
    // The result is true when the action ran without a failure; GetNextDenpyoID stops early on
    // false.
    return runShowingFailure(this, action);
}
