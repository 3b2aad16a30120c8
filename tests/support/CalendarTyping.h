#pragma once

#include "HangGuard.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QFrame>
#include <QtTest>

// A date half typed into a date box's open calendar: F4 opens the calendar,
// and a digit typed there starts a typed date in a small box of the
// calendar's own, which stays until Enter, Esc or a pause of 1.5 s. A window
// closed meanwhile must free it with the calendar: the sanitizer build's
// leak check at the end of the test program says whether it did.
namespace calendartyping {

// The calendar's typed-date box is showing.
inline bool typedDateShown(QDateEdit *box)
{
    for (const QFrame *frame : box->calendarWidget()->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (frame->metaObject() == &QFrame::staticMetaObject && frame->isVisible())
            return true;
    }
    return false;
}

// Opens the box's calendar with F4 and types the first digit of a date into
// it; the box keeps its date.
inline void typeHalfADate(QDateEdit *box)
{
    const QDate before = box->date();
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_F4);
    QCalendarWidget *calendar = box->calendarWidget();
    QTRY_VERIFY(calendar->window()->isVisible());
    auto *days = calendar->findChild<QAbstractItemView *>();
    QVERIFY(days);
    QTest::keyClick(days, Qt::Key_2);
    QVERIFY(typedDateShown(box));
    QCOMPARE(box->date(), before);
}

} // namespace calendartyping
