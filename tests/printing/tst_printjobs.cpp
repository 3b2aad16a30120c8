// What becomes of a job after its hand-over, on a print system of the test's
// own (tests/support/PrivateCups): the job is followed to its end with no
// window waiting for it, and what the printer or the queue does to it is
// told once, in Japanese; a hand-over the print system cuts off by
// stopping leaves no half-made job once it answers again.
#include "PrivateCups.h"
#include "TestMain.h"
#include "platform/report/PrintSystem.h"
#include "platform/report/PrinterSteps.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFutureWatcher>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// A queue that aborts a job whose printer does not answer within a second
// of its first try (the ipp backend's contimeout, printer-error-policy
// abort-job): seconds after the hand-over, when its window has gone.
const QString kAborting = QStringLiteral("aborting");
// A printer at its job as long as the test holds it.
const QString kBusy = QStringLiteral("busy");
// A printer ended before the job comes: its queue takes the job.
const QString kGone = QStringLiteral("gone");
const QString kPlain = QStringLiteral("plain");

// Nothing in Latin letters but the printer's name in 「」 and what is in （）.
bool inJapanese(QString message)
{
    static const QRegularExpression named(QStringLiteral("「[^」]*」|（[^）]*）"));
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]"));
    return !message.remove(named).contains(latin);
}

QByteArray onePagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    painter.drawText(QPointF(100, 100), QStringLiteral("伝票一覧"));
    painter.end();
    return buffer.data();
}

} // namespace

class tst_PrintJobs : public QObject {
    Q_OBJECT

    // The scheduler keeps a job made without its document for 5 minutes,
    // as long as a test would never wait.
    std::optional<testsupport::PrivateCups> m_cups;
    QTemporaryDir m_home;
    QString m_hold; // while this file is there, kBusy is at its job
    QHash<QString, QString> m_unusable;
    QStringList m_messages;
    bool m_windowHeld = false; // a window was open as a message came
    bool m_handedOver = false;

    // Why the printer cannot be used here; empty when it can.
    QString unusable(const QString &printer) const
    {
        return !m_cups->skipReason().isEmpty() ? m_cups->skipReason() : m_unusable.value(printer);
    }

    // The job on its way, its window gone with no message.
    void handOver(const QString &printer)
    {
        const std::optional<report::PrinterState> state = report::askPrinter(printer, nullptr);
        QVERIFY(state);
        QVERIFY(report::handOver(printer, *state, QStringLiteral("伝票一覧"), onePagePdf(), {}, nullptr));
        m_handedOver = true;
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }

    QString run(const QString &tool, const QStringList &arguments)
    {
        const QString out = m_cups->run(tool, arguments);
        if (out.isNull())
            qWarning("%s failed", qPrintable(tool));
        return out;
    }

private slots:
    void initTestCase()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        m_cups.emplace(300);
        m_hold = m_home.filePath(QStringLiteral("hold"));
        if (m_cups->skipReason().isEmpty()) {
            QVERIFY(m_cups->addPrinter(kPlain));
            const QString ipp = m_cups->skipReason(testsupport::PrivateCups::Kind::IppEverywhere);
            if (!ipp.isEmpty()) {
                for (const QString &p : {kAborting, kBusy, kGone})
                    m_unusable.insert(p, ipp);
            } else {
                QVERIFY(m_cups->addWorkingPrinter(
                    kBusy, "while [ -e '" + QFile::encodeName(m_hold) + "' ]; do sleep 0.2; done\n"));
                for (const QString &p : {kGone, kAborting})
                    QVERIFY(m_cups->addPrinter(p, testsupport::PrivateCups::Kind::IppEverywhere,
                                               {QStringLiteral("iso_a4_210x297mm")}));
                const QString device = run(QStringLiteral("lpstat"), {QStringLiteral("-v"), kAborting}).section(QLatin1Char(' '), -1).trimmed();
                QVERIFY(!run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), kAborting, QStringLiteral("-v"),
                                                        device + QStringLiteral("?contimeout=1"), QStringLiteral("-o"),
                                                        QStringLiteral("printer-error-policy=abort-job")})
                             .isNull());
                m_cups->endPrinter(kAborting);
            }
        }
        ui::setMessageResponder([this](const ui::MessageRequest &r) {
            m_messages << r.text;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->isVisible() && (qobject_cast<ui::ProgressWindow *>(w) || w->isModal()))
                    m_windowHeld = true;
            if (!m_handedOver)
                m_windowHeld = true;
            return ui::Answer::Ok;
        });
    }

    void init()
    {
        m_messages.clear();
        m_windowHeld = false;
        m_handedOver = false;
    }

    void cleanupTestCase() { ui::setMessageResponder({}); }

    void toldAfterItsWindow_data()
    {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("trouble"); // what the test does to the queue once the job is on its way
        QTest::addColumn<QStringList>("told"); // a part of each message, in order
        const QString cancelled = QStringLiteral("印刷は取り消されました");
        QTest::newRow("aborted by the queue") << kAborting << "" << QStringList{cancelled};
        QTest::newRow("cancelled at the queue") << kBusy << "cancel" << QStringList{cancelled};
        QTest::newRow("the queue paused, then the job cancelled")
            << kBusy << "cupsdisable" << QStringList{QStringLiteral("停止しています"), cancelled};
        QTest::newRow("the printer unreachable, then the job cancelled")
            << kGone << "" << QStringList{QStringLiteral("接続できません"), cancelled};
    }

    // A job whose printer or queue fails, stops or cannot reach the printer
    // after its window has gone is told so then, once each, naming the
    // printer, with no window open; the queue's own information is not told
    // as a fault. A job still waiting once told is cancelled at the queue,
    // which is told too.
    void toldAfterItsWindow()
    {
        QFETCH(QString, printer);
        QFETCH(QString, trouble);
        QFETCH(QStringList, told);
        if (const QString why = unusable(printer); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFile(m_hold).open(QIODevice::WriteOnly);
        auto release = qScopeGuard([&] {
            QFile::remove(m_hold);
            run(QStringLiteral("cancel"), {QStringLiteral("-a"), printer});
            run(QStringLiteral("cupsenable"), {printer});
        });
        if (printer == kGone)
            m_cups->endPrinter(kGone);
        handOver(printer);
        if (QTest::currentTestFailed())
            return;
        const auto processing = [&] {
            return run(QStringLiteral("lpstat"), {QStringLiteral("-p"), printer}).contains(QStringLiteral("printing"));
        };
        if (trouble == QStringLiteral("cancel")) {
            QTRY_VERIFY(processing());
            run(QStringLiteral("cancel"), {QStringLiteral("-a"), printer});
        } else if (trouble == QStringLiteral("cupsdisable")) {
            QTRY_VERIFY(processing());
            run(QStringLiteral("cupsdisable"), {QStringLiteral("-r"), QStringLiteral("maintenance"), printer});
        }
        QTRY_VERIFY2(!m_messages.isEmpty(), qPrintable(run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-l"), QStringLiteral("-o"), printer})));
        if (told.size() > 1) {
            // Told once: the job is still followed, and cancelling it is
            // the next thing told.
            run(QStringLiteral("cancel"), {QStringLiteral("-a"), printer});
            QTRY_VERIFY2(m_messages.size() >= told.size(), qPrintable(m_messages.join('\n')));
        }
        QVERIFY2(m_messages.size() == told.size(), qPrintable(m_messages.join(QLatin1Char('\n'))));
        for (int i = 0; i < told.size(); ++i)
            QVERIFY2(m_messages[i].contains(told[i]) && m_messages[i].contains(QStringLiteral("「%1」").arg(printer))
                         && inJapanese(m_messages[i]),
                     qPrintable(m_messages[i]));
        // The paused queue: only that it is paused, what the print system
        // says for information left out.
        if (trouble == QStringLiteral("cupsdisable"))
            QCOMPARE(m_messages[0].split(QStringLiteral("\r\n")).size(), 2);
        QVERIFY(!m_windowHeld);
    }

    // The print system stops (its scheduler held, its socket out of reach)
    // while the document is on its way, so that not even the cancel of the
    // job it has made reaches it: the job is cancelled once it answers
    // again, not left half made until it times the job out.
    void handOverCutOff()
    {
        if (const QString why = unusable(kPlain); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString socket = m_cups->socket();
        const QString away = socket + QStringLiteral(".away");
        bool stopped = false;
        const auto back = [&] {
            if (stopped)
                QFile::rename(away, socket);
            m_cups->resume();
        };
        auto resume = qScopeGuard(back);
        // Large enough to be on its way still when the scheduler stops.
        const QByteArray pdf = onePagePdf() + QByteArray(48 * 1024 * 1024, '\n');
        QFutureWatcher<report::Handover> watcher;
        connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, [&](int sent) {
            if (sent > 0 && !stopped) {
                m_cups->pause();
                stopped = QFile::rename(socket, away);
            }
        });
        watcher.setFuture(report::PrintSystem::instance().handOver(kPlain, QStringLiteral("伝票一覧"), pdf, {}, 2000));
        QTRY_VERIFY(watcher.isFinished());
        QVERIFY(stopped);
        QCOMPARE(watcher.result().job, 0);
        QCOMPARE(int(watcher.result().reach), int(report::Reach::Silent));
        resume.dismiss();
        back();
        QTRY_VERIFY(m_cups->pendingJobs().isEmpty());
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
    }
};

QVX_TEST_MAIN(tst_PrintJobs)
#include "tst_printjobs.moc"
