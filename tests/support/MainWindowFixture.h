#pragma once

#include "TestSupport.h"

#include "core/DateValue.h"
#include "core/Startup.h"
#include "mainwindow/commands/MainCommands.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QtTest>
#include <memory>

namespace testsupport {

// The main window over a fresh program folder, for one test function:
// start() in init(), open() where the test wants the window, stop() in
// cleanup().
class MainWindowFixture {
public:
    // The day most suites fix as today: 2026/12/09 10:00.
    static QDateTime today() { return QDateTime(QDate(2026, 12, 9), QTime(10, 0)); }

    // Fixes today (an invalid date leaves the real clock) and opens a fresh
    // program folder as a successful start-up does.
    void start(const QDateTime &now = today())
    {
        setFixedNow(now);
        folder = std::make_unique<ProgramFolder>();
        folder->open();
    }

    // The window as the program opens it: loaded, with its commands, and
    // activated (the first list shown) unless the test shows it itself.
    void open(bool activate = true)
    {
        form = std::make_unique<frmMainForm>();
        QVERIFY(form->Form_Load());
        commands = new MainCommands(form.get());
        if (activate)
            form->Form_Activate();
    }

    // The window shown on the list of a tree node, the active window, the
    // list holding the focus.
    void showList(const QString &node)
    {
        form->SelectTreeNode(node);
        form->show();
        QApplication::setActiveWindow(form.get());
        form->lvwList->setFocus();
    }

    // The window first, while the database it saves to is still open; then
    // the database, the message answers, the folder and the clock.
    void stop()
    {
        form.reset();
        commands = nullptr;
        CloseDatabase();
        ui::setMessageResponder({});
        folder.reset();
        setFixedNow(QDateTime());
    }

    // The texts of one column of the main list, top to bottom.
    QStringList column(int col = 0) const
    {
        QStringList texts;
        const MainListModel *model = form->lvwList->listModel();
        for (int row = 0; row < model->rowCount(); ++row)
            texts << model->text(row, col);
        return texts;
    }

    // Selects these rows of the main list as Ctrl+click does, the last one
    // current.
    void selectRows(const QList<int> &rows)
    {
        MainListView *list = form->lvwList;
        list->selectionModel()->clearSelection();
        for (int row : rows) {
            const QModelIndex index = list->listModel()->index(row, 0);
            list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
            list->selectionModel()->select(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }

    // Selects the rows whose first column reads these texts, in the order
    // given; every text must be listed.
    void selectTexts(const QStringList &texts)
    {
        const QStringList shown = column(0);
        QList<int> rows;
        for (const QString &text : texts) {
            const int row = int(shown.indexOf(text));
            QVERIFY2(row >= 0, qPrintable(text));
            rows << row;
        }
        selectRows(rows);
    }

    std::unique_ptr<ProgramFolder> folder;
    std::unique_ptr<frmMainForm> form;
    MainCommands *commands = nullptr; // owned by the window
};

} // namespace testsupport
