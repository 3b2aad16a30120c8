#pragma once

#include "DialogDriver.h"
#include "printing/frmItemName.h"
#include "printing/frmPrintForm.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

#include <memory>

// Chooses a row of the designer's item-name picker when it opens.
inline void pickItemName(const QString &row)
{
    DialogDriver::onNextModal([row](QWidget *modal) {
        auto *picker = qobject_cast<frmItemName *>(modal);
        QVERIFY(picker);
        const auto found = picker->List1->findItems(row, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        picker->List1->setCurrentItem(found.first());
        QVERIFY(picker->cmdOK->isEnabled());
        QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
    });
}

// Opens the print-form designer on the form `name` of the record kind `kind`
// (an empty name: a new form), shown and active.
inline std::unique_ptr<frmPrintForm> openDesigner(const QString &kind, const QString &name)
{
    auto w = std::make_unique<frmPrintForm>();
    w->ObjectName = kind;
    w->FormName = name;
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w.get(), testsupport::kHangMs))
        qWarning("the designer did not become active");
    return w;
}
