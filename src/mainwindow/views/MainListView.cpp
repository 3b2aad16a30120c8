/*
 * A QTreeView over its own MainListModel, set up as a flat, never-edited list that selects whole
 * rows. Its key and mouse handlers turn Enter, double click, Delete, Escape, F2, the Menu key and
 * right clicks into signals, and they hold back what the window does itself. Selection helpers
 * read rows from the selection ranges. textsNearCurrent and makeCurrentByText let a list reloaded
 * after a deletion put its current row back near where it was.
 */
#include "mainwindow/views/MainListView.h"

#include "mainwindow/views/MainListModel.h"

#include <algorithm>

#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

MainListView::MainListView(const QString &name, QWidget *parent) : QTreeView(parent), m_model(new MainListModel(this))
{
    setObjectName(name);
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    // Columns keep their own widths: the last is not stretched to the view, none can be moved, and
    // any may be sized down to zero.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setMinimumSectionSize(0);
}

void MainListView::setListViewMode(int mode)
{
    // Modes outside 0 to 3 become the report mode.
    m_viewMode = mode >= 0 && mode <= 3 ? mode : 3;
    const bool report = m_viewMode == 3;
    setHeaderHidden(!report);
    // Column 0 always shows; the others only in report mode.
    for (int column = 1; column < m_model->columnCount(); ++column)
        setColumnHidden(column, !report);
    const int icon = m_viewMode == 0 ? 32 : 16;
    setIconSize(QSize(icon, icon));
}

int MainListView::rowCountShown() const
{
    return m_model->rowCount();
}

QList<int> MainListView::selectedRowNumbers() const
{
    // Read from the selection's ranges: asking the selection model for its
    // rows checks every row against every range, which takes minutes once
    // a long list is selected row by row.
    QList<int> rows;
    // With no model no range spans every column, so each row gets checked on its own.
    const int lastColumn = model() ? model()->columnCount() - 1 : -1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (range.parent().isValid())
            continue;
        // A range reaching from column 0 to the last column selects its rows outright; a narrower
        // range needs the per-row check.
        const bool wholeRows = range.left() <= 0 && range.right() >= lastColumn;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (wholeRows || selectionModel()->isRowSelected(row, QModelIndex()))
                rows.append(row);
        }
    }
    // The same row may stand in several ranges, as over different columns; sorting and dropping
    // repeats gives each row once, ascending.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int MainListView::currentRowNumber() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

int MainListView::selectedItemRow() const
{
    const int current = currentRowNumber();
    if (current >= 0)
        return current;
    const QList<int> rows = selectedRowNumbers();
    return rows.isEmpty() ? -1 : rows.first();
}

QStringList MainListView::textsNearCurrent() const
{
    const int current = currentRowNumber();
    if (current < 0)
        return {};
    QStringList texts{m_model->text(current)};
    const auto walk = [&](int from, int step) {
        // Each row is added before it is tested, so the first unselected row is included and then
        // ends the walk: with row 5 current, rows 6 and 7 selected and row 8 not, the texts are 5,
        // 6, 7, 8, then the rows above in the same way.
        for (int row = from; row >= 0 && row < rowCountShown(); row += step) {
            texts << m_model->text(row);
            if (!selectionModel()->isRowSelected(row, QModelIndex()))
                return;
        }
    };
    walk(current + 1, 1);
    walk(current - 1, -1);
    return texts;
}

bool MainListView::makeCurrentByText(const QStringList &texts)
{
    // One pass over the list, however long, keeping the nearest text found.
    QHash<QString, qsizetype> rank;
    // Filled from the end, so a text given twice keeps its first and nearest rank.
    for (qsizetype i = texts.size() - 1; i >= 0; --i)
        rank.insert(texts.at(i), i);
    int best = -1;
    qsizetype bestRank = texts.size();
    // The scan stops once rank 0, the best possible, has been found.
    for (int row = 0; row < rowCountShown() && bestRank > 0; ++row) {
        const auto it = rank.constFind(m_model->text(row));
        if (it != rank.constEnd() && it.value() < bestRank) {
            best = row;
            bestRank = it.value();
        }
    }
    if (best < 0)
        return false;
    const QModelIndex index = m_model->index(best, 0);
    // That row becomes current and the only selection, as a whole row.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(index);
    return true;
}

void MainListView::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool MainListView::multiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

void MainListView::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on an empty list is taken but opens nothing.
        if (rowCountShown() > 0)
            emit openRequested();
        return;
    case Qt::Key_Delete:
        emit deletePressed();
        return;
    case Qt::Key_Escape:
        emit escapePressed();
        return;
    case Qt::Key_F2:
        emit f2Pressed();
        return;
    case Qt::Key_Menu:
        requestKeyboardMenu();
        return;
    case Qt::Key_F10:
        // Only Shift alone with F10 opens the menu; other F10 combinations go on to the tree view.
        if (event->modifiers() == Qt::ShiftModifier) {
            requestKeyboardMenu();
            return;
        }
        break;
    default:
        break;
    }
    // Select all and copy are the window's commands, not the list's own.
    if (event->modifiers() & Qt::ControlModifier) {
        if (event->key() == Qt::Key_A || event->key() == Qt::Key_C)
            return;
    }
    QTreeView::keyPressEvent(event);
}

void MainListView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rowCountShown() > 0) {
        emit openRequested();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

void MainListView::mouseReleaseEvent(QMouseEvent *event)
{
    // The base handler runs first, so the right-clicked row is selected before the signal.
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton)
        emit contextMenuReleased(event->globalPosition().toPoint());
}

void MainListView::contextMenuEvent(QContextMenuEvent *event)
{
    // The window system may report the Menu key as a request of its own
    // beside the key press, which opens the menu already; the mouse opens
    // it on the button's release.
    event->accept();
}

void MainListView::requestKeyboardMenu()
{
    // The commands act on the current row: the user sees the one they act on.
    const QModelIndex current = currentIndex();
    if (current.isValid())
        scrollTo(current);
    // The rectangle of an invalid index is not valid, which sends the menu to the list's top left
    // below.
    QRect row = visualRect(current);
    if (!row.isValid()) {
        emit keyboardMenuRequested(QRect(viewport()->mapToGlobal(QPoint(0, 0)), QSize()));
        return;
    }
    // The whole width of the row, its columns beyond the first included.
    row.setLeft(0);
    row.setRight(viewport()->width() - 1);
    emit keyboardMenuRequested(QRect(viewport()->mapToGlobal(row.topLeft()), row.size()));
}

void MainListView::focusOutEvent(QFocusEvent *event)
{
    QTreeView::focusOutEvent(event);
    // Emitted after the base handler has dealt with the focus change.
    emit focusLost();
}

void MainListView::keyboardSearch(const QString &search)
{
    Q_UNUSED(search); // the window discards typed characters
}
