// Qt's own windows and popups in a bare Qt program: none of the program's
// window services (no key gate, no keyboard return, no frame fitting), only
// Qt. A test types the same flow into it as into the program's windows,
// under the same conditions (an accessibility client listening), to show
// what Qt alone makes of the keys. Started by keypace::type() as its child;
// QVX_BARE_FLOW names the flow:
// - "file": a save box as the program's, in a folder of its own; the file
//   chosen is made, and the report lists the files of the typed folder;
// - "copies": the print dialog; the copies chosen;
// - "combo": a drop-down of three customers, focused; its choice;
// - "calendar": a date box with a calendar, 2026/12/10, focused; its day;
// - "grid": a table of a slip's line columns, its 品名 cell current and
//   focused, edited by the first key typed; the cell's text;
// - "file_menu", "grid_menu": the same save box or table, opened as the
//   program opens its own, from a main window's menu (一覧表 > ファイルへ
//   保存 by Alt+L, S; 編集 > 新規伝票 by Alt+E, S), modal over it;
// - "line": a line edit alone, focused; its text (reported with no
//   accessibility client too: the keys as Qt reads them, as the keyboard
//   map changes).

#include "AccessibilitySession.h"
#include "KeyLag.h"
#include "KeyPace.h"
#include "QtWindowFlows.h"
#include "XSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// The current cell's text: its editor's while it is open.
QString cellText(QTableWidget *grid)
{
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    if (editor && grid->isAncestorOf(editor))
        return editor->text();
    const QTableWidgetItem *item = grid->currentItem();
    return item ? item->text() : QString();
}

// The flow's window: the save box or the print dialog itself, shown first
// (a bare Qt program keeps no key typed while a window opens), or a window
// with a drop-down and a date box.
class BareFlow : public QObject {
public:
    explicit BareFlow(const QString &flow) : m_flow(flow)
    {
        if (flow == QLatin1String("file_menu") || flow == QLatin1String("grid_menu")) {
            auto *main = new QMainWindow;
            main->setCentralWidget(new QWidget);
            m_window.reset(main);
            const bool file = flow == QLatin1String("file_menu");
            QMenu *menu = main->menuBar()->addMenu(file ? QStringLiteral("一覧表(&L)") : QStringLiteral("編集(&E)"));
            QAction *open = menu->addAction(file ? QStringLiteral("ファイルへ保存(&S)") : QStringLiteral("新規伝票(&S)"));
            connect(open, &QAction::triggered, this, [this, main, file] {
                if (file) {
                    std::unique_ptr<QFileDialog> box(saveBox(main));
                    box->exec();
                    return;
                }
                QDialog slip(main);
                auto *layout = new QVBoxLayout(&slip);
                m_grid = lineGrid();
                layout->addWidget(m_grid);
                m_grid->setFocus();
                slip.exec();
            });
            return;
        }
        if (flow == QLatin1String("file")) {
            m_window.reset(saveBox(nullptr));
            return;
        }
        if (flow == QLatin1String("copies")) {
            auto *dialog = new QPrintDialog(&m_printer);
            connect(dialog, &QDialog::accepted, this, [this] { m_copies = QString::number(m_printer.copyCount()); });
            m_window.reset(dialog);
            return;
        }
        if (flow == QLatin1String("line")) {
            m_line = new QLineEdit;
            m_window.reset(m_line);
            m_line->setFocus();
            return;
        }
        if (flow == QLatin1String("grid")) {
            m_grid = lineGrid();
            m_window.reset(m_grid);
            m_grid->setFocus();
            return;
        }
        m_window = std::make_unique<QWidget>();
        m_window->setObjectName(QStringLiteral("bare"));
        auto *layout = new QVBoxLayout(m_window.get());
        m_combo = new QComboBox;
        m_date = new QDateEdit;
        layout->addWidget(m_combo);
        layout->addWidget(m_date);
        m_combo->addItems({QString(), QStringLiteral("C001/山田商店"), QStringLiteral("C002/川井商会"),
                           QStringLiteral("C003/佐藤商事")});
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        m_date->setDate(QDate(2026, 12, 10));
        // Qt's date box opens its calendar by a click on its button only:
        // Alt+Down clicks it, as the program's date box opens it.
        auto *open = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), m_date);
        open->setContext(Qt::WidgetShortcut);
        connect(open, &QShortcut::activated, this, [this] {
            QStyleOptionComboBox option;
            option.initFrom(m_date);
            option.editable = true;
            option.subControls = QStyle::SC_All;
            QTest::mousePress(m_date, Qt::LeftButton, {},
                              m_date->style()
                                  ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, m_date)
                                  .center());
        });
        (flow == QLatin1String("combo") ? static_cast<QWidget *>(m_combo) : m_date)->setFocus();
    }

    // As the program's save box: a new name, a CSV file by default.
    QFileDialog *saveBox(QWidget *parent)
    {
        auto *box = new QFileDialog(parent);
        box->setAcceptMode(QFileDialog::AcceptSave);
        box->setFileMode(QFileDialog::AnyFile);
        box->setNameFilters({QStringLiteral("CSV (*.csv)")});
        box->setDefaultSuffix(QStringLiteral("csv"));
        box->setDirectory(QDir::current());
        box->selectFile(QStringLiteral("一覧.csv"));
        connect(box, &QFileDialog::fileSelected, this, [](const QString &path) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        });
        return box;
    }

    // 商品ID, 品番, 品名, 単価, 数量, 単位, 金額, 備考.
    static QTableWidget *lineGrid()
    {
        auto *grid = new QTableWidget(3, 8);
        grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked);
        grid->setCurrentCell(0, 2);
        return grid;
    }

    std::function<QString()> reading() const
    {
        if (m_flow.startsWith(QLatin1String("file")))
            return qtflows::fileName;
        if (m_flow == QLatin1String("copies"))
            return qtflows::copies;
        if (m_flow == QLatin1String("combo"))
            return [combo = m_combo] { return qtflows::listItem(combo); };
        if (m_flow == QLatin1String("grid"))
            return [grid = m_grid] { return cellText(grid); };
        if (m_flow == QLatin1String("line"))
            return [line = m_line] { return line->text(); };
        if (m_flow == QLatin1String("grid_menu"))
            return [this] { return m_grid && m_grid->isVisible() ? cellText(m_grid) : QString(); };
        return [date = m_date] { return qtflows::day(date); };
    }

    QString report() const
    {
        if (m_flow.startsWith(QLatin1String("file")))
            return qtflows::savedTypedFiles();
        if (m_flow == QLatin1String("copies"))
            return QStringLiteral("copies=") + m_copies;
        if (m_flow == QLatin1String("combo"))
            return m_combo->currentText();
        if (m_flow.startsWith(QLatin1String("grid")))
            return m_grid ? cellText(m_grid) : QStringLiteral("no grid");
        if (m_flow == QLatin1String("line"))
            return m_line->text();
        return m_date->date().toString(QStringLiteral("yyyy/MM/dd"));
    }

    QWidget *window() const { return m_window.get(); }

private:
    QString m_flow;
    QPrinter m_printer;
    QString m_copies;
    QComboBox *m_combo = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_line = nullptr;
    QPointer<QTableWidget> m_grid;
    // Goes first, before the printer its dialog prints on.
    std::unique_ptr<QWidget> m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    XSession session;
    if (const QString failure = session.join(); !failure.isEmpty()) {
        std::fprintf(stderr, "keypace: %s\n", qPrintable(failure));
        return 1;
    }
    QApplication app(argc, argv);
    const QString flow = qEnvironmentVariable("QVX_BARE_FLOW");
    // The child's own temporary folder: nothing of an earlier row is there.
    if (flow.startsWith(QLatin1String("file")) && (!QDir::setCurrent(QDir::tempPath()) || !qtflows::makeTypedFolders())) {
        std::fprintf(stdout, "keypace: cannot make the typed folders\n");
        return 1;
    }
    BareFlow bare(flow);
    bare.window()->show();
    bare.window()->activateWindow();
    const bool bridge = AccessibilitySession::bridgeOn();
    if (flow == QLatin1String("line"))
        keypace::serve(session, bare.window(), [&bare] { return bare.report(); });
    keylag::watch(bare.reading());
    keypace::serve(session, bare.window(), [&bare, bridge] {
        return bridge ? bare.report() + keylag::report() : QStringLiteral("accessibility off");
    });
}
