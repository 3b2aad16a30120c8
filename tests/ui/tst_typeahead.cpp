/*
 * Drives the program's own dialogs, and the windows Qt opens by itself, with keys sent through a
 * private X session, and checks what ends up stored or shown. Every data row runs in two
 * processes. When keypace::inChild is false, the test only types the row's key script through
 * typeRow. In the child, it opens a fresh program folder, fills the database, builds and shows the
 * row's window, and hands the window and a report function to keypace::serve. main sets up the
 * shared session and notRunning, initTestCase skips everything while notRunning holds a reason,
 * and the tests only use the session after that check.
 */
#include "KeyPace.h"
#include "SampleRecords.h"
#include "TestSupport.h"
#include "XSession.h"

#include "core/DateValue.h"
#include "core/Globals.h"
#include "filtereditor/frmFind.h"
#include "filtereditor/frmIDInput.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "model/Customer.h"
#include "model/Denpyo.h"
#include "model/Shohin.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "core/controls/DateBox.h"
#include "platform/ui/ProgressWindow.h"
#include "platform/ui/SaveFileBox.h"
#include "platform/keys/TypeAhead.h"
#include "slips/frmDenpyo.h"
#include "slips/frmDenpyoCopy.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The editors and pickers on a real X server under a real window manager,
// typed at through the server: held up while the program is stopped, or one
// key every 12 ms as a scanner types. The keys after one that opens a picker
// or a message box are that window's, the keys after its closing are the
// editor's again; what is stored, or left in the boxes, is what was typed.

namespace {

// Passed to runOnPrivateDisplay in main; every test dereferences it, which is only reached once
// initTestCase has passed.
XSession *session = nullptr;
// A non-empty value is the reason initTestCase gives when it skips the whole test.
QString notRunning;

using testsupport::storedRows;

// A stored slip: its customer and date, then a row for each line.
QString slipLines(int slip)
{
    // The stored slip is reported with its 単位 and 備考 columns on each line, as in the "P1|7|本|"
    // rows.
    return testsupport::storedSlip(slip, QStringLiteral("単位, 備考"));
}

// What an entry box of a window shows.
QString box(QWidget *window, const char *name)
{
    // keypace::boxes yields one "name=value" line per box; the matching line is returned whole,
    // e.g. "txtDenpyoID=43".
    const QString all = keypace::boxes(window);
    // The prefix includes the '=', so a name that only starts another box's name does not match
    // it.
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString &line : all.split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line;
    }
    // A missing box still yields a line, so the report differs visibly instead of dropping a line.
    return prefix + QStringLiteral("<none>");
}

void fillDatabase()
{
    // Sets the slip counter so that, as the slipNew and slipNext rows expect, the new slip is
    // stored as 42 and the next window shows 43.
    connection().exec(QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = 41 WHERE 基本情報ID = 'CurrentDenpyoID'"));
    // Customers A1 and A2 are what the ID rows type ("a1", "a2"), and the customer report later
    // excludes both of their stored kana readings.
    Customer yamada = samples::yamada();
    QVERIFY(yamada.Apply());
    Customer kawai;
    kawai.setCustomerID(QStringLiteral("A2"));
    kawai.setNameKana(QStringLiteral("かわい"));
    kawai.setNameKnj(QStringLiteral("川井商会"));
    QVERIFY(kawai.Apply());
    Shohin pencil = samples::pencil();
    QVERIFY(pencil.Apply());
    // The second product is a copy of the pencil with only its ID, number and name changed, so it
    // shares the pencil's other fields, such as 本.
    Shohin eraser = samples::pencil();
    eraser.setShohinID(QStringLiteral("P2"));
    eraser.setNumber(QStringLiteral("B-2"));
    eraser.setName(QStringLiteral("消しゴム"));
    QVERIFY(eraser.Apply());
    Denpyo slip;
    // The slip the 伝票修正 rows open by typing 5 and read back with slipLines(5).
    samples::fillPencilSlip(slip);
    QVERIFY(slip.Apply());
    Denpyo other;
    // Slip 6 is the destination the 伝票複写 row types into its picker, and its date and customer are
    // what that row's report reads back.
    other.setDenpyoID(6);
    other.setNouki(QDateTime(QDate(2026, 12, 2), QTime(0, 0)));
    other.setCustomerID(QStringLiteral("A2"));
    other.setCustomerName(QStringLiteral("川井商会"));
    QVERIFY(other.Apply());
}

// Shows a window as its opener does, modal over whatever is open.
void show(QWidget *window)
{
    // Activating the modal window gives it the keyboard before any key of the row arrives.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->activateWindow();
}

// A folder whose path is typed into the file box, its folders one below the
// other, so that the box's completer list shows as each is typed.
const QString kTypedFolder = QStringLiteral("/tmp/qvx-typeahead-files/bars-po/list");

// A window of the program's that shows Qt's own windows and popups: a
// drop-down, a date box with its calendar, a line edit, and a button that the
// first Enter presses to open the file box or a progress window. What they
// end with is the report.
class QtWindowsHost : public QDialog {
public:
    // The button, drop-down, date box and line edit are already built by the member initializers,
    // so the constructor only lays them out and wires the button.
    explicit QtWindowsHost(const QString &opens)
    {
        setObjectName(QStringLiteral("host"));
        auto *layout = new QVBoxLayout(this);
        // The button is added first, so it is the first widget in the layout.
        for (QWidget *w : std::initializer_list<QWidget *>{m_open, m_combo, m_date, m_line})
            layout->addWidget(w);
        m_combo->addItems({QStringLiteral("C001"), QStringLiteral("C002"), QStringLiteral("C003")});
        m_date->setDate(QDate(2026, 12, 10));
        // With auto-default set, the Enter that the file and progress scripts start with presses
        // the focused button.
        m_open->setAutoDefault(true);
        // The lambda keeps its own copy of opens, because the constructor argument is gone by the
        // time the button is clicked.
        connect(m_open, &QPushButton::clicked, this, [this, opens] {
            if (opens == QLatin1String("file")) {
                // The chosen path becomes the report's "file=" line; the file row expects the
                // typed path ending in typed.csv.
                m_chosen = ui::chooseSaveFile({{QStringLiteral("CSV (*.csv)")}, QStringLiteral("a.csv"), QStringLiteral("csv")}, this);
            } else if (opens == QLatin1String("progress") || opens == QLatin1String("cancel")) {
                // Half a second of work behind a progress window, as a long
                // print is made (ten seconds where it is to be cancelled);
                // then the line takes the keyboard.
                ui::ProgressWindow progress(QStringLiteral("印刷"), QStringLiteral("印刷しています..."), this);
                // Each step sleeps 20 ms, so 25 steps take half a second and 500 take ten seconds,
                // which leaves time for a cancelling key.
                const int last = opens == QLatin1String("progress") ? 25 : 500;
                int steps = 0;
                // The step returns true on its last count; a finished run reports "done", and any
                // other end reports "cancelled".
                m_chosen = progress.run([&steps, last] {
                    QThread::msleep(20);
                    return ++steps == last;
                })
                               ? QStringLiteral("done")
                               : QStringLiteral("cancelled");
                // Keys typed after the progress window go to the line edit, which is why those
                // rows expect "line=abc".
                m_line->setFocus();
            }
        });
        // The widget that starts with the keyboard: the drop-down for "combo", the date box for
        // "calendar", the button for "file", "progress" and "cancel", and the line edit for every
        // other flow, such as "menu" and "tooltip".
        QWidget *first = opens == QLatin1String("combo") ? static_cast<QWidget *>(m_combo)
                         : opens == QLatin1String("calendar") ? static_cast<QWidget *>(m_date)
                         : opens == QLatin1String("file") || opens == QLatin1String("progress")
                                 || opens == QLatin1String("cancel")
                             ? static_cast<QWidget *>(m_open)
                                                                                                : static_cast<QWidget *>(m_line);
        // Focus is set before the window is shown, so it takes effect once show() activates the
        // window.
        first->setFocus();
    }

    QString report() const
    {
        // Four lines in a fixed order; file= stays empty unless the button opened the file box or
        // a progress window.
        return QStringLiteral("combo=%1\ndate=%2\nline=%3\nfile=%4")
                   .arg(m_combo->currentText(), m_date->date().toString(QStringLiteral("yyyy/MM/dd")), m_line->text(),
                        m_chosen);
    }

private:
    // Created as children of the dialog, so the dialog deletes them with itself.
    QPushButton *m_open = new QPushButton(QStringLiteral("open"), this);
    QComboBox *m_combo = new QComboBox(this);
    DateBox *m_date = new DateBox(this);
    QLineEdit *m_line = new QLineEdit(this);
    QString m_chosen;
};

} // namespace

// Each child process holds one opened program folder in m_folder; emplace replaces any folder from
// an earlier row.
class tst_TypeAhead : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

private slots:
    // A non-empty notRunning skips every row; otherwise the key gate must be running before any
    // row is typed.
    void initTestCase()
    {
        if (!notRunning.isEmpty())
            QSKIP(qPrintable(notRunning));
        QVERIFY(ui::typeAheadGateRuns());
    }

    void keysReachTheWindowThatHasTheKeyboard_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("pace");
        // paces lists extra speeds for a flow on top of the queued and 12 ms runs that every flow
        // gets.
        const struct {
            const char *name;
            const char *flow;
            const char *keys;
            const char *report;
            QList<int> paces;
        } flows[] = {
            {"商品 修正: F11 pick, Enter, 品番", "shohin",
             "{F11}p1{Enter}{Enter}HB-Q0{F12}{Enter}", "P1|HB-Q0|鉛筆", {}},
            {"顧客 修正: F11 pick, Enter, かな", "customer",
             "{F11}a1{Enter}{Enter}kanaq0{F12}{Enter}", "A1|kanaq0|山田商店", {}},
            {"顧客 修正: unknown ID, the warning closed by Enter, typing on", "customer",
             "zz9{Enter}{Enter}{BackSpace}{BackSpace}{BackSpace}a2{Enter}warnp12{F12}{Enter}", "A2|warnp12|川井商会",
             {}},
            {"伝票修正: unknown number, the warning closed by Enter, typing on", "slipUpdate",
             "99{Enter}{Enter}{BackSpace}{BackSpace}5{Enter}2026/12/20{F12}{Enter}",
             "A1|2026/12/20\nP1|2|本|", {}},
            {"伝票修正: F11 slip picker, then the date", "slipUpdate", "{F11}5{Enter}{Enter}2026/12/21{F12}{Enter}",
             "A1|2026/12/21\nP1|2|本|", {}},
            {"slip grid: F11 product pick, then 数量, 単位, 備考", "slipNew",
             "{Enter}a1{Enter}{F11}p1{Enter}{Enter}7{Enter}abcdefgh{Enter}memo1234{Enter}{F12}{Enter}",
             "A1|2026/12/10\nP1|7|abcdefgh|memo1234", {}},
            {"slip grid: F11 product pick, then a second line", "slipNew",
             "{Enter}a1{Enter}{F11}p1{Enter}{Enter}7{Enter}{Enter}{Enter}p2{Enter}9{Enter}{F12}{Enter}",
             "A1|2026/12/10\nP1|7|本|\nP2|9|本|", {}},
            {"new slip: F11 customer pick, then two lines", "slipNew",
             "{Enter}{F11}a2{Enter}{Enter}p1{Enter}3{Enter}{Enter}{Enter}p2{Enter}4{Enter}{Enter}x{Enter}{F12}{Enter}",
             "A2|2026/12/10\nP1|3|本|\nP2|4|本|x", {8}},
            {"F12, Enter on the question, then the next slip", "slipNext",
             "{Enter}a1{Enter}p1{Enter}3{Enter}{F12}{Enter}2026/12/05{Enter}a2{Enter}",
             "A1|2026/12/10\nP1|3|本|\ntxtDenpyoID=43\ndatNouki=2026/12/05\ntxtCustomerID=A2", {}},
            {"伝票複写: the destination picked through its button", "slipCopy",
             "{Click:cmdDenpyoSearch}6{Enter}{Enter}", "txtToDenpyoID=6\ndatToNouki=2026/12/02", {}},
            {"filter condition 顧客ID: F11 pick, Enter", "condition", "{F11}a2{Enter}{Enter}{Enter}{Enter}", "1|A2", {}},
            // The Enter that opens a condition's dialog is the filter
            // editor's: the dialog starts on its first box.
            {"filter editor: 合計金額（税込） by Enter, a range", "filter:合計金額（税込）",
             "{Enter}1001{Enter}2001{Enter}{Enter}", "合計金額（税込）: 1,001～2,001", {150}},
            {"filter editor: 顧客ID by Enter, an ID", "filter:顧客ID", "{Enter}a1{Enter}{Enter}", "顧客ID: A1", {150}},
            {"filter editor: 伝票番号 by Enter, a range", "filter:伝票番号", "{Enter}5{Enter}6{Enter}{Enter}",
             "伝票番号: 5～6", {150}},
        };
        for (const auto &f : flows) {
            // Each flow runs queued and at 12 ms, plus its own paces; for example, the F11
            // customer pick also runs at 8 ms, and the filter rows also run at 150 ms.
            for (int pace : QList<int>{keypace::kQueued, 12} + f.paces) {
                // The row name ends in the pace, e.g. "..., queued" or "..., 12 ms".
                QTest::addRow("%s, %s", f.name, pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                    << QString::fromUtf8(f.flow) << QString::fromUtf8(f.keys) << QString::fromUtf8(f.report) << pace;
            }
        }
    }

    // Keys typed into the windows and popups Qt shows by itself reach them
    // in order at any pace, as in a program without the key gate: the file
    // box and its completer list, the print dialog, a drop-down's list, the
    // calendar, a menu, a tool tip.
    void keysReachQtsOwnWindows_data()
    {
        QTest::addColumn<QString>("flow");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("report");
        QTest::addColumn<int>("pace");
        // The report of a host that nothing changed; each expected report below is this text with
        // one or two parts replaced.
        const QString plain = QStringLiteral("combo=C001\ndate=2026/12/10\nline=\nfile=");
        const struct {
            const char *name;
            const char *flow;
            QString keys;
            QString report;
        } flows[] = {
            {"the file box, a path through its completer list", "file",
             QStringLiteral("{Enter}{Ctrl+a}") + kTypedFolder + QStringLiteral("/typed.csv{Enter}"),
             QString(plain).replace(QStringLiteral("file="), QStringLiteral("file=") + kTypedFolder + QStringLiteral("/typed.csv"))},
            {"a drop-down's list, a name typed", "combo", QStringLiteral("{Alt+Down}c002{Enter}"),
             QString(plain).replace(QStringLiteral("C001"), QStringLiteral("C002"))},
            {"a date box's calendar", "calendar", QStringLiteral("{Alt+Down}{Right}{Right}{Down}{Enter}"),
             QString(plain).replace(QStringLiteral("12/10"), QStringLiteral("12/19"))},
            {"a line edit's own menu, closed, typing on", "menu", QStringLiteral("{Menu}{Esc}abc"),
             QString(plain).replace(QStringLiteral("line="), QStringLiteral("line=abc"))},
            {"a tool tip shown, typing on", "tooltip", QStringLiteral("abcdef"),
             QString(plain).replace(QStringLiteral("line="), QStringLiteral("line=abcdef"))},
            {"a progress window's work, the keys for the window after it", "progress", QStringLiteral("{Enter}abc"),
             QString(plain)
                 .replace(QStringLiteral("line="), QStringLiteral("line=abc"))
                 .replace(QStringLiteral("file="), QStringLiteral("file=done"))},
        };
        // Every one of these flows is typed queued, at 12 ms and at 150 ms.
        for (const auto &f : flows) {
            for (int pace : {keypace::kQueued, 12, 150})
                QTest::addRow("%s, %s", f.name, pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                    << QString::fromLatin1(f.flow) << f.keys << f.report << pace;
        }
        // Esc cancels a progress window, as its キャンセル does, and so do
        // Space and Enter on its focused キャンセル (typed once the window
        // shows); the keys typed after them wait for the window after it.
        const QString cancelled = QString(plain)
                                      .replace(QStringLiteral("line="), QStringLiteral("line=abc"))
                                      .replace(QStringLiteral("file="), QStringLiteral("file=cancelled"));
        // Each row expects file=cancelled and line=abc. The Space and Enter rows wait 1500 ms so
        // that the progress window and its focused キャンセル are showing first, and they run only at
        // timed paces.
        const struct {
            const char *name;
            QString keys;
            QList<int> paces;
        } cancels[] = {
            {"a progress window cancelled by Esc", QStringLiteral("{Enter}{Esc}abc"), {keypace::kQueued, 12, 150}},
            {"a progress window cancelled by Space on its キャンセル", QStringLiteral("{Enter}{Wait:1500}{Space}abc"),
             {12, 150}},
            {"a progress window cancelled by Enter on its キャンセル", QStringLiteral("{Enter}{Wait:1500}{Enter}abc"),
             {12, 150}},
        };
        for (const auto &c : cancels) {
            for (int pace : c.paces)
                QTest::addRow("%s, %s", c.name, pace == keypace::kQueued ? "queued" : qPrintable(QStringLiteral("%1 ms").arg(pace)))
                    << QStringLiteral("cancel") << c.keys << cancelled << pace;
        }
    }

    // The parent process only types; the child builds the host and reports on it.
    void keysReachQtsOwnWindows()
    {
        if (!keypace::inChild()) {
            keypace::typeRow(*session);
            return;
        }
        QFETCH(QString, flow);
        // The folder tree is rebuilt for every row, so the completer shows the same entries each
        // time.
        QDir(kTypedFolder).removeRecursively();
        QVERIFY(QDir().mkpath(kTypedFolder));
        // Neighbours, so that the completer has a list to show.
        QVERIFY(QDir().mkpath(kTypedFolder + QStringLiteral("-other")));
        // The folder sits next to bars-po, so a typed "bars-p" has two folders to complete to.
        QVERIFY(QDir().mkpath(QStringLiteral("/tmp/qvx-typeahead-files/bars-pa")));
        auto *host = new QtWindowsHost(flow);
        show(host);
        // The tool tip shows 100 ms after start, over the host, while the keys are still arriving.
        if (flow == QLatin1String("tooltip"))
            QTimer::singleShot(100, host, [host] {
                QToolTip::showText(host->mapToGlobal(host->rect().center()), QStringLiteral("ヒント"), host);
            });
        // The report is read from the host after serve has handled the row's keys.
        keypace::serve(*session, host, [host] { return host->report(); });
    }

    // The parent types the row; the child opens the row's dialog over a fresh program folder and
    // database.
    void keysReachTheWindowThatHasTheKeyboard()
    {
        if (!keypace::inChild()) {
            keypace::typeRow(*session);
            return;
        }
        QFETCH(QString, flow);
        // A fixed clock keeps the date a new slip starts with the same as in the expected reports.
        setFixedNow(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        // The folder is opened before fillDatabase, which writes into it.
        m_folder.emplace();
        fillDatabase();
        // holder owns the dialog, so it is deleted however the row ends, including an early return
        // from QVERIFY.
        std::unique_ptr<QWidget> holder;
        QWidget *first = nullptr;
        std::function<QString()> report;
        if (flow == QLatin1String("shohin")) {
            auto *dlg = new frmShohin;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("SelectableUpdate");
            first = dlg;
            report = [] { return storedRows(QStringLiteral("SELECT 商品ID, 品番, 品名 FROM 商品テーブル WHERE 商品ID = 'P1'")); };
        } else if (flow == QLatin1String("customer")) {
            auto *dlg = new frmCustomer;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("SelectableUpdate");
            first = dlg;
            // Only a customer whose kana was retyped is listed, e.g. "A1|kanaq0|山田商店"; an
            // unchanged table gives an empty report.
            report = [] {
                return storedRows(QStringLiteral("SELECT 顧客ID, 顧客名かな, 顧客名漢字 FROM 顧客テーブル WHERE "
                                                 "顧客名かな NOT IN ('やまだ', 'かわい')"));
            };
        } else if (flow == QLatin1String("slipUpdate")) {
            auto *dlg = new frmDenpyo;
            holder.reset(dlg);
            dlg->strMode = QStringLiteral("SelectableUpdate");
            first = dlg;
            report = [] { return slipLines(5); };
        } else if (flow == QLatin1String("slipNew") || flow == QLatin1String("slipNext")) {
            auto *dlg = new frmDenpyo;
            holder.reset(dlg);
            dlg->strMode = QStringLiteral("New");
            first = dlg;
            const bool next = flow == QLatin1String("slipNext");
            // The new slip is read back as slip 42. slipNext also appends the ID, date and
            // customer boxes that the next slip window shows.
            report = [dlg, next] {
                QString text = slipLines(42);
                if (next)
                    for (const char *name : {"txtDenpyoID", "datNouki", "txtCustomerID"})
                        text += QLatin1Char('\n') + box(dlg, name);
                return text;
            };
        } else if (flow == QLatin1String("slipCopy")) {
            auto *dlg = new frmDenpyoCopy;
            holder.reset(dlg);
            dlg->Mode = QStringLiteral("Copy");
            // The source slip is given zero-padded, as the window holds slip IDs in its boxes.
            dlg->FromDenpyoID = QStringLiteral("000000005");
            first = dlg;
            // Only the destination boxes are reported, as "txtToDenpyoID=6" and "datToNouki=..."
            // lines.
            report = [dlg] { return box(dlg, "txtToDenpyoID") + QLatin1Char('\n') + box(dlg, "datToNouki"); };
        } else if (flow.startsWith(QLatin1String("filter:"))) {
            auto *dlg = new frmFind;
            holder.reset(dlg);
            dlg->ObjectName = QStringLiteral("伝票");
            first = dlg;
            // Shown first, so that the field list's current item and focus are set in an open
            // window; the show() at the end activates it again.
            show(first);
            // The text after "filter:" names the field to select, e.g. "顧客ID".
            const auto found = dlg->tvwSelect->findItems(flow.section(QLatin1Char(':'), 1), Qt::MatchExactly);
            QVERIFY(!found.isEmpty());
            dlg->tvwSelect->setCurrentItem(found.first());
            dlg->tvwSelect->setFocus();
            // Each condition field is reported as "field: cond, cond", and fields are joined by "
            // | ", e.g. "伝票番号: 5～6".
            report = [dlg] {
                QStringList fields;
                for (int i = 0; i < dlg->tvwCondition->topLevelItemCount(); ++i) {
                    QTreeWidgetItem *field = dlg->tvwCondition->topLevelItem(i);
                    QStringList conditions;
                    for (int c = 0; c < field->childCount(); ++c)
                        conditions << field->child(c)->text(0);
                    fields << field->text(0) + QStringLiteral(": ") + conditions.join(QStringLiteral(", "));
                }
                return fields.join(QStringLiteral(" | "));
            };
        } else {
            // Every other flow ("condition") opens the ID input for a customer ID.
            auto *dlg = new frmIDInput;
            holder.reset(dlg);
            dlg->SearchOptionObject = QStringLiteral("Customer");
            dlg->SearchOptionItemName = QStringLiteral("CustomerID");
            first = dlg;
            // OK is printed as 0 or 1 before the result, e.g. "1|A2".
            report = [dlg] { return QStringLiteral("%1|%2").arg(int(dlg->OK())).arg(dlg->ResultString()); };
        }
        show(first);
        // serve runs the row's keys against the shown window and reads report at the end.
        keypace::serve(*session, first, report);
    }
};

int main(int argc, char *argv[])
{
    // Starts the private display and the test object, filling session, or notRunning when no
    // display can be run.
    return runOnPrivateDisplay<tst_TypeAhead>(argc, argv, session, notRunning);
}

#include "tst_typeahead.moc"
