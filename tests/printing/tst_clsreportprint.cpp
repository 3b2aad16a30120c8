/*
 * Checks clsReportPrint::ReportPrintView from start to end. It reads a layout file, runs the
 * report from the shared store the collector fills and shows the preview; given a base path, it
 * also writes each page to a numbered page file. initTestCase replaces the message box and the
 * preview dialog with hooks. They record each message, answered OK, and each preview's pages and
 * name, so a test reads what the user would have seen. init clears those records before each test;
 * tests that install their own preview driver put the recording one back with recordPreviews once
 * their run is over.
 */
#include "ReportFixture.h"
#include "core/Globals.h"
#include "core/Settings.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PageFile.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/PreviewWidget.h"
#include "platform/text/LineFile.h"
#include "platform/ui/MessageBox.h"
#include "printing/ReportGlobal.h"
#include "printing/clsReportPrint.h"
#include "printing/frmPreview.h"
#include "TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <atomic>

class tst_clsReportPrint : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Saved once in initTestCase: the customer on every page, two row slots (so two rows a page)
    // and the page number.
    QString m_layout;
    // Filled by the hooks: each message box asked for, and each preview's pages with its
    // "objectName:title".
    QList<ui::MessageRequest> m_messages;
    QList<QVector<report::Page>> m_previews;
    QStringList m_previewNames;

    // Leaves a stale page file for ReportPrintView to prune.
    void touch(const QString &path)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }

    void recordPreviews()
    {
        // Records the pages the viewer holds when the dialog opens, then answers Accepted without
        // showing anything.
        report::setPreviewDriver([this](report::PreviewDialog &d) {
            m_previews << d.viewer()->pages();
            m_previewNames << d.objectName() + QLatin1Char(':') + d.viewer()->title();
            return int(QDialog::Accepted);
        });
    }

private slots:
    void initTestCase()
    {
        gstrStartupDir = m_dir.path(); // window places are remembered here
        m_layout = m_dir.filePath(QStringLiteral("form.rpx"));
        report::saveLayout(m_layout, fixture::fieldLayout({"P_顧客名", "1_品名", "2_品名", "ページ番号"}));
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r;
            return ui::Answer::Ok;
        });
        recordPreviews();
    }

    void init()
    {
        m_messages.clear();
        m_previews.clear();
        m_previewNames.clear();
    }

    void previewShowsTheRunAndNoMessageWithoutProblems()
    {
        clsReportPrint collector;
        collector.SetPageData(QStringLiteral("顧客名"), QStringLiteral("A社"));
        // Three rows on two slots make two pages; page 2 shows the customer, row 3 and page number
        // 2.
        for (int r = 0; r < 3; ++r) {
            collector.AddDetailData();
            collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("品%1").arg(r + 1));
        }
        QVERIFY(collector.ReportPrintView(m_layout, QString()));
        QCOMPARE(m_previews.size(), 1);
        // Named after the form: the print job and the offered PDF file.
        QCOMPARE(m_previewNames, QStringList{QStringLiteral("ActiveReport1:") + QFileInfo(m_layout).completeBaseName()});
        QCOMPARE(m_previews[0].size(), 2);
        QCOMPARE(m_previews[0][1].texts(), (QStringList{"A社", "品3", "2"}));
        QVERIFY(m_messages.isEmpty());
    }

    void detailDataBeforeAnyRowIsReportedOncePerCall()
    {
        clsReportPrint collector;
        for (int i = 0; i < 3; ++i)
            collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("迷子"));
        collector.AddDetailData();
        // Each SetDetailData call made before the first AddDetailData is one error, so three calls
        // give three errors.
        QCOMPARE(collector.GetErrorMessageCount(), 3);
        QCOMPARE(collector.GetErrorMessage(1), QStringLiteral("SetDetailData:詳細データインデックスが設定されていません"));
        QVERIFY(collector.ReportPrintView(m_layout, QString()));
        // The stray items belong to no row and never print.
        QCOMPARE(m_previews[0].size(), 1);
        QVERIFY(!m_previews[0][0].texts().contains(QStringLiteral("迷子")));
        // The run shows all the errors in one box, each line ending in CRLF, with no icon, an OK
        // button only and no title.
        QCOMPARE(m_messages.size(), 1);
        const QString line = QStringLiteral("SetDetailData:詳細データインデックスが設定されていません\r\n");
        QCOMPARE(m_messages[0].text, line + line + line);
        QCOMPARE(m_messages[0].icon, ui::Icon::None);
        QCOMPARE(m_messages[0].buttons, ui::Buttons::Ok);
        QCOMPARE(m_messages[0].title, QString());
    }

    void aNewCollectorEmptiesTheStore()
    {
        clsReportPrint first;
        first.SetPageData(QStringLiteral("顧客名"), QStringLiteral("一社目"));
        first.AddDetailData();
        first.SetDetailData(QStringLiteral("品名"), QStringLiteral("x"));
        // Constructing a collector empties the store that every collector shares: no detail rows
        // remain, and the first collector's run finds nothing to print, so its preview has no
        // page.
        clsReportPrint second;
        QCOMPARE(garrReportPageData.size(), 1);
        QCOMPARE(ReportDetailRowCount(), 0);
        QVERIFY(first.ReportPrintView(m_layout, QString()));
        QCOMPARE(m_previews[0].size(), 0);
    }

    void pageFilesArePrunedAndRewritten()
    {
        QTemporaryDir archive;
        const QString base = archive.filePath(QStringLiteral("C1_20240331.cnv"));
        for (int i = 0; i < 5; ++i)
            touch(base + QStringLiteral("_%1").arg(i));
        clsReportPrint collector;
        for (int r = 0; r < 3; ++r)
            collector.AddDetailData();
        QVERIFY(collector.ReportPrintView(m_layout, base));
        QCOMPARE(QDir(archive.path()).entryList(QDir::Files, QDir::Name),
                 (QStringList{"C1_20240331.cnv_0", "C1_20240331.cnv_1"}));
        // frmPreview shows the page files as they were printed.
        frmPreview preview;
        preview.loadPageFiles(report::pageFilePaths(base));
        QCOMPARE(preview.ARViewer21->pages(), m_previews[0]);
        QCOMPARE(preview.windowTitle(), QStringLiteral("印刷プレビュー"));
    }

    // The preview opens on the first page while the rest still render; a
    // preview closed there still leaves every page in the page files.
    void previewClosedAtItsFirstPageSavesEveryPage()
    {
        QTemporaryDir archive;
        const QString base = archive.filePath(QStringLiteral("C1_20240331.cnv"));
        // Builds the same seven rows each time it is called; at two rows a page that makes four
        // pages, the last holding row 7 and page number 4.
        const auto collect = [] {
            clsReportPrint collector;
            collector.SetPageData(QStringLiteral("顧客名"), QStringLiteral("A社"));
            for (int r = 0; r < 7; ++r) {
                collector.AddDetailData();
                collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("品%1").arg(r + 1));
            }
            return collector;
        };
        int shownAtOpen = -1;
        // Rejecting the dialog closes the preview on its first page; shownPageCount, read as the
        // dialog opens, shows that only one page was ready then.
        report::setPreviewDriver([&shownAtOpen](report::PreviewDialog &d) {
            shownAtOpen = d.viewer()->shownPageCount();
            return int(QDialog::Rejected);
        });
        clsReportPrint collector = collect();
        const bool saved = collector.ReportPrintView(m_layout, base);
        // Put back before any QVERIFY can return early, so later tests still record their
        // previews.
        recordPreviews();
        QVERIFY(saved);
        QCOMPARE(shownAtOpen, 1);
        const QStringList paths = report::pageFilePaths(base);
        QCOMPARE(paths.size(), 4);
        QVector<report::Page> files;
        for (const QString &path : paths)
            files << report::loadPage(path);
        // A second run, with no path, records the preview pages to compare with what the files
        // hold.
        clsReportPrint again = collect();
        QVERIFY(again.ReportPrintView(m_layout, QString()));
        QCOMPARE(files, m_previews.value(0));
        QCOMPARE(files.last().texts(), (QStringList{"A社", "品7", "4"}));
    }

    // The pages go to the disk while the later ones are laid out: the rows
    // of the last page are asked for only once the first page is in its
    // file, which a run laying out every page before writing any never
    // gets to.
    void theFirstPagesAreSavedWhileTheLastAreLaidOut()
    {
        QTemporaryDir archive;
        const QString base = archive.filePath(QStringLiteral("C1_20240331.cnv"));
        constexpr int kRows = 12; // six pages of two rows
        // Atomic because the page saving and the row feed run at the same time, and the feed polls
        // this flag.
        std::atomic<bool> firstSaved = false;
        // The hook sees each file step; the rename of the .cnv_0 file marks the first page as
        // saved.
        text::setFaultHook([&firstSaved](text::FileStep step, const QString &path) {
            if (step == text::FileStep::Rename && path.endsWith(QLatin1String(".cnv_0")))
                firstSaved = true;
            return 0;
        });
        bool savedBeforeTheLastRows = false;
        clsReportPrint collector;
        // The feed is asked for rows up to row as the layout needs them and adds each missing row.
        // Before the last row, 12, it waits up to kHangMs for the first page file and notes
        // whether it came.
        SetReportDetailFeed({kRows, [&](int row) {
                                 while (ReportDetailRowsCollected() < row) {
                                     const int next = ReportDetailRowsCollected() + 1;
                                     if (next == kRows) {
                                         const QDeadlineTimer patience(testsupport::kHangMs);
                                         while (!firstSaved && !patience.hasExpired())
                                             QThread::msleep(5);
                                         savedBeforeTheLastRows = firstSaved;
                                     }
                                     collector.AddDetailData();
                                     collector.SetDetailData(QStringLiteral("品名"), QStringLiteral("品%1").arg(next));
                                 }
                             }});
        // Closed on its first page, the preview leaves the rest to be laid
        // out as the pages are saved.
        report::setPreviewDriver([](report::PreviewDialog &) { return int(QDialog::Accepted); });
        const bool saved = collector.ReportPrintView(m_layout, base);
        recordPreviews();
        // Hook and feed are cleared before the checks, so a failing QVERIFY doesn't leave them set
        // for later tests.
        text::setFaultHook({});
        SetReportDetailFeed({});
        QVERIFY(saved);
        QVERIFY(savedBeforeTheLastRows);
        const QStringList paths = report::pageFilePaths(base);
        QCOMPARE(paths.size(), 6);
        // Twelve rows make six pages; the last holds rows 11 and 12 and page number 6.
        QCOMPARE(report::loadPage(paths.last()).texts(), (QStringList{"品11", "品12", "6"}));
        // Only the six page files remain in the folder, hidden entries included.
        QCOMPARE(QDir(archive.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 6);
    }

    void noSavePathWritesNothing()
    {
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        clsReportPrint collector;
        collector.AddDetailData();
        QVERIFY(collector.ReportPrintView(m_layout, QString()));
        QStringList after = QDir(m_dir.path()).entryList(QDir::Files);
        // With an empty save path, the run may add only .txt files and files whose names contain
        // SIZE; once those are dropped, what is left must be the .rpx files found before.
        after.removeIf([](const QString &n) { return n.endsWith(QLatin1String(".txt")) || n.contains("SIZE"); });
        QCOMPARE(after, before.filter(QRegularExpression("rpx$")));
    }

    void unreadableLayoutIsReportedAndNothingRuns_data()
    {
        QTest::addColumn<QByteArray>("content");
        // "missing" writes no file at all; "broken" is XML cut short.
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("broken") << QByteArray("<Report><Section>");
    }

    void unreadableLayoutIsReportedAndNothingRuns()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("broken.rpx"));
        // Removed first, so the file from the other data row does not remain.
        QFile::remove(path);
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        clsReportPrint collector;
        collector.AddDetailData();
        // The run stops at the layout: it returns false, opens no preview and shows one critical
        // message naming the file.
        QVERIFY(!collector.ReportPrintView(path, m_dir.filePath(QStringLiteral("never"))));
        QVERIFY(m_previews.isEmpty());
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, ui::Icon::Critical);
        QVERIFY(m_messages[0].text.contains(path));
    }

    // The print preview and the page-file preview remember their places
    // under their own names.
    void previewWindowsRememberTheirPlace()
    {
        // Window places go into the Size settings file under Window Positions, keyed by each
        // window's object name.
        const QString file = settingsFileName(QStringLiteral("Size"));
        const QString section = QStringLiteral("Window Positions");
        clsReportPrint collector;
        collector.AddDetailData();
        QVERIFY(collector.ReportPrintView(m_layout, QString()));
        // The print preview has stored a 21-character value under its object name.
        QCOMPARE(fnReadSetting(file, section, QStringLiteral("ActiveReport1")).size(), 21);
        frmPreview preview;
        preview.resize(640, 480);
        preview.show();
        // Closing by reject stores frmPreview's place as well.
        preview.reject();
        QCOMPARE(fnReadSetting(file, section, QStringLiteral("frmPreview")).size(), 21);
    }

    void unwritablePageFilesAreReported()
    {
        clsReportPrint collector;
        collector.AddDetailData();
        // The folder does not exist, so writing the page files fails after the preview has been
        // shown once; the run returns false with one critical message.
        QVERIFY(!collector.ReportPrintView(m_layout, QStringLiteral("/nonexistent-folder/x")));
        QCOMPARE(m_previews.size(), 1);
        QCOMPARE(m_messages.size(), 1);
        QCOMPARE(m_messages[0].icon, ui::Icon::Critical);
    }
};

QVX_TEST_MAIN(tst_clsReportPrint)
#include "tst_clsreportprint.moc"
