#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>

// The flows typed into Qt's own windows and popups, the same for the
// program's windows and for a bare Qt program's: what their boxes show
// while the keys come (keylag::watch()), the empty text while the box is not
// shown, and what a flow leaves.
namespace qtflows {

template <class Window>
Window *shownWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *window = qobject_cast<Window *>(w); window && window->isVisible())
            return window;
    return nullptr;
}

// The name box of the file box shown.
inline QString fileName()
{
    auto *box = shownWindow<QFileDialog>();
    auto *name = box ? box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
    return name ? name->text() : QString();
}

// The item of a drop-down's list that its keyboard search is on while the
// list is open; else the drop-down's own.
inline QString listItem(QComboBox *combo)
{
    if (!combo)
        return QString();
    QAbstractItemView *list = combo->view();
    if (list->isVisible())
        return list->currentIndex().data().toString();
    return combo->currentText();
}

// The copies box of the print dialog shown (the program's or Qt's: both
// name it so).
inline QString copies()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible())
            continue;
        if (auto *box = dialog->findChild<QSpinBox *>(QStringLiteral("copies")); box && box->isVisible())
            return box->text();
    }
    return QString();
}

// The day chosen in a date box's calendar while it is open; else the box's.
inline QString day(QDateEdit *box)
{
    if (!box)
        return QString();
    const QCalendarWidget *calendar = box->calendarWidget();
    const QDate date = calendar && calendar->isVisible() ? calendar->selectedDate() : box->date();
    return date.toString(QStringLiteral("yyyy/MM/dd"));
}

// The folder a path is typed into the file box under, relative to the
// current folder, where the box opens: its folders one below the other
// beside neighbours, so that the box's completer list shows as each is
// typed.
inline const QString kTypedFolder = QStringLiteral("bars-po");

inline bool makeTypedFolders()
{
    return QDir().mkpath(kTypedFolder + QStringLiteral("/list")) && QDir().mkpath(kTypedFolder + QStringLiteral("/list-other"))
           && QDir().mkpath(QStringLiteral("bars-pa"));
}

// The files under `root`, a relative path a line, and what a file box or
// message box still open shows.
inline QString savedFiles(const QString &root)
{
    QStringList lines;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        lines << QDir(root).relativeFilePath(it.next());
    lines.sort();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible())
            continue;
        if (auto *box = qobject_cast<QFileDialog *>(w))
            if (auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                lines << QStringLiteral("file box open: ") + name->text();
        if (auto *message = qobject_cast<QMessageBox *>(w))
            lines << QStringLiteral("message: ") + message->text();
    }
    return lines.join(QLatin1Char('\n'));
}

// The same for the typed folder in the current folder.
inline QString savedTypedFiles()
{
    return savedFiles(QDir::current().filePath(kTypedFolder));
}

} // namespace qtflows
