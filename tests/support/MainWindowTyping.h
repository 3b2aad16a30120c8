#pragma once

#include "MainWindowFixture.h"

#include "core/Globals.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Customer.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtTest>

// The main window's flows typed at through a window system (keypace): the
// records they start from and the window as the program opens it. A test
// using them defines QVX_SAMPLES, the folder of the sample print forms.

namespace testsupport {

// A customer, a product and one slip of both, the next slip being 2, and a
// form for each print dialog to offer.
inline void fillTypingRecords()
{
    Customer c;
    c.setCustomerID(QStringLiteral("C001"));
    c.setNameKana(QStringLiteral("やまだ"));
    c.setNameKnj(QStringLiteral("山田商店"));
    QVERIFY(c.Apply());
    Shohin p;
    p.setShohinID(QStringLiteral("P001"));
    p.setNumber(QStringLiteral("HB-1"));
    p.setName(QStringLiteral("鉛筆"));
    p.setTanka(1200);
    p.setTanni(QStringLiteral("本"));
    QVERIFY(p.Apply());
    for (const char *sql : {
             "UPDATE 基本情報テーブル SET 数値型データ = 1 WHERE 基本情報ID = 'CurrentDenpyoID'",
             "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 明細数, 明細計, 値引率, 値引金額, 合計, 消費税, "
             "合計消費税込み, 見積もり, 受注, 納品, 請求, 入金) VALUES (1, '2026/12/01', 'C001', '山田商店', 1, 2400, 0, 0, "
             "2400, 240, 2640, 0, 0, 0, 0, 0)",
             "INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名, 単価, 数量, 単位, 金額) VALUES (1, 1, "
             "'P001', 'HB-1', '鉛筆', 1200, 2, '本', 2400)",
         })
        connection().prepare(QString::fromUtf8(sql)).exec();
    const QDir samples(QStringLiteral(QVX_SAMPLES));
    QVERIFY(QFile::copy(samples.filePath(QStringLiteral("DenpyoPrintSampleForm/納品書.rpx")),
                        gstrDenpyoPrintFormFolder + QStringLiteral("納品書.rpx")));
    QVERIFY(QFile::copy(samples.filePath(QStringLiteral("DenpyoListPrintSampleForm/伝票一覧.rpx")),
                        gstrDenpyoListPrintFormFolder + QStringLiteral("伝票一覧.rpx")));
}

// The program as it starts over those records, shown on the list of `view`,
// the list focused on its first row; `more` adds records of a flow's own
// before the window opens.
template <class More>
void openForTyping(MainWindowFixture &main, const QString &view, More more)
{
    main.start(QDateTime());
    fillTypingRecords();
    more();
    // Shown unactivated: the window system's activation lists the first view.
    main.open(false);
    main.form->show();
    QVERIFY(QTest::qWaitForWindowActive(main.form.get()));
    main.form->SelectTreeNode(view);
    main.form->lvwList->setCurrentIndex(main.form->lvwList->model()->index(0, 0));
    main.form->lvwList->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(main.form->lvwList));
}

inline void openForTyping(MainWindowFixture &main, const QString &view)
{
    openForTyping(main, view, [] {});
}

} // namespace testsupport
