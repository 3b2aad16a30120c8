// Printing a slip list on a real print system: a private CUPS scheduler with
// a printer that behaves like an office printer (Letter by default, hardware
// margins), reached the way a user reaches it, from the preview's 印刷...
// through the print dialog. What comes out of the printer is compared with
// the preview's pages: the paper, the pages and each page's text.
#include "PrivateCups.h"
#include "KeyNotation.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "model/Denpyo.h"
#include "platform/report/PageOutput.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressWindow.h"
#include "printing/DenpyoListPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace {

constexpr int kSlips = 61; // three pages of the sample list

const QString kOffice = QStringLiteral("office");  // the default printer
const QString kAnother = QStringLiteral("another"); // listed before it

void storeSlip(int n)
{
    Denpyo d;
    d.setDenpyoID(n);
    d.setNouki(QDateTime(QDate(2024, 5, 1 + n % 28), QTime(0, 0)));
    d.setCustomerID(QStringLiteral("K%1").arg(n % 3));
    d.setCustomerName(QStringLiteral("山田商店%1").arg(n % 3));
    d.setSummery(1000 * n);
    d.setShouhizei(100 * n);
    d.setSummeryWithShouhizei(1100 * n);
    d.setTanto(QStringLiteral("担当%1").arg(n % 4));
    QVERIFY(d.Apply());
}

// The sample slip list as a form of the given paper.
QString formOf(const QString &name, const QString &pageSetup)
{
    QFile in(QStringLiteral(QVX_SAMPLES "/DenpyoListPrintSampleForm/伝票一覧.rpx"));
    if (!in.open(QIODevice::ReadOnly))
        qFatal("cannot read the sample form");
    QByteArray bytes = in.readAll();
    const qsizetype from = bytes.indexOf("<PageSetup ");
    const qsizetype to = bytes.indexOf("/>", from) + 2;
    bytes.replace(from, to - from, pageSetup.toUtf8());
    QFile out(gstrDenpyoListPrintFormFolder + name + QStringLiteral(".rpx"));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        qFatal("cannot write the form");
    return name;
}

QString pageSetup(int width, int height, const char *orientation)
{
    return QStringLiteral(R"(<PageSetup PaperWidth="%1" PaperHeight="%2" Orientation="%3" LeftMargin="720" )"
                          R"(TopMargin="720" RightMargin="720" BottomMargin="720"/>)")
        .arg(width)
        .arg(height)
        .arg(QLatin1String(orientation));
}

// What the user sets in the print dialog.
struct DialogChoice {
    QString printer;      // a printer's name, or "" for 'PDF file' (Qt's last entry)
    QString file;         // with "": the file's path
    QString pages;        // ページ指定; empty: all pages
    int copies = 1;
    bool collate = true;
    bool cancel = false;  // キャンセル instead of 印刷
};

} // namespace

class tst_PrintCups : public QObject {
    Q_OBJECT

    std::optional<testsupport::PrivateCups> m_cups;
    testsupport::ProgramFolder m_folder;
    QStringList m_keys{QString()};
    QStringList m_messages;
    ui::Answer m_question = ui::Answer::Yes;
    std::optional<DialogChoice> m_choice;
    QString m_offered;         // the printer the dialog offered first
    bool m_dialogOpened = false;
    std::function<void(ui::ProgressWindow &)> m_progress;
    QVector<report::Page> m_previewPages;
    QTimer m_watch;
    // Keys typed at the preview right before 印刷... is pressed; the print
    // dialog is then left to them (and cancelled when they never reach it).
    QString m_typedAhead;
    bool m_dialogByKeys = false;
    QElapsedTimer m_dialogSeen;
    QTemporaryDir m_home; // no PDF may land here unasked

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && m_progress)
            if (auto *progress = qobject_cast<ui::ProgressWindow *>(watched); progress && progress->isVisible())
                m_progress(*progress);
        return false;
    }

    QStringList homeFiles() const { return QDir(m_home.path()).entryList(QDir::Files); }

    // Prints the list through `form` from the preview's 印刷... button.
    // With layOutFirst false, 印刷... is pressed while the report is still
    // being laid out.
    void printList(const QString &form, const QStringList &keys, bool layOutFirst = true)
    {
        m_dialogOpened = false;
        m_offered.clear();
        m_previewPages.clear();
        report::setPreviewDriver([this, layOutFirst](report::PreviewDialog &d) {
            if (layOutFirst)
                m_previewPages = d.viewer()->pages();
            if (!m_typedAhead.isEmpty()) {
                d.show();
                if (!QTest::qWaitForWindowExposed(&d))
                    return int(QDialog::Rejected);
                // Queued before the click is handled, as the window system
                // queues what the user types on while the program works.
                keynotation::post(d.windowHandle(), std::exchange(m_typedAhead, {}));
            }
            for (QToolButton *b : d.viewer()->findChildren<QToolButton *>())
                if (b->text() == QStringLiteral("印刷..."))
                    b->click();
            return int(QDialog::Accepted);
        });
        QVERIFY(PrintDenpyoList(gstrDenpyoListPrintFormFolder, form, QDateTime(QDate(2024, 6, 14), QTime(0, 0)),
                                keys, QString()));
    }

    // Sets the print dialog as the user would and presses 印刷 (or
    // キャンセル).
    void fillPrintDialog(QPrintDialog &dialog, const DialogChoice &choice)
    {
        m_dialogOpened = true;
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        m_offered = printers->currentText();
        printers->setCurrentIndex(choice.printer.isEmpty() ? printers->count() - 1 : printers->findText(choice.printer));
        QTest::qWait(20);
        if (choice.printer.isEmpty())
            dialog.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(choice.file);
        if (!choice.pages.isEmpty()) {
            dialog.findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"))->click();
            dialog.findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"))->setText(choice.pages);
        }
        dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(choice.copies);
        dialog.findChild<QCheckBox *>(QStringLiteral("collate"))->setChecked(choice.collate);
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        buttons->button(choice.cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)->click();
    }

    // The text of each preview page as PDF保存 writes it.
    QStringList previewTexts()
    {
        const QString path = m_folder.path() + QStringLiteral("/preview.pdf");
        report::writePdf(path, m_previewPages);
        return testsupport::readPdf(path).pageTexts;
    }

    void clearOutput(const QString &printer) { QFile::remove(m_cups->outputPath(printer)); }

private slots:
    void initTestCase()
    {
        // The scheduler comes first: the print system is found once.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_cups.emplace();
        if (m_cups->skipReason().isEmpty()) {
            QVERIFY(m_cups->addPrinter(kOffice, true));
            QVERIFY(m_cups->addPrinter(kAnother));
        }
        m_folder.open();
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r.text;
            return r.buttons == ui::Buttons::YesNo ? m_question : ui::Answer::Ok;
        });
        // The dialogs the print opens are answered as they come.
        m_watch.setInterval(20);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<QPrintDialog *>(w); dialog && dialog->isVisible() && m_dialogByKeys) {
                    m_dialogOpened = true;
                    if (!m_dialogSeen.isValid())
                        m_dialogSeen.start();
                    else if (m_dialogSeen.hasExpired(5000))
                        dialog->reject();
                } else if (dialog && dialog->isVisible()) {
                    // A dialog no test row expects is cancelled.
                    const DialogChoice choice = m_choice.value_or(DialogChoice{kOffice, {}, {}, 1, true, true});
                    m_choice.reset();
                    fillPrintDialog(*dialog, choice);
                }
            }
        });
        m_watch.start();
        // A progress window is looked at each time it shows more.
        qApp->installEventFilter(this);
        for (int n = 1; n <= kSlips; ++n)
            storeSlip(n);
        for (int n = 1; n <= kSlips; ++n)
            m_keys << QString::number(n);
        formOf(QStringLiteral("A4"), pageSetup(11906, 16838, "Portrait"));
        formOf(QStringLiteral("横"), pageSetup(11906, 16838, "Landscape"));
        formOf(QStringLiteral("B5"), pageSetup(10319, 14571, "Portrait"));
        formOf(QStringLiteral("A3"), pageSetup(16838, 23811, "Portrait"));
    }

    void init()
    {
        m_messages.clear();
        m_question = ui::Answer::Yes;
        m_progress = {};
        m_dialogByKeys = false;
        m_dialogSeen.invalidate();
    }

    void cleanupTestCase()
    {
        report::setPreviewDriver({});
        ui::setMessageResponder({});
    }

    void printsWhatThePreviewShows_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("printer"); // "" for a PDF file
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QList<int>>("printed"); // preview pages, 1-based; empty: all
        QTest::newRow("all pages") << "A4" << kOffice << "" << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("page 2") << "A4" << kOffice << "2" << 1 << true << QList<int>{2};
        QTest::newRow("pages 2-3") << "A4" << kOffice << "2-3" << 1 << true << QList<int>{2, 3};
        QTest::newRow("pages 1,3") << "A4" << kOffice << "1,3" << 1 << true << QList<int>{1, 3};
        QTest::newRow("2 copies") << "A4" << kOffice << "" << 2 << true << QList<int>{1, 2, 3, 1, 2, 3};
        QTest::newRow("2 copies, not collated") << "A4" << kOffice << "1-2" << 2 << false << QList<int>{1, 1, 2, 2};
        QTest::newRow("landscape") << "横" << kOffice << "" << 1 << true << QList<int>{};
        QTest::newRow("B5") << "B5" << kOffice << "" << 1 << true << QList<int>{};
        QTest::newRow("file, pages 1,3") << "A4" << "" << "1,3" << 1 << true << QList<int>{1, 3};
        QTest::newRow("file, 2-3 twice") << "A4" << "" << "2-3" << 2 << true << QList<int>{2, 3, 2, 3};
    }

    // The pages typed, as often as asked, on the form's own paper, each
    // with the preview page's whole text, ideographs searchable.
    void printsWhatThePreviewShows()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, form);
        QFETCH(QString, printer);
        QFETCH(QString, pages);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QList<int>, printed);
        const QString output =
            printer.isEmpty() ? m_folder.path() + QStringLiteral("/出力.pdf") : m_cups->outputPath(printer);
        QFile::remove(output);
        m_choice = DialogChoice{printer, output, pages, copies, collate, false};
        printList(form, m_keys);
        QVERIFY(m_dialogOpened);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        if (!printer.isEmpty())
            QVERIFY2(m_cups->waitForOutput(printer), "the job did not complete");
        const testsupport::PdfFacts out = testsupport::readPdf(output);
        const QStringList preview = previewTexts();
        QStringList expected = printed.isEmpty() ? preview : QStringList();
        for (int p : printed)
            expected << preview.value(p - 1);
        // A page printed turned (landscape on the printer's paper) is read
        // in another order: each page holds the same characters.
        QStringList printedTexts = out.pageTexts;
        for (QString &t : printedTexts)
            std::sort(t.begin(), t.end());
        for (QString &t : expected)
            std::sort(t.begin(), t.end());
        QCOMPARE(printedTexts, expected);
        const report::Page &first = m_previewPages.first();
        const QSizeF paper(qMin(first.width, first.height) / 20.0, qMax(first.width, first.height) / 20.0);
        QCOMPARE(out.papers.size(), expected.size());
        for (const QSizeF &p : out.papers)
            // The printer's own size of that paper, rounded to whole points.
            QVERIFY2(qAbs(p.width() - paper.width()) < 3 && qAbs(p.height() - paper.height()) < 3,
                     qPrintable(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height())));
        // Searchable: the ideographs, not the radicals that share their glyphs.
        const QString all = out.pageTexts.join(QString());
        QVERIFY(all.contains(QStringLiteral("伝票一覧")));
        QVERIFY(all.contains(QStringLiteral("山田商店")));
        for (QChar c : all)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QString(c)));
    }

    void queueTrouble_data()
    {
        QTest::addColumn<QString>("trouble"); // the CUPS tool that makes it
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("jobWaits");
        QTest::newRow("refusing jobs") << "cupsreject" << "印刷を受け付けていません" << false;
        QTest::newRow("stopped") << "cupsdisable" << "停止しています" << true;
    }

    // A printer that refuses jobs or is stopped: the user is told, naming
    // the printer; a refused job leaves nothing behind, a stopped printer's
    // job waits and prints once the printer goes on.
    void queueTrouble()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, trouble);
        QFETCH(QString, told);
        QFETCH(bool, jobWaits);
        const QString undo = trouble == QStringLiteral("cupsreject") ? QStringLiteral("cupsaccept")
                                                                     : QStringLiteral("cupsenable");
        QVERIFY(!m_cups->run(trouble, {kOffice}).isNull());
        auto again = qScopeGuard([&] { m_cups->run(undo, {kOffice}); });
        clearOutput(kOffice);
        const int before = m_cups->jobsTaken();
        m_choice = DialogChoice{kOffice, {}, {}, 1, true, false};
        printList(QStringLiteral("A4"), m_keys);
        QVERIFY(m_dialogOpened);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(told) && m_messages[0].contains(QStringLiteral("「office」")),
                 qPrintable(m_messages[0]));
        QCOMPARE(m_cups->jobsTaken(), before + (jobWaits ? 1 : 0));
        QCOMPARE(m_cups->pendingJobs().size(), jobWaits ? 1 : 0);
        again.dismiss();
        QVERIFY(!m_cups->run(undo, {kOffice}).isNull());
        if (jobWaits)
            QVERIFY(m_cups->waitForOutput(kOffice));
        QCOMPARE(m_cups->jobsTaken(), before + (jobWaits ? 1 : 0));
    }

    void paperNotOffered_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("jobs");
        QTest::newRow("not printed") << int(ui::Answer::No) << 0;
        QTest::newRow("printed anyway") << int(ui::Answer::Yes) << 1;
    }

    // A form on paper the printer does not offer (A3): the user is asked
    // before anything is printed.
    void paperNotOffered()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(int, answer);
        QFETCH(int, jobs);
        m_question = ui::Answer(answer);
        clearOutput(kOffice);
        const int before = m_cups->jobsTaken();
        m_choice = DialogChoice{kOffice, {}, {}, 1, true, false};
        printList(QStringLiteral("A3"), m_keys);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("A3")) && m_messages[0].contains(QStringLiteral("「office」")),
                 qPrintable(m_messages[0]));
        QVERIFY(m_cups->waitForOutput(kOffice, jobs ? 30000 : 500) == bool(jobs));
        QCOMPARE(m_cups->jobsTaken(), before + jobs);
    }

    // The printer chosen last is offered again, read from the settings
    // file (as after a restart); without one, or when it is gone, the
    // print system's default, not the first printer by name.
    void printerChosenLast()
    {
        QVX_NEED_CUPS(*m_cups);
        const QString file = settingsFileName(QStringLiteral("Ini"));
        QVERIFY(fnWriteSetting(file, QStringLiteral("Print"), QStringLiteral("Printer"), QString()));
        m_choice = DialogChoice{kAnother, {}, QStringLiteral("1"), 1, true, false};
        printList(QStringLiteral("A4"), m_keys);
        QCOMPARE(m_offered, kOffice);
        QCOMPARE(fnReadSetting(file, QStringLiteral("Print"), QStringLiteral("Printer")).toLower(), kAnother);
        m_choice = DialogChoice{kOffice, {}, {}, 1, true, true};
        printList(QStringLiteral("A4"), m_keys);
        QCOMPARE(m_offered, kAnother);
        QVERIFY(fnWriteSetting(file, QStringLiteral("Print"), QStringLiteral("Printer"), QStringLiteral("gone")));
        m_choice = DialogChoice{kOffice, {}, {}, 1, true, true};
        printList(QStringLiteral("A4"), m_keys);
        QCOMPARE(m_offered, kOffice);
        QVERIFY(m_messages.isEmpty());
    }

    void keysTypedAheadReachThePrintDialog_data()
    {
        QTest::addColumn<bool>("layOutFirst");
        QTest::newRow("the report laid out") << true;
        QTest::newRow("the report laid out after 印刷...") << false;
    }

    // Enter typed right after 印刷..., while the pages are still made and the
    // print system is asked, is the print dialog's: it prints, on the
    // printer offered.
    void keysTypedAheadReachThePrintDialog()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(bool, layOutFirst);
        QVERIFY(fnWriteSetting(settingsFileName(QStringLiteral("Ini")), QStringLiteral("Print"),
                               QStringLiteral("Printer"), kOffice));
        clearOutput(kOffice);
        m_dialogByKeys = true;
        m_typedAhead = QStringLiteral("{Enter}");
        printList(QStringLiteral("A4"), m_keys, layOutFirst);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY2(m_cups->waitForOutput(kOffice), "the job did not complete");
        QCOMPARE(testsupport::readPdf(m_cups->outputPath(kOffice)).pageTexts.size(), 3);
    }

    void longJobCancelled_data()
    {
        QTest::addColumn<bool>("laidOut");
        QTest::newRow("while the pages are printed") << true;
        QTest::newRow("while the report is laid out") << false;
    }

    // A long list shows the pages done of all while it is printed (and the
    // pages made while the report is still laid out); キャンセル stops it
    // and no job, not even part of one, reaches the printer.
    void longJobCancelled()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(bool, laidOut);
        QStringList keys{QString()};
        for (int i = 0; i < 40; ++i)
            keys += m_keys.mid(1);
        clearOutput(kOffice);
        const int before = m_cups->jobsTaken();
        QString shown;
        int all = -1;
        m_progress = [&](ui::ProgressWindow &progress) {
            if (laidOut && progress.value() < 2)
                return;
            shown = progress.text();
            all = progress.maximum();
            progress.findChild<QPushButton *>()->click();
        };
        if (laidOut)
            m_choice = DialogChoice{kOffice, {}, {}, 1, true, false};
        printList(QStringLiteral("A4"), keys, laidOut);
        if (laidOut) {
            QVERIFY(m_dialogOpened);
            QCOMPARE(all, int(m_previewPages.size()));
            QVERIFY2(shown.contains(QStringLiteral(" / %1 ページ").arg(all)), qPrintable(shown));
        } else {
            QVERIFY(!m_dialogOpened);
            QVERIFY2(shown.contains(QStringLiteral("ページを作成しています")), qPrintable(shown));
        }
        QVERIFY(m_messages.isEmpty());
        QTest::qWait(300);
        QCOMPARE(m_cups->jobsTaken(), before);
        QVERIFY(!QFile::exists(m_cups->outputPath(kOffice)));
    }

    // A print system that does not answer is told within seconds, before
    // any dialog opens, and the window keeps working meanwhile.
    void silentPrintSystem()
    {
        QVX_NEED_CUPS(*m_cups);
        m_cups->pause();
        auto resume = qScopeGuard([&] { m_cups->resume(); });
        int ticks = 0;
        QTimer tick;
        connect(&tick, &QTimer::timeout, this, [&] { ++ticks; });
        tick.start(100);
        QElapsedTimer timer;
        timer.start();
        printList(QStringLiteral("A4"), m_keys);
        const qint64 took = timer.elapsed();
        QVERIFY(!m_dialogOpened);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("応答しません")), qPrintable(m_messages[0]));
        QVERIFY2(took < 8000, qPrintable(QString::number(took)));
        QVERIFY2(ticks >= took / 100 / 2, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(took)));
    }

    void noPrinter_data()
    {
        QTest::addColumn<bool>("printSystem");
        QTest::newRow("no printer") << true;
        QTest::newRow("no print system") << false;
    }

    // No printer to print on: told so; no dialog offers a PDF file in its
    // place and none is written. (Runs last: it ends the scheduler.)
    void noPrinter()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(bool, printSystem);
        if (printSystem) {
            QVERIFY(!m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kOffice}).isNull());
            QVERIFY(!m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), kAnother}).isNull());
        } else {
            m_cups->stop();
        }
        printList(QStringLiteral("A4"), m_keys);
        QVERIFY(!m_dialogOpened);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("使用できるプリンタがありません")), qPrintable(m_messages[0]));
        QCOMPARE(homeFiles(), QStringList());
    }
};

QVX_TEST_MAIN(tst_PrintCups)
#include "tst_printcups.moc"
