/*
 * Edits a period condition in one of two modes: a period keyword chosen from a combo box (mode 0),
 * or a from and to date pair (mode 1). Two radio buttons in an OptionGroup switch mode through
 * DateModeSet, which checks the matching button and enables only that mode's fields. loadValue
 * resets the dialog to today's defaults and then reads ValueString. A period label selects its
 * keyword, and anything else is parsed as a date range. storeResult writes the padded keyword or
 * the formatted range, and refuses a range that ends before it starts.
 */
#include "filtereditor/frmDateFromTo.h"

#include "core/DateValue.h"
#include "core/controls/DateBox.h"
#include "filters/ConditionValue.h"
#include "filters/PeriodKeywords.h"
#include "filters/SearchConditionKey.h"
#include "platform/ui/OptionGroup.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Width that storeResult pads the chosen keyword to in the preset result.
const int kResultWidth = 16;

DateBox *datePicker(const char *name, QWidget *parent)
{
    auto *picker = new DateBox(parent);
    picker->setObjectName(QLatin1String(name));
    // A stored date keeps two digits of its year, read back as 20yy.
    picker->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    return picker;
}
} // namespace

frmDateFromTo::frmDateFromTo(QWidget *parent)
    : ConditionDialog("frmDateFromTo", 370, parent), cmbSelect(new QComboBox(this)),
      dtpDateFrom(datePicker("dtpDateFrom", this)), dtpDateTo(datePicker("dtpDateTo", this))
{
    setWindowTitle(QStringLiteral(" 日付入力"));
    cmbSelect->setObjectName(QStringLiteral("cmbSelect"));
    cmbSelect->setEditable(false);
    group = new ui::OptionGroup(this);
    // Button i gets group id i, so the id the group emits is the mode number DateModeSet expects.
    for (int i = 0; i < 2; ++i) {
        optSwitch[i] = new QRadioButton(this);
        optSwitch[i]->setObjectName(QStringLiteral("optSwitch%1").arg(i));
        group->addOption(optSwitch[i], i);
    }
    connect(group, &QButtonGroup::idClicked, this, &frmDateFromTo::DateModeSet);
    // Arrow keys move the choice within the group; the mode follows it.
    connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // The m_mode check stops the toggle raised by DateModeSet's own setChecked from calling
        // DateModeSet a second time.
        if (on && id != m_mode)
            DateModeSet(id);
    });

    auto *rows = new QGridLayout;
    rows->addWidget(optSwitch[0], 0, 0);
    rows->addWidget(cmbSelect, 0, 1, 1, 3);
    rows->addWidget(optSwitch[1], 1, 0);
    rows->addWidget(dtpDateFrom, 1, 1);
    rows->addWidget(new QLabel(QStringLiteral("～"), this), 1, 2);
    rows->addWidget(dtpDateTo, 1, 3);
    rows->setColumnStretch(1, 1);
    rows->setColumnStretch(3, 1);
    auto *holder = new QHBoxLayout;
    holder->addLayout(rows);
    addRow(holder);

    setTargets(cmbSelect, cmdOK, nullptr, nullptr, nullptr, nullptr);
    setTargets(dtpDateFrom, dtpDateTo, nullptr, nullptr, nullptr, nullptr);
    setTargets(dtpDateTo, cmdOK, nullptr, nullptr, nullptr, nullptr);
    setTargets(cmdOK, nullptr, dtpDateFrom, nullptr, cmdCancel, nullptr);
    setTargets(cmdCancel, nullptr, dtpDateTo, nullptr, nullptr, cmdOK);
    // The radio buttons are registered with the key handler alongside the fields set up above.
    keys->watch({optSwitch[0], optSwitch[1]});
}

frmDateFromTo::~frmDateFromTo()
{
    // The buttons may report a change while QWidget's destructor removes them.
    group->disconnect(this);
}

void frmDateFromTo::DateModeSet(int mode)
{
    // Any value other than 1 falls back to preset mode, so optSwitch is only ever indexed by 0 or
    // 1.
    m_mode = mode == 1 ? 1 : 0;
    optSwitch[m_mode]->setChecked(true);
    cmbSelect->setEnabled(m_mode == 0);
    dtpDateFrom->setEnabled(m_mode == 1);
    dtpDateTo->setEnabled(m_mode == 1);
}

void frmDateFromTo::loadValue()
{
    // Tab runs from Cancel into the first radio button and then on to the second.
    setTabOrder(cmdCancel, optSwitch[0]);
    setTabOrder(optSwitch[0], optSwitch[1]);

    // Defaults come first: both dates set to today, the keyword list refilled and its today entry
    // selected, and preset mode on. An empty ValueString keeps all of them.
    dtpDateFrom->setDate(today());
    dtpDateTo->setDate(today());
    cmbSelect->clear();
    cmbSelect->addItems(PeriodKeywords::labels());
    cmbSelect->setCurrentIndex(cmbSelect->findText(QStringLiteral("今日")));
    DateModeSet(0);
    if (ValueString.isEmpty())
        return;
    // A keyword is recognised before any date parsing. A period label missing from the combo
    // leaves the default keyword selected, still in preset mode.
    if (SearchConditionKey::isPeriodLabel(ValueString)) {
        const int index = cmbSelect->findText(ValueString);
        if (index >= 0)
            cmbSelect->setCurrentIndex(index);
        return;
    }
    // Any non-empty value that is not a keyword switches to range mode, even when it then fails to
    // parse.
    DateModeSet(1);
    // A pair that does not read as dates (edited by hand) leaves today.
    if (const auto range = conditionvalue::parseDateRange(ValueString)) {
        dtpDateFrom->setDate(range->first);
        dtpDateTo->setDate(range->second);
    }
}

bool frmDateFromTo::storeResult()
{
    if (m_mode == 0) {
        // The keyword is padded to kResultWidth, 16 characters, so the stored value has a fixed
        // width.
        m_result = conditionvalue::padded(cmbSelect->currentText(), kResultWidth);
        return true;
    }
    // Equal dates are accepted. Only a to date strictly before the from date is refused, and focus
    // is sent to the from date.
    if (dtpDateTo->date() < dtpDateFrom->date()) {
        refuse(QStringLiteral("日付の範囲指定が間違っています。"), dtpDateFrom);
        return false;
    }
    m_result = conditionvalue::dateRange(dtpDateFrom->date(), dtpDateTo->date());
    return true;
}

QWidget *frmDateFromTo::firstField() const
{
    // The from date is offered as the first field whatever mode is active.
    return dtpDateFrom;
}

QList<QWidget *> frmDateFromTo::tabFields() const
{
    // The combo box and both date boxes are the fields the dialog's tab handling cycles through.
    return {cmbSelect, dtpDateFrom, dtpDateTo};
}
