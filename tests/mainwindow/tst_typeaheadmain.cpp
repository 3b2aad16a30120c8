#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "PrivateCups.h"
#include "XSession.h"

#include "core/DateValue.h"
#include "mainwindow/commands/ClipRecords.h"
#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QtTest>

#include <optional>

// The main window on a real X server under a real window manager, typed at
// through the server as fast as the keys come: held up while the program is
// busy, or one every 12 ms as a scanner types. Every key typed after one that
// opens a window (an editor, a dialog of a menu, a message box) belongs to
// that window, and every key after it closes to the window under it; what
// ends up stored, or in the boxes of the window left open, or printed, is
// what was typed.

namespace {

XSession *session = nullptr;
QString notRunning;

using testsupport::storedRows;

} // namespace

class tst_TypeAheadMain : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void flows_data();
    void flows();
    void pasteTypedAhead_data();
    void pasteTypedAhead();

private:
    // Builds the rows of one flow queued and at 12 ms, and at `morePaces`;
    // the keys start in the box `focus` of the window (empty: the list).
    static void flow(const char *name, const QString &view, const QString &keys, const QString &check,
                     const QString &expected, const QList<int> &morePaces = {}, const QString &focus = {});
    testsupport::MainWindowFixture m_main;
    // The print system of the rows that print, started by the first of
    // them; the children reach it through the environment they inherit.
    std::optional<testsupport::PrivateCups> m_cups;
};

void tst_TypeAheadMain::initTestCase()
{
    if (!notRunning.isEmpty())
        QSKIP(qPrintable(notRunning));
}

void tst_TypeAheadMain::flow(const char *name, const QString &view, const QString &keys, const QString &check,
                             const QString &expected, const QList<int> &morePaces, const QString &focus)
{
    QTest::addRow("%s, queued", name) << view << focus << keys << keypace::kQueued << check << expected;
    for (int pace : QList<int>{12} + morePaces)
        QTest::addRow("%s, %d ms", name, pace) << view << focus << keys << pace << check << expected;
}

void tst_TypeAheadMain::flows_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("pace");
    // The rows of this query after the keys, or, when empty, the boxes of the
    // window that has the keyboard then; "conditions", "datebar", "printer",
    // "window" and "designer" as testsupport::flowReport() says.
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("expected");

    const QString slip1Date = QStringLiteral("SELECT 納期 FROM 伝票テーブル WHERE 伝票番号 = 1");
    const QString slip2 = QStringLiteral("SELECT d.納期, d.顧客ID, m.商品ID, m.数量 FROM 伝票テーブル d "
                                         "JOIN 明細テーブル m USING (伝票番号) WHERE 伝票番号 = 2");
    const QString customers = QStringLiteral("SELECT 顧客ID, 顧客名かな FROM 顧客テーブル ORDER BY 顧客ID");
    const QString products = QStringLiteral("SELECT 商品ID, 品番 FROM 商品テーブル ORDER BY 商品ID");
    const QString settings = QStringLiteral("SELECT 基本情報ID, 数値型データ FROM 基本情報テーブル WHERE 基本情報ID IN "
                                            "('CurrentDenpyoID', 'DenpyoListCheckCount', 'ShouhizeiRitsu') "
                                            "ORDER BY 基本情報ID");
    const QString company = QStringLiteral("SELECT 基本情報ID, テキスト型データ FROM 基本情報テーブル WHERE 基本情報ID IN "
                                           "('MyName', 'MyPostNumber', 'MyPhone', 'MyMail') ORDER BY 基本情報ID");
    const QString numberAndName =
        QStringLiteral("SELECT 基本情報ID, coalesce(テキスト型データ, 数値型データ) FROM 基本情報テーブル "
                       "WHERE 基本情報ID IN ('CurrentDenpyoID', 'MyName') ORDER BY 基本情報ID");
    const QString slips = QStringLiteral("de全件"), customerList = QStringLiteral("cu全件"),
                  productList = QStringLiteral("sh全件");

    // The slip editor, opened by the menu key and by Enter on a slip: a
    // whole slip typed before it shows, then its question answered.
    flow("新規伝票 by Alt+E, S", slips,
         QStringLiteral("{Alt+e}s2026/12/05{Enter}c001{Enter}p001{Enter}3{Enter}{F12}{Enter}"), slip2,
         QStringLiteral("2026/12/05|C001|P001|3.0"));
    // The same with the window manager stopped from before the first key
    // until well after the last (a machine too busy for it to answer in the
    // time keys wait for it): once that time is up, the editor and then its
    // question get the keyboard from the program, so that F12 registers and
    // Enter answers as they would there.
    QTest::addRow("新規伝票 by Alt+E, S, the window manager stopped past the keys' wait, 12 ms")
        << slips << QString()
        << QStringLiteral("{WmStop}{Alt+e}s2026/12/05{Enter}c001{Enter}p001{Enter}3{Enter}{F12}{Enter}{Wait:6000}{WmGo}")
        << 12 << slip2 << QStringLiteral("2026/12/05|C001|P001|3.0");
    flow("伝票明細 by Enter on a slip's 伝票明細", slips, QStringLiteral("{Enter}{Enter}2026/12/02{F12}{Enter}"), slip1Date,
         QStringLiteral("2026/12/02"));
    // The same editor from the list's own menu, which the menu key opens
    // beside the window without holding the keyboard from it.
    flow("伝票 編集 from the list's menu by the menu key", slips,
         QStringLiteral("{Menu}{Down}{Down}{Down}{Enter}2026/12/03{F12}{Enter}"), slip1Date, QStringLiteral("2026/12/03"));

    // The toolbar's button: clicked, then typed at at once.
    flow("新規伝票 by the toolbar's 新規作成", slips,
         QStringLiteral("{Click:New}2026/12/06{Enter}c001{Enter}p001{Enter}4{Enter}{F12}{Enter}"), slip2,
         QStringLiteral("2026/12/06|C001|P001|4.0"));

    // The master editors: by Enter on a row, by the menu key, by the toolbar.
    flow("顧客 by Enter on a customer's 顧客情報", customerList, QStringLiteral("{Enter}{Enter}kanaq0{F12}{Enter}"), customers,
         QStringLiteral("C001|kanaq0"));
    flow("顧客 新規作成 by Alt+E, S", customerList, QStringLiteral("{Alt+e}sc002{Enter}kanaq2{F12}{Enter}"),
         customers, QStringLiteral("C001|やまだ\nC002|kanaq2"));
    flow("顧客 新規作成 by the toolbar", customerList, QStringLiteral("{Click:New}c003{Enter}kanaq3{F12}{Enter}"),
         customers, QStringLiteral("C001|やまだ\nC003|kanaq3"));
    flow("商品 by Enter on a product's 商品情報", productList, QStringLiteral("{Enter}{Enter}HB-Q0{F12}{Enter}"), products,
         QStringLiteral("P001|HB-Q0"));
    flow("商品 新規作成 by Alt+E, S", productList, QStringLiteral("{Alt+e}sp002{Enter}HB-Q2{F12}{Enter}"), products,
         QStringLiteral("P001|HB-1\nP002|HB-Q2"));
    flow("商品 新規作成 by the toolbar", productList, QStringLiteral("{Click:New}p003{Enter}HB-Q3{F12}{Enter}"),
         products, QStringLiteral("P001|HB-1\nP003|HB-Q3"));

    // The settings menu's dialogs, and the message boxes they show: the
    // question answered by Enter with the next dialog's keys right behind,
    // a warning's OK by Enter with the corrected value typed on.
    flow("基本設定 by Alt+S, B, its question by Enter", slips,
         QStringLiteral("{Alt+s}b50{Tab}500{Tab}8{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|50\nDenpyoListCheckCount|500\nShouhizeiRitsu|8"));
    flow("基本設定 by the toolbar", slips, QStringLiteral("{Click:SystemInfo}90{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|90\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));
    // The same with the window manager late (a busy machine): a manager
    // that focuses windows on a click holds the click until it has looked
    // at it, and the keys typed after it come on meanwhile.
    QTest::addRow("基本設定 by the toolbar, the window manager holding the click, 12 ms")
        << slips << QString() << QStringLiteral("{WmStop}{Click:SystemInfo}90{F12}{Enter}{Wait:1000}{WmGo}") << 12
        << settings << QStringLiteral("CurrentDenpyoID|90\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10");
    flow("基本設定's warning closed by Enter, typing on", slips,
         QStringLiteral("{Alt+s}b{Tab}99999999999{F12}{Enter}700{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|1\nDenpyoListCheckCount|700\nShouhizeiRitsu|10"));
    flow("自社印刷情報 by Alt+S, J", slips,
         QStringLiteral("{Alt+s}jacme{Enter}100-0001{Enter}tokyo{Enter}b1{Enter}03-1234-5678{Enter}03-1234-5679"
                        "{Enter}www.example.jp{Enter}a@example.jp{F12}{Enter}"),
         company,
         QStringLiteral("MyMail|a@example.jp\nMyName|acme\nMyPhone|03-1234-5678\nMyPostNumber|100-0001"));
    flow("基本設定's question by Enter, then 自社印刷情報 by Alt+S, J", slips,
         QStringLiteral("{Alt+s}b60{F12}{Enter}{Alt+s}jbeta{F12}{Enter}"),
         numberAndName,
         QStringLiteral("CurrentDenpyoID|60\nMyName|beta"));
    // The same with the window manager late (a busy machine) as the message
    // box and the dialog under it close together: the keyboard passes to the
    // main window before the dialog goes, and the keys typed next are not
    // lost to the frame it leaves behind. The typist waits for the message
    // box (which the window manager frames), answers it with the window
    // manager stopped, and types on once both windows have closed.
    QTest::addRow("基本設定's question by Enter, then 自社印刷情報 by Alt+S, J, the window manager late, 12 ms")
        << slips << QString() << QStringLiteral("{Alt+s}b60{F12}{Wait:500}{WmStop}{Enter}{Wait:300}{Alt+s}jbeta{WmGo}{F12}{Enter}")
        << 12 << numberAndName << QStringLiteral("CurrentDenpyoID|60\nMyName|beta");
    flow("基本設定's question answered No by Tab, Enter, then Yes", slips,
         QStringLiteral("{Alt+s}b50{F12}{Tab}{Enter}{BackSpace}{BackSpace}51{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|51\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));
    // The question's buttons by their letters, with Alt and alone: はい
    // closes it and the dialog, いいえ leaves the dialog open to the keys
    // after it.
    const struct {
        const char *name, *keys;
    } yes[] = {{"Alt+Y", "{Alt+y}"}, {"Y", "y"}}, no[] = {{"Alt+N", "{Alt+n}"}, {"N", "n"}};
    for (const auto &answer : yes)
        flow(qPrintable(QStringLiteral("基本設定's question by %1, then 自社印刷情報 by Alt+S, J").arg(QLatin1String(answer.name))),
             slips, QStringLiteral("{Alt+s}b60{F12}%1{Alt+s}jbeta{F12}{Enter}").arg(QLatin1String(answer.keys)),
             numberAndName, QStringLiteral("CurrentDenpyoID|60\nMyName|beta"));
    for (const auto &answer : no)
        flow(qPrintable(QStringLiteral("基本設定's question answered No by %1, then Yes").arg(QLatin1String(answer.name))),
             slips, QStringLiteral("{Alt+s}b50{F12}%1{BackSpace}{BackSpace}51{F12}{Enter}").arg(QLatin1String(answer.keys)),
             settings, QStringLiteral("CurrentDenpyoID|51\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));
    // A message box on its own, with the next dialog's keys right behind.
    flow("画面サイズ等を初期値に戻す by Alt+S, R, its message closed by Enter", slips,
         QStringLiteral("{Alt+s}r{Enter}{Alt+s}b70{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|70\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));
    flow("バージョン情報 by Alt+H, A, closed by Enter", slips, QStringLiteral("{Alt+h}a{Enter}{Alt+s}b80{F12}{Enter}"),
         settings, QStringLiteral("CurrentDenpyoID|80\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));

    // The filter editor by Ctrl+F, a condition's dialog opened by Enter on
    // its field: the dialog starts on its first box, and the range typed is
    // the condition's; the editor has the keyboard again.
    const QString findRange =
        QStringLiteral("{Ctrl+f}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}1001{Enter}2001{Enter}{Enter}");
    flow("伝票検索 by Ctrl+F, 合計金額（税込） by Enter", slips, findRange, QStringLiteral("conditions"),
         QStringLiteral("frmFind: 合計金額（税込）: 1,001～2,001"));
    // Its buttons by their shortcuts, from the condition tree ({Right}): 編集
    // (Alt+E) on the condition opens its dialog, which takes the new range;
    // クリア (Alt+C) and 削除 (Alt+D) put the focus on the field list, whose
    // Enter opens the field's dialog again (an upper end left empty takes
    // the lower).
    const QString newRange = QStringLiteral("frmFind: 合計金額（税込）: 3,001～4,001");
    flow("伝票検索 編集 by Alt+E on a condition, the range typed into its dialog", slips,
         findRange + QStringLiteral("{Right}{Down}{Down}{Alt+e}3001{Enter}4001{Enter}{Enter}"),
         QStringLiteral("conditions"), newRange);
    flow("伝票検索 クリア by Alt+C, a field's dialog by Enter", slips,
         findRange + QStringLiteral("{Right}{Alt+c}{Enter}3001{Enter}4001{Enter}{Enter}"), QStringLiteral("conditions"),
         newRange);
    flow("伝票検索 削除 by Alt+D on a condition, a field's dialog by Enter", slips,
         findRange + QStringLiteral("{Right}{Down}{Down}{Alt+d}{Enter}3001{Enter}{Enter}{Enter}"),
         QStringLiteral("conditions"), QStringLiteral("frmFind: 合計金額（税込）: 3,001～3,001"));

    // A button's shortcut: Qt presses the button and clicks it a moment
    // later; the keys typed after it are the window's the click opens. The
    // print form designer's 登録 (Alt+S) asks whether to update the form,
    // Enter answers it and the designer closes; its 項目名選択 (Alt+D) opens
    // the item picker on the text box just added (Ctrl+2, Enter), which the
    // keys after it choose in.
    const QString forms = QStringLiteral("sy伝票印刷フォーム");
    flow("印刷フォーム 登録 by Alt+S, its question by Enter, then 基本設定", forms,
         QStringLiteral("{Down}{Enter}{Alt+s}{Enter}{Alt+s}b50{F12}{Enter}"), settings,
         QStringLiteral("CurrentDenpyoID|50\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10"));
    flow("印刷フォーム 項目名選択 by Alt+D on a new text box, an item chosen by Down, Enter", forms,
         QStringLiteral("{Down}{Enter}{Ctrl+2}{Enter}{Alt+d}{Down}{Down}{Down}{Down}{Enter}"), QStringLiteral("designer"),
         QStringLiteral("Field99=P_顧客ID"));
    // Its 閉じる shares Alt+E with the 編集 menu: Alt+E gives it the focus,
    // Space presses it. On a changed form (a text box added) it asks whether
    // to save; the question's はい is taken by Enter, by Alt+Y and by Y alone
    // (a message box takes its buttons' letters without Alt), the designer
    // closes and the main window takes the keys after.
    const QString changed = QStringLiteral("{Down}{Enter}{Ctrl+2}{Enter}");
    const QString settingsOf50 = QStringLiteral("CurrentDenpyoID|50\nDenpyoListCheckCount|1000\nShouhizeiRitsu|10");
    flow("印刷フォーム 閉じる by Alt+E, Space, its question by Enter, then 基本設定", forms,
         changed + QStringLiteral("{Alt+e}{Space}{Enter}{Alt+s}b50{F12}{Enter}"), settings, settingsOf50);
    for (const auto &answer : yes)
        flow(qPrintable(QStringLiteral("印刷フォーム 閉じる by Esc, its question by %1, then 基本設定").arg(QLatin1String(answer.name))),
             forms, changed + QStringLiteral("{Esc}%1{Alt+s}b50{F12}{Enter}").arg(QLatin1String(answer.keys)), settings,
             settingsOf50);

    // 上書き保存 from its menu (Alt+F, S) on a new form without a name: the
    // message asking for one closes by Enter and leaves the name box to the
    // keys after it; 登録 then asks, Enter answers and the designer closes.
    flow("印刷フォーム 上書き保存 by Alt+F, S on a new form, its message by Enter, the name typed, then 登録", forms,
         QStringLiteral("{Enter}{Ctrl+2}{Enter}{Alt+f}s{Enter}new1{Alt+s}{Enter}{Alt+s}b50{F12}{Enter}"), settings,
         settingsOf50);

    // The monthly invoice window, opened by Enter on the customer of
    // 月締め請求 and on its 月締め請求書の作成: 再表示 (Alt+F) builds the list
    // again and puts the focus on it, Tab leaves it for the invoice form,
    // which Down chooses.
    flow("月締め請求書 再表示 by Alt+F, then the form by Tab, Down", QStringLiteral("ts"),
         QStringLiteral("{Enter}{Down}{Enter}{Alt+f}{Tab}{Down}"), QStringLiteral("invoice"),
         QStringLiteral("請求書フォーム=請求書, focus on cmbSeikyushoForm"));

    // The print dialogs, typed through and left open: a slip's form from
    // its pane, the list print from the menu.
    flow("伝票 印刷 from the slip's pane", slips, QStringLiteral("{Enter}{End}{Enter}{Home}2026/12/24"), QString(),
         QStringLiteral("dtpPrintDate=2026/12/24"));
    flow("一覧表の印刷 by Alt+L, L", slips, QStringLiteral("{Alt+l}l{Tab}2026/12/25"), QString(),
         QStringLiteral("dtpPrintDate=2026/12/25"));

    // The list printed on a printer through the preview's 印刷... (Tab, Space)
    // and the print dialog, the copies box reached by its key (Alt+C): the
    // copies typed are printed, and the preview has the keyboard again.
    flow("一覧表の印刷 by Alt+L, L, F12, 印刷..., 2 copies typed", slips,
         QStringLiteral("{Alt+l}l{F12}{Tab}{Space}{Alt+c}{Ctrl+a}2{Tab}{Enter}"),
         QStringLiteral("printer"), QStringLiteral("ActiveReport1\nprinted: 1 1"), {150});

    // The date bar's customer drop-down, its list opened by Alt+Down and a
    // customer's ID typed into it: that customer is chosen, and the list
    // shows the day's slips of that customer.
    flow("顧客 of the date bar, an ID typed into its list", slips, QStringLiteral("{Alt+Down}c002{Enter}"),
         QStringLiteral("datebar"), QStringLiteral("C002/川井商会: 000000003"), {150}, QStringLiteral("cmbKokyaku"));
}

void tst_TypeAheadMain::flows()
{
    QFETCH(QString, view);
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(int, pace);
    QFETCH(QString, check);
    QFETCH(QString, expected);
    if (keypace::inChild()) {
        testsupport::openForFlow(m_main, view, focus, check);
        // The parent then reports the failure, with the child's output.
        if (QTest::currentTestFailed())
            return;
        keypace::serve(*session, m_main.form.get(), [this, check] { return testsupport::flowReport(m_main, check); });
    }
    if (check != QLatin1String("printer")) {
        QCOMPARE(keypace::type(*session, keys, pace), expected);
        return;
    }
    testsupport::readyToPrint(m_cups);
    if (QTest::currentTestFailed())
        return;
    QVX_NEED_CUPS(*m_cups);
    const QString report = keypace::type(*session, keys, pace);
    QCOMPARE(report + QStringLiteral("\nprinted: ") + testsupport::printedListPages(*m_cups), expected);
}

// A paste by Ctrl+V in the slip list with the keys and clicks that come
// right behind it: Enter for the message the paste ends with, typed before
// the progress window of a long paste shows, closes that message and does
// not press the window's focused キャンセル; a click on the 編集 menu comes
// after the paste, which the menu does not take. The progress window shows
// after `showAfter` ms of work.
void tst_TypeAheadMain::pasteTypedAhead_data()
{
    QTest::addColumn<int>("copies");
    QTest::addColumn<int>("showAfter");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("pace");
    QTest::addColumn<QString>("expected");
    // The list over the slip list, the message closed.
    const QString all = QStringLiteral("slips=501 window=frmMainForm");
    const auto paceName = [](int pace) {
        return pace == keypace::kQueued ? QStringLiteral("queued") : QStringLiteral("%1 ms").arg(pace);
    };
    for (int pace : {keypace::kQueued, 12, 100})
        QTest::addRow("Ctrl+V of 500 slips, Enter for its message, %s", qPrintable(paceName(pace)))
            << 500 << 300 << QStringLiteral("{Ctrl+v}{Enter}") << pace << all;
    // Shown before any key: the window is not yet on the screen when Enter
    // comes behind Ctrl+V.
    QTest::addRow("Ctrl+V of 500 slips, the progress window at once, Enter for its message, queued")
        << 500 << 0 << QStringLiteral("{Ctrl+v}{Enter}") << int(keypace::kQueued) << all;
    // A paste of one slip ends with its message, which the click on the
    // menu of the window under it does not reach; Enter closes it.
    QTest::addRow("Ctrl+V, a click on the 編集 menu, queued")
        << 1 << ui::ProgressWindow::kShowAfterMs << QStringLiteral("{Ctrl+v}{Click:mnuEdit}{Enter}")
        << int(keypace::kQueued) << QStringLiteral("slips=2 window=frmMainForm");
}

void tst_TypeAheadMain::pasteTypedAhead()
{
    QFETCH(int, copies);
    QFETCH(int, showAfter);
    QFETCH(QString, keys);
    QFETCH(int, pace);
    QFETCH(QString, expected);
    if (keypace::inChild()) {
        testsupport::openForTyping(m_main, QStringLiteral("de全件"));
        if (QTest::currentTestFailed())
            return;
        QGuiApplication::clipboard()->setText(clipboardtext::DenpyosText(QList<qint32>(copies, 1)));
        ui::ProgressWindow::setShowAfterMs(showAfter);
        keypace::serve(*session, m_main.form.get(), [] {
            // The window by its name, else by its class.
            QWidget *window = ui::windowWithKeyboard();
            const QString name = !window ? QStringLiteral("<none>")
                                 : window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                                  : window->objectName();
            return QStringLiteral("slips=%1 window=%2").arg(storedRows(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")), name);
        });
    }
    QCOMPARE(keypace::type(*session, keys, pace), expected);
}

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<tst_TypeAheadMain>(argc, argv, session, notRunning);
}

#include "tst_typeaheadmain.moc"
