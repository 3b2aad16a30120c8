/*
 * Edits one text condition with a line box and a search button. For a customer or product option,
 * the button opens that picker and copies one of its result columns into the box. loadValue fills
 * the box from ValueString and labels and shows the button only for those two option objects.
 * storeResult passes the text through fnRemoveCrLf, refuses text that CP932 cannot hold, and keeps
 * the rest as the result. The box is supplied by the caller and reparented into this dialog.
 */
#include "filtereditor/TextConditionDialog.h"

#include "core/Routines.h"
#include "core/controls/ucTextInput.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohinList.h"
#include "platform/text/Cp932.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ui::NavKey;

namespace {
// The only SearchOptionObject values that have a picker; any other value hides the search button
// and makes pickedValue return nothing.
const QString kCustomer = QStringLiteral("Customer");
const QString kShohin = QStringLiteral("Shohin");
} // namespace

TextConditionDialog::TextConditionDialog(const char *name, ucTextInput *box, QWidget *parent)
    : ConditionDialog(name, 470, parent), txtString(box), cmdSearch(new QPushButton(this))
{
    // The caller creates the box, and reparenting makes this dialog its Qt owner, so it is deleted
    // with the dialog.
    txtString->setParent(this);
    txtString->setObjectName(QStringLiteral("txtString"));
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    // Not auto-default, so the search button does not become the dialog's default button and Enter
    // does not start a lookup.
    cmdSearch->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addWidget(txtString, 1);
    row->addWidget(cmdSearch);
    addRow(row);

    connect(cmdSearch, &QPushButton::clicked, this, &TextConditionDialog::ListSearch);
    setTargets(txtString, cmdOK, nullptr, cmdOK, nullptr, nullptr);
    setTargets(cmdOK, nullptr, txtString, nullptr, cmdCancel, nullptr);
    setTargets(cmdCancel, nullptr, txtString, nullptr, nullptr, cmdOK);
    keys->watch(cmdSearch);
    // The action has no source widget and runs the same lookup as the button.
    keys->setAction(nullptr, NavKey::F11, [this] { ListSearch(); });
}

void TextConditionDialog::loadValue()
{
    txtString->setText(ValueString);
    if (SearchOptionObject == kCustomer)
        cmdSearch->setText(QStringLiteral("顧客検索(F11)"));
    else if (SearchOptionObject == kShohin)
        cmdSearch->setText(QStringLiteral("商品検索(F11)"));
    // With any other object the button stays hidden. F11 can still reach ListSearch, but
    // pickedValue then reports nothing picked and the box is left alone.
    cmdSearch->setVisible(SearchOptionObject == kCustomer || SearchOptionObject == kShohin);
}

bool TextConditionDialog::storeResult()
{
    // The same cleaned text is checked, stored and, when showsCleanedText() is true, written back
    // into the box.
    const QString cleaned = fnRemoveCrLf(txtString->TextBox()->text());
    if (showsCleanedText())
        txtString->setText(cleaned);
    // The filter file holds CP932 only; a condition it cannot hold would
    // not read back as it was entered.
    if (!text::fitsCp932(cleaned)) {
        refuse(QStringLiteral("検索フィルターに保存できない文字が含まれています。"), txtString);
        return false;
    }
    // m_result changes only when the text passes the check; a refused value leaves the previous
    // result in place.
    m_result = cleaned;
    return true;
}

QWidget *TextConditionDialog::firstField() const
{
    return txtString;
}

QList<QWidget *> TextConditionDialog::tabFields() const
{
    return {txtString, cmdSearch};
}

void TextConditionDialog::ListSearch()
{
    // The box is overwritten only when a picker row was confirmed and the column was found, so
    // cancelling keeps whatever was typed.
    bool picked = false;
    const QString value = pickedValue(&picked);
    if (picked)
        txtString->setText(value);
}

QString TextConditionDialog::pickedValue(bool *picked)
{
    *picked = false;
    if (SearchOptionObject == kCustomer) {
        frmCustomerList picker(this);
        picker.exec();
        if (!picker.OK())
            return QString();
        // The result is looked up by SearchOptionItemName. For example, Customer with NameKana
        // returns ResultNameKana() and sets picked true, while a column name not in the table
        // returns an empty string with picked false.
        const QHash<QString, QString> values{{QStringLiteral("CustomerID"), picker.ResultCustomerID()},
                                             {QStringLiteral("NameKnj"), picker.ResultNameKnj()},
                                             {QStringLiteral("NameKana"), picker.ResultNameKana()},
                                             {QStringLiteral("Bumon"), picker.ResultBumon()}};
        *picked = values.contains(SearchOptionItemName);
        return values.value(SearchOptionItemName);
    }
    if (SearchOptionObject == kShohin) {
        frmShohinList picker(this);
        picker.exec();
        if (!picker.OK())
            return QString();
        const QHash<QString, QString> values{{QStringLiteral("ShohinID"), picker.ResultShohinID()},
                                             {QStringLiteral("Number"), picker.ResultNumber()},
                                             {QStringLiteral("Name"), picker.ResultName()},
                                             {QStringLiteral("Maker"), picker.ResultMaker()}};
        *picked = values.contains(SearchOptionItemName);
        return values.value(SearchOptionItemName);
    }
    // Objects other than the two pickers open no window and pick nothing.
    return QString();
}
