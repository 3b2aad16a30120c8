/*
 * Copies, splits or takes over lines from a loaded source slip into a destination slip, which is
 * either a new slip with a proposed number, a stored slip the user names, or, in "Refer" mode, a
 * slip object the caller supplies. The left list holds source rows still available and the right
 * list holds the destination's own stored rows followed by carried ones; the four transfer buttons
 * move rows between them, and each move recalculates both sides' totals through CopyKingakuKeisan.
 * A destination must be decided before the lists and OK are enabled. CopyExecute snapshots both
 * slips, lets commit write the carried lines and totals and save them, and restores both snapshots
 * when the save throws or is refused. In "Refer" mode nothing is saved: only the caller's object
 * is changed.
 */
#include "slips/frmDenpyoCopy.h"

#include "core/BasicInfo.h"
#include "core/DatabaseFailure.h"
#include "core/DateValue.h"
#include "core/Routines.h"
#include "core/WindowMemory.h"
#include "core/controls/ucDenpyoID.h"
#include "masters/TwipsGeometry.h"
#include "model/Denpyo.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/KeyNavigator.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "slips/LineTransfer.h"
#include "slips/SlipDialogParts.h"
#include "slips/frmDenpyoList.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <utility>
#include <vector>

using namespace linetransfer;
using ui::NavKey;

namespace {

// The most rows the destination list may hold. The single and all-lines transfers both check
// against it.
constexpr int kMaxLines = 99;
// Wide enough that the destination's block ends within the window, level
// with its list, and that the source's customer boxes end before the
// transfer buttons.
constexpr int kMinWidth = 11270;
constexpr int kMinHeight = 6825;
const QChar kTimes = QChar(0x00D7);

// The warning limitMessage shows when a transfer would pass kMaxLines; the transfer stops at that
// point.
const QString kLimitMessage = QStringLiteral("１伝票の明細数は９９件までです。処理を中断します。");

// What a commit changes in a slip object, so that a refused save can put
// the object back as it was loaded.
class SlipSnapshot {
public:
    // Copies the date, the five totals and every line by value, so later edits to the slip leave
    // the snapshot unchanged.
    explicit SlipSnapshot(const Denpyo &d)
        : m_nouki(d.Nouki()), m_totals{d.MeisaiSum(), d.NebikiKingaku(), d.Summery(), d.Shouhizei(),
                                       d.SummeryWithShouhizei()}
    {
        for (const Meisai &line : d.Meisais())
            m_lines.push_back(line);
    }
    // Writes back the same fields commit changes. Lines are cleared and re-added rather than
    // patched, so lines added by commit disappear as well.
    void restore(Denpyo &d) const
    {
        d.setNouki(m_nouki);
        d.setMeisaiSum(m_totals[0]);
        d.setNebikiKingaku(m_totals[1]);
        d.setSummery(m_totals[2]);
        d.setShouhizei(m_totals[3]);
        d.setSummeryWithShouhizei(m_totals[4]);
        // Lines are 1-based and removed from the last one down until none is left. Then the saved
        // copies are appended in their original order.
        Meisais &lines = d.Meisais();
        while (lines.Count() > 0)
            lines.Remove(lines.Count());
        for (const Meisai &line : m_lines)
            lines.Add() = line;
    }

private:
    QDateTime m_nouki;
    qint32 m_totals[5];
    std::vector<Meisai> m_lines;
};

// The totals are narrowed to the slip's qint32 fields. For the destination this runs only after
// CopyExecute has checked that OK is enabled, which requires m_toTotals.committable().
void writeTotals(Denpyo &d, const CopyTotals &t)
{
    d.setMeisaiSum(qint32(t.meisaiSum));
    d.setNebikiKingaku(qint32(t.nebikiKingaku));
    d.setSummery(qint32(t.summery));
    d.setShouhizei(qint32(t.shouhizei));
    d.setSummeryWithShouhizei(qint32(t.summeryWithShouhizei));
}

// Destination rows: the lines it had first, then the carried ones, each
// group by line number.
int rowOrder(const QString &text)
{
    return (isStoredRow(text) ? 0 : 1000000) + rowLine(text);
}

// Several families are listed so a monospaced Japanese face is found on Windows as well as on
// Linux; Monospace is the last fallback.
QFont listFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ ゴシック"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("Monospace")});
    font.setPointSize(9);
    return font;
}

// The heading style of the two slip blocks: white centred text on a filled grey background.
void greyBar(QLabel *label)
{
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

// The customer, discount and tax setting the destination takes over from the source.
void copyCustomer(const Denpyo &from, Denpyo &to)
{
    // Customer fields, discount rate and its switch, and the tax-included flag are copied. Line
    // amounts, totals and the date are not.
    to.setCustomerID(from.CustomerID());
    to.setCustomerName(from.CustomerName());
    to.setCustomerBumon(from.CustomerBumon());
    to.setCustomerPostNumber(from.CustomerPostNumber());
    to.setCustomerAddress1(from.CustomerAddress1());
    to.setCustomerAddress2(from.CustomerAddress2());
    to.setCustomerTelephone(from.CustomerTelephone());
    to.setCustomerFax(from.CustomerFax());
    to.setNebikiRitsu(from.NebikiRitsu());
    to.setNebikiRitsuOn(from.NebikiRitsuOn());
    to.setShouhizeiIn(from.ShouhizeiIn());
}

} // namespace

// The source object exists from construction because load reads into it. The destination is only
// created in load or when a number is decided.
frmDenpyoCopy::frmDenpyoCopy(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDenpyoCopy"));
    m_from = std::make_unique<Denpyo>();
    buildControls();
    buildKeys();
    ui::setDialogFrame(this, ui::DialogFrame::Sizable);
    // The minimum takes back the 120 and 400 twips that CopyFormLayout adds, so the smallest
    // window lays out exactly at kMinWidth by kMinHeight.
    setMinimumSize(ui::twipsToPixelsX(kMinWidth - 120, this), ui::twipsToPixelsY(kMinHeight - 400, this));
    resize(ui::twipsToPixelsX(11400, this), ui::twipsToPixelsY(8070, this));
}

frmDenpyoCopy::~frmDenpyoCopy() = default;

void frmDenpyoCopy::buildControls()
{
    // Title text is left empty here; load sets it once the mode is known.
    const slipdialog::TitleBlock title = slipdialog::titleBlock(this, QString(), 960, 1215, 11020);
    lblTitle = title.title;
    Line1 = title.rule[0];
    Line2 = title.rule[1];
    framMain = new QFrame(this);
    framMain->setObjectName(QStringLiteral("framMain"));
    placeTwips(framMain, 120, 600, 11000, 6170);

    lblFrom = placedLabel(QString(), framMain, 240, 240, 4935, 255);
    lblFrom->setObjectName(QStringLiteral("lblFrom"));
    greyBar(lblFrom);
    placedLabel(QStringLiteral("伝票番号　"), framMain, 240, 600, 960, 255);
    wlbFromDenpyoID = slipdialog::valueLabel("wlbFromDenpyoID", framMain, 1200, 555, 1335, 240, true);
    placedLabel(QStringLiteral("納期"), framMain, 240, 1020, 960, 255);
    datFromNouki = slipdialog::valueLabel("datFromNouki", framMain, 1200, 975, 1335, 240);
    placedLabel(QStringLiteral("顧客ID"), framMain, 240, 1320, 960, 255);
    wlbFromCustomerID = slipdialog::valueLabel("wlbFromCustomerID", framMain, 1200, 1275, 1335, 240);
    placedLabel(QStringLiteral("顧客名"), framMain, 240, 1620, 960, 255);
    wlbFromCustomerName = slipdialog::valueLabel("wlbFromCustomerName", framMain, 1200, 1575, 3975, 240);
    placedLabel(QStringLiteral("顧客部門　"), framMain, 240, 1920, 960, 255);
    wlbFromCustomerBumon = slipdialog::valueLabel("wlbFromCustomerBumon", framMain, 1200, 1875, 3975, 240);

    framNewDenpyo = new QFrame(framMain);
    framNewDenpyo->setObjectName(QStringLiteral("framNewDenpyo"));
    placeTwips(framNewDenpyo, 6000, 240, 4935, 1935);
    lblTo = placedLabel(QString(), framNewDenpyo, 0, 0, 4935, 255);
    lblTo->setObjectName(QStringLiteral("lblTo"));
    greyBar(lblTo);
    placedLabel(QStringLiteral("伝票番号　"), framNewDenpyo, 0, 360, 960, 255);
    // The only editable field in the destination block. Its changes set flgToDenpyoExists through
    // the TextBoxChange connection below.
    txtToDenpyoID = placedField<ucDenpyoID>("txtToDenpyoID", framNewDenpyo, 960, 310, 1455, 300);
    cmdDenpyoID = new QPushButton(QStringLiteral("OK"), framNewDenpyo);
    cmdDenpyoID->setObjectName(QStringLiteral("cmdDenpyoID"));
    placeTwips(cmdDenpyoID, 2400, 320, 1095, 420);
    cmdDenpyoSearch = new QPushButton(QStringLiteral("伝票検索"), framNewDenpyo);
    cmdDenpyoSearch->setObjectName(QStringLiteral("cmdDenpyoSearch"));
    placeTwips(cmdDenpyoSearch, 3600, 320, 1335, 420);
    placedLabel(QStringLiteral("納期"), framNewDenpyo, 0, 775, 960, 255);
    datToNouki = slipdialog::datePicker("datToNouki", framNewDenpyo);
    placeTwips(datToNouki, 960, 740, 1455, 300);
    placedLabel(QStringLiteral("顧客ID"), framNewDenpyo, 0, 1080, 960, 255);
    wlbToCustomerID = slipdialog::valueLabel("wlbToCustomerID", framNewDenpyo, 960, 1035, 1455, 240);
    placedLabel(QStringLiteral("顧客名"), framNewDenpyo, 0, 1380, 960, 255);
    wlbToCustomerName = slipdialog::valueLabel("wlbToCustomerName", framNewDenpyo, 960, 1335, 3975, 240);
    placedLabel(QStringLiteral("顧客部門　"), framNewDenpyo, 0, 1680, 960, 255);
    wlbToCustomerBumon = slipdialog::valueLabel("wlbToCustomerBumon", framNewDenpyo, 960, 1635, 3975, 240);

    const QStringList headings = {QStringLiteral("№"),   QStringLiteral("商品ID"), QStringLiteral("品番"),
                                  QStringLiteral("品名"), QStringLiteral("金額"),   QStringLiteral("詳細")};
    // Twips widths of the six columns: line text, item ID, item number, name, amount and detail.
    const int widths[] = {400, 1000, 1900, 1900, 1000, 3000};
    // Both lists get identical setup; the pointer-to-pointer loop stores each new widget into its
    // member.
    for (QTreeWidget **list : {&lstSelectable, &lstSelected}) {
        auto *l = new QTreeWidget(framMain);
        l->setObjectName(list == &lstSelectable ? QStringLiteral("lstSelectable") : QStringLiteral("lstSelected"));
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setAllColumnsShowFocus(true);
        l->setFont(listFont());
        l->setHeaderLabels(headings);
        for (int i = 0; i < 6; ++i)
            l->setColumnWidth(i, ui::twipsToPixelsX(widths[i], l));
        // Column 4 is the amount; its heading is right-aligned to match the cells that insertRow
        // aligns.
        l->headerItem()->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        *list = l;
    }

    framOperation = new QFrame(framMain);
    framOperation->setObjectName(QStringLiteral("framOperation"));
    const struct {
        QPushButton **button;
        const char *name;
        const char *caption;
        int top;
    } ops[] = {{&cmdAllSelect, "cmdAllSelect", ">>", 0},
               {&cmdSelect, "cmdSelect", ">", 480},
               {&cmdBack, "cmdBack", "<", 960},
               {&cmdAllBack, "cmdAllBack", "<<", 1440}};
    // Buttons are 375 twips square at 480-twip steps. The last ends at 1440 + 375 = 1815, the
    // frame height set below.
    for (const auto &op : ops) {
        *op.button = new QPushButton(QString::fromLatin1(op.caption), framOperation);
        (*op.button)->setObjectName(QLatin1String(op.name));
        placeTwips(*op.button, 0, op.top, 375, 375);
    }
    placeTwips(framOperation, 0, 0, 375, 1815);

    const QString captions[5] = {QStringLiteral("明細計 "), QStringLiteral("値引金額 "), QStringLiteral("合計 "),
                                 QStringLiteral("消費税 "), QStringLiteral("税込合計 ")};
    const char *fromNames[5] = {"wlbFromMeisaiKei", "wlbFromNebikiKinagaku", "wlbFromSum", "wlbFromShouhizei",
                                "wlbFromSumWithShouhizei"};
    const char *toNames[5] = {"wlbToMeisaiKei", "wlbToNebikiKinagaku", "wlbToSum", "wlbToShouhizei",
                              "wlbToSumWithShouhizei"};
    // Side 0 is the source totals block and side 1 the destination's. Rows are 270 twips apart in
    // the order meisai sum, discount, total, tax, tax-included total, the same order writeTotals
    // and CopyTotals::texts use.
    for (int side = 0; side < 2; ++side) {
        auto *frame = new QFrame(framMain);
        frame->setObjectName(side == 0 ? QStringLiteral("framFromKei") : QStringLiteral("framToKei"));
        placeTwips(frame, 0, 0, 2775, 1335);
        for (int row = 0; row < 5; ++row) {
            QLabel *caption = placedLabel(captions[row], frame, 0, row * 270, 1095, 255);
            caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            caption->setAutoFillBackground(true);
            QPalette p = caption->palette();
            p.setColor(QPalette::Window, QColor(192, 192, 255));
            caption->setPalette(p);
            QLabel *value =
                slipdialog::valueLabel(side == 0 ? fromNames[row] : toNames[row], frame, 1200, row * 270, 1575, 240, true);
            (side == 0 ? m_fromKei : m_toKei)[row] = value;
        }
        (side == 0 ? framFromKei : framToKei) = frame;
    }

    cmdOK = new QPushButton(this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdEnd = new QPushButton(QStringLiteral("閉じる(ESC)"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));

    connect(cmdDenpyoID, &QPushButton::clicked, this, [this] { ToDenpyoDecide(); });
    connect(cmdDenpyoSearch, &QPushButton::clicked, this, [this] { ToDenpyoSearch(); });
    connect(cmdSelect, &QPushButton::clicked, this, [this] { cmdSelect_Click(); });
    connect(cmdAllSelect, &QPushButton::clicked, this, [this] { cmdAllSelect_Click(); });
    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdAllBack, &QPushButton::clicked, this, [this] { cmdAllBack_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { CopyExecute(); });
    connect(cmdEnd, &QPushButton::clicked, this, [this] { reject(); });
    // flgLoading is raised around programmatic setText calls, so only user edits mark the typed
    // number as an existing slip to look up. An untouched proposed number stays a new slip.
    connect(txtToDenpyoID, &ucTextInput::TextBoxChange, this, [this] {
        if (!flgLoading)
            flgToDenpyoExists = true;
    });

    // Tab order: the destination's number and date, the lists and their
    // buttons, then OK and close.
    QWidget *chain[] = {txtToDenpyoID, datToNouki, lstSelectable, cmdAllSelect, cmdSelect,
                        cmdBack,       cmdAllBack, lstSelected,   cmdOK,        cmdEnd};
    // Chains neighbouring widgets, so Tab walks the array from the number box to the close button.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);
    // Click focus keeps both header buttons out of the Tab order; the number box's Enter reaches
    // the OK action through buildKeys instead.
    cmdDenpyoID->setFocusPolicy(Qt::ClickFocus);
    cmdDenpyoSearch->setFocusPolicy(Qt::ClickFocus);
}

void frmDenpyoCopy::buildKeys()
{
    // The navigator handles keys for the watched widgets only. Actions registered with nullptr
    // apply whatever widget has focus.
    m_keys = new ui::KeyNavigator(this);
    m_keys->watch({txtToDenpyoID, datToNouki, lstSelectable, lstSelected, cmdAllSelect, cmdSelect, cmdBack,
                   cmdAllBack, cmdOK, cmdEnd});
    // Empty actions make arrow keys do nothing on every button, rather than moving focus.
    for (QPushButton *b : {cmdAllSelect, cmdSelect, cmdBack, cmdAllBack, cmdOK, cmdEnd})
        for (NavKey key : {NavKey::Up, NavKey::Down, NavKey::Right, NavKey::Left})
            m_keys->setAction(b, key, [] {});
    // End jumps to OK only when a copy could be carried out; otherwise focus stays put.
    m_keys->setAction(nullptr, NavKey::End, [this] {
        if (cmdOK->isEnabled())
            cmdOK->setFocus(Qt::OtherFocusReason);
    });
    // F12 and the OK button share CopyExecute, which returns at once while OK is disabled, so the
    // key cannot bypass the checks that disable it.
    m_keys->setAction(nullptr, NavKey::F12, [this] { CopyExecute(); });
    m_keys->setAction(nullptr, NavKey::Escape, [this] { reject(); });
    // The number box's Enter presses its OK button.
    m_keys->setAction(txtToDenpyoID, NavKey::Enter, [this] {
        if (cmdDenpyoID->isEnabled())
            ToDenpyoDecide();
    });
    // From the date, Enter goes on to the source list and Down jumps straight to OK.
    m_keys->setMove(datToNouki, NavKey::Enter, lstSelectable);
    m_keys->setMove(datToNouki, NavKey::Down, cmdOK);
}

void frmDenpyoCopy::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt shows the dialog again after restores. The flag makes load run only on the first show.
    if (m_loaded)
        return;
    m_loaded = true;
    // A failed load returns here without setting focus.
    if (!slipdialog::loadOrReject(this, [this] { return load(); }))
        return;
    // Focus goes to the number box when it can take it; in Refer mode that box is disabled, so the
    // source list gets focus.
    for (QWidget *w : {static_cast<QWidget *>(txtToDenpyoID), static_cast<QWidget *>(lstSelectable)}) {
        if (ui::KeyNavigator::canTakeFocus(ui::KeyNavigator::keyReceiver(w))) {
            w->setFocus(Qt::OtherFocusReason);
            break;
        }
    }
}

bool frmDenpyoCopy::load()
{
    // Held for the whole load so the setText calls below do not mark the destination as an
    // existing slip.
    flgLoading = true;
    m_resultModified = false;
    LoadWindowPosition(this);
    // Any Mode other than "Split" or "Refer" is treated as Copy.
    m_kind = Mode == QLatin1String("Split")   ? Kind::Split
             : Mode == QLatin1String("Refer") ? Kind::Refer
                                              : Kind::Copy;
    const QString word = m_kind == Kind::Copy ? QStringLiteral("伝票複写")
                         : m_kind == Kind::Split ? QStringLiteral("伝票分割")
                                                 : QStringLiteral("伝票参照");
    setWindowTitle(QLatin1Char(' ') + word);
    lblTitle->setText(word);
    lblFrom->setText(m_kind == Kind::Split ? QStringLiteral("分割元の伝票") : QStringLiteral("複写元の伝票"));
    lblTo->setText(m_kind == Kind::Split ? QStringLiteral("分割先の伝票") : QStringLiteral("複写先の伝票"));
    cmdOK->setText(m_kind == Kind::Copy ? QStringLiteral("複写(F12)")
                   : m_kind == Kind::Split ? QStringLiteral("分割(F12)")
                                           : QStringLiteral("取得(F12)"));

    // The tax settings the slip editor reads when it opens.
    for (auto [key, value] :
         {std::pair{"ShouhizeiRitsu", &m_taxRate}, std::pair{"ShouhizeiPattern", &m_taxPattern}}) {
        // A fresh BasicInfo per key. LongValue is taken as the tax rate and tax pattern that
        // CopyTotals::compute uses for both slips.
        BasicInfo info;
        info.Initialize();
        info.Load(QString::fromLatin1(key));
        *value = info.LongValue();
    }

    // The source number comes from FromDenpyoID's text; a failed Load ends the load with the
    // loading flag cleared.
    if (!m_from->Load(slipdialog::slipNumber(FromDenpyoID))) {
        flgLoading = false;
        return false;
    }
    wlbFromDenpyoID->setText(QString::number(m_from->DenpyoID()));
    datFromNouki->setText(formatDate(m_from->Nouki()));
    wlbFromCustomerID->setText(m_from->CustomerID());
    wlbFromCustomerName->setText(m_from->CustomerName());
    wlbFromCustomerBumon->setText(m_from->CustomerBumon());

    // Refer works on the caller's object; Copy and Split start from a new slip that may later be
    // replaced by a stored one in ToDenpyoDecide.
    if (m_kind == Kind::Refer)
        prepareReferDestination();
    else
        prepareNewDestination();
    fillSourceRows();
    CopyKingakuKeisan();

    // In Refer mode the destination is fixed: its number controls are locked and the lists are
    // enabled at once. Other modes start undecided until ToDenpyoDecide runs.
    const bool refer = m_kind == Kind::Refer;
    txtToDenpyoID->setEnabled(!refer);
    cmdDenpyoID->setEnabled(!refer);
    cmdDenpyoSearch->setEnabled(!refer);
    setDecided(refer);
    flgLoading = false;
    return true;
}

void frmDenpyoCopy::prepareNewDestination()
{
    m_ownTo = std::make_unique<Denpyo>();
    m_to = m_ownTo.get();
    // A counter at the largest number leaves no number to propose: the box
    // stays empty, the slip keeps 0, and the copy is refused with the reason.
    m_noNumberLeft.clear();
    const std::optional<qint32> next = Denpyo::NextDenpyoID(&m_noNumberLeft);
    m_to->setDenpyoID(next.value_or(0));
    copyCustomer(*m_from, *m_to);
    m_proposedNumber = next ? QString::number(*next) : QString();
    txtToDenpyoID->setText(m_proposedNumber);
    wlbToCustomerID->setText(m_to->CustomerID());
    wlbToCustomerName->setText(m_to->CustomerName());
    wlbToCustomerBumon->setText(m_to->CustomerBumon());
    datToNouki->setDate(today());
    flgToDenpyoExists = false;
}

void frmDenpyoCopy::prepareReferDestination()
{
    // Without a caller-supplied object a private one is created, so m_to is never null from here
    // on.
    if (!ToDenpyoObject) {
        m_ownTo = std::make_unique<Denpyo>();
        ToDenpyoObject = m_ownTo.get();
    }
    m_to = ToDenpyoObject;
    // The source customer is copied only when the destination's ID, name and department are all
    // empty. A destination that already names a customer keeps it.
    if (m_to->CustomerID().isEmpty() && m_to->CustomerName().isEmpty() && m_to->CustomerBumon().isEmpty()) {
        copyCustomer(*m_from, *m_to);
    }
    Meisais &lines = m_to->Meisais();
    if (lines.Count() == 1) {
        const Meisai &only = lines.Item(1);
        if (only.ItemID().isEmpty() && only.ItemNumber().isEmpty() && only.ItemName().isEmpty()
            && only.ItemTanni().isEmpty() && only.ItemBikou().isEmpty() && only.ItemTanka() == 0
            && only.ItemSuryo() == 0)
            lines.Remove(1);
    }
    // Refer rows are shown with the plain 'x' mark, like source rows, unlike the mark
    // ToDenpyoDecide uses for a stored slip.
    showDestination(true, QLatin1Char('x'));
    // Marks the destination's current lines as kept, so commit appends carried lines after them.
    flgToDenpyoExists = true;
}

void frmDenpyoCopy::showDestination(bool storedRows, QChar times)
{
    // Called only with storedRows true here, so the destination's own lines always head the list.
    // Any carried rows are discarded.
    lstSelected->clear();
    if (storedRows) {
        for (qint32 i = 1; i <= m_to->Meisais().Count(); ++i)
            insertRow(lstSelected, rowCells(rowText(i, true), i, times, *m_to));
    }
    txtToDenpyoID->setText(QString::number(m_to->DenpyoID()));
    wlbToCustomerID->setText(m_to->CustomerID());
    wlbToCustomerName->setText(m_to->CustomerName());
    wlbToCustomerBumon->setText(m_to->CustomerBumon());
    // Only the date part of the slip's Nouki is shown; commit writes it back at midnight.
    datToNouki->setDate(m_to->Nouki().date());
}

QStringList frmDenpyoCopy::rowCells(const QString &text, qint32 line, QChar times, const Denpyo &slip) const
{
    const Meisai &m = slip.Meisais().Item(line);
    // The cells match the six list headings. The amount is grouped by thousands through
    // fnFormatNumber.
    return {text,
            m.ItemID(),
            m.ItemNumber(),
            m.ItemName(),
            fnFormatNumber(QStringLiteral("###,###,##0"), m.ItemKingaku()),
            detailText(m, times)};
}

void frmDenpyoCopy::insertRow(QTreeWidget *list, const QStringList &cells)
{
    // Linear insertion keeps each list ordered by rowOrder, so stored rows stay on top and each
    // group stays in line order whatever order rows arrive in.
    const int order = rowOrder(cells.first());
    int at = 0;
    // Stops at the first row that sorts at or after the new one and inserts before it.
    while (at < list->topLevelItemCount() && rowOrder(list->topLevelItem(at)->text(0)) < order)
        ++at;
    auto *item = new QTreeWidgetItem(cells);
    item->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
    list->insertTopLevelItem(at, item);
}

void frmDenpyoCopy::fillSourceRows()
{
    lstSelectable->clear();
    // Rebuilt from every source line, so any rows already carried reappear here.
    for (qint32 i = 1; i <= m_from->Meisais().Count(); ++i)
        insertRow(lstSelectable, rowCells(rowText(i), i, QLatin1Char('x'), *m_from));
}

bool frmDenpyoCopy::hasRow(QTreeWidget *list, const QString &text) const
{
    // Rows are matched only by their first-column text, which encodes the line number and whether
    // it is stored.
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->text(0) == text)
            return true;
    return false;
}

void frmDenpyoCopy::limitMessage()
{
    ui::showMessage(kLimitMessage, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
}

qint32 frmDenpyoCopy::typedNumber() const
{
    return slipdialog::slipNumber(txtToDenpyoID->Text());
}

void frmDenpyoCopy::ToDenpyoDecide()
{
    // An untouched number box means a new slip. The proposed number is put back and the lists
    // unlocked without any lookup.
    if (!flgToDenpyoExists) {
        flgLoading = true;
        txtToDenpyoID->setText(m_proposedNumber);
        flgLoading = false;
        unlock();
        return;
    }
    // An empty box is refused before any database access.
    if (txtToDenpyoID->Text().isEmpty()) {
        ui::showMessage(QStringLiteral("伝票番号を指定してください。"), ui::Icon::Exclamation, ui::Buttons::Ok,
                        ui::Answer::Ok, QString(), this);
        return;
    }
    // The lookup goes into a separate object, so a missing or refused slip leaves the current
    // destination as it was.
    auto stored = std::make_unique<Denpyo>();
    try {
        const qint32 number = typedNumber();
        // A number of 0 is not looked up; the object keeps DenpyoID 0 and falls into the not-found
        // message below.
        if (number != 0)
            stored->Load(number);
    } catch (const std::exception &e) {
        showDatabaseFailure(e, this);
        return;
    }
    // DenpyoID stays 0 when nothing was loaded, which is taken as no such slip.
    if (stored->DenpyoID() == 0) {
        ui::showMessage(QStringLiteral("該当の伝票がありません。"), ui::Icon::Exclamation, ui::Buttons::Ok,
                        ui::Answer::Ok, QString(), this);
        return;
    }
    // The source and destination must be different slips; otherwise lines would be carried into
    // the slip they come from.
    if (stored->DenpyoID() == m_from->DenpyoID()) {
        ui::showMessage(QStringLiteral("同一の伝票に対して処理することはできません。"), ui::Icon::Exclamation,
                        ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    // The earlier destination object, new or loaded, is destroyed here. The stored slip keeps its
    // own customer, discount and tax settings.
    m_ownTo = std::move(stored);
    m_to = m_ownTo.get();
    showDestination(true, kTimes);
    CopyKingakuKeisan();
    unlock();
}

void frmDenpyoCopy::unlock()
{
    // Once decided, the number cannot be changed within this dialog.
    txtToDenpyoID->setEnabled(false);
    cmdDenpyoID->setEnabled(false);
    cmdDenpyoSearch->setEnabled(false);
    setDecided(true);
    // Focus moves to the date, the next field the user is expected to set.
    datToNouki->setFocus(Qt::OtherFocusReason);
}

void frmDenpyoCopy::setDecided(bool decided)
{
    m_decided = decided;
    for (QWidget *w : {static_cast<QWidget *>(datToNouki), static_cast<QWidget *>(lstSelectable),
                       static_cast<QWidget *>(lstSelected), static_cast<QWidget *>(cmdAllSelect),
                       static_cast<QWidget *>(cmdSelect), static_cast<QWidget *>(cmdBack),
                       static_cast<QWidget *>(cmdAllBack)})
        w->setEnabled(decided);
    // In Refer mode the date always stays locked, showing the caller's slip date.
    if (m_kind == Kind::Refer)
        datToNouki->setEnabled(false);
    // Also rechecked by CopyKingakuKeisan after every transfer.
    cmdOK->setEnabled(decided && m_toTotals.committable());
}

void frmDenpyoCopy::ToDenpyoSearch()
{
    // Modal search dialog; a cancelled search leaves the number box and destination unchanged.
    frmDenpyoList finder(this);
    finder.exec();
    if (!finder.OK())
        return;
    // The chosen number is then handled exactly like one typed and confirmed.
    txtToDenpyoID->setText(finder.ResultDenpyoID());
    ToDenpyoDecide();
}

void frmDenpyoCopy::cmdSelect_Click()
{
    if (lstSelectable->topLevelItemCount() == 0)
        return;
    // Walks from the bottom so takeTopLevelItem in Split mode does not shift rows not yet visited.
    for (int i = lstSelectable->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = lstSelectable->topLevelItem(i);
        if (!row->isSelected())
            continue;
        // A destination that has reached the limit, or a stored one that
        // already holds more lines, takes no further line.
        if (lstSelected->topLevelItemCount() >= kMaxLines) {
            limitMessage();
            break;
        }
        // In Copy mode the source row stays available, so a row already carried is skipped rather
        // than duplicated.
        if (hasRow(lstSelected, row->text(0)))
            continue;
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << row->text(c);
        insertRow(lstSelected, cells);
        // In Split a line lives in one list only: it leaves the source list as it is carried.
        if (m_kind == Kind::Split)
            delete lstSelectable->takeTopLevelItem(i);
    }
    CopyKingakuKeisan();
}

void frmDenpyoCopy::cmdBack_Click()
{
    if (lstSelected->topLevelItemCount() == 0)
        return;
    for (int i = lstSelected->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *row = lstSelected->topLevelItem(i);
        // Stored rows belong to the destination and cannot be sent back.
        if (!row->isSelected() || isStoredRow(row->text(0)))
            continue;
        // Copy mode never removed the row from the source list, so it is only dropped here. Split
        // returns it to the source list.
        if (m_kind == Kind::Split) {
            QStringList cells;
            for (int c = 0; c < 6; ++c)
                cells << row->text(c);
            insertRow(lstSelectable, cells);
        }
        delete lstSelected->takeTopLevelItem(i);
    }
    CopyKingakuKeisan();
}

void frmDenpyoCopy::cmdAllSelect_Click()
{
    // Stored rows sort first, so counting from the top until the first carried row gives their
    // number.
    int stored = 0;
    while (stored < lstSelected->topLevelItemCount() && isStoredRow(lstSelected->topLevelItem(stored)->text(0)))
        ++stored;
    // Every line of the source is carried, so the check counts them all,
    // also those already moved over.
    if (stored + m_from->Meisais().Count() > kMaxLines) {
        limitMessage();
        return;
    }
    // Carried rows are removed before re-adding every source line, so none appears twice.
    for (int i = lstSelected->topLevelItemCount() - 1; i >= 0; --i)
        if (!isStoredRow(lstSelected->topLevelItem(i)->text(0)))
            delete lstSelected->takeTopLevelItem(i);
    for (qint32 i = 1; i <= m_from->Meisais().Count(); ++i)
        insertRow(lstSelected, rowCells(rowText(i), i, QLatin1Char('x'), *m_from));
    // Split leaves nothing in the source list once every line has gone over.
    if (m_kind == Kind::Split)
        lstSelectable->clear();
    CopyKingakuKeisan();
}

void frmDenpyoCopy::cmdAllBack_Click()
{
    // Only carried rows are removed; the destination's stored rows stay.
    for (int i = lstSelected->topLevelItemCount() - 1; i >= 0; --i)
        if (!isStoredRow(lstSelected->topLevelItem(i)->text(0)))
            delete lstSelected->takeTopLevelItem(i);
    // Rebuilding the source list restores rows Split had removed; in Copy it simply redraws the
    // same lines.
    fillSourceRows();
    CopyKingakuKeisan();
}

void frmDenpyoCopy::CopyKingakuKeisan()
{
    // The first column of each row is all rowsAmount needs to find each line's amount.
    const auto rowTexts = [](const QTreeWidget *list) {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    };
    // Each slip's line sum is the sum of the amounts its lines will store.
    const Meisais &source = m_from->Meisais();
    // The source side sums only rows still in the left list. In Copy that is the whole slip; in
    // Split it is what will remain after the split.
    m_fromTotals = CopyTotals::compute(rowsAmount(rowTexts(lstSelectable), source, nullptr), m_from->NebikiRitsuOn(),
                                       m_from->NebikiRitsu(), m_from->NebikiKingaku(), m_from->ShouhizeiIn(),
                                       m_taxRate, m_taxPattern);
    // The destination list's rows are resolved against both slips' lines. The destination's own
    // discount and tax settings apply, while the tax rate and pattern are shared.
    if (m_to)
        m_toTotals = CopyTotals::compute(rowsAmount(rowTexts(lstSelected), source, &m_to->Meisais()),
                                         m_to->NebikiRitsuOn(), m_to->NebikiRitsu(), m_to->NebikiKingaku(),
                                         m_to->ShouhizeiIn(), m_taxRate, m_taxPattern);

    const QStringList fromTexts = m_fromTotals.texts();
    const QStringList toTexts = m_toTotals.texts();
    for (int i = 0; i < 5; ++i) {
        m_fromKei[i]->setText(fromTexts.at(i));
        m_toKei[i]->setText(toTexts.at(i));
    }
    // A destination whose tax-included total is too large cannot be stored.
    cmdOK->setEnabled(m_decided && m_toTotals.committable());
}

void frmDenpyoCopy::CopyExecute()
{
    // Guards the F12 path, which does not go through the button.
    if (!cmdOK->isEnabled())
        return;
    // A new slip with no number left is refused with the reason NextDenpyoID gave. An existing
    // destination does not need a new number.
    if (!flgToDenpyoExists && !m_noNumberLeft.isEmpty()) {
        ui::showMessage(m_noNumberLeft, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    // Refer saves nothing itself, so it asks no question. The other modes ask whether they will
    // update a slip or create a new one.
    if (m_kind != Kind::Refer) {
        const bool split = m_kind == Kind::Split;
        const QString question =
            flgToDenpyoExists ? (split ? QStringLiteral("既存の伝票と分割先伝票を更新します。よろしいですか？")
                                       : QStringLiteral("複写先伝票を更新します。よろしいですか？"))
                              : (split ? QStringLiteral("既存伝票を更新し、新規伝票を作成します。よろしいですか？")
                                       : QStringLiteral("新規伝票を作成します。よろしいですか？"));
        if (ui::showMessage(question, ui::Icon::Question, ui::Buttons::YesNo, ui::Answer::Yes, QString(), this)
            != ui::Answer::Yes)
            return;
    }
    // A refused or failed save puts both slips back as they were, so that
    // another attempt carries the lines once.
    const SlipSnapshot toBefore(*m_to);
    // Taken before the wait cursor and commit; both restore paths below use these two snapshots.
    const SlipSnapshot fromBefore(*m_from);
    // The cursor is released before each message box so the user does not see a busy cursor over a
    // question.
    ui::WaitCursor wait;
    bool saved = false;
    try {
        saved = commit();
    } catch (const std::exception &e) {
        toBefore.restore(*m_to);
        fromBefore.restore(*m_from);
        CopyKingakuKeisan();
        // The list rows are untouched by commit, so recalculating after the restore gives the same
        // totals the user saw before pressing OK.
        wait.release();
        showDatabaseFailure(e, this);
        return;
    }
    if (!saved) {
        // The slip's error text is read before restore overwrites the object.
        const QString reason = m_to->ErrorMessage();
        toBefore.restore(*m_to);
        fromBefore.restore(*m_from);
        CopyKingakuKeisan();
        wait.release();
        ui::showMessage(reason, ui::Icon::Critical, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
        return;
    }
    // Set only on success, including Refer, where only the caller's object changed.
    m_resultModified = true;
    wait.release();
    accept();
}

bool frmDenpyoCopy::commit()
{
    // The picked date is stored as local midnight.
    m_to->setNouki(localDateTime(datToNouki->date(), QTime(0, 0)));
    Meisais &lines = m_to->Meisais();
    qint32 first = lines.Count() + 1;
    if (!flgToDenpyoExists) {
        lines.Add();
        first = 1;
    }
    const Meisais &source = m_from->Meisais();
    // List rows are 1-based here to match line numbers. Each row's text gives the source line that
    // carryLine copies into line i.
    for (int i = first; i <= lstSelected->topLevelItemCount(); ++i) {
        const qint32 k = rowLine(lstSelected->topLevelItem(i - 1)->text(0));
        // Lines are added one at a time, so line i exists just before it is written.
        if (lines.Count() < i)
            lines.Add();
        carryLine(source.Item(k), lines.Item(i));
    }
    // A slip always keeps at least one line, even when nothing was carried into a destination that
    // had none.
    if (lines.Count() == 0)
        lines.Add();
    // Recomputed against the lines just written, so the stored totals match the saved lines.
    CopyKingakuKeisan();
    writeTotals(*m_to, m_toTotals);
    // Refer ends with the caller's object filled and nothing written to the database.
    if (m_kind == Kind::Refer)
        return true;
    // Copy saves the destination alone; the source is not changed.
    if (m_kind == Kind::Copy)
        return m_to->Apply();

    // Walks carried rows from the bottom and stops at the first stored row. Carried rows sort by
    // line number, so source lines are removed from the highest number down.
    for (int i = lstSelected->topLevelItemCount() - 1; i >= 0; --i) {
        const QString text = lstSelected->topLevelItem(i)->text(0);
        if (isStoredRow(text))
            break;
        FromMeisaiRemove(m_from->Meisais(), rowLine(text));
    }
    // The source totals were computed from the rows left in the source list, which are the lines
    // the source keeps.
    writeTotals(*m_from, m_fromTotals);
    // Both slips are handed to ApplyTogether together. Its false return or exception reaches the
    // restore paths in CopyExecute.
    return Denpyo::ApplyTogether(*m_to, *m_from);
}

void frmDenpyoCopy::keyPressEvent(QKeyEvent *event)
{
    // Enter and Esc act only through the controls' own keys.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter clicks the focused button. Escape is swallowed, so closing goes only through the
        // navigator's Escape action and QDialog's default handling never runs.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget());
            button && event->key() != Qt::Key_Escape)
            button->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmDenpyoCopy::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    CopyFormLayout();
}

void frmDenpyoCopy::CopyFormLayout()
{
    // No layout while minimized, when the window size is meaningless.
    if (isMinimized())
        return;
    // Twips of the client area, the designed frame allowance added back.
    const float width = std::max<float>(ui::pixelsToTwipsX(this->width(), this) + 120, kMinWidth);
    const float height = std::max<float>(ui::pixelsToTwipsY(this->height(), this) + 400, kMinHeight);
    // Example at the minimum size: width 11270 twips stretches the title rules to 10890.
    slipdialog::stretchRule(Line1, Line2, int(width - 380));
    placeTwips(cmdOK, int(width - 3400), int(height - 1200), 1455, 420);
    placeTwips(cmdEnd, int(width - 1850), int(height - 1200), 1455, 420);
    // Client space for the main frame. Example at the minimum: W = 10870 and H = 4925, giving
    // lists 4935 wide and 925 high, with the destination list at 5685.
    const float W = width - 400;
    const float H = height - 1900;
    placeTwips(framMain, 120, 600, int(W), int(H));
    placeTwips(framNewDenpyo, int(W / 2 + 250), 240, 4935, 1935);
    // Each list takes half the width less 500 twips of gap. The max keeps the size at least 1
    // twip.
    const int listWidth = std::max(1, int(W / 2 - 500));
    const int listHeight = std::max(1, int(H - 4000));
    placeTwips(lstSelectable, 240, 2280, listWidth, listHeight);
    placeTwips(lstSelected, int(W / 2 + 250), 2280, listWidth, listHeight);
    // Centred beside the lists, but never above their top, where the
    // source's customer boxes are.
    placeTwips(framOperation, int(W / 2 - 375.0f / 2),
               std::max(2280, int(2280 + listHeight / 2.0f - 1815.0f / 2)), 375, 1815);
    // Each totals block is right-aligned with its list and sits 1550 twips above the frame's
    // bottom.
    placeTwips(framFromKei, 240 + listWidth - 2800, int(H - 1550), 2775, 1335);
    placeTwips(framToKei, int(W / 2 + 250) + listWidth - 2800, int(H - 1550), 2775, 1335);
}

void frmDenpyoCopy::done(int result)
{
    // Runs for accept and reject alike, so every way of closing saves the window's position.
    SaveWindowPosition(this);
    QDialog::done(result);
}
