// Printing a slip list on a real print system: a private CUPS scheduler with
// printers of the kinds an office has (a PDF printer, Letter by default with
// hardware margins; an IPP Everywhere printer; a PostScript laser; a raster
// inkjet), reached the way a user reaches it, from the preview's 印刷...
// through the print dialog. What comes out of the printer is compared with
// the preview's pages: the paper, the pages and each page's text.
#include "IppPrinters.h"
#include "PrivateCups.h"
#include "KeyNotation.h"
#include "OwnClock.h"
#include "TestMain.h"
#include "TestSupport.h"
#include "core/BasicInfo.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "model/Denpyo.h"
#include "platform/report/PageOutput.h"
#include "platform/report/PrintDialog.h"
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
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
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
const QString kEverywhere = QStringLiteral("everywhere"); // A4, Letter and JIS B5
const QString kLaser = QStringLiteral("laser");
const QString kInkjet = QStringLiteral("inkjet");
// An IPP Everywhere printer whose A4 tray went since its queue was set up:
// the queue still offers A4, its own paper, and the printer refuses it.
const QString kRefusing = QStringLiteral("refusing");
const QString kLimited = QStringLiteral("limited"); // a quota of one page a day
// An IPP Everywhere printer that prints on both sides, and the laser with
// its duplex unit.
const QString kTwoSided = QStringLiteral("twosided");
const QString kDuplexLaser = QStringLiteral("duplexlaser");

const QString kA4 = QStringLiteral("iso_a4_210x297mm");
const QString kLetter = QStringLiteral("na_letter_8.5x11in");
const QString kJisB5 = QStringLiteral("jis_b5_182x257mm");

// A message told in Japanese: nothing in Latin letters but the printer's
// name in 「」 and the paper's in （）.
// Whether `page` holds every character of `text` (and maybe more: a form's
// page on larger paper shows what lies beyond its edges).
bool holdsAll(const QString &page, const QString &text)
{
    QHash<QChar, int> left;
    for (QChar c : page)
        ++left[c];
    for (QChar c : text)
        if (--left[c] < 0)
            return false;
    return true;
}

bool inJapanese(QString message)
{
    static const QRegularExpression named(QStringLiteral("「[^」]*」|（[^）]*）"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !message.remove(named).contains(latin);
}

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
    QString printer;      // a printer's name, or "" for 'PDF file' (the list's last entry)
    QString file;         // with "": the file's path
    QString pages;        // ページ指定; empty: all pages
    int copies = 1;
    bool collate = true;
    bool cancel = false;  // キャンセル instead of 印刷
    std::function<void()> beforePrint = {}; // right before 印刷 is pressed
    std::function<void()> beforePrinter = {}; // right before the printer is picked
    bool leaveOpen = false; // neither 印刷 nor キャンセル is pressed
    QString sides = {};     // the 両面印刷 entry picked; empty: as offered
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
    QString m_listed;          // the state the dialog's list gave the printer chosen
    bool m_dialogOpened = false;
    std::function<void(ui::ProgressWindow &)> m_progress;      // each time a progress window shows more
    std::function<void(ui::ProgressWindow &)> m_progressShown; // as a progress window shows
    QVector<report::Page> m_previewPages;
    QTimer m_watch;
    // Keys typed at the preview right before 印刷... is pressed; the print
    // dialog is then left to them (and cancelled when they never reach it).
    QString m_typedAhead;
    bool m_dialogByKeys = false;
    QElapsedTimer m_dialogSeen;
    QTemporaryDir m_home; // no PDF may land here unasked
    QPointer<report::PrintDialog> m_filled; // the dialog set and sent last
    QHash<QString, QString> m_unusable; // printers that could not be added here, and why
    testsupport::OwnClock m_clock;
    QList<qint64> m_messageTimes; // when each message came, on m_clock

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::UpdateRequest && m_progress)
            if (auto *progress = qobject_cast<ui::ProgressWindow *>(watched); progress && progress->isVisible())
                m_progress(*progress);
        if (event->type() == QEvent::Show && m_progressShown)
            if (auto *progress = qobject_cast<ui::ProgressWindow *>(watched))
                m_progressShown(*progress);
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
                if (!QTest::qWaitForWindowExposed(&d, testsupport::kHangMs))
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
    void fillPrintDialog(report::PrintDialog &dialog, const DialogChoice &choice)
    {
        m_dialogOpened = true;
        auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        QVERIFY(printers);
        m_offered = printers->currentText();
        if (choice.beforePrinter)
            choice.beforePrinter();
        printers->setCurrentIndex(choice.printer.isEmpty() ? printers->count() - 1 : printers->findText(choice.printer));
        m_listed = printers->model()->index(printers->currentIndex(), 1).data().toString();
        if (choice.printer.isEmpty())
            dialog.findChild<QLineEdit *>(QStringLiteral("filename"))->setText(choice.file);
        if (!choice.pages.isEmpty()) {
            // The page list is offered again a moment after the printer
            // changed.
            auto *pageList = dialog.findChild<QRadioButton *>(QStringLiteral("pagesRadioButton"));
            QTRY_VERIFY(pageList->isEnabled());
            pageList->click();
            dialog.findChild<QLineEdit *>(QStringLiteral("pagesLineEdit"))->setText(choice.pages);
        }
        if (!choice.sides.isEmpty()) {
            // Offered once the printer has answered.
            auto *sides = dialog.findChild<QComboBox *>(QStringLiteral("duplex"));
            QTRY_VERIFY(sides->isEnabled());
            sides->setCurrentText(choice.sides);
        }
        dialog.findChild<QSpinBox *>(QStringLiteral("copies"))->setValue(choice.copies);
        dialog.findChild<QCheckBox *>(QStringLiteral("collate"))->setChecked(choice.collate);
        if (choice.beforePrint)
            choice.beforePrint();
        if (choice.leaveOpen)
            return;
        auto *buttons = dialog.findChild<QDialogButtonBox *>();
        buttons->button(choice.cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)->click();
    }

    // The preview's pages as PDF保存 writes them.
    testsupport::PdfFacts previewFacts(const QString &word = QString())
    {
        const QString path = m_folder.path() + QStringLiteral("/preview.pdf");
        report::writePdf(path, m_previewPages);
        return testsupport::readPdf(path, word);
    }
    QStringList previewTexts() { return previewFacts().pageTexts; }

    void clearOutput(const QString &printer)
    {
        QFile::remove(m_cups->outputPath(printer));
        QFile::remove(testsupport::IppPrinters::attributesPath(m_cups->outputPath(printer)));
    }

    // The sheets a printer puts out for the job it got last, as a printer
    // makes them of the document and the job's attributes: on both sides
    // where `sides` asks it ("1|2", a blank back "3|"), else one page a
    // sheet ("1"); its copies, collated the document again on sheets of
    // their own, not collated each sheet again. Pages are named by the
    // preview page they show (0: none of them); the laser's, whose glyphs
    // no longer say what they are, "p" for any page not blank.
    QStringList sheetsPrinted(const QString &printer)
    {
        const bool textless = printer == kDuplexLaser;
        QStringList preview = previewTexts();
        for (QString &t : preview)
            std::sort(t.begin(), t.end());
        const testsupport::PdfFacts out = m_cups->output(printer);
        QStringList pages;
        for (qsizetype i = 0; i < out.pageTexts.size(); ++i) {
            QString text = out.pageTexts[i];
            std::sort(text.begin(), text.end());
            if (textless)
                pages << (out.inked.value(i) ? QStringLiteral("p") : QString());
            else
                pages << (text.isEmpty() ? QString() : QString::number(preview.indexOf(text) + 1));
        }
        const QHash<QString, QString> job = m_cups->jobAttributes(printer);
        const int copies = qMax(1, job.value(QStringLiteral("copies"), QStringLiteral("1")).toInt());
        const bool uncollated =
            job.value(QStringLiteral("multiple-document-handling")) == QLatin1String("separate-documents-uncollated-copies")
            || job.value(QStringLiteral("sheet-collate")) == QLatin1String("uncollated");
        const bool twoSided = job.value(QStringLiteral("sides")).startsWith(QLatin1String("two-sided"));
        QStringList sheets;
        for (qsizetype i = 0; i < pages.size(); i += twoSided ? 2 : 1)
            sheets << (twoSided ? pages[i] + QLatin1Char('|') + pages.value(i + 1) : pages[i]);
        QStringList printed;
        if (uncollated) {
            for (const QString &sheet : sheets)
                for (int c = 0; c < copies; ++c)
                    printed << sheet;
        } else {
            for (int c = 0; c < copies; ++c)
                printed += sheets;
        }
        return printed;
    }

    // Whether `printer` is there to print on; the row is skipped when not
    // (and the caller returns: a skip in a helper does not end the row).
    bool printerUsable(const QString &printer)
    {
        if (!m_unusable.contains(printer))
            return true;
        QTest::qSkip(qPrintable(m_unusable.value(printer)), __FILE__, __LINE__);
        return false;
    }

    void addPrinter(const QString &name, testsupport::PrivateCups::Kind kind, const QStringList &papers = {},
                    const QStringList &queuePapers = {})
    {
        const QString reason = m_cups->skipReason(kind);
        if (!reason.isEmpty())
            m_unusable.insert(name, reason);
        else
            QVERIFY2(m_cups->addPrinter(name, kind, papers, queuePapers), qPrintable(name));
    }

private slots:
    void initTestCase()
    {
        // The scheduler comes first: the print system is found once.
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_cups.emplace();
        if (m_cups->skipReason().isEmpty()) {
            using Kind = testsupport::PrivateCups::Kind;
            QVERIFY(m_cups->addPrinter(kOffice, true));
            QVERIFY(m_cups->addPrinter(kAnother));
            addPrinter(kEverywhere, Kind::IppEverywhere, {kA4, kLetter, kJisB5});
            addPrinter(kRefusing, Kind::IppEverywhere, {kLetter, kJisB5}, {kA4, kLetter, kJisB5});
            addPrinter(kLaser, Kind::PostScriptLaser);
            addPrinter(kInkjet, Kind::RasterInkjet);
            addPrinter(kTwoSided, Kind::IppEverywhereTwoSided, {kA4, kLetter, kJisB5});
            addPrinter(kDuplexLaser, Kind::PostScriptLaserTwoSided);
            QVERIFY(m_cups->addPrinter(kLimited));
            QVERIFY(!m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kLimited, QStringLiteral("-o"),
                                                           QStringLiteral("job-quota-period=86400"), QStringLiteral("-o"),
                                                           QStringLiteral("job-page-limit=1")})
                         .isNull());
        }
        m_folder.open();
        m_clock.start();
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r.text;
            m_messageTimes << m_clock.elapsed();
            return r.buttons == ui::Buttons::YesNo ? m_question : ui::Answer::Ok;
        });
        // The dialogs the print opens are answered as they come.
        m_watch.setInterval(20);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (auto *dialog = qobject_cast<report::PrintDialog *>(w); dialog && dialog->isVisible() && m_dialogByKeys) {
                    m_dialogOpened = true;
                    if (!m_dialogSeen.isValid())
                        m_dialogSeen.start();
                    else if (m_dialogSeen.hasExpired(testsupport::kHangMs))
                        dialog->reject();
                } else if (dialog && dialog->isVisible() && dialog != m_filled) {
                    // A dialog no test row expects is cancelled. A dialog
                    // sent stays visible while it makes sure of the print
                    // system; it is not set again meanwhile.
                    const DialogChoice choice = m_choice.value_or(DialogChoice{kOffice, {}, {}, 1, true, true});
                    m_choice.reset();
                    m_filled = dialog;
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
        formOf(QStringLiteral("A5"), pageSetup(8391, 11906, "Portrait"));
        formOf(QStringLiteral("140×200"), pageSetup(7937, 11339, "Portrait"));
    }

    void init()
    {
        m_messages.clear();
        m_messageTimes.clear();
        m_question = ui::Answer::Yes;
        m_progress = {};
        m_progressShown = {};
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
        // Each kind of printer an office has, on the papers it offers.
        QTest::newRow("IPP Everywhere, A4") << "A4" << kEverywhere << "" << 1 << true << QList<int>{1, 2, 3};
        QTest::newRow("IPP Everywhere, JIS B5, pages 2-3") << "B5" << kEverywhere << "2-3" << 1 << true << QList<int>{2, 3};
        QTest::newRow("IPP Everywhere, landscape, pages 1,3") << "横" << kEverywhere << "1,3" << 1 << true << QList<int>{1, 3};
        QTest::newRow("PostScript laser, A4, pages 2-3") << "A4" << kLaser << "2-3" << 1 << true << QList<int>{2, 3};
        QTest::newRow("PostScript laser, JIS B5") << "B5" << kLaser << "" << 1 << true << QList<int>{};
        QTest::newRow("PostScript laser, landscape, page 2") << "横" << kLaser << "2" << 1 << true << QList<int>{2};
        // Inside the laser's range of custom sizes: printed without a question.
        QTest::newRow("PostScript laser, 140×200 mm") << "140×200" << kLaser << "" << 1 << true << QList<int>{};
        QTest::newRow("raster inkjet, A4, pages 1,3") << "A4" << kInkjet << "1,3" << 1 << true << QList<int>{1, 3};
        QTest::newRow("raster inkjet, A5, page 2") << "A5" << kInkjet << "2" << 1 << true << QList<int>{2};
        QTest::newRow("raster inkjet, landscape, 2 copies") << "横" << kInkjet << "1" << 2 << true << QList<int>{1, 1};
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
        if (!printerUsable(printer))
            return;
        const QString output =
            printer.isEmpty() ? m_folder.path() + QStringLiteral("/出力.pdf") : m_cups->outputPath(printer);
        QFile::remove(output);
        m_choice = DialogChoice{printer, output, pages, copies, collate, false};
        printList(form, m_keys);
        QVERIFY(m_dialogOpened);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        if (!printer.isEmpty())
            QVERIFY2(m_cups->waitForOutput(printer), "the job did not complete");
        const testsupport::PdfFacts out = printer.isEmpty() ? testsupport::readPdf(output) : m_cups->output(printer);
        const QStringList preview = previewTexts();
        QStringList expected = printed.isEmpty() ? preview : QStringList();
        for (int p : printed)
            expected << preview.value(p - 1);
        // The laser's PostScript draws the text with glyphs that no longer
        // say which characters they are, the inkjet's PCL is a raster:
        // their pages are counted and their paper read.
        const bool textless = printer == kInkjet || printer == kLaser;
        if (!textless) {
            // A page printed turned (landscape on the printer's paper) is
            // read in another order: each page holds the same characters.
            QStringList printedTexts = out.pageTexts;
            for (QString &t : printedTexts)
                std::sort(t.begin(), t.end());
            for (QString &t : expected)
                std::sort(t.begin(), t.end());
            QCOMPARE(printedTexts, expected);
        }
        const report::Page &first = m_previewPages.first();
        const QSizeF paper(qMin(first.width, first.height) / 20.0, qMax(first.width, first.height) / 20.0);
        QCOMPARE(out.papers.size(), expected.size());
        for (const QSizeF &p : out.papers)
            // The printer's own size of that paper, rounded to whole points.
            QVERIFY2(qAbs(p.width() - paper.width()) < 3 && qAbs(p.height() - paper.height()) < 3,
                     qPrintable(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height())));
        if (textless)
            return;
        // Searchable: the ideographs, not the radicals that share their glyphs.
        const QString all = out.pageTexts.join(QString());
        QVERIFY(all.contains(QStringLiteral("伝票一覧")));
        QVERIFY(all.contains(QStringLiteral("山田商店")));
        for (QChar c : all)
            QVERIFY2(c.unicode() < 0x2E80 || c.unicode() > 0x2FDF, qPrintable(QString(c)));
    }

    void bothSides_data()
    {
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QByteArray>("told"); // what the printer's driver was told
        QTest::newRow("long side") << "長辺綴じ" << QByteArray("BINDING=LONGEDGE");
        QTest::newRow("short side") << "短辺綴じ" << QByteArray("BINDING=SHORTEDGE");
        QTest::newRow("one side") << "なし" << QByteArray("DUPLEX=OFF");
    }

    // A printer that prints on both sides is offered it, with its binding;
    // the choice reaches its driver.
    void bothSides()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, sides);
        QFETCH(QByteArray, told);
        clearOutput(kOffice);
        DialogChoice choice{kOffice, {}, {}, 1, true, false};
        choice.sides = sides;
        m_choice = choice;
        printList(QStringLiteral("A4"), m_keys);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY2(m_cups->waitForOutput(kOffice), "the job did not complete");
        QFile out(m_cups->outputPath(kOffice));
        QVERIFY(out.open(QIODevice::ReadOnly));
        const QByteArray head = out.read(4096);
        QVERIFY2(head.contains(told), head.left(400).constData());
    }

    void copiesOnSheetsOfTheirOwn_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("pages");
        QTest::addColumn<int>("copies");
        QTest::addColumn<bool>("collate");
        QTest::addColumn<QString>("sides");
        QTest::addColumn<QStringList>("sheets"); // not collated: the sheets in any order
        for (const QString &printer : {kTwoSided, kDuplexLaser}) {
            const QString kind = printer == kTwoSided ? QStringLiteral("IPP Everywhere, ") : QStringLiteral("PostScript laser, ");
            QTest::newRow(qPrintable(kind + QStringLiteral("collated, long edge")))
                << printer << "1-3" << 2 << true << "長辺綴じ" << QStringList{"1|2", "3|", "1|2", "3|"};
            QTest::newRow(qPrintable(kind + QStringLiteral("collated, short edge, 3 copies")))
                << printer << "1-3" << 3 << true << "短辺綴じ" << QStringList{"1|2", "3|", "1|2", "3|", "1|2", "3|"};
            QTest::newRow(qPrintable(kind + QStringLiteral("one page, collated")))
                << printer << "2" << 2 << true << "長辺綴じ" << QStringList{"2|", "2|"};
            QTest::newRow(qPrintable(kind + QStringLiteral("not collated")))
                << printer << "1-2" << 2 << false << "長辺綴じ" << QStringList{"1|2", "1|2"};
            QTest::newRow(qPrintable(kind + QStringLiteral("not collated, an odd count")))
                << printer << "1-3" << 2 << false << "長辺綴じ" << QStringList{"1|2", "1|2", "3|", "3|"};
            QTest::newRow(qPrintable(kind + QStringLiteral("one copy")))
                << printer << "1-3" << 1 << true << "長辺綴じ" << QStringList{"1|2", "3|"};
            QTest::newRow(qPrintable(kind + QStringLiteral("one side")))
                << printer << "1-3" << 2 << true << "なし" << QStringList{"1", "2", "3", "1", "2", "3"};
        }
    }

    // Copies printed on both sides: each copy starts on a sheet of its own,
    // and no page is printed on both sides of one sheet, however the copies
    // are ordered; the printer is told the sides chosen.
    void copiesOnSheetsOfTheirOwn()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, printer);
        if (!printerUsable(printer))
            return;
        QFETCH(QString, pages);
        QFETCH(int, copies);
        QFETCH(bool, collate);
        QFETCH(QString, sides);
        QFETCH(QStringList, sheets);
        clearOutput(printer);
        DialogChoice choice{printer, {}, pages, copies, collate, false};
        choice.sides = sides;
        m_choice = choice;
        printList(QStringLiteral("A4"), m_keys);
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY2(m_cups->waitForOutput(printer), "the job did not complete");
        const QHash<QString, QString> job = m_cups->jobAttributes(printer);
        const QString keyword = sides == QStringLiteral("長辺綴じ")   ? QStringLiteral("two-sided-long-edge")
                                : sides == QStringLiteral("短辺綴じ") ? QStringLiteral("two-sided-short-edge")
                                                                      : QStringLiteral("one-sided");
        QCOMPARE(job.value(QStringLiteral("sides")), keyword);
        QStringList printed = sheetsPrinted(printer);
        if (printer == kDuplexLaser)
            sheets.replaceInStrings(QRegularExpression(QStringLiteral("\\d+")), QStringLiteral("p"));
        if (!collate) {
            std::sort(printed.begin(), printed.end());
            std::sort(sheets.begin(), sheets.end());
        }
        QCOMPARE(printed, sheets);
    }

    // Many copies are the print system's work: the document is made and
    // sent once, whatever the number of copies, reaches the printer's queue
    // within seconds, and the program's memory grows by about one copy's.
    void manyCopiesSentOnce()
    {
        QVX_NEED_CUPS(*m_cups);
        if (!printerUsable(kTwoSided))
            return;
        QStringList keys{QString()};
        for (int i = 0; i < 30; ++i)
            keys += m_keys.mid(1);
        clearOutput(kTwoSided);
        // The process's peak memory from here on (writing 5 resets it).
        const auto kilobytes = [](const QByteArray &field) {
            QFile status(QStringLiteral("/proc/self/status"));
            if (!status.open(QIODevice::ReadOnly))
                return qint64(-1);
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith(field))
                    return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
            return qint64(-1);
        };
        QFile peak(QStringLiteral("/proc/self/clear_refs"));
        QVERIFY(peak.open(QIODevice::WriteOnly) && peak.write("5") == 1);
        peak.close();
        const qint64 before = kilobytes("VmRSS:");
        testsupport::OwnClock sent;
        DialogChoice choice{kTwoSided, {}, {}, 999, true, false};
        choice.sides = QStringLiteral("なし");
        choice.beforePrint = [&] { sent.start(); };
        m_choice = choice;
        printList(QStringLiteral("A4"), keys);
        const qint64 took = sent.elapsed();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY(m_previewPages.size() >= 60);
        QVERIFY2(took < 10000, qPrintable(QStringLiteral("queued %1 ms after 印刷").arg(took)));
        const qint64 grown = kilobytes("VmHWM:") - before;
        QVERIFY2(before > 0 && grown < 100 * 1024, qPrintable(QStringLiteral("%1 kB more at most").arg(grown)));
        QVERIFY2(m_cups->waitForOutput(kTwoSided), "the job did not complete");
        QCOMPARE(m_cups->output(kTwoSided).pageTexts.size(), m_previewPages.size());
        QCOMPARE(m_cups->jobAttributes(kTwoSided).value(QStringLiteral("copies")), QStringLiteral("999"));
        QCOMPARE(sheetsPrinted(kTwoSided).size(), m_previewPages.size() * 999);
    }

    void queueTrouble_data()
    {
        QTest::addColumn<QString>("trouble"); // the CUPS tool that makes it
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("jobWaits");
        QTest::newRow("refusing jobs") << "cupsreject" << "印刷を受け付けていません" << false;
        QTest::newRow("stopped") << "cupsdisable" << "停止しています" << true;
    }

    // A printer that refuses jobs or is stopped: the dialog's list says so,
    // and the user is told, naming the printer; a refused job leaves nothing behind, a stopped printer's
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
        QCOMPARE(m_listed, told);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(told) && m_messages[0].contains(QStringLiteral("「office」")),
                 qPrintable(m_messages[0]));
        QVERIFY2(inJapanese(m_messages[0]), qPrintable(m_messages[0]));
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
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("form");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QSizeF>("printedOn"); // the paper printed on, in points; empty: nothing printed
        QTest::addColumn<bool>("whole");       // the form's page fits on that paper
        QTest::addColumn<QString>("told");     // after the question; empty: nothing
        QTest::newRow("not printed") << kOffice << "A3" << int(ui::Answer::No) << QSizeF() << false << "";
        QTest::newRow("printed anyway, on the printer's Letter")
            << kOffice << "A3" << int(ui::Answer::Yes) << QSizeF(612, 792) << false << "";
        QTest::newRow("IPP Everywhere, A5 printed anyway, on its A4")
            << kEverywhere << "A5" << int(ui::Answer::Yes) << QSizeF(595.3, 841.9) << true << "";
        QTest::newRow("IPP Everywhere, A5 printed anyway, its own paper refused")
            << kRefusing << "A5" << int(ui::Answer::Yes) << QSizeF() << false << "取り消されました";
    }

    // A form on paper the printer does not offer: the user is asked before
    // anything is printed. Printed anyway, it comes out on the printer's
    // own paper, as the form lies, not made smaller; where the printer
    // refuses even that, the user is told so.
    void paperNotOffered()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, printer);
        QFETCH(QString, form);
        QFETCH(int, answer);
        QFETCH(QSizeF, printedOn);
        QFETCH(bool, whole);
        QFETCH(QString, told);
        if (!printerUsable(printer))
            return;
        m_question = ui::Answer(answer);
        clearOutput(printer);
        const int before = m_cups->jobsTaken();
        m_choice = DialogChoice{printer, {}, {}, 1, true, false};
        printList(form, m_keys);
        QVERIFY2(m_messages.size() == (told.isEmpty() ? 1 : 2), qPrintable(m_messages.join(QLatin1Char('\n'))));
        QVERIFY2(m_messages[0].contains(QStringLiteral("（%1）").arg(form))
                     && m_messages[0].contains(QStringLiteral("「%1」").arg(printer)),
                 qPrintable(m_messages[0]));
        if (!told.isEmpty())
            QVERIFY2(m_messages[1].contains(told) && inJapanese(m_messages[1]), qPrintable(m_messages[1]));
        // Printing is over once 印刷 returns: what is not in the queue now
        // never comes.
        QCOMPARE(m_cups->jobsTaken(), before + (answer == int(ui::Answer::Yes) ? 1 : 0));
        if (printedOn.isEmpty()) {
            QVERIFY(!QFile::exists(m_cups->outputPath(printer)));
            return;
        }
        QVERIFY2(m_cups->waitForOutput(printer), "the job did not complete");
        // A customer's name, which stays on the page also where the form's
        // page is larger than the printer's paper.
        const QString customer = QStringLiteral("山田商店");
        const testsupport::PdfFacts out = m_cups->output(printer, customer);
        const testsupport::PdfFacts preview = previewFacts(customer);
        QCOMPARE(out.pageTexts.size(), preview.pageTexts.size());
        for (int i = 0; whole && i < preview.pageTexts.size(); ++i)
            QVERIFY2(holdsAll(out.pageTexts[i], preview.pageTexts[i]), qPrintable(out.pageTexts[i]));
        for (const QSizeF &p : out.papers)
            QVERIFY2(qAbs(p.width() - printedOn.width()) < 3 && qAbs(p.height() - printedOn.height()) < 3,
                     qPrintable(QStringLiteral("%1 x %2").arg(p.width()).arg(p.height())));
        QVERIFY(preview.wordHeight > 0);
        QVERIFY2(qAbs(out.wordHeight - preview.wordHeight) < preview.wordHeight * 0.02,
                 qPrintable(QStringLiteral("%1, not %2").arg(out.wordHeight).arg(preview.wordHeight)));
    }

    void jobRefused_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("before"); // pages printed first
        QTest::addColumn<QString>("told");
        QTest::newRow("canceled at the printer") << kRefusing << 0 << "取り消されました";
        QTest::newRow("quota reached") << kLimited << 1 << "上限";
    }

    // A job the printer or the print system refuses, before or after it
    // was handed over, is never dropped in silence: the user is told why,
    // in Japanese.
    void jobRefused()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, printer);
        QFETCH(int, before);
        QFETCH(QString, told);
        if (!printerUsable(printer))
            return;
        if (before > 0) {
            m_choice = DialogChoice{printer, {}, QString::number(before), 1, true, false};
            printList(QStringLiteral("A4"), m_keys);
            QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
            QVERIFY(m_cups->waitForOutput(printer));
        }
        clearOutput(printer);
        m_choice = DialogChoice{printer, {}, {}, 1, true, false};
        printList(QStringLiteral("A4"), m_keys);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(told) && m_messages[0].contains(QStringLiteral("「%1」").arg(printer))
                     && inJapanese(m_messages[0]),
                 qPrintable(m_messages[0]));
        QVERIFY(m_cups->pendingJobs().isEmpty());
        QVERIFY(!QFile::exists(m_cups->outputPath(printer)));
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
        // Printing is over once 印刷 returns: what is not in the queue now
        // never comes.
        QCOMPARE(m_cups->jobsTaken(), before);
        QVERIFY(!QFile::exists(m_cups->outputPath(kOffice)));
    }

    void printSystemStopsAnswering_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("answerMs"); // the longest the window may go without answering
        QTest::newRow("the print dialog open") << "dialog" << 1000;
        QTest::newRow("the pages written") << "pages" << 1000;
        QTest::newRow("as 印刷 is taken") << "print" << 500;
        QTest::newRow("another printer picked in 名前") << "pick" << 500;
    }

    // The print system stops answering (its scheduler held) after the print
    // dialog opened: before 印刷 is pressed, right after it answered the
    // first call 印刷 made, as another printer is picked in the dialog, or
    // while the pages are written for it. The windows answer throughout,
    // the user is told within seconds, and nothing prints once the print
    // system answers again.
    void printSystemStopsAnswering()
    {
        QVX_NEED_CUPS(*m_cups);
        QFETCH(QString, step);
        QFETCH(int, answerMs);
        auto resume = qScopeGuard([&] { m_cups->resume(); });
        clearOutput(kOffice);
        const int before = m_cups->jobsTaken();
        // A ping of the window, from the moment the print system stops: a
        // timer of the window thread, answered each time it comes round.
        qint64 stoppedAt = -1;
        qint64 lastPing = -1;
        qint64 longest = 0;
        const auto stop = [&](bool afterNextAnswer = false) {
            if (stoppedAt >= 0)
                return;
            if (afterNextAnswer)
                m_cups->pauseAfterNextAnswer();
            else
                m_cups->pause();
            stoppedAt = lastPing = m_clock.elapsed();
        };
        QTimer ping;
        connect(&ping, &QTimer::timeout, this, [&] {
            if (lastPing < 0)
                return;
            longest = qMax(longest, m_clock.elapsed() - lastPing);
            lastPing = m_clock.elapsed();
        });
        ping.start(50);
        DialogChoice choice{kOffice, {}, {}, 1, true, false};
        if (step == QLatin1String("dialog")) {
            choice.beforePrint = stop;
        } else if (step == QLatin1String("print")) {
            choice.beforePrint = [&] { stop(true); };
        } else if (step == QLatin1String("pick")) {
            // The dialog is left to tell; one that never does is closed
            // in the end.
            choice.printer = kAnother;
            choice.leaveOpen = true;
            choice.beforePrinter = [&] {
                stop();
                QTimer::singleShot(testsupport::kHangMs, m_filled.data(), [dialog = m_filled] {
                    if (dialog)
                        dialog->reject();
                });
            };
        } else {
            m_progressShown = [&](ui::ProgressWindow &progress) {
                if (progress.text().startsWith(QStringLiteral("印刷しています")))
                    stop();
            };
        }
        m_choice = choice;
        printList(QStringLiteral("A4"), m_keys);
        ping.stop();
        QVERIFY(stoppedAt >= 0);
        longest = qMax(longest, m_clock.elapsed() - lastPing);
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(QStringLiteral("印刷システムが応答しません")) && inJapanese(m_messages[0]),
                 qPrintable(m_messages[0]));
        QVERIFY2(m_messageTimes[0] - stoppedAt < 10000, qPrintable(QString::number(m_messageTimes[0] - stoppedAt)));
        QVERIFY2(longest < answerMs, qPrintable(QStringLiteral("the window did not answer for %1 ms").arg(longest)));
        resume.dismiss();
        m_cups->resume();
        // A job the print system made of a request it read only now has no
        // document; it ends without printing.
        QVERIFY(m_cups->waitForNoPendingJobs());
        QVERIFY(!QFile::exists(m_cups->outputPath(kOffice)));
        if (step == QLatin1String("dialog") || step == QLatin1String("pick"))
            QCOMPARE(m_cups->jobsTaken(), before);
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
        testsupport::OwnClock timer;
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
            const QString printers = m_cups->run(QStringLiteral("lpstat"), {QStringLiteral("-e")});
            for (const QString &name : printers.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
                QVERIFY(!m_cups->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}).isNull());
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
