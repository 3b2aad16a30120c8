/*
 * A table view with spreadsheet-style numbering: row 0 is the heading row, data rows count from 1,
 * and column 0 is a fixed column. Cell texts live in GridModel, and every public row number maps
 * to model row minus one. Editing starts only through EditCell. The delegate's createEditor
 * records the editor and its cell through editorCreated; closeEditor clears them. While an editor
 * is open, the grid filters the editor's keys and input-method commits. Movement keys commit the
 * edit, and each typed character passes through typedCharacter, which may change or refuse it. The
 * owner is kept informed through signals. The flags m_committing, m_closingEditor and
 * m_passingCommit stop re-entry and keep internal focus changes from being reported as arrivals.
 */
#include "platform/grid/FlexGrid.h"

#include "platform/text/TypedText.h"
#include "platform/ui/EntryRule.h"
#include "platform/ui/GuardedLineEdit.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <charconv>
#include <cmath>
#include <optional>

namespace grid {

// The cells as texts, row-major; column 0 is the fixed column.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(QObject *parent) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_cols; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        // Display and edit roles return the same stored text.
        case Qt::EditRole: return m_rows[index.row()][index.column()];
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(index));
        case Qt::BackgroundRole:
            // The fixed column is drawn in the button colours, like a header.
            return index.column() == 0 ? QVariant(QApplication::palette().button()) : QVariant();
        case Qt::ForegroundRole:
            if (index.column() == 0)
                return QApplication::palette().buttonText();
            // With no foreground brush set (NoBrush), the view's default text colour is used.
            return m_foreground.style() == Qt::NoBrush ? QVariant() : QVariant(m_foreground);
        default: return {};
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // The store goes through setText, so writing back an unchanged text emits nothing.
        setText(index.row(), index.column(), value.toString());
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        // Only horizontal headings exist; the vertical header is hidden.
        if (orientation != Qt::Horizontal || section < 0 || section >= m_cols)
            return {};
        if (role == Qt::DisplayRole)
            return m_headings.value(section);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // The fixed column can neither become current nor be selected.
        if (!index.isValid() || index.column() == 0)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // m_editable.value gives false outside its range, so a column never marked editable cannot
        // be edited.
        if (m_editable.value(index.column()))
            f |= Qt::ItemIsEditable;
        return f;
    }

    Qt::Alignment alignment(const QModelIndex &index) const
    {
        const Qt::Alignment a = m_alignments.value(index.column());
        // An explicit column alignment wins; vertical centring is always added.
        if (a != Qt::Alignment())
            return a | Qt::AlignVCenter;
        // General: numbers to the right, text to the left.
        const QString &text = m_rows[index.row()][index.column()];
        bool number = false;
        QString plain = text;
        // Commas are ignored when judging: "1,234" aligns right, while "A-1" aligns left.
        plain.remove(QLatin1Char(','));
        plain.toDouble(&number);
        return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }

    void setCols(int cols)
    {
        beginResetModel();
        // At least one column is always kept, so the fixed column exists.
        m_cols = std::max(cols, 1);
        for (auto &row : m_rows)
            row.resize(m_cols);
        // The per-column vectors follow the column count, so the setters' range checks against
        // Cols() also keep their indexing in range.
        m_headings.resize(m_cols);
        m_alignments.resize(m_cols);
        m_editable.resize(m_cols);
        m_halfWidth.resize(m_cols);
        endResetModel();
    }

    void setRowCount(int rows)
    {
        // The count is of data rows only; the heading row is not in the model.
        rows = std::max(rows, 0);
        const int now = int(m_rows.size());
        if (rows < now) {
            beginRemoveRows({}, rows, now - 1);
            m_rows.resize(rows);
            endRemoveRows();
        } else if (rows > now) {
            beginInsertRows({}, now, rows - 1);
            // New rows come with m_cols empty texts.
            m_rows.resize(rows, QVector<QString>(m_cols));
            endInsertRows();
        }
    }

    void insertRowAt(int row, const QString &fixedText)
    {
        beginInsertRows({}, row, row);
        QVector<QString> cells(m_cols);
        // Only the fixed column of an inserted row gets a text.
        cells[0] = fixedText;
        m_rows.insert(m_rows.begin() + row, cells);
        endInsertRows();
    }

    void removeRowAt(int row)
    {
        beginRemoveRows({}, row, row);
        m_rows.erase(m_rows.begin() + row);
        endRemoveRows();
    }

    void moveRowTo(int from, int to)
    {
        if (from == to)
            return;
        // Qt counts the destination before the move.
        beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
        // The row is copied before the erase, because a reference into m_rows would no longer be
        // valid. Moving row 0 to 2 tells Qt destination 3, then erases row 0 and inserts the copy
        // at 2.
        auto cells = m_rows[from];
        m_rows.erase(m_rows.begin() + from);
        m_rows.insert(m_rows.begin() + to, cells);
        endMoveRows();
    }

    const QString &text(int row, int col) const { return m_rows[row][col]; }
    void setText(int row, int col, const QString &text)
    {
        QString &cell = m_rows[row][col];
        // No dataChanged is emitted when the text is unchanged.
        if (cell == text)
            return;
        cell = text;
        const QModelIndex i = index(row, col);
        emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
    }

    // Per-column settings, indexed by column and set directly by FlexGrid and read by the
    // delegate.
    QVector<QString> m_headings;
    QVector<Qt::Alignment> m_alignments;
    QVector<bool> m_editable;
    QVector<bool> m_halfWidth;
    QBrush m_foreground;

private:
    std::vector<QVector<QString>> m_rows;
    int m_cols = 1;
};

// Plain one-line editors without a frame, their text selected on opening.
class GridDelegate : public QStyledItemDelegate {
public:
    explicit GridDelegate(FlexGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new ui::GuardedLineEdit(parent);
        editor->setFrame(false);
        // A half-width column keeps the input method out, as the ID and
        // number fields do, and takes a paste whole or not at all.
        const bool halfWidth = m_grid->m_model->m_halfWidth.value(index.column());
        // The input method is kept out of half-width columns.
        editor->setInputMethodKeptOut(halfWidth);
        if (halfWidth) {
            FlexGrid *grid = m_grid;
            // A paste is judged character by character through the grid's typed-character rules.
            editor->setPasteRule([grid](const QString &pasted, int) { return grid->judgePasted(pasted); });
        }
        // A cell holds one line of text, as a field keeps it.
        editor->setValidator(new ui::EntryRule(editor, m_grid->m_model->m_halfWidth.value(index.column())));
        editor->setAlignment(m_grid->m_model->alignment(index) & Qt::AlignHorizontal_Mask);
        // The grid learns of the editor and its cell here, before the view's edit call returns.
        m_grid->editorCreated(editor, index);
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        line->setText(index.data(Qt::EditRole).toString());
        // The text is selected, so the first key typed replaces it.
        line->selectAll();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QLineEdit *>(editor)->text(), Qt::EditRole);
    }

protected:
    // The window losing the activation for a while (another program's
    // window, the window manager activating it late) ends no edit: the
    // editor keeps its text and caret for the keys typed next.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning false lets the event reach the editor without the delegate's handling, so its
        // usual commit and close on focus loss does not happen here.
        if (event->type() == QEvent::FocusOut
            && static_cast<QFocusEvent *>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    FlexGrid *m_grid;
};

FlexGrid::FlexGrid(QWidget *parent) : QTableView(parent), m_model(new GridModel(this))
{
    setModel(m_model);
    setItemDelegate(new GridDelegate(this));
    // The view opens no editor by itself; editing starts only through EditCell.
    setEditTriggers(NoEditTriggers);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    // With tab navigation off, Tab leaves the grid instead of moving between cells.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setMinimumSectionSize(1);
    // Mouse presses on the header are watched, to tell a user's drag from a programmatic width
    // change.
    horizontalHeader()->viewport()->installEventFilter(this);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int col, int, int) {
        // Only resizes during a mouse press count. A drag over column 3 fires many sectionResized
        // signals but leads to one columnResized(3), sent on release.
        if (m_headerPressed)
            m_resizedColumn = col;
    });
    // The current cell moves are reported as cellLeft and cellEntered in public row numbering.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FlexGrid::currentMoved);
    connect(this, &QAbstractItemView::clicked, this, [this] { emit cellClicked(); });
}

FlexGrid::~FlexGrid()
{
    // The editor's focus-out must not reach a half-destroyed grid.
    if (m_editor)
        m_editor->removeEventFilter(this);
    horizontalHeader()->viewport()->removeEventFilter(this);
}

// The count includes the fixed column.
int FlexGrid::Cols() const { return m_model->columnCount(); }
void FlexGrid::setCols(int cols) { m_model->setCols(cols); }

void FlexGrid::setHeading(int col, const QString &text)
{
    if (col < 0 || col >= Cols())
        return;
    m_model->m_headings[col] = text;
    emit m_model->headerDataChanged(Qt::Horizontal, col, col);
}

void FlexGrid::setColumnAlignment(int col, Qt::Alignment alignment)
{
    if (col >= 0 && col < Cols())
        m_model->m_alignments[col] = alignment;
}

void FlexGrid::setColumnEditable(int col, bool editable)
{
    if (col >= 0 && col < Cols())
        m_model->m_editable[col] = editable;
}

void FlexGrid::setColumnHalfWidth(int col, bool halfWidth)
{
    if (col >= 0 && col < Cols())
        m_model->m_halfWidth[col] = halfWidth;
}

// The heading row is counted in: three data rows give 4.
int FlexGrid::Rows() const { return m_model->rowCount() + 1; }

void FlexGrid::setRows(int rows)
{
    // Rows going away take an open edit with them, unstored.
    if (isEditing() && editRow() >= rows)
        cancelEdit();
    // setRows(4) leaves three model rows.
    m_model->setRowCount(rows - 1);
}

void FlexGrid::AddItem(const QString &fixedText, int row)
{
    // A row outside 1..Rows()-1 appends at the end. With Rows() at 4, AddItem(t, 2) inserts at
    // model row 1, becoming row 2, and AddItem(t, 0) appends as row 4.
    const int at = row < 1 || row > Rows() - 1 ? Rows() - 1 : row - 1;
    m_model->insertRowAt(at, fixedText);
}

void FlexGrid::RemoveItem(int row)
{
    // The heading row and rows out of range are ignored.
    if (row < 1 || row >= Rows())
        return;
    if (isEditing() && editRow() == row)
        cancelEdit();
    m_model->removeRowAt(row - 1);
}

void FlexGrid::moveRow(int from, int to)
{
    if (from < 1 || from >= Rows() || to < 1 || to >= Rows())
        return;
    // Both rows are in public numbering: moveRow(1, 3) moves model row 0 to model row 2.
    m_model->moveRowTo(from - 1, to - 1);
}

int FlexGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // 0 when no cell is current.
    return i.isValid() ? i.row() + 1 : 0;
}

int FlexGrid::Col() const
{
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.column() : 0;
}

void FlexGrid::setCurrentCell(int row, int col)
{
    // The heading row and the fixed column can never become current.
    if (row < 1 || row >= Rows() || col < 1 || col >= Cols())
        return;
    // An open edit is committed before the current cell moves.
    commitEdit();
    selectionModel()->setCurrentIndex(m_model->index(row - 1, col), QItemSelectionModel::ClearAndSelect);
}

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (row == 0)
        return col >= 0 && col < Cols() ? m_model->m_headings.value(col) : QString();
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return QString();
    return m_model->text(row - 1, col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString &text)
{
    if (row == 0) {
        setHeading(col, text);
        return;
    }
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return;
    m_model->setText(row - 1, col, text);
}

namespace {
// A cell of digits with an optional leading minus, thousands commas and a
// decimal point ("-1,234.5"), read without copying the text; nothing for
// any other text, which takes the general reading.
std::optional<double> plainNumber(const QString &text)
{
    // Text longer than 64 accepted characters takes the general reading.
    char digits[64];
    std::size_t n = 0;
    bool point = false;
    bool digit = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u',')
            continue;
        if (c >= u'0' && c <= u'9')
            digit = true;
        else if (c == u'.' && !point)
            point = true;
        else if (!(c == u'-' && n == 0 && i == 0))
            return std::nullopt;
        if (n == sizeof digits)
            return std::nullopt;
        digits[n++] = char(c);
    }
    if (!digit)
        return std::nullopt;
    double value = 0;
    // from_chars reads "-1234.5" without regard to the locale. A result that is not finite is
    // refused.
    const auto [end, error] = std::from_chars(digits, digits + n, value);
    if (error != std::errc() || end != digits + n || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

double FlexGrid::ValueMatrix(int row, int col) const
{
    // Fast path for plain numbers. Otherwise, after removing commas and trimming, a trailing minus
    // negates: "1,234-" gives -1234. Text that does not parse, or is not finite, reads as 0.
    QString text = TextMatrix(row, col);
    if (const std::optional<double> value = plainNumber(text))
        return *value;
    text.remove(QLatin1Char(','));
    text = text.trimmed();
    bool negative = false;
    if (text.endsWith(QLatin1Char('-')) && !text.startsWith(QLatin1Char('-'))) {
        negative = true;
        text.chop(1);
    }
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    return negative ? -v : v;
}

int FlexGrid::ColWidth(int col) const { return columnWidth(col); }
void FlexGrid::setColWidth(int col, int pixels) { setColumnWidth(col, pixels); }

void FlexGrid::setForeColor(const QColor &color)
{
    m_model->m_foreground = QBrush(color);
    // Only data rows exist in the model; the heading colours are unaffected.
    if (m_model->rowCount() > 0)
        emit m_model->dataChanged(m_model->index(0, 0), m_model->index(m_model->rowCount() - 1, Cols() - 1),
                                  {Qt::ForegroundRole});
}

void FlexGrid::EditCell()
{
    const QModelIndex i = currentIndex();
    // Only a current cell in an editable column can be edited.
    if (!i.isValid() || !(m_model->flags(i) & Qt::ItemIsEditable))
        return;
    if (isEditing()) {
        // An edit already open on this cell stays open; one on another cell is committed first.
        if (m_editIndex == QPersistentModelIndex(i))
            return;
        commitEdit();
    }
    // An editor that went with its row leaves no edit behind.
    if (state() == EditingState && !isEditing())
        setState(NoState);
    // The public edit routes to the virtual edit(index, trigger, event) below, which wires up the
    // editor.
    QTableView::edit(i);
}

bool FlexGrid::isEditing() const
{
    return m_editor != nullptr && m_editIndex.isValid();
}

void FlexGrid::commitEdit()
{
    if (!isEditing() || m_committing)
        return;
    QLineEdit *editor = m_editor;
    // Storing can run the owner's handlers, which may close the editor or open another. Only the
    // editor this call started with is closed.
    commitData(editor);
    if (m_editor == editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void FlexGrid::cancelEdit()
{
    if (!isEditing())
        return;
    // RevertModelCache closes the editor without storing its text.
    closeEditor(m_editor, QAbstractItemDelegate::RevertModelCache);
}

bool FlexGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    const bool opened = QTableView::edit(index, trigger, event);
    if (opened && m_editor) {
        // Installed after the view's own filter, so the owner sees each key
        // before the delegate acts on Enter, Tab or Esc.
        m_editor->installEventFilter(this);
        emit editStarted(editRow(), editCol());
    }
    return opened;
}

void FlexGrid::editorCreated(QLineEdit *editor, const QModelIndex &index)
{
    m_editor = editor;
    m_editIndex = index;
}

void FlexGrid::commitData(QWidget *editor)
{
    // An editor that is not the current one, or a re-entrant store, is ignored.
    if (m_committing || editor != m_editor)
        return;
    m_committing = true;
    // The cell is read before storing. editCommitted is emitted after the store, so handlers read
    // the new text.
    const int row = editRow();
    const int col = editCol();
    QTableView::commitData(editor);
    m_committing = false;
    emit editCommitted(row, col);
}

void FlexGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == m_editor) {
        // The filter is removed and the pointer cleared before the view closes the editor, so
        // isEditing is already false during the close.
        editor->removeEventFilter(this);
        m_editor = nullptr;
    }
    // The focus coming back from the editor is no arrival from outside.
    m_closingEditor = true;
    // The view hands focus back to itself while closing; focusInEvent reads the flag to skip
    // reporting it.
    QTableView::closeEditor(editor, hint);
    m_closingEditor = false;
}

void FlexGrid::currentMoved(const QModelIndex &current, const QModelIndex &previous)
{
    // A previous cell whose row has been removed reports no cellLeft.
    if (previous.isValid() && previous.row() < m_model->rowCount())
        emit cellLeft(previous.row() + 1, previous.column());
    if (current.isValid())
        emit cellEntered(current.row() + 1, current.column());
}

void FlexGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // The keypad modifier is dropped, so keypad keys report like the main keyboard.
    emit keyDown(key, event->modifiers() & ~Qt::KeypadModifier);
    // A key of 0 is accepted and goes no further.
    if (key == 0) {
        event->accept();
        return;
    }
    // Enter belongs to the owner; the view would only report activation.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    const Qt::FocusReason reason = event->reason();
    // Only focus arriving from outside is reported; not window activation, a popup closing, or an
    // editor closing.
    if (m_closingEditor || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    emit focusReceived();
}

bool FlexGrid::editorKey(QKeyEvent *event)
{
    const int row = editRow();
    const int col = editCol();
    int key = event->key();
    // As in keyPressEvent, the keypad modifier is dropped and a key of 0 is swallowed.
    emit editorKeyDown(row, col, key, event->modifiers() & ~Qt::KeypadModifier);
    if (key == 0)
        return true;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The grid's own movement, as without an editor.
        const int target = row + (event->key() == Qt::Key_Up ? -1 : 1);
        // The edit is committed even when no move follows. Up on row 1 aims at row 0, which
        // setCurrentCell refuses, so the cell stays.
        commitEdit();
        if (target >= 1 && target < Rows())
            setCurrentCell(target, col);
        return true;
    }
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab leaves the grid for the next control.
        commitEdit();
        // After committing, a fresh Tab goes to the grid itself, as if no editor had been open.
        QKeyEvent tab(QEvent::KeyPress, event->key(), event->modifiers());
        QApplication::sendEvent(this, &tab);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The owner moves on by itself; a plain commit is all that is left.
        commitEdit();
        return true;
    default: break;
    }
    const QString text = event->text();
    // Only a single printable character without Ctrl or Alt is judged; any other key goes to the
    // editor unchanged.
    if (text.size() == 1 && text.at(0).isPrint()
        && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = typedCharacter(row, col, text.at(0));
        // A refused character is swallowed.
        if (c.isNull())
            return true;
        // A changed character is inserted in its new form, in place of the key. An unchanged one
        // is left to the editor.
        if (c != text.at(0)) {
            if (m_editor)
                m_editor->insert(QString(c));
            return true;
        }
    }
    return false;
}

QChar FlexGrid::typedCharacter(int row, int col, QChar c)
{
    // In a half-width column, a character is converted first and refused if it is still not
    // half-width.
    if (m_model->m_halfWidth.value(col)) {
        c = text::halfWidthForm(c);
        // Kana, kanji and the like have no half-width form: refused.
        if (!text::isHalfWidth(c))
            return QChar();
    }
    // The owner sees the character as it will be entered.
    emit editorKeyPress(row, col, c);
    return c;
}

ui::PasteVerdict FlexGrid::judgePasted(const QString &pasted)
{
    // Each character as if typed; the cell's limit cuts the text once the
    // edit is stored, as it does typed text.
    const int row = editRow();
    const int col = editCol();
    // Each pasted character goes through typedCharacter, so a paste keeps the same rules as
    // typing.
    return ui::judgePaste(pasted, -1, -1, [this, row, col](QChar c) { return typedCharacter(row, col, c); });
}

bool FlexGrid::editorCommit(QInputMethodEvent *event)
{
    const QString commit = event->commitString();
    // The commit re-sent below passes through unjudged, while m_passingCommit is set.
    if (commit.isEmpty() || m_passingCommit)
        return false;
    // What the input method commits is typed: each character goes as a key
    // would, so the owner's rules for typed characters hold for it too.
    const int row = editRow();
    const int col = editCol();
    QString kept;
    // A commit of three characters where one is refused is re-sent with the other two.
    for (const QChar typed : commit) {
        const QChar c = typedCharacter(row, col, typed);
        if (!c.isNull())
            kept += c;
    }
    // When nothing changed, the original event reaches the editor untouched.
    if (kept == commit || !m_editor)
        return false;
    // The preedit text and attributes are kept; only the committed text is replaced.
    QInputMethodEvent taken(event->preeditString(), event->attributes());
    taken.setCommitString(kept, event->replacementStart(), event->replacementLength());
    const QScopedValueRollback passing(m_passingCommit, true);
    QApplication::sendEvent(m_editor, &taken);
    return true;
}

bool FlexGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Editor keys and input-method commits are judged here, before the view's own filter acts on
    // them.
    if (watched == m_editor && event->type() == QEvent::KeyPress)
        return editorKey(static_cast<QKeyEvent *>(event));
    if (watched == m_editor && event->type() == QEvent::InputMethod)
        return editorCommit(static_cast<QInputMethodEvent *>(event));
    if (watched == horizontalHeader()->viewport()) {
        // A press starts watching for resizes. The release reports at most one columnResized for
        // the drag.
        if (event->type() == QEvent::MouseButtonPress) {
            m_headerPressed = true;
            m_resizedColumn = -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_headerPressed = false;
            if (m_resizedColumn >= 0) {
                const int col = m_resizedColumn;
                m_resizedColumn = -1;
                emit columnResized(col);
            }
        }
    }
    return QTableView::eventFilter(watched, event);
}

} // namespace grid
