#pragma once

#include "HangGuard.h"
#include "KeyPace.h"
#include "MainWindowFixture.h"
#include "PrivateCups.h"
#include "SampleRecords.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/keys/KeyboardReturn.h"
#include "core/Startup.h"
#include "mainwindow/views/DateBar.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/Customer.h"
#include "platform/report/LayoutDesigner.h"
#include "printing/frmPrintForm.h"
#include "printing/frmTsukiSeikyushoPrint.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QTreeView>
#include <QDir>
#include <QFile>
#include <QTreeWidget>
#include <QtTest>

#include <optional>
#include <tuple>

// The main window's flows typed at through a window system (keypace): the
// records they start from, the window as the program opens it, and what a
// flow is checked by. A test using them links the private print system.

namespace testsupport {

// A customer, a product and one slip of both, the next slip being 2, and a
// form for each print dialog to offer.
inline void fillTypingRecords()
{
    Customer c = samples::yamada();
    c.setCustomerID(QStringLiteral("C001"));
    QVERIFY(c.Apply());
    Shohin p = samples::pencil();
    p.setShohinID(QStringLiteral("P001"));
    p.setTanka(1200);
    QVERIFY(p.Apply());
    connection().exec(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = 1 WHERE 基本情報ID = 'CurrentDenpyoID'"));
    connection()
        .prepare(QStringLiteral("INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 明細数, 明細計, 値引率, 値引金額, 合計, "
                                "消費税, 合計消費税込み, 見積もり, 受注, 納品, 請求, 入金) VALUES (1, '2026/12/01', ?, ?, 1, "
                                "2400, 0, 0, 2400, 240, 2640, 0, 0, 0, 0, 0)"))
        .bindText(1, c.CustomerID())
        .bindText(2, c.NameKnj())
        .exec();
    connection()
        .prepare(QStringLiteral("INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名, 単価, 数量, 単位, 金額) "
                                "VALUES (1, 1, ?, ?, ?, ?, 2, ?, 2400)"))
        .bindText(1, p.ShohinID())
        .bindText(2, p.Number())
        .bindText(3, p.Name())
        .bindDouble(4, p.Tanka())
        .bindText(5, p.Tanni())
        .exec();
    const QDir samples(samplesFolder());
    QVERIFY(QFile::copy(samples.filePath(QStringLiteral("DenpyoPrintSampleForm/納品書.rpx")),
                        gstrDenpyoPrintFormFolder + QStringLiteral("納品書.rpx")));
    QVERIFY(QFile::copy(samples.filePath(QStringLiteral("DenpyoListPrintSampleForm/伝票一覧.rpx")),
                        gstrDenpyoListPrintFormFolder + QStringLiteral("伝票一覧.rpx")));
}

// The started program's window shown on the list of `view`, the list
// focused on its first row.
inline void showForTyping(MainWindowFixture &main, const QString &view)
{
    // Shown unactivated: the window system's activation lists the first view.
    main.open(false);
    main.form->show();
    QVERIFY(QTest::qWaitForWindowActive(main.form.get(), testsupport::kHangMs));
    main.form->SelectTreeNode(view);
    main.form->lvwList->setCurrentIndex(main.form->lvwList->model()->index(0, 0));
    main.form->lvwList->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(main.form->lvwList));
}

// The program as it starts over those records, shown on the list of `view`;
// `more` adds records of a flow's own before the window opens.
template <class More>
void openForTyping(MainWindowFixture &main, const QString &view, More more)
{
    main.start(QDateTime());
    fillTypingRecords();
    more();
    showForTyping(main, view);
}

inline void openForTyping(MainWindowFixture &main, const QString &view)
{
    openForTyping(main, view, [] {});
}

// Two more customers and a slip of the day for each of the three, the
// slips 2 to 4: what the date bar's customer drop-down chooses among.
inline void fillCustomersOfTheDay()
{
    for (const auto &[id, kana, name] : {std::tuple{"C002", "かわい", "川井商会"}, std::tuple{"C003", "さとう", "佐藤商事"}}) {
        Customer c;
        c.setCustomerID(QString::fromUtf8(id));
        c.setNameKana(QString::fromUtf8(kana));
        c.setNameKnj(QString::fromUtf8(name));
        QVERIFY(c.Apply());
    }
    const QString day = today().toString(QStringLiteral("yyyy/MM/dd"));
    for (int slip : {2, 3, 4}) {
        auto insert = connection().prepare(QStringLiteral(
            "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客名, 明細数, 明細計, 値引率, 値引金額, 合計, 消費税, "
            "合計消費税込み, 見積もり, 受注, 納品, 請求, 入金) VALUES (?, ?, ?, '', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
        insert.bind(1, slip);
        insert.bind(2, day);
        insert.bind(3, QStringLiteral("C%1").arg(slip - 1, 3, 10, QLatin1Char('0')));
        insert.exec();
    }
}

// The customer C001 invoiced monthly, on the 20th, and an invoice form
// 請求書 to choose: the monthly invoice view lists C001, whose
// 月締め請求書の作成 opens the invoice window, which lists the forms of its
// folder by their names.
inline void fillMonthlyInvoice()
{
    connection().exec(QStringLiteral("UPDATE 顧客テーブル SET 月締め請求 = 1, 締め日 = '20日締め' WHERE 顧客ID = 'C001'"));
    QFile form(gstrTsukiSeikyushoPrintFormFolder + QStringLiteral("請求書.rpx"));
    QVERIFY(form.open(QIODevice::WriteOnly));
}

// The monthly invoice window with the keyboard: the invoice form chosen and
// the control that has the focus.
inline QString invoice(QWidget *window)
{
    auto *invoice = qobject_cast<frmTsukiSeikyushoPrint *>(window);
    if (!invoice)
        return QStringLiteral("<no invoice window>");
    const QWidget *focus = QApplication::focusWidget();
    const std::pair<QWidget *, const char *> controls[] = {
        {invoice->cmbDateItem, "cmbDateItem"},     {invoice->dtpFrom, "dtpFrom"},
        {invoice->dtpTo, "dtpTo"},                 {invoice->chkMiSeikyu, "chkMiSeikyu"},
        {invoice->cmdCreateList, "cmdCreateList"}, {invoice->lvwMeisaiList, "lvwMeisaiList"},
        {invoice->cmbSeikyushoForm, "cmbSeikyushoForm"}, {invoice->dtpSeikyuDate, "dtpSeikyuDate"},
        {invoice->dtpPrintDate, "dtpPrintDate"},   {invoice->cmdOK, "cmdOK"},
        {invoice->cmdExit, "cmdExit"},
    };
    QString focused = QStringLiteral("?");
    for (const auto &[control, name] : controls)
        if (focus && (focus == control || control->isAncestorOf(focus)))
            focused = QString::fromLatin1(name);
    return QStringLiteral("請求書フォーム=%1, focus on %2").arg(invoice->cmbSeikyushoForm->currentText(), focused);
}

// The window with the keyboard and the conditions of its condition tree (the
// filter editor's), "field: condition, ..." a field each.
inline QString conditions(QWidget *window)
{
    if (!window)
        return QStringLiteral("<no window>");
    QStringList fields{window->objectName()};
    if (auto *tree = window->findChild<QTreeWidget *>(QStringLiteral("tvwCondition"))) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            QTreeWidgetItem *field = tree->topLevelItem(i);
            QStringList values;
            for (int c = 0; c < field->childCount(); ++c)
                values << field->child(c)->text(0);
            fields << field->text(0) + QStringLiteral(": ") + values.join(QStringLiteral(", "));
        }
    }
    return fields.join(QStringLiteral(": "));
}

// How a flow is checked once its keys are handled, its "check":
// - "conditions": the window with the keyboard and its conditions (above);
// - "datebar": the date bar's customer chosen and the slips the list shows;
// - "invoice": the monthly invoice window's form and focus (above);
// - "printer": the window with the keyboard once the print is done (what
//   was printed the parent reads, printedListPages());
// - empty: the boxes of the window with the keyboard;
// - else a query, its rows.
// The flow starts on the list of `view`, in the box `focus` of the window
// when given; the rows that print show Qt's dialogs in Japanese, as the
// program does. The monthly invoice view ("ts") lists C001
// (fillMonthlyInvoice()).

// Child: opens the main window for a flow as above.
inline void openForFlow(MainWindowFixture &main, const QString &view, const QString &focus, const QString &check)
{
    if (check == QLatin1String("printer"))
        installQtTranslation();
    openForTyping(main, view, [&check, &view] {
        if (check == QLatin1String("datebar"))
            fillCustomersOfTheDay();
        if (view.startsWith(QLatin1String("ts")))
            fillMonthlyInvoice();
    });
    if (focus.isEmpty())
        return;
    auto *box = main.form->findChild<QWidget *>(focus);
    QVERIFY(box);
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
}

// Child: the report of a flow's check, as above.
inline QString flowReport(MainWindowFixture &main, const QString &check)
{
    if (check == QLatin1String("conditions"))
        return conditions(ui::windowWithKeyboard());
    if (check == QLatin1String("invoice"))
        return invoice(ui::windowWithKeyboard());
    if (check == QLatin1String("datebar"))
        return main.form->dateBar->cmbKokyaku->currentText() + QStringLiteral(": ") + main.column().join(QLatin1Char(' '));
    if (check == QLatin1String("printer") || check == QLatin1String("window"))
        return ui::windowWithKeyboard() ? ui::windowWithKeyboard()->objectName() : QStringLiteral("<no window>");
    if (check == QLatin1String("designer")) {
        // The controls chosen in the print form designer, and their text.
        auto *designer = qobject_cast<frmPrintForm *>(ui::windowWithKeyboard());
        if (!designer)
            return QStringLiteral("<no designer>");
        QStringList chosen;
        for (const auto &ref : designer->ard->selection())
            if (const report::Control *c = designer->ard->control(ref))
                chosen << c->name + QLatin1Char('=') + c->text;
        return chosen.join(QLatin1Char('\n'));
    }
    return check.isEmpty() ? keypace::boxes(ui::windowWithKeyboard()) : storedRows(check);
}

// The flows that print print on this printer, the only one and the default
// of a print system of the test's own.
inline const QString kFlowPrinter = QStringLiteral("office");

// Parent: that print system, started by the first flow that prints (the
// children reach it through the environment they get), and nothing printed
// yet. A printer that cannot be added fails the test; a print system that
// cannot run leaves `cups` with the reason to skip.
inline void readyToPrint(std::optional<PrivateCups> &cups)
{
    if (!cups) {
        cups.emplace();
        if (cups->skipReason().isEmpty())
            QVERIFY(cups->addPrinter(kFlowPrinter, true));
    }
    QFile::remove(cups->outputPath(kFlowPrinter));
}

// Parent: why the desktop's user that `session` runs the program as
// (UserSession) cannot reach that print system, started as root (its
// socket, CUPS_SERVER); empty when it can.
template <class Session>
QString unreachablePrinter(Session &session)
{
    QString answer;
    if (session.run({QStringLiteral("lpstat"), QStringLiteral("-d")}, &answer) != 0
        || !answer.contains(kFlowPrinter))
        return QStringLiteral("the desktop's user cannot reach the private print system: ") + answer;
    return QString();
}

// Parent: what the flow printed, each page by the number of its text in the
// order the texts first come ("1 1": one page, twice); the slip list's own
// page, not some other.
inline QString printedListPages(const PrivateCups &cups)
{
    if (!cups.waitForOutput(kFlowPrinter))
        return QStringLiteral("nothing");
    const QStringList pages = readPdf(cups.outputPath(kFlowPrinter)).pageTexts;
    QStringList texts, numbers;
    for (const QString &page : pages) {
        if (!texts.contains(page))
            texts << page;
        numbers << QString::number(texts.indexOf(page) + 1);
    }
    if (!texts.isEmpty() && !texts.first().contains(QStringLiteral("伝票一覧")))
        return QStringLiteral("not the list: ") + texts.first();
    return numbers.join(QLatin1Char(' '));
}

} // namespace testsupport
