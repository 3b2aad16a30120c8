/*
 * Checks that Qt's own dialogs and text-box menus show Japanese once the program's startup steps
 * have run under the C locale. main() repeats those steps. Each slot then opens a dialog or builds
 * a menu, gathers every visible or announced text with textsOf, and passes the list to english(),
 * which looks for a fixed set of English words. Other slots pin the edit-command captions and ask
 * the translator directly for texts that only appear on some systems.
 */
#include "HangGuard.h"
#include "core/Startup.h"
#include "core/controls/ucJaInput.h"
#include "platform/process/ProcessSettings.h"
#include "platform/report/PrintDialog.h"
#include "platform/ui/QtTextsJa.h"
#include "platform/ui/WindowServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <QContextMenuEvent>

#include <functional>
#include <memory>

namespace {

// Every text of a window that a user reads or a screen reader announces:
// captions, tool tips, tab and group titles, list entries and headers.
QStringList textsOf(QWidget *window)
{
    // The window title counts too; empty entries from widgets without a tool tip or name are
    // dropped at the end.
    QStringList texts{window->windowTitle()};
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Every widget gives its tool tip and accessible name, because a screen reader announces
        // them even when nothing shows them on screen.
        texts << w->toolTip() << w->accessibleName();
        // The else-if chain takes one kind of text per widget. A header is read only when it has a
        // model, through headerData along the header's own orientation.
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        else if (auto *tabs = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < tabs->count(); ++i)
                texts << tabs->tabText(i) << tabs->tabToolTip(i);
        else if (auto *combo = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        else if (auto *header = qobject_cast<QHeaderView *>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                texts << header->model()->headerData(i, header->orientation()).toString();
    }
    // Removing empty strings leaves only real texts for english() and for the failure output.
    texts.removeAll(QString());
    return texts;
}

// The English texts that Qt's Japanese translation leaves, or that the C
// locale's formats give.
const QStringList kEnglish = {"Folder", "Drive", "Dec", "document", "Pages", "Double Sided Printing", "Off",
                              "Long side binding", "Short side binding", "Advanced", "Specify pages"};

// Returns each text that contains any listed word as a substring, once for each word it matches,
// so a text holding two of the words appears twice; an empty result means no English was found.
QStringList english(const QStringList &texts)
{
    QStringList found;
    for (const QString &text : texts)
        for (const QString &word : kEnglish)
            if (text.contains(word))
                found << text;
    return found;
}

// The right-click menu a text box shows, as it would pop up.
using MenuOf = std::function<QMenu *(QWidget *parent)>;

// The captions of a menu's commands, without their keys.
QStringList captions(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions()) {
        if (!action->isSeparator())
            out << action->text().section(QLatin1Char('\t'), 0, 0);
    }
    return out;
}

} // namespace

// Registering MenuOf lets a function serve as a QTest data column.
Q_DECLARE_METATYPE(MenuOf)

// Qt's own dialogs in Japanese under the C locale, set up as main() sets
// up the program.
class tst_QtTexts : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Every later slot depends on Qt's translation being installed first.
        QVERIFY(installQtTranslation());
    }

    void fileBox()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("d")));
        QFile csv(dir.filePath(QStringLiteral("a.csv")));
        QVERIFY(csv.open(QIODevice::WriteOnly));
        csv.write("a,b\r\n");
        csv.close();
        // Set once written: the write would move the time again.
        QVERIFY(csv.open(QIODevice::ReadWrite));
        // The date column must later show this exact time in the slash format, "2025/03/04 10:30".
        QVERIFY(csv.setFileTime(QDateTime(QDate(2025, 3, 4), QTime(10, 30)), QFileDevice::FileModificationTime));
        csv.close();

        QFileDialog box(nullptr, QString(), dir.path(), QStringLiteral("CSV (*.csv)"));
        // The non-native dialog uses Qt's own widgets and QFileSystemModel, which findChild can
        // reach and the translation covers.
        box.setOption(QFileDialog::DontUseNativeDialog);
        // The detail view adds the size, type and date columns whose texts are checked.
        box.setViewMode(QFileDialog::Detail);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box, testsupport::kHangMs));
        auto *model = box.findChild<QFileSystemModel *>();
        QVERIFY(model);
        const QModelIndex folder = model->index(dir.path());
        // The model fills itself in the background, so QTRY waits until both the folder and the
        // file are listed.
        QTRY_COMPARE(model->rowCount(folder), 2);
        QStringList rows;
        for (int row = 0; row < 2; ++row) {
            QStringList columns;
            for (int column = 0; column < model->columnCount(folder); ++column)
                columns << model->index(row, column, folder).data().toString();
            rows << columns.join(QLatin1Char('|'));
        }
        // After sorting, "a.csv|…" comes before "d|…", so row 0 is the file and row 1 the folder.
        rows.sort();
        QVERIFY2(rows.at(0).startsWith(QStringLiteral("a.csv|")), qPrintable(rows.join(QLatin1Char('\n'))));
        QVERIFY2(rows.at(0).contains(QStringLiteral("2025/03/04 10:30")), qPrintable(rows.at(0)));
        // The folder's type column must read フォルダー, the Japanese of "Folder".
        QVERIFY2(rows.at(1).contains(QStringLiteral("|フォルダー|")), qPrintable(rows.at(1)));
        // The model's rows are checked along with the widgets, because column texts are not widget
        // texts.
        const QStringList found = english(textsOf(&box) + rows);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The program's print dialog, and Qt's, which the bare Qt program the
    // typing tests compare with shows.
    void printDialog_data()
    {
        QTest::addColumn<bool>("own");
        QTest::newRow("the program's") << true;
        QTest::newRow("Qt's") << false;
    }
    void printDialog()
    {
        QFETCH(bool, own);
        QPrinter printer;
        std::unique_ptr<QDialog> dialog;
        if (own) {
            report::PrinterList printers;
            // A printer list with one answered entry named "office" gives the program's dialog a
            // known printer to show.
            printers.reach = report::Reach::Answered;
            printers.names = QStringList{QStringLiteral("office")};
            printers.states.resize(1);
            dialog = std::make_unique<report::PrintDialog>(printers, printers.names.first(), QStringLiteral("一覧"), 3,
                                                           nullptr);
        } else {
            // Qt's dialog is built on the QPrinter declared above. Being declared first, that
            // printer is destroyed after the dialog.
            dialog = std::make_unique<QPrintDialog>(&printer);
        }
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get(), testsupport::kHangMs));
        const QStringList texts = textsOf(dialog.get());
        const QStringList found = english(texts);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    // The one-line entry fields build their own menu; Qt's boxes (plain
    // one-line boxes as the grid edits in, the memo, spin and date boxes)
    // build theirs: all of them say the same words.
    void textBoxMenus_data()
    {
        QTest::addColumn<MenuOf>("menuOf");
        QTest::newRow("entry field") << MenuOf([](QWidget *parent) -> QMenu * {
            // The field is parented, so it is deleted with the slot's parent widget.
            auto *field = new ucJaInput(parent);
            // A mouse context-menu event is sent straight to the inner text box so the field
            // builds its menu, which is then looked up as a child of that box.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
            QCoreApplication::sendEvent(field->TextBox(), &event);
            return field->TextBox()->findChild<QMenu *>();
        });
        QTest::newRow("one-line box") << MenuOf([](QWidget *parent) -> QMenu * {
            return (new QLineEdit(parent))->createStandardContextMenu();
        });
        QTest::newRow("memo") << MenuOf([](QWidget *parent) -> QMenu * {
            return (new QPlainTextEdit(parent))->createStandardContextMenu();
        });
        QTest::newRow("rich text box") << MenuOf([](QWidget *parent) -> QMenu * {
            return (new QTextEdit(parent))->createStandardContextMenu();
        });
        QTest::newRow("spin box") << MenuOf([](QWidget *parent) -> QMenu * {
            // Spin and date boxes edit through an inner QLineEdit, so its standard menu is the one
            // checked.
            return (new QSpinBox(parent))->findChild<QLineEdit *>()->createStandardContextMenu();
        });
        QTest::newRow("date box") << MenuOf([](QWidget *parent) -> QMenu * {
            return (new QDateEdit(parent))->findChild<QLineEdit *>()->createStandardContextMenu();
        });
    }
    void textBoxMenus()
    {
        QFETCH(MenuOf, menuOf);
        QWidget parent;
        QMenu *menu = menuOf(&parent);
        QVERIFY(menu);
        // A menu from createStandardContextMenu has no parent here and is deleted by the slot. The
        // entry field's menu has a parent and goes with it.
        std::unique_ptr<QMenu> owned(menu->parent() ? nullptr : menu);
        using ui::EditCommand;
        const QStringList words = {
            ui::editCommandText(EditCommand::Undo),   ui::editCommandText(EditCommand::Redo),
            ui::editCommandText(EditCommand::Cut),    ui::editCommandText(EditCommand::Copy),
            ui::editCommandText(EditCommand::Paste),  ui::editCommandText(EditCommand::Delete),
            ui::editCommandText(EditCommand::SelectAll)};
        // The captions themselves are pinned, so every box cannot quietly agree on some other set
        // of words.
        QCOMPARE(words, QStringList({"元に戻す(&U)", "やり直し(&R)", "切り取り(&T)", "コピー(&C)", "貼り付け(&P)",
                                     "削除(&D)", "すべて選択(&A)"}));
        // Only the first seven entries are compared; any commands a box adds after them are
        // ignored.
        QCOMPARE(captions(menu).mid(0, words.size()), words);
    }

    // The printer properties come up only for a printer of the print system,
    // a drive only on some systems: their texts are asked of the translators
    // as Qt asks them.
    void textsAskedOfTranslators_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("tab") << "QPrintPropertiesWidget" << "Advanced";
        QTest::newRow("duplex") << "QPrintSettingsOutput" << "Double Sided Printing";
        QTest::newRow("off") << "QPrintSettingsOutput" << "Off";
        QTest::newRow("long side") << "QPrintSettingsOutput" << "Long side binding";
        QTest::newRow("short side") << "QPrintSettingsOutput" << "Short side binding";
        QTest::newRow("pages") << "QPrintSettingsOutput" << "Pages";
        QTest::newRow("drive") << "QAbstractFileIconProvider" << "Drive";
    }
    void textsAskedOfTranslators()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        // translate is asked with Qt's own context and source text, the same key those widgets
        // look up, so the displayed text is known without opening them.
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData());
        QVERIFY2(shown != english, qPrintable(shown));
        // Differing from the English is not enough: the translation must contain no Latin letter
        // at all.
        QVERIFY(!shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))));
    }
};

int main(int argc, char *argv[])
{
    // These are the program's own startup steps, in its order: process settings and the Japanese
    // system locale before QApplication exists, window services after it.
    process::prepare();
    useJapaneseSystemLocale();
    QApplication app(argc, argv);
    ui::installWindowServices();
    // Passing argc and argv keeps QtTest's command-line options working.
    tst_QtTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qttexts.moc"
