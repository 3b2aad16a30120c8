/*
 * Qt Test suite that drives the six condition-value dialogs of the filter editor with simulated
 * keys and checks where the focus goes, what each dialog stores, which values it refuses, its
 * search pickers and its placement. Each test opens a dialog through DialogDriver (D), types key
 * sequences in its brace notation, then reads D::focusName(), the dialog's result accessors and
 * OK(). A test that creates a DialogDriver object reads the message boxes raised during the test
 * through its messages and texts(). init fixes the clock to 10 May 2024 09:00 and opens a program
 * folder before every test, and cleanup undoes both in reverse order, so date defaults and saved
 * records are the same on every run.
 */
#include "DateKeys.h"
#include "DialogDriver.h"
#include "CalendarTyping.h"
#include "TestSupport.h"
#include "core/DateValue.h"
#include "core/controls/ucTextInput.h"
#include "filtereditor/frmDateFromTo.h"
#include "filtereditor/frmDenpyoIDFromTo.h"
#include "filtereditor/frmIDInput.h"
#include "filtereditor/frmKingakuFromTo.h"
#include "filtereditor/frmStringInput.h"
#include "filtereditor/frmYesNo.h"
#include "filters/PeriodKeywords.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohinList.h"
#include "model/Customer.h"
#include "model/Shohin.h"
#include "platform/ui/Twips.h"
#include "TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <memory>
#include <optional>

using D = DialogDriver;

namespace {
// Reads the text a named child control displays. Local variables also named shown in optionGroups
// and placement hide this helper inside those functions.
QString shown(QWidget *dialog, const char *name)
{
    return D::shown(dialog, name);
}

// 0 slip numbers, 1 amounts, 2 dates, 3 ID, 4 text, 5 two-way choice.
std::unique_ptr<ConditionDialog> createDialog(int which)
{
    // Indices 0 to 4 pick their dialog and every other value, negative ones included, yields the
    // yes/no dialog, so loops over 0..5 cover all six. The caller owns the returned dialog.
    switch (which) {
    case 0: return std::make_unique<frmDenpyoIDFromTo>();
    case 1: return std::make_unique<frmKingakuFromTo>();
    case 2: return std::make_unique<frmDateFromTo>();
    case 3: return std::make_unique<frmIDInput>();
    case 4: return std::make_unique<frmStringInput>();
    default: return std::make_unique<frmYesNo>();
    }
}
} // namespace

// The six dialogs that ask a condition's value, driven by keys.
class tst_ConditionDialogs : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

private slots:
    void init()
    {
        // With the clock fixed, the "today" preset and the default picker dates come out as
        // 2024-05-10 in every test.
        setFixedNow(QDateTime(QDate(2024, 5, 10), QTime(9, 0)));
        // Each test function gets its own OpenedProgramFolder, built here and destroyed in
        // cleanup.
        m_folder.emplace();
    }
    void cleanup()
    {
        // The folder is released before the clock is restored, the reverse of init; a null
        // QDateTime is what this suite passes to undo the fixed time.
        m_folder.reset();
        setFixedNow(QDateTime());
    }

    // Lower bound, Enter, upper bound, Enter, Enter on OK.
    void ranges_data()
    {
        // The amounts column picks frmKingakuFromTo instead of frmDenpyoIDFromTo. A result is two
        // 9-digit zero-padded fields, lower bound then upper; an empty result means the dialog
        // must refuse the pair.
        QTest::addColumn<bool>("amounts");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("result"); // empty: refused
        QTest::addColumn<QString>("shownFrom");
        QTest::addColumn<QString>("shownTo");
        QTest::newRow("both empty") << false << "" << "" << "000000000000000000" << "0" << "0";
        // An empty or zero upper bound takes the lower bound: 5 and "" give 000000005 followed by
        // 000000005, and both boxes then show 5.
        QTest::newRow("upper empty") << false << "5" << "" << "000000005000000005" << "5" << "5";
        QTest::newRow("upper zero") << false << "5" << "0" << "000000005000000005" << "5" << "5";
        // An empty lower bound counts as 0, so "" and 9 give 000000000 and 000000009.
        QTest::newRow("lower empty") << false << "" << "9" << "000000000000000009" << "0" << "9";
        // A lower bound above the upper one is refused, and so is a negative amount.
        QTest::newRow("reversed") << false << "20" << "10" << "" << "20" << "10";
        // Once accepted, the amount boxes show thousands separators: 1000 is stored as 000001000
        // but displayed as "1,000".
        QTest::newRow("amounts") << true << "1000" << "2500" << "000001000000002500" << "1,000" << "2,500";
        QTest::newRow("amount reversed") << true << "300" << "20" << "" << "300" << "20";
        QTest::newRow("negative amount") << true << "-5" << "10" << "" << "-5" << "10";
        // Typed with the input method on.
        QTest::newRow("full-width numbers") << false << "５" << "１２" << "000000005000000012" << "5" << "12";
        // Full-width digits convert like ASCII ones, so this row stores exactly what the "amounts"
        // row stores.
        QTest::newRow("full-width amounts") << true << "１０００" << "２５００" << "000001000000002500" << "1,000" << "2,500";
    }
    void ranges()
    {
        QFETCH(bool, amounts);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, result);
        QFETCH(QString, shownFrom);
        QFETCH(QString, shownTo);
        // Created before the dialog opens, so every message box raised in this test is recorded.
        D d;
        // Held through the RangeDialog base so both range dialogs share the same steps; the
        // static_casts below are valid because each matches the type chosen by the amounts flag.
        std::unique_ptr<RangeDialog> dialog;
        if (amounts)
            dialog = std::make_unique<frmKingakuFromTo>();
        else
            dialog = std::make_unique<frmDenpyoIDFromTo>();
        QVERIFY(D::open(dialog.get()));
        const char *fromBox = amounts ? "txtKingakuFrom" : "txtDenpyoIDFrom";
        const char *toBox = amounts ? "txtKingakuTo" : "txtDenpyoIDTo";
        QCOMPARE(D::focusName(), QLatin1String(fromBox));
        D::type(from);
        // Enter moves the focus forward: lower box, upper box, OK, and the third Enter presses OK.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QLatin1String(toBox));
        D::type(to);
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Enter}"));
        // The stored value is read for both outcomes but compared only when the pair is accepted.
        const QString stored = amounts ? static_cast<frmKingakuFromTo *>(dialog.get())->ResultKingaku()
                                       : static_cast<frmDenpyoIDFromTo *>(dialog.get())->ResultDenpyoID();
        if (result.isEmpty()) {
            // Refusal shows one exclamation message naming the amount or the slip-number range,
            // keeps the dialog open with OK() false, and puts the focus back on the lower box for
            // correction.
            const QString message = amounts ? QStringLiteral("金額の範囲指定が間違っています。")
                                            : QStringLiteral("伝票№の範囲指定が間違っています。");
            QCOMPARE(d.texts(), QStringList{message});
            QCOMPARE(d.messages.first().icon, ui::Icon::Exclamation);
            QVERIFY(dialog->isVisible());
            QVERIFY(!dialog->OK());
            QCOMPARE(D::focusName(), QLatin1String(fromBox));
        } else {
            // Acceptance raises no message, hides the dialog and sets OK().
            QVERIFY(d.messages.isEmpty());
            QVERIFY(!dialog->isVisible());
            QVERIFY(dialog->OK());
            QCOMPARE(stored, result);
        }
        // Checked for both outcomes: refused input stays exactly as typed, such as "20" and "10",
        // while an accepted amount shows its separators.
        QCOMPARE(shown(dialog.get(), fromBox), shownFrom);
        QCOMPARE(shown(dialog.get(), toBox), shownTo);
    }

    void rangesShowTheirValue()
    {
        frmDenpyoIDFromTo numbers;
        // The two 9-digit halves, 000000012 and 000000345, are shown without leading zeros as 12
        // and 345.
        numbers.ValueString = QStringLiteral("000000012000000345");
        QVERIFY(D::open(&numbers));
        QCOMPARE(shown(&numbers, "txtDenpyoIDFrom"), QStringLiteral("12"));
        QCOMPARE(shown(&numbers, "txtDenpyoIDTo"), QStringLiteral("345"));
        frmKingakuFromTo amounts;
        amounts.ValueString = QStringLiteral("000001000000002500");
        QVERIFY(D::open(&amounts));
        // The focused box is being edited and shows the plain number.
        QCOMPARE(shown(&amounts, "txtKingakuFrom"), QStringLiteral("1000"));
        // The upper box does not have the focus, so it shows the formatted "2,500".
        QCOMPARE(shown(&amounts, "txtKingakuTo"), QStringLiteral("2,500"));
        // The title has a leading space, and the comparison is exact.
        QCOMPARE(amounts.windowTitle(), QStringLiteral(" 金額入力"));
    }

    void datePresets()
    {
        frmDateFromTo dialog;
        QVERIFY(D::open(&dialog));
        // The preset list holds 33 labels equal to PeriodKeywords::labels(); the first, the one at
        // index 18 and the last are also checked by text.
        auto *list = dialog.cmbSelect;
        QCOMPARE(list->count(), 33);
        QStringList labels;
        for (int i = 0; i < list->count(); ++i)
            labels << list->itemText(i);
        QCOMPARE(labels, PeriodKeywords::labels());
        QCOMPARE(labels.first(), QStringLiteral("昨日"));
        QCOMPARE(labels.at(18), QStringLiteral("先月(5日締)"));
        QCOMPARE(labels.last(), QStringLiteral("来月(25日締)"));
        // With no ValueString the dialog starts in preset mode 0 on "今日", with both date pickers
        // disabled and holding the fixed date.
        QCOMPARE(list->currentText(), QStringLiteral("今日"));
        QCOMPARE(dialog.dateMode(), 0);
        QVERIFY(!dialog.dtpDateFrom->isEnabled());
        QVERIFY(!dialog.dtpDateTo->isEnabled());
        QCOMPARE(dialog.dtpDateFrom->date(), QDate(2024, 5, 10));
        QCOMPARE(D::focusName(), QStringLiteral("cmbSelect"));
        // Home goes to the from date, which is locked in preset mode.
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmbSelect"));
        // Down in the combo box selects the next label, "明日".
        D::type(QStringLiteral("{Down}"));
        QCOMPARE(list->currentText(), QStringLiteral("明日"));
        // Enter skips the disabled pickers and goes straight to OK.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        // Up from OK leads to the locked from date: the focus stays.
        D::type(QStringLiteral("{Up}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(dialog.OK());
        // A preset result is the label padded with spaces: 2 characters plus 14 spaces make 16,
        // the same width as a date pair such as "24/05/0224/05/02".
        QCOMPARE(dialog.ResultDate(), QStringLiteral("明日") + QString(14, QLatin1Char(' ')));
    }

    void dateValues_data()
    {
        // ValueString holds either a preset label, which gives mode 0, or two yy/MM/dd dates back
        // to back, which give mode 1.
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A known label is selected, and the pickers keep the fixed today.
        QTest::newRow("label") << "先月(20日締)" << 0 << "先月(20日締)" << QDate(2024, 5, 10) << QDate(2024, 5, 10);
        QTest::newRow("range") << "24/01/0524/01/31" << 1 << "今日" << QDate(2024, 1, 5) << QDate(2024, 1, 31);
        // An unknown label falls back to "今日" in mode 0.
        QTest::newRow("unknown label") << "今月末" << 0 << "今日" << QDate(2024, 5, 10) << QDate(2024, 5, 10);
        // A pair that does not parse still gives mode 1, but both pickers fall back to today.
        QTest::newRow("unreadable pair") << "24/13/4024/99/99" << 1 << "今日" << QDate(2024, 5, 10)
                                         << QDate(2024, 5, 10);
    }
    void dateValues()
    {
        QFETCH(QString, value);
        frmDateFromTo dialog;
        dialog.ValueString = value;
        QVERIFY(D::open(&dialog));
        QTEST(dialog.dateMode(), "mode");
        QTEST(dialog.cmbSelect->currentText(), "label");
        QTEST(dialog.dtpDateFrom->date(), "from");
        QTEST(dialog.dtpDateTo->date(), "to");
        // OK returns the value as it was loaded.
        D::type(QStringLiteral("{End}{Enter}"));
        QVERIFY(dialog.OK());
        // The stored value is compared with the loaded one only for the "range" row.
        if (QByteArray(QTest::currentDataTag()) == "range")
            QCOMPARE(dialog.ResultDate(), value);
    }

    void dateRange()
    {
        D d;
        frmDateFromTo dialog;
        QVERIFY(D::open(&dialog));
        // Choosing the second option switches to range mode, which disables the preset list and
        // enables the pickers.
        dialog.optSwitch[1]->click();
        QCOMPARE(dialog.dateMode(), 1);
        QVERIFY(!dialog.cmbSelect->isEnabled());
        // Home now reaches the from date because it is enabled in range mode.
        D::type(QStringLiteral("{Home}"));
        QCOMPARE(D::focusName(), QStringLiteral("dtpDateFrom"));
        // The from date is set one day after the to date so that the pair is reversed.
        dialog.dtpDateFrom->setDate(QDate(2024, 5, 2));
        dialog.dtpDateTo->setDate(QDate(2024, 5, 1));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("dtpDateTo"));
        // The first Enter moves to OK and the second presses it, which raises the date-range
        // message and returns the focus to the from date.
        D::type(QStringLiteral("{Enter}{Enter}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("日付の範囲指定が間違っています。")});
        QCOMPARE(D::focusName(), QStringLiteral("dtpDateFrom"));
        QVERIFY(!dialog.OK());
        // Equal dates are accepted, and the result is the two dates in yy/MM/dd back to back.
        dialog.dtpDateTo->setDate(QDate(2024, 5, 2));
        D::type(QStringLiteral("{End}{Enter}"));
        QVERIFY(dialog.OK());
        QCOMPARE(dialog.ResultDate(), QStringLiteral("24/05/0224/05/02"));
    }

    // Either date of the range, typed or picked in the calendar.
    void datesAsTyped_data() { datekeys::addDateKeyRows({"from", "to"}); }
    // The window column comes from datekeys::addDateKeyRows; checkDateKeys gets the picker under
    // test and the widget expected to take the focus next: the to date after the from date, OK
    // after the to date.
    void datesAsTyped()
    {
        QFETCH(QString, window);
        D d;
        frmDateFromTo dialog;
        QVERIFY(D::open(&dialog));
        // Range mode is chosen first because both pickers are disabled in preset mode.
        dialog.optSwitch[1]->click();
        const bool from = window == QLatin1String("from");
        datekeys::checkDateKeys(&dialog, from ? dialog.dtpDateFrom : dialog.dtpDateTo,
                                from ? static_cast<QWidget *>(dialog.dtpDateTo) : dialog.cmdOK);
        QVERIFY(d.messages.isEmpty());
    }

    // The date range closed with a calendar open and a date half typed in
    // it: nothing of the typed date is left behind.
    void closedWithADateHalfTypedInTheCalendar()
    {
        // Created before the dialog and outliving it, so a message raised while the dialog closes
        // or is destroyed is still recorded.
        D d;
        auto dialog = std::make_unique<frmDateFromTo>();
        QVERIFY(D::open(dialog.get()));
        dialog->optSwitch[1]->click();
        calendartyping::typeHalfADate(dialog->dtpDateTo);
        // close() must report success even while the calendar holds a half-typed date.
        QVERIFY(dialog->close());
        // Destroying the dialog here, inside the driver's lifetime, runs its teardown before the
        // check that no message appeared.
        dialog.reset();
        QVERIFY(d.messages.isEmpty());
    }

    void idAndText()
    {
        frmIDInput id;
        QVERIFY(D::open(&id));
        // Without search settings the ID dialog hides its search button.
        QVERIFY(!id.cmdSearch->isVisible());
        // Letters typed into the ID box are upper-cased, so "ab" shows as "AB".
        D::type(QStringLiteral("ab"));
        QCOMPARE(shown(&id, "txtString"), QStringLiteral("AB"));
        // Typed with the input method on.
        D::type(QStringLiteral("ｃ１"));
        QCOMPARE(shown(&id, "txtString"), QStringLiteral("ABC1"));
        // The wildcard character is kept as typed and ends up in the result "ABC1*".
        D::type(QStringLiteral("*"));
        // F11 without a picker does nothing.
        D::type(QStringLiteral("{F11}{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(id.OK());
        QCOMPARE(id.ResultString(), QStringLiteral("ABC1*"));

        frmStringInput empty;
        QVERIFY(D::open(&empty));
        // Accepting the text dialog without typing anything yields an empty result.
        D::type(QStringLiteral("{End}{Enter}"));
        QVERIFY(empty.OK());
        QCOMPARE(empty.ResultString(), QString());
    }

    // A character the filter file cannot hold is refused before it is kept.
    void textOutsideTheFileEncoding()
    {
        D d;
        frmStringInput dialog;
        // The loaded value ends in a supplementary-plane character, which the filter file cannot
        // hold.
        dialog.ValueString = QStringLiteral("abc\U0001F600");
        QVERIFY(D::open(&dialog));
        // Pressing OK shows the message, leaves OK() false and the dialog open, and moves the
        // focus back to the text box.
        D::type(QStringLiteral("{End}{Enter}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("検索フィルターに保存できない文字が含まれています。")});
        QVERIFY(!dialog.OK());
        QVERIFY(dialog.isVisible());
        QCOMPARE(D::focusName(), QStringLiteral("txtString"));
    }

    void pickers_data()
    {
        // object selects the customer or the product list; item names the field of the picked
        // record that is copied into the text box; typedID is typed into the list, and an empty
        // one means the list is left with Esc.
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("typedID");
        QTest::addColumn<QString>("result");
        QTest::newRow("customer kana") << "Customer" << "NameKana" << "顧客検索(F11)" << "A1" << "やまだ";
        QTest::newRow("customer id") << "Customer" << "CustomerID" << "顧客検索(F11)" << "A1" << "A1";
        QTest::newRow("customer bumon") << "Customer" << "Bumon" << "顧客検索(F11)" << "A1" << "営業部";
        QTest::newRow("product maker") << "Shohin" << "Maker" << "商品検索(F11)" << "P1" << "製造所";
        QTest::newRow("product number") << "Shohin" << "Number" << "商品検索(F11)" << "P1" << "N-1";
        // A cancelled picker leaves the previous value "前の値" in the box.
        QTest::newRow("picker cancelled") << "Customer" << "NameKnj" << "顧客検索(F11)" << "" << "前の値";
    }
    void pickers()
    {
        // One customer and one product are saved with Apply before the dialog opens, so the picker
        // has a record to return.
        Customer customer;
        customer.setCustomerID(QStringLiteral("A1"));
        customer.setNameKnj(QStringLiteral("山田"));
        customer.setNameKana(QStringLiteral("やまだ"));
        customer.setBumon(QStringLiteral("営業部"));
        QVERIFY(customer.Apply());
        Shohin product;
        product.setShohinID(QStringLiteral("P1"));
        product.setNumber(QStringLiteral("N-1"));
        product.setName(QStringLiteral("品"));
        product.setMaker(QStringLiteral("製造所"));
        QVERIFY(product.Apply());

        QFETCH(QString, object);
        QFETCH(QString, item);
        QFETCH(QString, typedID);
        frmStringInput dialog;
        dialog.SearchOptionObject = object;
        dialog.SearchOptionItemName = item;
        // The box is seeded so that the cancelled row can show it unchanged.
        dialog.ValueString = QStringLiteral("前の値");
        QVERIFY(D::open(&dialog));
        QTEST(dialog.cmdSearch->text(), "caption");
        QVERIFY(dialog.cmdSearch->isVisible());
        bool opened = false;
        // The callback runs when F11 opens the picker as a modal window. It records whether the
        // window is the list class that matches object, then either presses Esc or types the ID,
        // then Enter and F12.
        D::onNextModal([&](QWidget *modal) {
            opened = object == QLatin1String("Customer") ? qobject_cast<frmCustomerList *>(modal) != nullptr
                                                         : qobject_cast<frmShohinList *>(modal) != nullptr;
            if (typedID.isEmpty()) {
                D::type(QStringLiteral("{Esc}"));
                return;
            }
            D::type(typedID);
            D::type(QStringLiteral("{Enter}{F12}"));
        });
        // The test continues only after the callback's keys have closed the picker.
        D::type(QStringLiteral("{F11}"));
        QVERIFY(opened);
        QVERIFY(D::open(&dialog));
        QTEST(shown(&dialog, "txtString"), "result");
        // The dialog itself is never accepted here, so OK() stays false.
        QVERIFY(!dialog.OK());
    }

    void yesNo_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("chosen");
        // An empty value and "Y" check the first option; "N" checks the second.
        QTest::newRow("new") << "" << 0;
        QTest::newRow("Y") << "Y" << 0;
        QTest::newRow("N") << "N" << 1;
    }
    void yesNo()
    {
        QFETCH(QString, value);
        QFETCH(int, chosen);
        frmYesNo dialog;
        // The two item names become the captions of the two options.
        dialog.TrueItemName = QStringLiteral("する");
        dialog.FalseItemName = QStringLiteral("しない");
        dialog.ValueString = value;
        QVERIFY(D::open(&dialog));
        QCOMPARE(dialog.optSwitch[0]->text(), QStringLiteral("する"));
        QCOMPARE(dialog.optSwitch[1]->text(), QStringLiteral("しない"));
        QVERIFY(dialog.optSwitch[chosen]->isChecked());
        // The focus starts on the checked option, whose object name ends in its index.
        QCOMPARE(D::focusName(), QStringLiteral("optSwitch%1").arg(chosen));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{Enter}"));
        QVERIFY(dialog.OK());
        // The stored value is "Y" for the first option and "N" for the second.
        QCOMPARE(dialog.ResultValue(), chosen == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
    }

    // Each option group is one Tab stop, on the chosen option; the arrows
    // choose within the group, round it, and the value follows the choice.
    void optionGroups_data()
    {
        // For "dates", an empty value starts in preset mode on the first option, and a date pair
        // starts in range mode on the second.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("chosen");
        const QString tab = QStringLiteral("{Tab}"), backtab = QStringLiteral("{Shift+Tab}"),
                      left = QStringLiteral("{Left}"), right = QStringLiteral("{Right}"), up = QStringLiteral("{Up}"),
                      down = QStringLiteral("{Down}");
        const QString first = QStringLiteral("optSwitch0"), second = QStringLiteral("optSwitch1");
        // Tab leaves a yes/no group for OK from either option.
        QTest::newRow("yes/no: Tab leaves the group") << "yes/no" << "Y" << tab << "cmdOK" << 0;
        QTest::newRow("yes/no: Tab leaves from the second") << "yes/no" << "N" << tab << "cmdOK" << 1;
        QTest::newRow("yes/no: Shift+Tab comes back to the choice")
            << "yes/no" << "N" << (tab + backtab) << second << 1;
        QTest::newRow("yes/no: Right") << "yes/no" << "Y" << right << second << 1;
        QTest::newRow("yes/no: Down") << "yes/no" << "Y" << down << second << 1;
        QTest::newRow("yes/no: Up") << "yes/no" << "N" << up << first << 0;
        // Left on the first option wraps round to the second, and Right on the second wraps round
        // to the first.
        QTest::newRow("yes/no: Left goes round") << "yes/no" << "Y" << left << second << 1;
        QTest::newRow("yes/no: Right goes round") << "yes/no" << "N" << right << first << 0;
        QTest::newRow("yes/no: Down, then Tab") << "yes/no" << "Y" << (down + tab) << "cmdOK" << 1;
        QTest::newRow("dates: Down") << "dates" << "" << down << second << 1;
        QTest::newRow("dates: Right") << "dates" << "" << right << second << 1;
        QTest::newRow("dates: Left goes round") << "dates" << "" << left << second << 1;
        QTest::newRow("dates: Up") << "dates" << "24/05/0124/05/02" << up << first << 0;
        // In the date dialog, Shift+Tab from the group lands on Cancel.
        QTest::newRow("dates: Shift+Tab from the second")
            << "dates" << "24/05/0124/05/02" << backtab << "cmdCancel" << 1;
        QTest::newRow("dates: Down, then Shift+Tab") << "dates" << "" << (down + backtab) << "cmdCancel" << 1;
    }
    void optionGroups()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, value);
        QFETCH(QString, keys);
        QFETCH(QString, focus);
        QFETCH(int, chosen);
        D d;
        frmYesNo yesNo;
        frmDateFromTo dates;
        // This local hides the shown helper. It points at whichever dialog the row names; both
        // dialogs are built, but only that one is opened.
        ConditionDialog *shown = &yesNo;
        QRadioButton *const *options = yesNo.optSwitch;
        if (dialog == QLatin1String("dates")) {
            shown = &dates;
            options = dates.optSwitch;
        }
        shown->ValueString = value;
        QVERIFY(D::open(shown));
        // The focus is put on the checked option, which is the group's single Tab stop.
        for (int i = 0; i < 2; ++i) {
            if (options[i]->isChecked())
                options[i]->setFocus(Qt::OtherFocusReason);
        }
        D::type(keys);
        QCOMPARE(D::focusName(), focus);
        QVERIFY(options[chosen]->isChecked());
        if (dialog == QLatin1String("dates")) {
            // In the date dialog the chosen option is the date mode, and the pickers are enabled
            // only in mode 1.
            QCOMPARE(dates.dateMode(), chosen);
            QCOMPARE(dates.dtpDateFrom->isEnabled(), chosen == 1);
        }
        D::type(QStringLiteral("{End}{Enter}"));
        QVERIFY(shown->OK());
        // Only the yes/no dialog is checked for its stored value.
        if (dialog == QLatin1String("yes/no"))
            QCOMPARE(yesNo.ResultValue(), chosen == 0 ? QStringLiteral("Y") : QStringLiteral("N"));
        QVERIFY(d.messages.isEmpty());
    }

    // Esc in any control closes the dialog without a value.
    void escapeCancels_data()
    {
        // Six dialogs times 0, 1 or 2 Tab presses make 18 rows, tagged "which/presses", such as
        // "2/1".
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("presses"); // Tab presses before Esc
        for (int which = 0; which < 6; ++which)
            for (int presses : {0, 1, 2})
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(which).arg(presses))) << which << presses;
    }
    void escapeCancels()
    {
        QFETCH(int, which);
        QFETCH(int, presses);
        const std::unique_ptr<ConditionDialog> dialog = createDialog(which);
        QVERIFY(D::open(dialog.get()));
        // "1" is typed first so that a control holds edited input when Esc arrives.
        D::type(QStringLiteral("1"));
        for (int i = 0; i < presses; ++i)
            D::type(QStringLiteral("{Tab}"));
        D::type(QStringLiteral("{Esc}"));
        // Esc must close the dialog and leave OK() false whatever control has the focus.
        QVERIFY(!dialog->isVisible());
        QVERIFY(!dialog->OK());
    }

    // The arrow keys of the range and text dialogs: a key with a target
    // moves the focus there, from a text box Right only with the caret at
    // the end and Left only at the start with nothing selected; a text box
    // keeps a key without a target.
    void arrowKeys_data()
    {
        // The caret column gives the cursor position in the box; -1 keeps the select-all that
        // entering the box produces.
        QTest::addColumn<int>("which"); // as createDialog
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret"); // -1: the whole text selected, as on entering
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("focus");
        const QString from = QStringLiteral("txtDenpyoIDFrom"), to = QStringLiteral("txtDenpyoIDTo");
        const QString ok = QStringLiteral("cmdOK"), cancel = QStringLiteral("cmdCancel");
        const QString box = QStringLiteral("txtString");
        const QString down = QStringLiteral("{Down}"), up = QStringLiteral("{Up}"), right = QStringLiteral("{Right}"),
                      left = QStringLiteral("{Left}");
        QTest::newRow("from: Down") << 0 << from << "12" << 1 << down << ok;
        QTest::newRow("from: Right at the end") << 0 << from << "12" << 2 << right << to;
        // In an empty box, caret 0 is both start and end, so Right moves on and Left moves back.
        QTest::newRow("from: Right, empty") << 0 << from << "" << 0 << right << to;
        // With "12" and the caret at 1, Right only moves the caret, and the focus stays.
        QTest::newRow("from: Right inside") << 0 << from << "12" << 1 << right << from;
        QTest::newRow("from: Right, all selected") << 0 << from << "12" << -1 << right << from;
        // The lower box has nothing to its left or above it, so the box keeps Left and Up.
        QTest::newRow("from: Left at the start") << 0 << from << "12" << 0 << left << from;
        QTest::newRow("from: Up") << 0 << from << "12" << 0 << up << from;
        QTest::newRow("to: Down") << 0 << to << "34" << 1 << down << cancel;
        QTest::newRow("to: Left at the start") << 0 << to << "34" << 0 << left << from;
        QTest::newRow("to: Left, empty") << 0 << to << "" << 0 << left << from;
        QTest::newRow("to: Left inside") << 0 << to << "34" << 1 << left << to;
        QTest::newRow("to: Left, all selected") << 0 << to << "34" << -1 << left << to;
        QTest::newRow("to: Right at the end") << 0 << to << "34" << 2 << right << to;
        QTest::newRow("to: Up") << 0 << to << "34" << 2 << up << to;
        // From OK, Up goes to the lower box and Right to Cancel; from Cancel, Up goes to the upper
        // box and Left to OK.
        QTest::newRow("OK: Up") << 0 << ok << "" << 0 << up << from;
        QTest::newRow("OK: Right") << 0 << ok << "" << 0 << right << cancel;
        QTest::newRow("cancel: Up") << 0 << cancel << "" << 0 << up << to;
        QTest::newRow("cancel: Left") << 0 << cancel << "" << 0 << left << ok;
        // The amount boxes drop their separators while edited.
        QTest::newRow("amount from: Right at the end")
            << 1 << "txtKingakuFrom" << "1000" << 4 << right << "txtKingakuTo";
        // While edited, "1000" has no separators, so its end is position 4 and caret 3 is still
        // inside.
        QTest::newRow("amount from: Right inside") << 1 << "txtKingakuFrom" << "1000" << 3 << right << "txtKingakuFrom";
        QTest::newRow("amount to: Left at the start")
            << 1 << "txtKingakuTo" << "2500" << 0 << left << "txtKingakuFrom";
        QTest::newRow("amount to: Down") << 1 << "txtKingakuTo" << "2500" << 0 << down << cancel;
        QTest::newRow("amount OK: Up") << 1 << ok << "" << 0 << up << "txtKingakuFrom";
        QTest::newRow("amount cancel: Up") << 1 << cancel << "" << 0 << up << "txtKingakuTo";
        QTest::newRow("ID box: Down") << 3 << box << "A1" << 0 << down << ok;
        // The ID box has nothing to its right, so it keeps Right even with the caret at the end.
        QTest::newRow("ID box: Right at the end") << 3 << box << "A1" << 2 << right << box;
        QTest::newRow("ID OK: Up") << 3 << ok << "" << 0 << up << box;
        QTest::newRow("ID cancel: Left") << 3 << cancel << "" << 0 << left << ok;
        QTest::newRow("text box: Down") << 4 << box << "abc" << 1 << down << ok;
        // The text box has nothing above it, so it keeps Up.
        QTest::newRow("text box: Up") << 4 << box << "abc" << 0 << up << box;
        QTest::newRow("text box: Left at the start") << 4 << box << "abc" << 0 << left << box;
        QTest::newRow("text OK: Up") << 4 << ok << "" << 0 << up << box;
        QTest::newRow("text OK: Right") << 4 << ok << "" << 0 << right << cancel;
        QTest::newRow("text cancel: Up") << 4 << cancel << "" << 0 << up << box;
        QTest::newRow("text cancel: Left") << 4 << cancel << "" << 0 << left << ok;
    }
    void arrowKeys()
    {
        QFETCH(int, which);
        QFETCH(QString, from);
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(QString, key);
        D d;
        const std::unique_ptr<ConditionDialog> dialog = createDialog(which);
        QVERIFY(D::open(dialog.get()));
        // The starting control is looked up by its object name.
        auto *start = dialog->findChild<QWidget *>(from);
        QVERIFY(start);
        auto *input = qobject_cast<ucTextInput *>(start);
        // The control is entered afresh, as the user would.
        (start == dialog->cmdOK ? dialog->cmdCancel : dialog->cmdOK)->setFocus();
        // The text is set before the focus arrives, so entering the box selects all of it.
        if (input)
            input->setText(text);
        start->setFocus();
        QCOMPARE(D::focusName(), from);
        if (input) {
            QCOMPARE(input->TextBox()->text(), text);
            // Setting the caret clears the selection; without it, the whole text must still be
            // selected.
            if (caret >= 0)
                input->TextBox()->setCursorPosition(caret);
            else
                QCOMPARE(input->TextBox()->selectedText(), text);
        }
        D::type(key);
        QTEST(D::focusName(), "focus");
        // No arrow key closes the dialog or raises a message.
        QVERIFY(dialog->isVisible());
        QVERIFY(d.messages.isEmpty());
    }

    // The dialog lies in the editor's frame, below its caption, and no
    // wider than it, also where the editor is at its narrowest.
    void placement_data()
    {
        QTest::addColumn<int>("which");
        // The frame width is given in twips and converted to pixels against the editor.
        QTest::addColumn<int>("frameTwips");
        for (int which = 0; which < 6; ++which) {
            QTest::addRow("dialog %d, wide frame", which) << which << 9000;
            QTest::addRow("dialog %d, narrowest editor", which) << which << 7095 - 2720;
        }
    }
    void placement()
    {
        QFETCH(int, which);
        QFETCH(int, frameTwips);
        QWidget editor;
        editor.resize(800, 500);
        auto *frame = new QGroupBox(&editor);
        frame->setObjectName(QStringLiteral("frmChild"));
        frame->setGeometry(160, 64, ui::twipsToPixelsX(frameTwips, &editor), 113);
        QVERIFY(D::open(&editor));
        const std::unique_ptr<ConditionDialog> dialog = createDialog(which);
        // The dialog is reparented with its own window flags, so it remains a separate window;
        // ofrmFind names the editor it is placed against.
        dialog->setParent(&editor, dialog->windowFlags());
        dialog->ofrmFind = &editor;
        QVERIFY(D::open(dialog.get()));
        const QPoint corner = frame->mapToGlobal(QPoint(0, 0));
        // With the usual 1440 twips per inch, 150 twips at 96 DPI is 10 pixels, so the dialog
        // starts 10 pixels right of the frame and is 10 pixels narrower, which puts both right
        // edges together.
        const int inset = ui::twipsToPixelsX(150, frame);
        QCOMPARE(dialog->x(), corner.x() + inset);
        // The top only has to lie below the frame's top edge, clearing its caption.
        QVERIFY(dialog->y() > corner.y());
        QCOMPARE(dialog->width(), frame->width() - inset);
        // Every caption is whole within the dialog, none on its edge.
        const QStringList clipped = D::clippedTexts(dialog.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(", "))));
        // The boxes that give way still show a whole amount.
        for (QLineEdit *box : dialog->findChildren<QLineEdit *>())
            QVERIFY(box->width() > box->fontMetrics().horizontalAdvance(QStringLiteral("-12,345,678")));
        for (QLabel *label : dialog->findChildren<QLabel *>()) {
            // Each label's rectangle, mapped into dialog coordinates, must fit inside the contents
            // rectangle; this local also hides the shown helper.
            const QRect shown(label->mapTo(dialog.get(), QPoint(0, 0)), label->size());
            QVERIFY2(dialog->contentsRect().contains(shown), qPrintable(label->text()));
        }
    }
};

// The .moc include that follows is needed because this .cpp declares a class with Q_OBJECT.
QVX_TEST_MAIN(tst_ConditionDialogs)
#include "tst_conditiondialogs.moc"
