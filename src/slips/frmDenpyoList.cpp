/*
 * Slip finder built on RecordPicker. The constructor lays out the search boxes in twips, wires one
 * picker button per customer or product box and builds four slip columns plus two per shown line.
 * Both search paths, the boxes (boxCondition) and a saved filter (filterCondition), produce one
 * string holding the slip condition and the line condition. loadRows splits that string, loads the
 * matching slips in number order, then reads each slip's lines a batch at a time. The delivery box
 * is read-only and filled only by the month list or the date picker, which showEvent prepares on
 * first show.
 */
#include "slips/frmDenpyoList.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/RecordSteps.h"
#include "core/Routines.h"
#include "core/controls/ucDenpyoID.h"
#include "core/controls/ucEnInput.h"
#include "core/controls/ucIDInput.h"
#include "core/controls/ucJaInput.h"
#include "filters/FilterCompiler.h"
#include "masters/DecimalText.h"
#include "masters/PickerConditions.h"
#include "masters/TwipsGeometry.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohinList.h"
#include "model/Denpyo.h"
#include "model/DenpyoReader.h"
#include "model/denpyos.h"
#include "platform/db/ReadTransaction.h"
#include "platform/ui/Twips.h"
#include "slips/SlipDialogParts.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using ui::NavKey;

namespace {
// Twips added to the client size to get the window size. The minimum size subtracts them and
// resizeEvent adds them back.
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 400;
// At most this many lines per slip are listed, one product and one amount column each.
constexpr int kShownLines = 8;

// The picker hands one condition text around; the finder's holds the slip
// condition and the line condition, parted by this character, which no
// condition text contains.
const QChar kConditionSeparator = QChar(0x1F);

// loadRows splits this back at the first separator.
QString bothConditions(const QString &slip, const QString &lines)
{
    return slip + kConditionSeparator + lines;
}

const QString kOrder = QStringLiteral("伝票テーブル.伝票番号");
} // namespace

frmDenpyoList::frmDenpyoList(QWidget *parent)
    : RecordPicker(QStringLiteral("frmDenpyoList"), SearchFilterKind::Denpyo, parent)
{
    setWindowTitle(QStringLiteral("伝票検索"));
    list->setObjectName(QStringLiteral("lvwDenpyoList"));
    // The finder only chooses existing slips; createRecord returns nothing.
    cmdNew->hide();

    placedLabel(QStringLiteral("伝票ID"), framSearch, 240, 285, 615, 255);
    txtSearchDenpyoID = placedField<ucDenpyoID>("txtSearchDenpyoID", framSearch, 960, 240, 1455, 300);
    placedLabel(QStringLiteral("納期"), framSearch, 360, 645, 495, 255);
    txtSearchNouki = placedField<QLineEdit>("txtSearchNouki", framSearch, 960, 600, 2535, 300);
    // Only the month list and the date picker write this box. It takes the button face colour so
    // it does not look editable.
    txtSearchNouki->setReadOnly(true);
    txtSearchNouki->setFocusPolicy(Qt::NoFocus);
    QPalette face = txtSearchNouki->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtSearchNouki->setPalette(face);
    // Kept as DatePicker so its calendarDone signal can be connected below.
    slipdialog::DatePicker *picker = slipdialog::datePicker("dtpSearchNouki", framSearch);
    dtpSearchNouki = picker;
    placeTwips(dtpSearchNouki, 3600, 600, 1575, 300);
    cmbSearchNouki = placedField<QComboBox>("cmbSearchNouki", framSearch, 5280, 600, 1215, 300);
    cmbSearchNouki->setFont(ucTextInput::fieldFont());
    // The captions sit wholly above their boxes: a box drawn over a
    // caption's lower edge cuts off its characters.
    placedLabel(QStringLiteral("顧客ID"), framSearch, 240, 945, 615, 255);
    txtSearchCustomerID = placedField<ucIDInput>("txtSearchCustomerID", framSearch, 360, 1200, 1575, 300);
    placedLabel(QStringLiteral("顧客名"), framSearch, 2400, 945, 735, 255);
    txtSearchCustomerName = placedField<ucJaInput>("txtSearchCustomerName", framSearch, 2400, 1200, 3855, 300);
    placedLabel(QStringLiteral("商品ID"), framSearch, 240, 1545, 615, 255);
    txtSearchShohinID = placedField<ucIDInput>("txtSearchShohinID", framSearch, 360, 1800, 1575, 300);
    placedLabel(QStringLiteral("品番"), framSearch, 2400, 1545, 615, 255);
    txtSearchShohinHinban = placedField<ucEnInput>("txtSearchShohinHinban", framSearch, 2400, 1800, 2055, 300);
    placedLabel(QStringLiteral("品名"), framSearch, 4800, 1545, 615, 255);
    txtSearchShohinHinmei = placedField<ucJaInput>("txtSearchShohinHinmei", framSearch, 4800, 1800, 2775, 300);

    // One row per picker button: customer chooses the customer list over the product list, and
    // left/top place the button in twips beside its box.
    const struct {
        const char *name;
        ucTextInput *box;
        bool customer;
        int left, top;
    } pickers[] = {
        {"cmdSearchCustomerID", txtSearchCustomerID, true, 1920, 1200},
        {"cmdSearchCustomerName", txtSearchCustomerName, true, 6240, 1200},
        {"cmdSearchShohinID", txtSearchShohinID, false, 1920, 1800},
        {"cmdSearchShohinHinban", txtSearchShohinHinban, false, 4440, 1800},
        {"cmdSearchShohinHinmei", txtSearchShohinHinmei, false, 7560, 1800},
    };
    for (const auto &p : pickers) {
        auto *button = new QPushButton(QStringLiteral("..."), framSearch);
        button->setObjectName(QLatin1String(p.name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoDefault(false);
        placeTwips(button, p.left, p.top, 255, 300);
        ucTextInput *box = p.box;
        // The box is captured by value, so each button fills only its own box.
        if (p.customer)
            connect(button, &QPushButton::clicked, this, [this, box] { CustomerPick(box); });
        else
            connect(button, &QPushButton::clicked, this, [this, box] { ShohinPick(box); });
    }

    placeTwips(tvwTree, 120, 840, 2295, 7215);
    placeTwips(framSearch, 2520, 120, 8175, 2295);
    placeTwips(cmdSearch, 6720, 240, 1215, 660);
    cmdSearch->setFocusPolicy(Qt::NoFocus);
    placeTwips(list, 2520, 2520, 8175, 5415);
    placeTwips(cmdOK, 7920, 7920, 1335, 540);
    placeTwips(cmdCancel, 9360, 7920, 1335, 540);
    resize(ui::twipsToPixelsX(10845, this), ui::twipsToPixelsY(8685, this));
    // At the smallest size resizeEvent adds the frame back, giving W = 10965 and H = 3000, the
    // floors it also enforces.
    setMinimumSize(ui::twipsToPixelsX(10965 - kFrameWidth, this), ui::twipsToPixelsY(3000 - kFrameHeight, this));
    setSizeGripEnabled(true);

    QStringList headings = {QStringLiteral("伝票番号"), QStringLiteral("納期"), QStringLiteral("顧客名"),
                            QStringLiteral("税込合計金額")};
    QList<int> widths = {1500, 1000, 2500, 1500};
    QList<Qt::Alignment> alignments = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignLeft, Qt::AlignRight};
    // Full-width digits name the line columns, e.g. 明細１商品 and 明細１金額.
    const QString digits = QStringLiteral("１２３４５６７８");
    // 4 slip columns plus 8 × 2 line columns gives 20 in all.
    for (int k = 0; k < kShownLines; ++k) {
        headings << QStringLiteral("明細") + digits.at(k) + QStringLiteral("商品")
                 << QStringLiteral("明細") + digits.at(k) + QStringLiteral("金額");
        widths << 3000 << 2000;
        alignments << Qt::AlignLeft << Qt::AlignLeft;
    }
    setColumns(headings, widths, alignments);
    list->setFont(QFont(QStringLiteral("MS PGothic"), 9));

    setSearchBoxes({txtSearchDenpyoID, dtpSearchNouki, cmbSearchNouki, txtSearchCustomerID, txtSearchCustomerName,
                    txtSearchShohinID, txtSearchShohinHinban, txtSearchShohinHinmei});
    // Enter in any search box runs the box search.
    for (QWidget *box : searchBoxes())
        keys->setAction(box, NavKey::Enter, [this] { BoxSearch(); });

    QWidget *chain[] = {txtSearchDenpyoID,     dtpSearchNouki,    cmbSearchNouki,
                        txtSearchCustomerID,   txtSearchCustomerName, txtSearchShohinID,
                        txtSearchShohinHinban, txtSearchShohinHinmei, list,
                        cmdOK,                 cmdCancel,         tvwTree};
    // Links each widget to the next: 12 widgets, 11 calls.
    for (size_t i = 0; i + 1 < std::size(chain); ++i)
        setTabOrder(chain[i], chain[i + 1]);

    // activated fires only on a user choice, including picking the same month again, so setting
    // the index in showEvent does not fill the box.
    connect(cmbSearchNouki, &QComboBox::activated, this, [this] { monthChosen(); });
    connect(dtpSearchNouki, &QDateEdit::dateChanged, this, [this] {
        // setDate in showEvent runs before m_prepared is set, so the box stays empty until the
        // user picks a date.
        if (m_prepared)
            dateChosen();
    });
    // Picking the day the picker already shows changes no date, yet the box
    // takes it: it may hold a month or nothing.
    connect(picker, &slipdialog::DatePicker::calendarDone, this, [this] {
        if (m_prepared)
            dateChosen();
    });
}

void frmDenpyoList::showEvent(QShowEvent *event)
{
    // First show only: the picker shows today, the list gets a blank entry plus the months and
    // selects the current one if present. The box is left empty, so no delivery condition applies
    // until the user chooses.
    if (!m_prepared) {
        const QDate now = today();
        dtpSearchNouki->setDate(now);
        cmbSearchNouki->clear();
        cmbSearchNouki->addItem(QString());
        cmbSearchNouki->addItems(deliveryMonths(now));
        cmbSearchNouki->setCurrentIndex(cmbSearchNouki->findText(now.toString(QStringLiteral("yyyy/MM"))));
        txtSearchNouki->clear();
        m_prepared = true;
    }
    RecordPicker::showEvent(event);
}

void frmDenpyoList::monthChosen()
{
    const QString month = cmbSearchNouki->currentText();
    // The blank entry removes the delivery condition.
    if (month.isEmpty()) {
        txtSearchNouki->clear();
        return;
    }
    const QDate first = QDate::fromString(month + QStringLiteral("/01"), QStringLiteral("yyyy/MM/dd"));
    // Day 1 plus 31 days lands a few days into the next month; stepping back that day count gives
    // the last day. For a 30-day month, day 1 + 31 is day 2 of the next month, and going back 2
    // days gives day 30.
    const QDate last = first.addDays(31).addDays(-first.addDays(31).day());
    // A range "first ～ last" that boxCondition passes on trimmed; a single picked date gives one
    // day instead.
    txtSearchNouki->setText(formatDate(first) + QStringLiteral(" ～ ") + formatDate(last));
}

void frmDenpyoList::dateChosen()
{
    txtSearchNouki->setText(formatDate(dtpSearchNouki->date()));
}

QString frmDenpyoList::boxCondition() const
{
    const QString digits = fnCheckDigitText(txtSearchDenpyoID->TextBox()->text());
    const QString slip = DenpyoSearchWhereMake(digits, fnTrimBlanks(txtSearchNouki->text()),
                                               txtSearchCustomerID->Text(), txtSearchCustomerName->Text());
    // A slip number alone decides; the product boxes then join no lines.
    if (!txtSearchDenpyoID->TextBox()->text().isEmpty())
        return bothConditions(slip, QString());
    return bothConditions(slip, DenpyoMeisaiWhereMake(txtSearchShohinID->Text(), txtSearchShohinHinban->Text(),
                                                      txtSearchShohinHinmei->Text()));
}

bool frmDenpyoList::filterCondition(const QString &name, QString *condition) const
{
    QString slip, lines;
    // A failed filter leaves *condition untouched.
    if (!fnMakeDenpyoSQLWHERE(name, slip, lines))
        return false;
    *condition = bothConditions(slip, lines);
    return true;
}

QString frmDenpyoList::productText(const QString &number, const QString &name)
{
    // Without a product number only the name is shown; otherwise the number and name are separated
    // by one space.
    return number.isEmpty() ? name : number + QLatin1Char(' ') + name;
}

QString frmDenpyoList::amountText(double tanka, double suryo, const QString &tanni, qint32 kingaku)
{
    // The amount is the stored line amount, not recomputed from price and quantity.
    return QLatin1Char('@') + plainDecimalText(tanka) + QLatin1Char('x') + plainDecimalText(suryo) + tanni
           + QLatin1Char('=') + QString::number(kingaku);
}

QList<QStringList> frmDenpyoList::loadRows(const QString &condition)
{
    // Without a separator the whole text is the slip condition and there is no line condition.
    const qsizetype cut = condition.indexOf(kConditionSeparator);
    const QString slip = cut < 0 ? condition : condition.left(cut);
    const QString lines = cut < 0 ? QString() : condition.mid(cut + 1);
    denpyos found;
    found.Load(slip, lines, kOrder);
    const int total = found.Count();
    QList<QStringList> rows;
    rows.reserve(total);
    // Thousands of slips take a while: their lines are read a batch a step,
    // each batch in one read transaction, so that the windows repaint and
    // キャンセル is heard. Stopped, the list shows the slips read by then.
    DenpyoReader reader;
    Denpyo full;
    // Each call resumes at rows.size(), so batches continue where the last one stopped. It returns
    // how many slips are done.
    const auto readBatch = [&] {
        // One read snapshot per batch, not one over the whole list.
        db::ReadTransaction snapshot(connection());
        int done = int(rows.size());
        for (const recordsteps::Batch batch(done, total); batch.takes(done); ++done) {
            // Item is 1-based, hence done + 1.
            const DenpyoDisplay &d = found.Item(done + 1);
            // The number is zero-padded to nine digits (42 becomes 000000042), the form
            // ResultDenpyoID gives. The formatted date keeps only its last 8 characters, and the
            // total is written with thousands separators.
            QStringList cells = {QStringLiteral("%1").arg(d.DenpyoID(), 9, 10, QLatin1Char('0')),
                                 formatDate(d.Nouki()).right(8), d.CustomerName(),
                                 fnFormatNumber(QStringLiteral("#,##0"), d.SummeryWithShouhizei())};
            // A slip deleted since the list was read shows without lines.
            if (reader.Load(full, d.DenpyoID())) {
                // A slip with fewer than 8 lines gives a shorter row; its remaining line columns
                // get no cells.
                const qint32 n = std::min(full.Meisais().Count(), kShownLines);
                for (qint32 k = 1; k <= n; ++k) {
                    const Meisai &m = full.Meisais().Item(k);
                    cells << productText(m.ItemNumber(), m.ItemName())
                          << amountText(m.ItemTanka(), m.ItemSuryo(), m.ItemTanni(), m.ItemKingaku());
                }
            }
            rows << cells;
        }
        return done;
    };
    recordsteps::run(this, windowTitle(), QStringLiteral("伝票を読み込んでいます... %1 / %2 件"), total, readBatch);
    return rows;
}

void frmDenpyoList::clearBoxes()
{
    // Cast to the common base so the list has one element type. The month list and date picker
    // keep their state; only the delivery text is cleared.
    for (ucTextInput *box : {static_cast<ucTextInput *>(txtSearchDenpyoID), static_cast<ucTextInput *>(txtSearchCustomerID),
                             static_cast<ucTextInput *>(txtSearchCustomerName), static_cast<ucTextInput *>(txtSearchShohinID),
                             static_cast<ucTextInput *>(txtSearchShohinHinban), static_cast<ucTextInput *>(txtSearchShohinHinmei)})
        box->setText(QString());
    txtSearchNouki->clear();
}

QWidget *frmDenpyoList::aboveList() const
{
    return txtSearchCustomerName;
}

QWidget *frmDenpyoList::homeBox() const
{
    return txtSearchCustomerID;
}

void frmDenpyoList::CustomerPick(ucTextInput *box)
{
    frmCustomerList picker(this);
    picker.exec();
    if (!picker.OK())
        return;
    // One customer list serves both boxes: the ID box takes the ID, the name box takes the kanji
    // name.
    box->setText(box == txtSearchCustomerID ? picker.ResultCustomerID() : picker.ResultNameKnj());
}

void frmDenpyoList::ShohinPick(ucTextInput *box)
{
    frmShohinList picker(this);
    picker.exec();
    if (!picker.OK())
        return;
    // The three product boxes take the ID, the product number or the name.
    box->setText(box == txtSearchShohinID       ? picker.ResultShohinID()
                 : box == txtSearchShohinHinban ? picker.ResultNumber()
                                                : picker.ResultName());
}

void frmDenpyoList::resizeEvent(QResizeEvent *event)
{
    RecordPicker::resizeEvent(event);
    // A minimized window keeps its last layout.
    if (isMinimized())
        return;
    // Client size in twips plus the frame, floored at the minimum. For a 10845-twip-wide client, W
    // = 10965, so the frame and the list are 8110 wide, the search button sits at 6710, and OK and
    // Cancel sit at 7805 and 9205.
    const int W = std::max(ui::pixelsToTwipsX(width(), this) + kFrameWidth, 10965);
    const int H = std::max(ui::pixelsToTwipsY(height(), this) + kFrameHeight, 3000);
    const int treeWidth = 2295;
    placeTwips(framSearch, 2520, 120, W - treeWidth - 560, 2295);
    placeTwips(cmdSearch, W - treeWidth - 560 - 1400, 240, 1215, 660);
    placeTwips(cmdOK, W - 3160, H - 1350, 1335, 540);
    placeTwips(cmdCancel, W - 1760, H - 1350, 1335, 540);
    // Heights are held to at least 1 so a very short window never gives a non-positive size.
    placeTwips(tvwTree, 120, 840, treeWidth, std::max(1, H - 2300));
    placeTwips(list, 2520, 2520, W - treeWidth - 560, std::max(1, H - 4000));
}
