#include "MainWindowFixture.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/Startup.h"
#include "core/dialogs/frmHelp.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/commands/PopupMenus.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "platform/ui/MessageBox.h"
#include "TestMain.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolBar>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The manual's text without its markup, whole or one chapter of it.
QString manualText(const QString &chapterId = QString())
{
    QFile file(QStringLiteral(QVX_MANUAL));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString html = QString::fromUtf8(file.readAll());
    if (!chapterId.isEmpty()) {
        const qsizetype start = html.indexOf(QStringLiteral("<h2 id=\"%1\">").arg(chapterId));
        if (start < 0)
            return QString();
        const qsizetype end = html.indexOf(QStringLiteral("<h2"), start + 1);
        html = html.mid(start, end < 0 ? -1 : end - start);
    }
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return html;
}

// A caption as a reader meets it: without its access key and padding.
QString plainCaption(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    return text.trimmed();
}

} // namespace

// The manual checked against the windows it describes.
class tst_Manual : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void namesEveryMenuCommandAndToolbarButton();
    void namesEveryFieldOfTheEditors_data();
    void namesEveryFieldOfTheEditors();
    void saysWhatThePopupOffersWithoutASelection_data();
    void saysWhatThePopupOffersWithoutASelection();
    void helpShowsTheManualInItsOwnWindow_data();
    void helpShowsTheManualInItsOwnWindow();
    void contentsLeadToTheirChapters_data();
    void contentsLeadToTheirChapters();
    void helpNamesAManualItCannotShow_data();
    void helpNamesAManualItCannotShow();
    void helpShowsTheInstalledVersionsManual();

private:
    // The manual's windows open now.
    QList<frmHelp *> helpWindows() const;
    // Opens the main window with the manual in the program folder, and the
    // manual's window by the menu.
    frmHelp *openManual();

    testsupport::MainWindowFixture m_main;
};

void tst_Manual::init()
{
    m_main.start();
    ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Yes; });
    QVERIFY2(!manualText().isEmpty(), QVX_MANUAL);
}

void tst_Manual::cleanup()
{
    setVersionFolder(QString());
    m_main.stop();
}

void tst_Manual::namesEveryMenuCommandAndToolbarButton()
{
    m_main.open();
    const QString commands = manualText(QStringLiteral("commands"));
    for (QAction *menu : m_main.form->menuBar()->actions()) {
        QVERIFY(commands.contains(plainCaption(menu->text())));
        for (QAction *item : menu->menu()->actions())
            if (!item->isSeparator())
                QVERIFY2(commands.contains(plainCaption(item->text())), qPrintable(item->text()));
    }
    // The toolbar's buttons, in the order the manual lists them.
    QStringList buttons;
    for (QAction *a : m_main.form->tlbBar1->actions())
        if (!a->isSeparator() && !a->toolTip().isEmpty())
            buttons << a->toolTip();
    QVERIFY2(commands.contains(QStringLiteral("ツールバーのボタンは左から、") + buttons.join(QStringLiteral("、"))),
             qPrintable(buttons.join(QLatin1Char(','))));
}

void tst_Manual::namesEveryFieldOfTheEditors_data()
{
    QTest::addColumn<QString>("editor");
    QTest::newRow("customer") << "frmCustomer";
    QTest::newRow("product") << "frmShohin";
}

void tst_Manual::namesEveryFieldOfTheEditors()
{
    QFETCH(QString, editor);
    std::unique_ptr<QDialog> window;
    if (editor == QLatin1String("frmCustomer"))
        window = std::make_unique<frmCustomer>();
    else
        window = std::make_unique<frmShohin>();
    const QString chapter = manualText(QStringLiteral("masters"));
    // Units, the length note and the window's own heading are no fields.
    static const QRegularExpression notAField(QStringLiteral("^(円|％|\\(\\d+文字\\)|顧客情報|商品情報)?$"));
    int fields = 0;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        QString name = label->text();
        name.remove(QStringLiteral("〒"));
        name = name.trimmed();
        name.remove(QChar(0x3000));
        if (notAField.match(name).hasMatch())
            continue;
        ++fields;
        QVERIFY2(chapter.contains(name), qPrintable(name));
    }
    QVERIFY(fields >= 6);
}

void tst_Manual::saysWhatThePopupOffersWithoutASelection_data()
{
    QTest::addColumn<QString>("node");
    QTest::newRow("slips") << "de全件";
    QTest::newRow("customers") << "cu全件";
    QTest::newRow("products") << "sh全件";
}

void tst_Manual::saysWhatThePopupOffersWithoutASelection()
{
    QFETCH(QString, node);
    m_main.open();
    m_main.form->SelectTreeNode(node);
    m_main.form->lvwList->clearSelection();
    QMenu *menu = m_main.commands->popupMenus()->PreparePopupMenu();
    QVERIFY(menu);
    QStringList offered;
    for (QAction *action : menu->actions())
        if (action->isVisible() && !action->isSeparator() && action->isEnabled())
            offered << action->text();
    QVERIFY(!offered.isEmpty());

    // The manual's paragraph on lists without a selected row.
    const QString keys = manualText(QStringLiteral("mainkeys"));
    const qsizetype at = keys.indexOf(QStringLiteral("行が選択されていないとき"));
    QVERIFY(at >= 0);
    const QString paragraph = keys.mid(at, keys.indexOf(QLatin1Char('\n'), at) - at);
    for (const QString &command : offered)
        QVERIFY2(paragraph.contains(QStringLiteral("「") + command + QStringLiteral("」")), qPrintable(command));
}

QList<frmHelp *> tst_Manual::helpWindows() const
{
    QList<frmHelp *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *help = qobject_cast<frmHelp *>(w); help && help->isVisible())
            windows << help;
    return windows;
}

frmHelp *tst_Manual::openManual()
{
    m_main.open();
    if (!QFile::copy(QStringLiteral(QVX_MANUAL), programFolder() + QStringLiteral("/Quorvex5.html")))
        return nullptr;
    m_main.form->mnuHelpf->trigger();
    const QList<frmHelp *> windows = helpWindows();
    return windows.size() == 1 ? windows[0] : nullptr;
}

void tst_Manual::helpShowsTheManualInItsOwnWindow_data()
{
    QTest::addColumn<bool>("byToolbar");
    QTest::newRow("menu") << false;
    QTest::newRow("toolbar") << true;
}

// ヘルプ needs no program outside this one: the manual of the program folder
// opens in a window of its own, which the main window does not wait for.
void tst_Manual::helpShowsTheManualInItsOwnWindow()
{
    QFETCH(bool, byToolbar);
    m_main.open();
    m_main.form->show();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.form.get());
    QVERIFY(QFile::copy(QStringLiteral(QVX_MANUAL), programFolder() + QStringLiteral("/Quorvex5.html")));
    QList<ui::MessageRequest> messages;
    ui::setMessageResponder([&](const ui::MessageRequest &r) {
        messages << r;
        return ui::Answer::Ok;
    });
    auto help = [&] {
        if (byToolbar)
            emit m_main.form->toolbarCommand(QStringLiteral("Help"));
        else
            m_main.form->mnuHelpf->trigger();
    };
    help();
    QCOMPARE(messages.size(), 0);
    QList<frmHelp *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    frmHelp *window = windows[0];
    QVERIFY(!window->isModal());
    QCOMPARE(window->windowTitle(), QStringLiteral("Quorvex5 ヘルプ"));
    // The keyboard goes to the manual, as to a newly opened window.
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), window->txtManual);
    // The whole manual, every chapter and table, as text.
    const QString shown = window->txtManual->toPlainText();
    QVERIFY(shown.startsWith(QStringLiteral("Quorvex5 ヘルプ")));
    for (const QString &heading : {QStringLiteral("1. メイン画面"), QStringLiteral("14. ファイルとフォルダー")})
        QVERIFY2(shown.contains(heading), qPrintable(heading));
    QVERIFY(shown.contains(QStringLiteral("一覧の選択した行をCSVファイルに保存します。")));

    // A second ヘルプ brings the same window back to the front.
    m_main.form->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), m_main.form.get());
    help();
    QCOMPARE(helpWindows(), QList<frmHelp *>{window});
    QTRY_COMPARE(QApplication::activeWindow(), window);

    // Esc closes it; the main window goes on.
    QPointer<frmHelp> closing = window;
    QTest::keyClick(window->txtManual, Qt::Key_Escape);
    QTRY_VERIFY(!closing);
    QVERIFY(m_main.form->isVisible());
    QCOMPARE(messages.size(), 0);
}

void tst_Manual::contentsLeadToTheirChapters_data()
{
    QTest::addColumn<QString>("chapter");
    QFile file(QStringLiteral(QVX_MANUAL));
    QVERIFY(file.open(QIODevice::ReadOnly));
    static const QRegularExpression link(QStringLiteral("<a href=\"#([a-z]+)\""));
    int links = 0;
    for (const QRegularExpressionMatch &m : link.globalMatch(QString::fromUtf8(file.readAll()))) {
        QTest::newRow(qPrintable(m.captured(1))) << m.captured(1);
        ++links;
    }
    QCOMPARE(links, 14);
}

// A click on a line of the contents brings its chapter's heading to the top
// of the window (or as near as the end of the manual lets it).
void tst_Manual::contentsLeadToTheirChapters()
{
    QFETCH(QString, chapter);
    frmHelp *window = openManual();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window, testsupport::kHangMs));
    QTextBrowser *browser = window->txtManual;
    QTextDocument *doc = browser->document();
    int linkAt = -1;
    QTextBlock heading;
    // The contents' line that links to the chapter, and the chapter's heading.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (linkAt < 0 && format.anchorHref() == QLatin1Char('#') + chapter)
                linkAt = it.fragment().position() + it.fragment().length() / 2;
            if (format.anchorNames().contains(chapter))
                heading = block;
        }
    }
    QVERIFY(linkAt >= 0);
    QVERIFY2(heading.isValid(), qPrintable(chapter));
    QCOMPARE(heading.blockFormat().headingLevel(), 2);
    QCOMPARE(browser->verticalScrollBar()->value(), 0);

    QTextCursor cursor(doc);
    cursor.setPosition(linkAt);
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
    // The heading's top, to the pixel the layout rounds it to.
    const int top = int(doc->documentLayout()->blockBoundingRect(heading).top());
    QTRY_VERIFY(qAbs(browser->verticalScrollBar()->value() - qMin(top, browser->verticalScrollBar()->maximum())) <= 1);
    QVERIFY(browser->verticalScrollBar()->value() > 0);
}

void tst_Manual::helpNamesAManualItCannotShow_data()
{
    QTest::addColumn<QString>("inItsPlace");
    QTest::addColumn<QString>("said");
    QTest::newRow("missing") << "" << "ヘルプファイルが見つかりません。\r\nヘルプは次のファイルに置かれます。";
    QTest::newRow("a folder") << "folder"
                              << "ヘルプファイルを読み込めません。ファイルではなくフォルダーです。\r\n"
                                 "ヘルプは次のファイルにあります。";
    QTest::newRow("a pipe") << "fifo"
                            << "ヘルプファイルを読み込めません。ファイルではなく名前付きパイプ(FIFO)です。\r\n"
                               "ヘルプは次のファイルにあります。";
}

// No window then, and the message names the file the manual is read from.
void tst_Manual::helpNamesAManualItCannotShow()
{
    QFETCH(QString, inItsPlace);
    QFETCH(QString, said);
    m_main.open();
    const QString manual = programFolder() + QStringLiteral("/Quorvex5.html");
    if (inItsPlace == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(manual));
    else if (inItsPlace == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(manual).constData(), 0644), 0);
    QList<ui::MessageRequest> messages;
    ui::setMessageResponder([&](const ui::MessageRequest &r) {
        messages << r;
        return ui::Answer::Ok;
    });
    emit m_main.form->toolbarCommand(QStringLiteral("Help"));
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].text, said + QStringLiteral("\r\n\r\n") + manual);
    QCOMPARE(helpWindows(), QList<frmHelp *>());
    // The menu tells it alike.
    m_main.form->mnuHelpf->trigger();
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages[1].text, messages[0].text);
}

// An installed program reads the manual from its installation: after an
// upgrade every user sees the new one, also a user whose folder an earlier
// version copied its manual into. A missing installed manual is named where
// it is looked for.
void tst_Manual::helpShowsTheInstalledVersionsManual()
{
    m_main.open();
    QVERIFY(QFile::copy(QStringLiteral(QVX_MANUAL), programFolder() + QStringLiteral("/Quorvex5.html")));
    QTemporaryDir installed;
    QVERIFY(installed.isValid());
    setVersionFolder(installed.path());
    QList<ui::MessageRequest> messages;
    ui::setMessageResponder([&](const ui::MessageRequest &r) {
        messages << r;
        return ui::Answer::Ok;
    });
    emit m_main.form->toolbarCommand(QStringLiteral("Help"));
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].text.endsWith(QStringLiteral("\r\n\r\n") + installed.path() + QStringLiteral("/Quorvex5.html")),
             qPrintable(messages[0].text));
    QCOMPARE(helpWindows(), QList<frmHelp *>());

    QFile upgraded(installed.path() + QStringLiteral("/Quorvex5.html"));
    QVERIFY(upgraded.open(QIODevice::WriteOnly));
    upgraded.write(QStringLiteral("<html><head><title>Quorvex5 ヘルプ 5.1</title></head>"
                                  "<body><h1>Quorvex5 ヘルプ 5.1</h1><p>新しい版の説明</p></body></html>")
                       .toUtf8());
    upgraded.close();
    emit m_main.form->toolbarCommand(QStringLiteral("Help"));
    QCOMPARE(messages.size(), 1);
    const QList<frmHelp *> windows = helpWindows();
    QCOMPARE(windows.size(), 1);
    QCOMPARE(windows[0]->windowTitle(), QStringLiteral("Quorvex5 ヘルプ 5.1"));
    QVERIFY(windows[0]->txtManual->toPlainText().contains(QStringLiteral("新しい版の説明")));
}

QVX_TEST_MAIN(tst_Manual)
#include "tst_manual.moc"
