#include "InputMethodSession.h"
#include "KeyPace.h"
#include "MainWindowTyping.h"
#include "PrivateCups.h"
#include "QtWindowFlows.h"
#include "SampleRecords.h"
#include "TestSupport.h"
#include "XSession.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "core/controls/DateBox.h"
#include "core/controls/ucJaInput.h"
#include "masters/frmCustomer.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "slips/frmDenpyo.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QtTest>

#include <memory>
#include <optional>

// The editors typed at through a real Japanese input method, ibus and fcitx5
// each with mozc, on a private X server with a window manager: keys pressed
// through the server go to the program through the input method, as on a
// Japanese desktop. What is stored is what was typed or committed.

namespace {

XSession *session = nullptr;
QString notRunning;

using Kind = InputMethodSession::Kind;
using Mozc = InputMethodSession::Mozc;
using testsupport::storedRows;

// The folder whose path is typed into the file box, its folders one below
// the other beside neighbours, so that the box's completer list shows as
// each is typed. The typed program makes it as the user it runs as; the
// test removes it before and after. Named after the private display, which
// the test and its typed copy share, so that two runs at once keep apart.
QString filesRoot()
{
    return QStringLiteral("/tmp/qvx-im-files-") + QString::fromLocal8Bit(qgetenv("DISPLAY")).remove(QLatin1Char(':'));
}

QString typedFolder()
{
    return filesRoot() + QStringLiteral("/bars-po/list");
}

// The files under the typed folder's root, and what a file box or message
// box still open shows.
QString savedFiles()
{
    return qtflows::savedFiles(filesRoot());
}

// Whether the input method composed or committed anything in a box, for a
// flow's report: a box that keeps it out never sees it.
class CompositionWatch : public QObject {
public:
    explicit CompositionWatch(QWidget *box) : QObject(box) { box->installEventFilter(this); }

    QString report() const { return m_seen ? QStringLiteral("\ncomposed: yes") : QStringLiteral("\ncomposed: no"); }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::InputMethod) {
            const auto *input = static_cast<const QInputMethodEvent *>(event);
            m_seen = m_seen || !input->preeditString().isEmpty() || !input->commitString().isEmpty();
        }
        return false;
    }

private:
    bool m_seen = false;
};

void fillDatabase()
{
    connection().exec(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = 41 WHERE 基本情報ID = 'CurrentDenpyoID'"));
    Customer c = samples::yamada();
    QVERIFY(c.Apply());
    Shohin p = samples::pencil();
    QVERIFY(p.Apply());
    Denpyo slip;
    samples::fillPencilSlip(slip);
    QVERIFY(slip.Apply());
}

} // namespace

class tst_InputMethods : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;
    testsupport::MainWindowFixture m_main;
    // The print system of the rows that print, started by the first of
    // them; the children reach it through the environment they get.
    std::optional<testsupport::PrivateCups> m_cups;

private slots:
    void initTestCase()
    {
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(notRunning));
    }

    void typedThroughTheInputMethod_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("mozc");
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("pace");
        const struct {
            const char *name;
            Mozc mozc;
            const char *flow;
            const char *keys;
            const char *report;
            QList<int> paces;
        } cases[] = {
            // Mozc switched on in the かな box: the readings and the
            // converted name go in as committed. Typed ahead, the keys for
            // the かな box wait until fcitx5 has made the window's input
            // context (a moment after the window first has the keyboard)
            // instead of passing the input method by.
            {"顧客 新規: かな, 顧客名 converted to kanji", Mozc::Direct, "customerNew",
             "sa01{Enter}{Zenkaku}yamada{Enter}{Enter}kaisha{Space}{Enter}{Enter}{F12}{Enter}", "SA01|やまだ|会社",
             {keypace::kQueued, 12, 80, 150}},
            // The ID box keeps mozc out: the letters go in as typed and the
            // first Enter moves on.
            {"顧客 新規: 顧客ID with mozc on", Mozc::Hiragana, "customerNew", "sa01{Enter}yamada{Enter}{Enter}{F12}{Enter}",
             "SA01|やまだ|", {keypace::kQueued, 12, 80, 150}},
            // The grid's product column keeps it out too, and takes no blank.
            {"新規伝票: 商品ID with mozc on", Mozc::Hiragana, "slipNew",
             "{Enter}a1{Enter}boruto{Space}{Enter}{F12}{Enter}", "A1|2026/12/10\nBORUTO|0|",
             {keypace::kQueued, 12}},
            {"新規伝票: 商品ID and a blank, mozc off", Mozc::Direct, "slipNew",
             "{Enter}a1{Enter}boruto{Space}{Enter}{F12}{Enter}", "A1|2026/12/10\nBORUTO|0|",
             {keypace::kQueued, 12}},
            // The date box keeps mozc out as the ID box does: the digits go
            // in half-width, the first Enter moves on to the customer, and
            // the customer's ID typed next goes there, not into the date.
            {"新規伝票: 納期 with mozc on", Mozc::Hiragana, "slipNewDate",
             "20261206{Enter}a1{Enter}p1{Enter}3{Enter}{F12}{Enter}", "A1|2026/12/06\nP1|3|本\ncomposed: no",
             {keypace::kQueued, 12, 80}},
            {"新規伝票: 納期 with separators, mozc on", Mozc::Hiragana, "slipNewDate",
             "2026/12/06{Enter}a1{Enter}p1{Enter}3{Enter}{F12}{Enter}", "A1|2026/12/06\nP1|3|本\ncomposed: no",
             {keypace::kQueued, 12, 80}},
            // The main window's date bar: the day typed and Enter list that
            // day, and the keys after them are keys again: Tab goes on to the
            // bar's customer box, whose list (which takes the input method:
            // mozc is switched off there to type an ID) chooses the customer
            // of the day whose ID is typed.
            {"the date bar's day with mozc on, then a customer", Mozc::Hiragana, "mainDateBarDay",
             "20261206{Enter}{Tab}{Tab}{Tab}{Alt+Down}{Zenkaku}c002{Enter}",
             "2026/12/06 C002/川井商会: 000000003\ncomposed: no", {keypace::kQueued, 12}},
            // Qt's own file box, opened by 一覧表 > ファイルへ保存, a path
            // typed with the input method running in direct mode, as an
            // office types one: the completer's list shows as the folders
            // are typed, and the whole path and Return arrive.
            {"一覧表 > ファイルへ保存: the file box, a path", Mozc::Direct, "mainWriteFile",
             "{Alt+l}s{Ctrl+a}<root>/bars-po/list/typed.csv{Enter}", "bars-po/list/typed.csv",
             {keypace::kQueued, 12}},
            // The date bar's customer drop-down, its list opened by
            // Alt+Down and a customer's ID typed into it: that customer is
            // chosen and the list shows the day's slips of that customer.
            {"顧客 of the date bar, an ID typed into its list", Mozc::Direct, "mainDateBar", "{Alt+Down}c002{Enter}",
             "C002/川井商会: 000000003", {keypace::kQueued, 12}},
            // The filter editor by Ctrl+F, the amount's dialog opened by
            // Enter on its field: it starts on its first box, and the range
            // typed is the condition's.
            {"伝票検索 by Ctrl+F, 合計金額（税込） by Enter", Mozc::Direct, "mainFilter",
             "{Ctrl+f}{Down}{Down}{Down}{Down}{Down}{Down}{Down}{Enter}1001{Enter}2001{Enter}{Enter}",
             "frmFind: 合計金額（税込）: 1,001～2,001", {keypace::kQueued, 12}},
            // The slip list printed through the preview's 印刷... and the
            // print dialog, the copies typed into its box (Alt+C): printed
            // twice, and the preview has the keyboard again.
            {"一覧表の印刷 by Alt+L, L, F12, 印刷..., 2 copies typed", Mozc::Direct, "mainPrint",
             "{Alt+l}l{F12}{Tab}{Space}{Alt+c}{Ctrl+a}2{Tab}{Enter}",
             "ActiveReport1\nprinted: 1 1", {keypace::kQueued, 12}},
        };
        for (Kind kind : {Kind::IBus, Kind::Fcitx5}) {
            for (const auto &c : cases) {
                for (int pace : c.paces) {
                    QTest::addRow("%s, %s, %s", qPrintable(InputMethodSession::name(kind)), c.name,
                                  pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                        << int(kind) << int(c.mozc) << QString::fromLatin1(c.flow)
                        << QString::fromUtf8(c.keys).replace(QStringLiteral("<root>"), filesRoot())
                        << QString::fromUtf8(c.report) << pace;
                }
            }
        }
    }

    // A key the input method keeps for itself (its on/off key) lets the
    // next key through at once: in the かな box, ten letters each followed
    // by the on/off key twice, at 12 ms a key, the last letter shows as soon
    // after the last key as in a bare line edit (there 2 to 20 ms), not a
    // quarter second for every kept key later.
    void keptKeysHoldNothing_data()
    {
        QTest::addColumn<int>("kind");
        for (Kind kind : {Kind::IBus, Kind::Fcitx5})
            QTest::newRow(qPrintable(InputMethodSession::name(kind))) << int(kind);
    }

    void keptKeysHoldNothing()
    {
        QFETCH(int, kind);
        QString keys = QStringLiteral("sa01{Enter}");
        for (char letter = 'a'; letter <= 'j'; ++letter)
            keys += QLatin1Char(letter) + QStringLiteral("{Zenkaku}{Zenkaku}");
        if (!keypace::inChild()) {
            InputMethodSession im;
            const QString failure = im.start(*session, Kind(kind), Mozc::Direct);
            if (!failure.isEmpty())
                QSKIP(qPrintable(failure));
            const QString got = keypace::type(*session, keys, 12, im.launcher());
            if (!got.endsWith(QLatin1String("late=no")))
                qWarning().noquote() << "the input method's output:" << im.log();
            QCOMPARE(got, QStringLiteral("kana=abcdefghij\nlate=no"));
            return;
        }
        setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        m_folder.emplace();
        fillDatabase();
        auto dlg = std::make_unique<frmCustomer>();
        dlg->Mode = QStringLiteral("New");
        auto *box = dlg->findChild<ucJaInput *>(QStringLiteral("txtCustomerNameKana"));
        QVERIFY(box);
        QLineEdit *kana = box->TextBox();
        QVERIFY(kana);
        auto lastChange = std::make_shared<qint64>(-1);
        QObject::connect(kana, &QLineEdit::textChanged, kana, [lastChange] {
            QElapsedTimer now;
            now.start();
            *lastChange = now.msecsSinceReference();
        });
        dlg->setWindowModality(Qt::ApplicationModal);
        dlg->show();
        dlg->activateWindow();
        keypace::serve(*session, dlg.get(), [kana, lastChange] {
            // Shown soon after the last key: a quarter second for each of
            // the ten kept keys would be 2.5 s; up to 1.5 s is left to a
            // busy machine of two cores, whose other work may keep the
            // input method or the program waiting for a processor.
            const qint64 late = *lastChange - keypace::lastKeySentAt();
            return QStringLiteral("kana=%1\nlate=%2")
                .arg(kana->text(), late <= 1500 ? QStringLiteral("no") : QString::number(late) + QStringLiteral(" ms"));
        });
    }

    void typedThroughTheInputMethod()
    {
        QFETCH(int, kind);
        QFETCH(int, mozc);
        QFETCH(QString, flow);
        QFETCH(QString, keys);
        QFETCH(int, pace);
        if (!keypace::inChild()) {
            InputMethodSession im;
            const QString failure = im.start(*session, Kind(kind), Mozc(mozc));
            if (!failure.isEmpty())
                QSKIP(qPrintable(failure));
            const bool prints = flow == QLatin1String("mainPrint");
            if (prints) {
                testsupport::readyToPrint(m_cups);
                if (QTest::currentTestFailed())
                    return;
                QVX_NEED_CUPS(*m_cups);
                if (const QString why = testsupport::unreachablePrinter(im); !why.isEmpty())
                    QSKIP(qPrintable(why));
            }
            QDir(filesRoot()).removeRecursively();
            QString got = keypace::type(*session, keys, pace, im.launcher());
            QDir(filesRoot()).removeRecursively();
            if (prints)
                got += QStringLiteral("\nprinted: ") + testsupport::printedListPages(*m_cups);
            QFETCH(QString, report);
            if (got != report)
                qWarning().noquote() << "the input method's output:" << im.log();
            QCOMPARE(got, report);
            return;
        }
        if (flow == QLatin1String("mainWriteFile")) {
            QVERIFY(QDir().mkpath(typedFolder()));
            QVERIFY(QDir().mkpath(typedFolder() + QStringLiteral("-other")));
            QVERIFY(QDir().mkpath(filesRoot() + QStringLiteral("/bars-pa")));
            m_main.start(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
            fillDatabase();
            testsupport::showForTyping(m_main, QStringLiteral("de全件"));
            if (QTest::currentTestFailed())
                return;
            keypace::serve(*session, m_main.form.get(), savedFiles);
        }
        if (flow == QLatin1String("mainDateBarDay")) {
            testsupport::openForFlow(m_main, QStringLiteral("de全件"), QStringLiteral("dtpNouki"),
                                     QStringLiteral("datebar"));
            if (QTest::currentTestFailed())
                return;
            // The day typed has C002's slip.
            connection().exec(QStringLiteral("UPDATE 伝票テーブル SET 納期 = '2026/12/06' WHERE 伝票番号 = 3"));
            DateBar *bar = m_main.form->dateBar;
            auto *composed = new CompositionWatch(bar->dtpNouki);
            keypace::serve(*session, m_main.form.get(), [this, bar, composed] {
                return bar->dtpNouki->date().toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ')
                       + testsupport::flowReport(m_main, QStringLiteral("datebar")) + composed->report();
            });
        }
        if (flow == QLatin1String("mainDateBar") || flow == QLatin1String("mainPrint")
            || flow == QLatin1String("mainFilter")) {
            const QString check = flow == QLatin1String("mainPrint")    ? QStringLiteral("printer")
                                  : flow == QLatin1String("mainFilter") ? QStringLiteral("conditions")
                                                                        : QStringLiteral("datebar");
            testsupport::openForFlow(m_main, QStringLiteral("de全件"),
                                     check == QLatin1String("datebar") ? QStringLiteral("cmbKokyaku") : QString(), check);
            if (QTest::currentTestFailed())
                return;
            keypace::serve(*session, m_main.form.get(), [this, check] { return testsupport::flowReport(m_main, check); });
        }
        setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        m_folder.emplace();
        fillDatabase();
        std::unique_ptr<QWidget> holder;
        std::function<QString()> report;
        if (flow == QLatin1String("customerNew")) {
            auto *dlg = new frmCustomer;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("New");
            report = [] {
                return storedRows(QStringLiteral("SELECT 顧客ID, 顧客名かな, 顧客名漢字 FROM 顧客テーブル WHERE 顧客ID <> 'A1'"));
            };
        } else {
            auto *dlg = new frmDenpyo;
            holder.reset(dlg);
            const bool update = flow == QLatin1String("slipUpdate");
            dlg->strMode = update ? QStringLiteral("SelectableUpdate") : QStringLiteral("New");
            report = [update] { return testsupport::storedSlip(update ? 5 : 42, QStringLiteral("単位")); };
            if (flow == QLatin1String("slipNewDate")) {
                auto *date = dlg->findChild<DateBox *>(QStringLiteral("datNouki"));
                QVERIFY(date);
                auto *composed = new CompositionWatch(date);
                report = [report, composed] { return report() + composed->report(); };
            }
        }
        holder->setWindowModality(Qt::ApplicationModal);
        holder->show();
        holder->activateWindow();
        keypace::serve(*session, holder.get(), report);
    }
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<tst_InputMethods>(argc, argv, session, notRunning);
}

#include "tst_inputmethods.moc"
