#pragma once

#include "platform/ui/GuardedLineEdit.h"
#include "platform/ui/HalfWidthBox.h"
#include "platform/ui/InputMethodSwitch.h"
#include "platform/ui/PasteRule.h"

#include <QDateEdit>

class QContextMenuEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

// A date box showing yyyy/mm/dd with a drop-down calendar, taking dates as
// users type them: "2026/12/10", "2026-12-10" and "20261210" all give that
// day. A separator moves to the next of year, month and day inside the box
// (none is needed after a part typed in full); Tab leaves the box in one
// press. Whenever the focus comes to the box other than by a click, the
// caret starts on the year, and with the whole text selected the next digit
// starts the date afresh there.
//
// The calendar opens from the keyboard with Alt+Down or F4, changing
// nothing; in it the arrows move the day, Enter picks it, and Esc closes it.
// Only a picked day changes the date.
//
// The box keeps the input method out, as the ID and number fields do:
// digits go in half-width whatever the input method's state, and the first
// Enter reaches the window. The full-width forms of digits and separators
// ("２０２６／１２／０１") still come by other ways (typed on a full-width
// keyboard layout, pasted, committed by an input method that composes all
// the same): they count as the half-width ones, and a commit walks the
// date's parts as the typed keys would, from the date as it was when the
// input method began to compose (the text being composed shows in the box
// meanwhile).
//
// A paste, by any way into the box (Ctrl+V, Shift+Insert, the middle
// button, its menu), goes through the boxes' one paste rule (ui::judgePaste)
// and replaces the whole date: blanks and line breaks at either end are left
// out and full-width read as half-width, so that a spreadsheet's date cell
// ("20261205" with its line break) gives its day; anything that is not one
// date changes nothing and a note at the box says why.
class DateBox : public ui::InputMethodSwitch<ui::HalfWidthBox<QDateEdit>> {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);
    ~DateBox() override;

    // Opens the calendar as its drop-down button does.
    void showCalendar();
    // The calendar is open (it is made only when first opened).
    bool calendarShown() const;
    // Gives the box the focus for a date typed from its year, also when it
    // has the focus already (no focus event comes then).
    void takeFocus();

    // What the box makes of a paste: the date in the box's format, to go in
    // over the whole text, or the reason it is refused.
    ui::PasteVerdict judgePasted(const QString &pasted) const;

signals:
    // The calendar closed: a day was picked (also the day already shown) or
    // it closed without a pick.
    void calendarDone();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A paste by the line edit's own doors (menu, middle button, drop) taken
    // through the paste rule; true when the event is done with.
    bool guardPaste(QEvent *event);
    ui::LinePasteRule pasteRule() const;
    void selectSection(int index);
    // Makes the calendar, if not yet made, taking only picked days from it.
    void preparePopup();

    // The box as it was when the input method began to compose.
    void saveComposingStart();
    void restoreComposingStart();

    QWidget *m_popup = nullptr;
    // The last digit filled its part and the caret moved on by itself.
    bool m_movedOn = false;
    // The input method is composing in the box.
    bool m_composing = false;
    struct {
        QString text;
        int selectionStart = -1;
        int selectionLength = 0;
        int cursor = 0;
        bool movedOn = false;
    } m_beforeComposing;
};
