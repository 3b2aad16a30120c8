#pragma once

#include "DialogDriver.h"
#include "printing/frmItemName.h"

#include <QListWidget>
#include <QPushButton>
#include <QtTest>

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
