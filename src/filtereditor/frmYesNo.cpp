/*
 * A yes/no condition dialog. Two radio options sit in one option group; loadValue fills and
 * selects them from the current value, and storeResult turns the selection back into "Y" or "N".
 */
#include "filtereditor/frmYesNo.h"

#include "platform/ui/OptionGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

frmYesNo::frmYesNo(QWidget *parent) : ConditionDialog("frmYesNo", 370, parent)
{
    auto *group = new ui::OptionGroup(this);
    auto *row = new QHBoxLayout;
    // Each option's index is also its group id. Index 0 is the true item and index 1 the false
    // item, the same order loadValue and storeResult use.
    for (int i = 0; i < 2; ++i) {
        optSwitch[i] = new QRadioButton(this);
        optSwitch[i]->setObjectName(QStringLiteral("optSwitch%1").arg(i));
        group->addOption(optSwitch[i], i);
        row->addWidget(optSwitch[i]);
        setTargets(optSwitch[i], cmdOK, nullptr, nullptr, nullptr, nullptr);
    }
    row->addStretch();
    addRow(row);
    setTargets(cmdOK, nullptr, nullptr, nullptr, cmdCancel, nullptr);
    setTargets(cmdCancel, nullptr, nullptr, nullptr, nullptr, cmdOK);
}

void frmYesNo::loadValue()
{
    optSwitch[0]->setText(TrueItemName);
    optSwitch[1]->setText(FalseItemName);
    // Only an exact "N" selects the false option. Any other value, empty included, checks the true
    // option.
    optSwitch[ValueString == QLatin1String("N") ? 1 : 0]->setChecked(true);
}

bool frmYesNo::storeResult()
{
    // The option-0 check decides the result: checked gives "Y", anything else gives "N". It
    // returns true unconditionally because there is no value to reject.
    m_result = optSwitch[0]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    return true;
}

QWidget *frmYesNo::firstField() const
{
    return optSwitch[0];
}

QList<QWidget *> frmYesNo::tabFields() const
{
    // The group is one Tab stop, on the chosen option.
    return {optSwitch[0], optSwitch[1]};
}

QWidget *frmYesNo::initialFocus() const
{
    // Focus starts on the false option only when it is checked, otherwise on the first.
    return optSwitch[1]->isChecked() ? optSwitch[1] : optSwitch[0];
}
