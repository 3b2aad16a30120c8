/*
 * Builds the bar of list conditions above the main list: a date item choice, a day picker with day
 * and month step buttons, a month list, a closing-day list and a customer list, each change ending
 * in listRequested. The picker and the month list are kept in step. Day mode or month mode decides
 * which step bar shows. The calendar is set up on first use, and the customer list is filled only
 * when LoadKokyakuCombo answers customersWanted.
 */
#include "mainwindow/views/DateBar.h"

#include "core/DateValue.h"
#include "core/Routines.h"
#include "core/Settings.h"
#include "core/controls/DateBox.h"
#include "mainwindow/views/MainImages.h"
#include "model/Customers.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include "platform/ui/Twips.h"

namespace {
// Section under which RestoreDateBar reads, and SaveDateBarSettings writes, the date item and the
// day mode.
const QString kSection = QStringLiteral("Initial Data");
// How long typing must rest before a typed day is listed.
const int kTypingPauseMs = 700;

QString monthText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy/MM"));
}

// Builds a toolbar of two actions whose object names are what stepClicked later reports, so
// listeners tell previous from next by name.
QToolBar *stepBar(const QString &name, const QString &before, const QString &next, QWidget *parent)
{
    auto *bar = new QToolBar(parent);
    bar->setObjectName(name);
    bar->setIconSize(QSize(16, 16));
    QAction *previous = bar->addAction(MainImages::barImage(15), QString());
    previous->setObjectName(before);
    QAction *following = bar->addAction(MainImages::barImage(14), QString());
    following->setObjectName(next);
    // The minimum width keeps both buttons shown however narrow the bar becomes.
    bar->setMinimumWidth(bar->sizeHint().width());
    return bar;
}

// A read-only combo box at least the given width, given in twips and turned into pixels for the
// parent's screen; it still grows to fit its items.
QComboBox *dropDown(const QString &name, int widthTwips, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    box->setMinimumWidth(ui::twipsToPixelsX(widthTwips, parent));
    return box;
}
} // namespace

// m_flgInit is held by reference, so each click handler sees the owner's flag as it is at that
// moment and lists nothing while it is set.
DateBar::DateBar(const bool &flgInit, QWidget *parent) : QWidget(parent), m_flgInit(flgInit)
{
    setObjectName(QStringLiteral("DateBar"));
    cmbDateItem = dropDown(QStringLiteral("cmbDateItem"), 975, this);
    dtpNouki = new DateBox(this);
    dtpNouki->setObjectName(QStringLiteral("dtpNouki"));
    // Its calendar names months and weekdays in Japanese, weeks from Sunday.
    // The calendar is made when it is first opened: making it costs the
    // start-up more than any other control of the bar.
    dtpNouki->setLocale(QLocale(QLocale::Japanese, QLocale::Japan));
    // The filter sees the first press, key, wheel or focus reaching the box, which is when the
    // calendar gets set up.
    dtpNouki->installEventFilter(this);
    // Never narrower than the box's own size hint, so the date text is not cut where the twips
    // give fewer pixels.
    dtpNouki->setMinimumWidth(std::max(ui::twipsToPixelsX(1335, this), dtpNouki->sizeHint().width()));
    cmbNouki = dropDown(QStringLiteral("cmbNouki"), 1095, this);
    cmbShimeBi = dropDown(QStringLiteral("cmbShimeBi"), 1095, this);
    tlbDayBar = stepBar(QStringLiteral("tlbDayBar"), QStringLiteral("BeforeDay"), QStringLiteral("NextDay"), this);
    tlbMonthBar =
        stepBar(QStringLiteral("tlbMonthBar"), QStringLiteral("BeforeMonth"), QStringLiteral("NextMonth"), this);
    lblKokyaku = new QLabel(QStringLiteral("顧客"), this);
    cmbKokyaku = dropDown(QStringLiteral("cmbKokyaku"), 2895, this);
    // Long customer names widen the opened list, not the bar.
    cmbKokyaku->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (QWidget *w : {static_cast<QWidget *>(cmbDateItem), static_cast<QWidget *>(dtpNouki),
                       static_cast<QWidget *>(cmbNouki), static_cast<QWidget *>(cmbShimeBi),
                       static_cast<QWidget *>(tlbDayBar), static_cast<QWidget *>(tlbMonthBar),
                       static_cast<QWidget *>(lblKokyaku), static_cast<QWidget *>(cmbKokyaku)})
        layout->addWidget(w);
    layout->addStretch(1);

    connect(cmbDateItem, &QComboBox::activated, this, [this] { cmbDateItem_Click(); });
    connect(cmbKokyaku, &QComboBox::activated, this, [this] { cmbKokyaku_Click(); });
    connect(cmbNouki, &QComboBox::activated, this, [this] { cmbNouki_Click(); });
    connect(cmbShimeBi, &QComboBox::activated, this, [this] { cmbShimeBi_Click(); });
    // A date typed digit by digit passes through other valid days ("2026/1"
    // is in January), and each list may be long: a day typed or stepped in
    // the box is listed when the typing rests or the box is left, once.
    m_typedDay = new QTimer(this);
    m_typedDay->setSingleShot(true);
    m_typedDay->setInterval(kTypingPauseMs);
    connect(m_typedDay, &QTimer::timeout, this, &DateBar::dtpNouki_Change);
    connect(dtpNouki, &QDateEdit::dateChanged, this, [this] {
        // Dates set through setPickerQuietly are not listed.
        if (m_quiet)
            return;
        // While the user types in the focused box each change restarts the timer, so only the day
        // left when typing rests is listed; a date picked in the open calendar, or set without
        // focus, lists at once.
        if (dtpNouki->hasFocus() && !dtpNouki->calendarShown())
            m_typedDay->start();
        else
            dtpNouki_Change();
    });
    // Enter, or leaving the box, lists the day typed without waiting for the
    // pause; once the key or the focus change is over (a menu may be opening,
    // its popup taking the keys), as the list may ask the user first.
    connect(dtpNouki, &QDateEdit::editingFinished, this, [this] {
        // Nothing waits when the day was already listed or never changed.
        if (!m_typedDay->isActive())
            return;
        m_typedDay->stop();
        QMetaObject::invokeMethod(this, &DateBar::dtpNouki_Change, Qt::QueuedConnection);
    });
    cmbKokyaku->installEventFilter(this);
    for (QToolBar *bar : {tlbDayBar, tlbMonthBar})
        connect(bar, &QToolBar::actionTriggered, this,
                [this](QAction *action) { emit stepClicked(action->objectName()); });
}

void DateBar::setPickerQuietly(const QDate &date)
{
    // m_quiet is raised only around setDate, as dateChanged is emitted from inside that call.
    m_quiet = true;
    dtpNouki->setDate(date);
    m_quiet = false;
}

void DateBar::setDayMode(bool dayMode)
{
    // The flag is what state() and the saved setting report; exactly one of the two step bars
    // shows.
    DayMode = dayMode;
    tlbDayBar->setVisible(dayMode);
    tlbMonthBar->setVisible(!dayMode);
}

void DateBar::InitDateBar()
{
    cmbDateItem->clear();
    for (int i = 0; i < DateBarState::dateItemCount(); ++i)
        cmbDateItem->addItem(DateBarState::dateItemLabel(i));
    cmbDateItem->setCurrentIndex(0);

    const QDate now = today();
    // Set quietly, so filling the bar lists nothing.
    setPickerQuietly(now);

    cmbNouki->clear();
    // The blank first item stands for no month.
    cmbNouki->addItem(QString());
    const QStringList months = deliveryMonths(now);
    cmbNouki->addItems(months);
    // The first and last months offered bound the months dtpNouki_Change may select; both texts
    // are yyyy/MM, so text order is month order.
    strMinMonth = months.first();
    strMaxMonth = months.last();
    // findText gives -1 when today's month is not offered, leaving no month chosen.
    cmbNouki->setCurrentIndex(cmbNouki->findText(monthText(now)));

    cmbShimeBi->clear();
    for (const QString &item : {QString(), QStringLiteral("05日締め"), QStringLiteral("10日締め"),
                                QStringLiteral("15日締め"), QStringLiteral("20日締め"), QStringLiteral("25日締め"),
                                QStringLiteral("30日締め"), QStringLiteral("月末締め")})
        cmbShimeBi->addItem(item);
    // No closing day is chosen at start, not even the blank item.
    cmbShimeBi->setCurrentIndex(-1);

    setDayMode(true);
    cmbKokyaku->clear();
    // The customers are loaded only when their list is first used, through eventFilter and
    // customersWanted.
    m_customersPending = true;
}

void DateBar::RestoreDateBar()
{
    const QString file = settingsFileName(QStringLiteral("Ini"));
    bool ok = false;
    int item = fnReadSetting(file, kSection, QStringLiteral("DateItem"), QStringLiteral("0")).toInt(&ok);
    // A setting that is not a number, or that names an item past the last, falls back to the first
    // item, as a negative one does below.
    if (!ok || item >= DateBarState::dateItemCount())
        item = 0;
    if (item < 0)
        item = 0;
    cmbDateItem->setCurrentIndex(item);

    const QString dayMode = fnReadSetting(file, kSection, QStringLiteral("DayMode"), QStringLiteral("True")).toUpper();
    // Any value but FALSE, in any letter case, means day mode, so a missing setting gives day
    // mode.
    setDayMode(dayMode != QLatin1String("FALSE"));
}

void DateBar::SaveDateBarSettings() const
{
    const QString file = settingsFileName(QStringLiteral("Ini"));
    fnWriteSetting(file, kSection, QStringLiteral("DateItem"), QString::number(cmbDateItem->currentIndex()));
    fnWriteSetting(file, kSection, QStringLiteral("DayMode"), DayMode ? QStringLiteral("True") : QStringLiteral("False"));
}

void DateBar::LoadKokyakuCombo()
{
    // Cleared first, so later uses of the list no longer emit customersWanted.
    m_customersPending = false;
    cmbKokyaku->clear();
    cmbKokyaku->addItem(QString());
    Customers customers;
    customers.Load(QString(), QString());
    // Customers are numbered from 1; each item reads ID/name, after a blank item that stands for
    // no customer.
    for (qint32 i = 1; i <= customers.Count(); ++i) {
        const CustomerDisplay &row = customers.Item(i);
        cmbKokyaku->addItem(row.CustomerID() + QLatin1Char('/') + row.NameKnj());
    }
    cmbKokyaku->setCurrentIndex(-1);
    // The opened list is as wide as its widest text plus the scroll bar and a 24-pixel margin,
    // while the closed box keeps its own width.
    const QFontMetrics metrics(cmbKokyaku->view()->font());
    int widest = 0;
    for (int i = 0; i < cmbKokyaku->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(cmbKokyaku->itemText(i)));
    cmbKokyaku->view()->setMinimumWidth(widest + cmbKokyaku->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24);
}

DateBarState DateBar::state() const
{
    DateBarState s;
    // A box with nothing chosen reports -1; the state gets item 0 instead.
    s.dateItem = std::max(0, cmbDateItem->currentIndex());
    s.dayMode = DayMode;
    s.day = dtpNouki->date();
    s.month = cmbNouki->currentText();
    s.shimeBi = cmbShimeBi->currentText();
    s.customerItem = cmbKokyaku->currentText();
    return s;
}

void DateBar::cmbDateItem_Click()
{
    // While m_flgInit is set, picks change the boxes but list nothing.
    if (m_flgInit)
        return;
    emit listRequested();
}

void DateBar::cmbKokyaku_Click()
{
    if (m_flgInit)
        return;
    emit listRequested();
}

void DateBar::cmbNouki_Click()
{
    if (m_flgInit)
        return;
    const QString picked = cmbNouki->currentText();
    // A month outside the picker's month moves the picker to that month's first day: with the
    // picker on 2026/01/15, picking 2026/03 sets 2026/03/01, quietly, so the pick lists once,
    // below.
    if (!picked.isEmpty() && picked != monthText(dtpNouki->date())) {
        const QDate first = QDate::fromString(picked + QStringLiteral("/01"), QStringLiteral("yyyy/MM/dd"));
        if (first.isValid())
            setPickerQuietly(first);
    }
    // The blank month also resets the closing day to its blank item.
    if (picked.isEmpty())
        cmbShimeBi->setCurrentIndex(0);
    setDayMode(false);
    emit listRequested();
}

void DateBar::cmbShimeBi_Click()
{
    if (m_flgInit)
        return;
    setDayMode(false);
    emit listRequested();
}

void DateBar::dtpNouki_Change()
{
    // A pending typed day is dropped, as this call lists the picker's day now.
    m_typedDay->stop();
    if (m_flgInit)
        return;
    const QString month = monthText(dtpNouki->date());
    // The month list follows the picker only to a month within the offered bounds: a day in
    // 2026/04 selects 2026/04 when that month is listed, else the month list stays as it is.
    if (cmbNouki->currentText() != month && month >= strMinMonth && month <= strMaxMonth) {
        const int index = cmbNouki->findText(month);
        if (index >= 0)
            cmbNouki->setCurrentIndex(index); // "activated" is not raised from code
    }
    setDayMode(true);
    emit listRequested();
}

void DateBar::dtpNouki_DropDown()
{
    // The calendar closing lists the day, whichever way it closes.
    m_typedDay->stop();
    datDropDownDate = dtpNouki->date();
}

void DateBar::dtpNouki_CloseUp()
{
    // A day changed in the open calendar was already listed by the dateChanged handler, because
    // the calendar was shown; closing on the same day lists that day here in day mode.
    if (dtpNouki->date() == datDropDownDate) {
        setDayMode(true);
        emit listRequested();
    }
}

void DateBar::prepareCalendar()
{
    if (m_calendarReady)
        return;
    // Set before the calendar is asked for, so the setup runs once.
    m_calendarReady = true;
    // calendarWidget creates the calendar when first asked; the week start and the filter that
    // reports its Show and Hide are set on it here.
    QCalendarWidget *calendar = dtpNouki->calendarWidget();
    calendar->setFirstDayOfWeek(Qt::Sunday);
    calendar->installEventFilter(this);
}

bool DateBar::eventFilter(QObject *watched, QEvent *event)
{
    // What opens the picker's calendar or uses the customers' list comes
    // here before the control handles it.
    const QEvent::Type type = event->type();
    const bool use = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick
                     || type == QEvent::KeyPress || type == QEvent::Wheel || type == QEvent::FocusIn;
    if (watched == dtpNouki) {
        if (use)
            prepareCalendar();
    } else if (watched == cmbKokyaku) {
        // customersWanted is emitted on each use until LoadKokyakuCombo clears the pending flag.
        if (use && m_customersPending)
            emit customersWanted();
    } else if (m_calendarReady && watched == dtpNouki->calendarWidget()) {
        // m_calendarReady is tested before calendarWidget() in the condition above, so this check
        // never creates the calendar early; its Show marks the drop-down.
        if (event->type() == QEvent::Show)
            dtpNouki_DropDown();
        else if (event->type() == QEvent::Hide) // lists once the calendar has gone
            QMetaObject::invokeMethod(this, &DateBar::dtpNouki_CloseUp, Qt::QueuedConnection);
    }
    // Events always go on to the control: the filter watches them and swallows none.
    return QWidget::eventFilter(watched, event);
}
