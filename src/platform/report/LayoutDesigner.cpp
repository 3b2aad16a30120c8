/*
 * Edits a report layout interactively: a toolbar of tools, undo and clipboard actions, a canvas
 * and a property panel all work on one Layout value, m_layout. Each edit changes m_layout directly
 * and then goes through emitChanged, which compares it with m_committed, the state after the last
 * recorded step, and pushes that state onto the undo list when they differ. Arrow-key runs merge
 * into one step, beginStep and endStep fold nested edits into one, and a companion list of texts,
 * read and written through callbacks, is recorded beside the layout. After an edit updateViews
 * redraws the canvas and refreshes the panel.
 */
#include "platform/report/LayoutDesigner.h"

#include "platform/report/DesignCanvas.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PropertyPanel.h"
#include "platform/report/Report.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QSet>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace report {

namespace {

// A report without data: one record, printed with the texts as designed.
class DesignReport : public Report {
protected:
    // The first call gives eof false and the next true, so a run gets one record before its end.
    void fetchData(bool &eof) override { eof = std::exchange(m_done, true); }

private:
    bool m_done = false;
};

// Copied controls on the clipboard: a layout file of one section, the
// copying designer named in its user data.
const QString kClipFormat = QStringLiteral("application/x-quorvex5-layout-controls");
// Steps kept for undo; more go from the oldest.
const int kHistoryLimit = 1000;
// The runs of arrow keys, each one step.
const quintptr kRunMoveKeys = 1;
// Run ids are nonzero: a run of 0 marks an edit that never merges with the one before it.
const quintptr kRunSizeKeys = 2;

// How far a group of controls must move to come within the area; a group
// larger than it comes to its left or top.
QPoint inwardShift(const Edges &box, const QSize &area)
{
    auto along = [](int low, int high, int limit) {
        if (low < 0)
            return -low;
        // Example with a limit of 4000: low -100 gives +100; low 500 and high 5000 give max(-1000,
        // -500) = -500, bringing a group wider than the area to its left edge.
        return high > limit ? std::max(limit - high, -low) : 0;
    };
    return QPoint(along(box.left, box.right, area.width()), along(box.top, box.bottom, area.height()));
}

// Moves and sizes stay within what a layout file may hold.
int clampedSum(int a, int b)
{
    // Summed in 64 bits, so 280000 + 100000 gives 288000 rather than wrapping.
    return int(std::clamp<qint64>(qint64(a) + b, -kMaxTwips, kMaxTwips));
}

// Moves a control's right and bottom edges (a line's second end) towards x
// and y, each as far as the printable area lets it go.
void reachTo(Control &c, int x, int y, const QSize &area)
{
    const int right = clampedSum(c.left, c.width), bottom = clampedSum(c.top, c.height);
    x = LayoutDesigner::boundedEdge(x, right, area.width());
    y = LayoutDesigner::boundedEdge(y, bottom, area.height());
    const bool line = c.kind == ControlKind::Line;
    // A line keeps a signed width and height, so its second end may lie left of or above the
    // first; no other control is given a negative size here.
    c.width = line ? x - c.left : qMax(0, x - c.left);
    c.height = line ? y - c.top : qMax(0, y - c.top);
}

// Brings a control that lies past the area, as its group was placed, within
// it: moved in by itself, and where it is wider or taller than the area,
// narrowed to it from its top left (a line from its first end) as a width
// or height typed into the panel is.
void keepWithin(Control &c, const QSize &area)
{
    // First the whole control shifts in; only when it is still larger than the area is it cut
    // down.
    const QPoint in = inwardShift(c.extent(), area);
    c.left = clampedSum(c.left, in.x());
    c.top = clampedSum(c.top, in.y());
    const Edges e = c.extent();
    if (e.right <= area.width() && e.bottom <= area.height())
        return;
    const bool line = c.kind == ControlKind::Line;
    const int x = line ? clampedSum(c.left, c.width) : e.right;
    const int y = line ? clampedSum(c.top, c.height) : e.bottom;
    // A box restarts at its normalised top left with zero size and reaches back towards its old
    // far corner; a line keeps its second end as the target and bounds its first end with
    // boundedEdge.
    c.left = line ? LayoutDesigner::boundedEdge(c.left, 0, area.width()) : e.left;
    c.top = line ? LayoutDesigner::boundedEdge(c.top, 0, area.height()) : e.top;
    c.width = c.height = 0;
    reachTo(c, x, y, area);
}

// The names a layout's controls leave free, gathered once. Names are
// compared regardless of letter case, and each stem's numbers are tried on
// from the last one given, so that many names come from one look at the
// layout.
class FreeNames {
public:
    explicit FreeNames(const Layout &layout)
    {
        for (const Section &s : layout.sections)
            for (const Control &c : s.controls)
                m_taken.insert(c.name.toCaseFolded());
    }

    // The first name of the stem no control has, from now on taken: "Field3".
    QString take(const QString &stem)
    {
        // One counter per case-folded stem, starting at 0, so the first try is stem1. With Field1
        // and FIELD2 taken, take("Field") skips both and gives Field3; the next call starts from 4
        // without rescanning.
        int &n = m_tried[stem.toCaseFolded()];
        QString name;
        do
            name = stem + QString::number(++n);
        while (m_taken.contains(name.toCaseFolded()));
        m_taken.insert(name.toCaseFolded());
        return name;
    }

private:
    QSet<QString> m_taken;
    QHash<QString, int> m_tried;
};

// Tools with no kind of their own fall to a text box; addControl turns Pointer away before this is
// reached.
ControlKind kindOf(LayoutDesigner::Tool tool)
{
    switch (tool) {
    case LayoutDesigner::Tool::Label: return ControlKind::Label;
    case LayoutDesigner::Tool::Line: return ControlKind::Line;
    case LayoutDesigner::Tool::Rectangle: return ControlKind::Shape;
    case LayoutDesigner::Tool::Picture: return ControlKind::Picture;
    default: return ControlKind::TextBox;
    }
}

// Sizes in twips for a control placed by a click rather than a drag; the line is horizontal.
QSize defaultSize(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Line: return {2000, 0};
    case ControlKind::Shape: return {2000, 1000};
    case ControlKind::Picture: return {1500, 1500};
    default: return {1500, 300};
    }
}

} // namespace

LayoutDesigner::LayoutDesigner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("LayoutDesigner"));
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_toolGroup = new QActionGroup(this);
    const struct {
        Tool tool;
        const char *text;
        const char *name;
    } tools[] = {
        {Tool::Pointer, "選択", "toolPointer"},     {Tool::Label, "ラベル", "toolLabel"},
        {Tool::TextBox, "テキストボックス", "toolTextBox"}, {Tool::Line, "直線", "toolLine"},
        {Tool::Rectangle, "四角形", "toolRectangle"}, {Tool::Picture, "画像", "toolPicture"},
    };
    int number = 0;
    for (const auto &t : tools) {
        QAction *a = m_toolbar->addAction(QString::fromUtf8(t.text));
        a->setObjectName(QLatin1String(t.name));
        a->setCheckable(true);
        // Tools get Ctrl+0 to Ctrl+5 in table order, Pointer being Ctrl+0.
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number++)));
        // Only while the designer or one of its children has focus, so other widgets of the window
        // keep these keys.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(QStringLiteral("%1 (%2)").arg(a->text(), a->shortcut().toString(QKeySequence::NativeText)));
        m_toolGroup->addAction(a);
        m_toolActions.insert(int(t.tool), a);
        const Tool tool = t.tool;
        // Focus returns to the canvas, so the next key acts on the layout rather than the toolbar.
        connect(a, &QAction::triggered, this, [this, tool] {
            setTool(tool);
            m_canvas->setFocus();
        });
        addAction(a);
    }
    // The group is exclusive, so checking Pointer leaves no other tool checked.
    m_toolActions.value(int(Tool::Pointer))->setChecked(true);
    m_toolbar->addSeparator();
    m_undoAction = m_toolbar->addAction(QStringLiteral("元に戻す"), this, [this] { undo(); });
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_undoAction->setToolTip(QStringLiteral("元に戻す (Ctrl+Z)"));
    m_redoAction = m_toolbar->addAction(QStringLiteral("やり直し"), this, [this] { redo(); });
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    m_redoAction->setToolTip(QStringLiteral("やり直し (Ctrl+Y, Ctrl+Shift+Z)"));
    // Anywhere in the window: a text box takes these keys first, for its own.
    for (QAction *a : {m_undoAction, m_redoAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    m_toolbar->addSeparator();
    QAction *copyAction = m_toolbar->addAction(QStringLiteral("コピー"), this, [this] { copySelection(); });
    QAction *pasteAction = m_toolbar->addAction(QStringLiteral("貼り付け"), this, [this] { paste(); });
    QAction *removeAction = m_toolbar->addAction(QStringLiteral("削除"), this, [this] { deleteSelection(); });
    copyAction->setToolTip(QStringLiteral("コピー (Ctrl+C)"));
    pasteAction->setToolTip(QStringLiteral("貼り付け (Ctrl+V)"));
    removeAction->setToolTip(QStringLiteral("削除 (Delete)"));
    m_toolbar->addSeparator();
    m_toolbar->addWidget(new QLabel(QStringLiteral(" 表示倍率 "), m_toolbar));
    m_zoomBox = new QComboBox(m_toolbar);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    for (int percent : {50, 75, 100, 125, 150, 200})
        m_zoomBox->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
    // Index 2 is 100%.
    m_zoomBox->setCurrentIndex(2);
    m_toolbar->addWidget(m_zoomBox);
    // setZoom sets the box back only when its index differs, so this signal does not loop.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(m_zoomBox->itemData(i).toDouble()); });

    m_canvas = new DesignCanvas(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_canvas);
    // The canvas keeps its own size and the scroll area scrolls it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);

    m_panel = new PropertyPanel(this);
    auto *panelScroll = new QScrollArea(this);
    panelScroll->setWidget(m_panel);
    panelScroll->setWidgetResizable(true);
    panelScroll->setMinimumWidth(240);
    panelScroll->setFocusPolicy(Qt::NoFocus);

    auto *split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(m_scroll);
    split->addWidget(panelScroll);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    split->setChildrenCollapsible(false);

    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(m_toolbar);
    box->addWidget(split, 1);
    // Focus given to the designer goes to the canvas.
    setFocusProxy(m_canvas);

    static int designers = 0;
    // The process id and a per-process count name this designer, so paste can tell its own copies
    // from another designer's, in this process or another.
    m_clipSource = QStringLiteral("%1/%2").arg(QCoreApplication::applicationPid()).arg(++designers);
    m_layout = blankLayout();
    m_currentSection = 0;
    // The first committed state, with id 0 and no companion texts; no undo step exists yet.
    m_committed = {m_layout, {}, m_currentSection, 0, {}};
    updateHistoryActions();
    updateViews();
}

LayoutDesigner::~LayoutDesigner()
{
    m_panel->detach();
}

Layout LayoutDesigner::blankLayout()
{
    Layout l;
    Section detail;
    detail.name = QStringLiteral("Detail");
    detail.newPage = NewPageBefore;
    // The detail section fills the page inside the margins: 16838 - 1440 - 1440 = 13958 twips on
    // A4.
    detail.height = l.pageSetup.pageHeight() - l.pageSetup.topMargin - l.pageSetup.bottomMargin;
    l.sections = {detail};
    return l;
}

void LayoutDesigner::setLayout(const Layout &layout)
{
    m_layout = layout;
    m_selection.clear();
    m_currentSection = -1;
    // The first section named Detail becomes current, else the first section, or -1 when the
    // layout has none.
    for (int i = 0; i < m_layout.sections.size() && m_currentSection < 0; ++i)
        if (m_layout.sections[i].name == QLatin1String("Detail"))
            m_currentSection = i;
    if (m_currentSection < 0 && !m_layout.sections.isEmpty())
        m_currentSection = 0;
    updateViews();
    emit selectionChanged();
    // Goes through emitChanged like any edit, so it is recorded as an undo step when it differs
    // from the committed layout.
    emitChanged(LayoutReplaced);
}

void LayoutDesigner::loadLayoutFile(const QString &path)
{
    setLayout(report::loadLayout(path));
}

void LayoutDesigner::saveLayoutFile(const QString &path)
{
    saveLayout(path, m_layout);
}

void LayoutDesigner::setUserData(const QString &userData)
{
    // Kept beside the layout, not an edit of it.
    m_layout.userData = userData;
    // Setting both copies keeps emitChanged from seeing a difference, so no undo step is made.
    m_committed.layout.userData = userData;
}

void LayoutDesigner::undo()
{
    step(m_undo, m_redo);
}

void LayoutDesigner::redo()
{
    step(m_redo, m_undo);
}

void LayoutDesigner::setCompanion(std::function<QStringList()> read,
                                  std::function<void(int field, const QString &text)> write)
{
    m_readCompanion = std::move(read);
    m_writeCompanion = std::move(write);
    // The committed state takes the companion texts as they are now, so the next edit compares
    // against them.
    m_committed.companion = readCompanion();
}

void LayoutDesigner::step(QVector<State> &from, QVector<State> &to)
{
    // A value typed into a box of the panel is an edit of its own, the one
    // undone first.
    m_panel->commitTyping();
    // Checked after the typing is kept, which may itself have made the step to undo.
    if (from.isEmpty())
        return;
    // A drag under way ends where it is: the layout it edits is replaced.
    m_canvas->cancelDrag();
    // The state left behind is the committed one with the current selection and section, pushed on
    // the other list so the opposite action returns to it.
    State now = m_committed;
    now.selection = m_selection;
    now.currentSection = m_currentSection;
    to.append(now);
    restore(from.takeLast(), now);
}

void LayoutDesigner::restore(const State &state, const State &left)
{
    // The companion's texts this step changed; what changed beside it
    // without a step stays.
    if (m_writeCompanion)
        for (int i = 0; i < std::max(state.companion.size(), left.companion.size()); ++i)
            if (state.companion.value(i) != left.companion.value(i))
                m_writeCompanion(i, state.companion.value(i));
    m_layout = state.layout;
    m_committed = state;
    m_selection.clear();
    // Only references to controls the restored layout still has are selected.
    for (const ControlRef &r : state.selection)
        if (control(r))
            m_selection.append(r);
    // A restored section index past the end becomes the last section, or -1 when none remain.
    m_currentSection = state.currentSection < m_layout.sections.size() ? state.currentSection
                                                                         : int(m_layout.sections.size()) - 1;
    // A key run after an undo or redo starts a step of its own.
    m_run = 0;
    updateHistoryActions();
    updateViews();
    emit selectionChanged();
    emit layoutChanged(ControlsChanged | PropertiesChanged);
}

void LayoutDesigner::resetHistory()
{
    m_undo.clear();
    m_redo.clear();
    // The history starts over from the layout as it stands, with a fresh id that m_cleanId also
    // takes.
    m_committed = {m_layout, m_selection, m_currentSection, m_nextId++, readCompanion()};
    m_cleanId = m_committed.id;
    m_run = 0;
    updateHistoryActions();
}

void LayoutDesigner::setClean()
{
    m_cleanId = m_committed.id;
    // Ending the run keeps the saved state in the history: a key run going on would commit past it
    // without pushing it onto the undo list.
    m_run = 0;
}

void LayoutDesigner::beginStep()
{
    // Only the outermost begin reads the companion; nested ones share it.
    if (m_stepDepth++ == 0)
        m_stepCompanion = readCompanion();
}

void LayoutDesigner::endStep()
{
    // An end without a begin does nothing; an inner end only counts down.
    if (m_stepDepth <= 0 || --m_stepDepth > 0)
        return;
    const int kinds = std::exchange(m_stepKinds, 0);
    // Kinds gathered inside the step are emitted once; with no kinds but changed companion texts,
    // a step of kind 0 is still recorded.
    if (kinds || m_stepCompanion != readCompanion())
        emitChanged(kinds);
    // Cleared after emitChanged, which used it as the companion from before the step.
    m_stepCompanion.reset();
}

void LayoutDesigner::updateHistoryActions()
{
    // Hidden (the preview shows), the designer offers no undo: what it
    // would change is not in sight.
    m_undoAction->setEnabled(isVisible() && !m_undo.isEmpty());
    m_redoAction->setEnabled(isVisible() && !m_redo.isEmpty());
}

void LayoutDesigner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateHistoryActions();
}

void LayoutDesigner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateHistoryActions();
}

int LayoutDesigner::boundedSectionHeight(int section, int height, int start) const
{
    if (section < 0 || section >= m_layout.sections.size())
        return height;
    // Out-of-range sections leave the height as given; otherwise it is bounded against its start
    // and the page's limit, and never below 0.
    return std::max(0, boundedEdge(height, start, m_layout.heightLimit(m_layout.sections[section])));
}

LayoutDesigner::ShiftRange LayoutDesigner::shiftRange(const QVector<ControlRef> &refs) const
{
    // Summed wide: a control read from a file may lie anywhere.
    qint64 minX = -qint64(kMaxTwips) * 4, maxX = qint64(kMaxTwips) * 4, minY = minX, maxY = maxX;
    for (const ControlRef &r : refs) {
        const Control *c = control(r);
        if (!c)
            continue;
        const QSize area = m_layout.printableArea(m_layout.sections[r.section]);
        const Edges e = c->extent();
        minX = std::max<qint64>(minX, -qint64(e.left));
        maxX = std::min<qint64>(maxX, qint64(area.width()) - e.right);
        minY = std::max<qint64>(minY, -qint64(e.top));
        maxY = std::min<qint64>(maxY, qint64(area.height()) - e.bottom);
    }
    auto low = [](qint64 v) { return int(std::clamp<qint64>(v, -kMaxTwips, 0)); };
    auto high = [](qint64 v) { return int(std::clamp<qint64>(v, 0, kMaxTwips)); };
    // Each bound is held to its side of 0, so a control already out of its area may stay but not
    // move further out. Example: left -500, right 1000, width 4000 gives x from 0 to 3000.
    return {low(minX), high(maxX), low(minY), high(maxY)};
}

QVector<Page> LayoutDesigner::renderPreview() const
{
    // Rendered from the layout with no data, as one record.
    DesignReport r;
    r.setLayout(m_layout);
    r.run();
    return r.takePages();
}

const Control *LayoutDesigner::control(const ControlRef &ref) const
{
    if (ref.section < 0 || ref.section >= m_layout.sections.size())
        return nullptr;
    const QVector<Control> &controls = m_layout.sections[ref.section].controls;
    return ref.control >= 0 && ref.control < controls.size() ? &controls[ref.control] : nullptr;
}

void LayoutDesigner::setSelection(const QVector<ControlRef> &refs)
{
    QVector<ControlRef> valid;
    for (const ControlRef &r : refs)
        if (control(r) && !valid.contains(r))
            valid.append(r);
    if (!valid.isEmpty())
        m_currentSection = valid.last().section;
    // Selection and section go into the committed state directly: they change no layout and make
    // no undo step.
    m_committed.currentSection = m_currentSection;
    if (valid == m_selection)
        return;
    m_selection = valid;
    m_committed.selection = valid;
    // Only a real change of selection ends a key run.
    m_run = 0;
    updateViews();
    emit selectionChanged();
}

void LayoutDesigner::selectControl(const ControlRef &ref, bool add)
{
    if (!add) {
        setSelection({ref});
        return;
    }
    QVector<ControlRef> refs = m_selection;
    // With add, a click toggles: a selected control leaves the selection, any other joins it.
    if (refs.contains(ref))
        refs.removeAll(ref);
    else
        refs.append(ref);
    setSelection(refs);
}

void LayoutDesigner::setCurrentSection(int section)
{
    // -1, no current section, is allowed.
    if (section < -1 || section >= m_layout.sections.size() || section == m_currentSection)
        return;
    m_currentSection = section;
    m_committed.currentSection = section;
    updateViews();
}

QString LayoutDesigner::nameStem(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Label: return QStringLiteral("Label");
    case ControlKind::TextBox: return QStringLiteral("Field");
    case ControlKind::Line: return QStringLiteral("Line");
    case ControlKind::Shape: return QStringLiteral("Shape");
    case ControlKind::Picture: return QStringLiteral("Picture");
    }
    return QStringLiteral("Control");
}

QString LayoutDesigner::freeName(const QString &stem) const
{
    // Scans the whole layout on each call; paste uses one FreeNames for many names instead.
    return FreeNames(m_layout).take(stem);
}

LayoutDesigner::ControlRef LayoutDesigner::addControl(Tool tool, int section, const QRect &twips)
{
    if (tool == Tool::Pointer || section < 0 || section >= m_layout.sections.size())
        return {};
    Control c;
    c.kind = kindOf(tool);
    c.name = freeName(nameStem(c.kind));
    const QSize size = defaultSize(c.kind);
    c.left = twips.x();
    c.top = twips.y();
    // A zero-size rectangle means a click, and the control takes its kind's default size.
    const bool given = twips.width() != 0 || twips.height() != 0;
    c.width = given ? twips.width() : size.width();
    c.height = given ? twips.height() : size.height();
    // Only labels and text boxes show their name as their first text.
    if (c.kind == ControlKind::Label || c.kind == ControlKind::TextBox)
        c.text = c.name;
    Section &s = m_layout.sections[section];
    // Moved in, never shrunk: a control larger than the area lands at its left or top.
    const QPoint in = inwardShift(c.extent(), m_layout.printableArea(s));
    c.left += in.x();
    c.top += in.y();
    s.controls.append(c);
    const ControlRef ref{section, int(s.controls.size()) - 1};
    // The new control alone is selected, and its section becomes current.
    m_selection = {ref};
    m_currentSection = section;
    updateViews();
    emit selectionChanged();
    emitChanged(ControlsChanged);
    return ref;
}

LayoutDesigner::ControlRef LayoutDesigner::addControlAtDefaultPlace(Tool tool)
{
    const int section = m_currentSection;
    if (section < 0 || section >= m_layout.sections.size())
        return {};
    int at = 0;
    // Steps down the diagonal by 150 twips until no control has its top left exactly there: with
    // controls at (0,0) and (150,150) the new one goes to (300,300).
    for (bool taken = true; taken; at += 150) {
        taken = false;
        for (const Control &c : m_layout.sections[section].controls)
            taken = taken || (c.left == at && c.top == at);
        if (!taken)
            break;
    }
    return addControl(tool, section, QRect(at, at, 0, 0));
}

void LayoutDesigner::setControlText(const ControlRef &ref, const QString &text)
{
    if (!control(ref))
        return;
    m_layout.sections[ref.section].controls[ref.control].text = text;
    updateViews();
    emitChanged(PropertiesChanged);
}

void LayoutDesigner::changeSelected(const std::function<void(Control &)> &change, bool first, quintptr run)
{
    if (m_selection.isEmpty())
        return;
    for (const ControlRef &r : m_selection) {
        // With first set, only the first selected control changes.
        change(m_layout.sections[r.section].controls[r.control]);
        if (first)
            break;
    }
    updateViews();
    emitChanged(PropertiesChanged, run);
}

bool LayoutDesigner::renameControl(const ControlRef &ref, const QString &name)
{
    const QString trimmed = name.trimmed();
    if (!control(ref) || trimmed.isEmpty())
        return false;
    // Fields are found by name when a report runs: names stay unique.
    for (int s = 0; s < m_layout.sections.size(); ++s)
        for (int i = 0; i < m_layout.sections[s].controls.size(); ++i)
            if (ControlRef{s, i} != ref && m_layout.sections[s].controls[i].name == trimmed)
                return false;
    m_layout.sections[ref.section].controls[ref.control].name = trimmed;
    updateViews();
    emitChanged(PropertiesChanged);
    return true;
}

void LayoutDesigner::setSelectedMeasure(Measure measure, int value, quintptr run)
{
    if (m_selection.isEmpty())
        return;
    for (const ControlRef &r : m_selection) {
        Control &c = m_layout.sections[r.section].controls[r.control];
        const QSize area = m_layout.printableArea(m_layout.sections[r.section]);
        // Moved as a drag moves it, within the area or no further out.
        const ShiftRange range = shiftRange({r});
        switch (measure) {
        case Measure::Left:
            // A typed left becomes a move by value - left, bounded by this control's own shift
            // range.
            c.left = clampedSum(c.left, range.bound(value - c.left, 0).x());
            break;
        case Measure::Top:
            c.top = clampedSum(c.top, range.bound(0, value - c.top).y());
            break;
        case Measure::Width:
            // A typed width moves the right edge (a line's second end) to left + value, bounded by
            // the area.
            reachTo(c, clampedSum(c.left, value), clampedSum(c.top, c.height), area);
            break;
        case Measure::Height:
            reachTo(c, clampedSum(c.left, c.width), clampedSum(c.top, value), area);
            break;
        }
    }
    updateViews();
    emitChanged(PropertiesChanged, run);
}

void LayoutDesigner::moveSelection(int dx, int dy)
{
    // The selection moves as one, as far as its every control may go.
    const QPoint d = shiftRange(m_selection).bound(dx, dy);
    changeSelected(
        [d](Control &c) {
            c.left = clampedSum(c.left, d.x());
            c.top = clampedSum(c.top, d.y());
        },
        false, kRunMoveKeys);
}

void LayoutDesigner::resizeSelection(int dw, int dh)
{
    // The right and bottom edges (a line's end) stay in the printable area.
    if (m_selection.isEmpty())
        return;
    for (const ControlRef &r : m_selection) {
        Control &c = m_layout.sections[r.section].controls[r.control];
        // Each control's far edge moves by dw and dh through reachTo, the area bounding it.
        reachTo(c, clampedSum(clampedSum(c.left, c.width), dw), clampedSum(clampedSum(c.top, c.height), dh),
                m_layout.printableArea(m_layout.sections[r.section]));
    }
    updateViews();
    emitChanged(PropertiesChanged, kRunSizeKeys);
}

void LayoutDesigner::deleteSelection()
{
    if (m_selection.isEmpty())
        return;
    QVector<ControlRef> refs = m_selection;
    // Sorted from the last section and control backwards, so each removal leaves the indices still
    // to be removed unchanged.
    std::sort(refs.begin(), refs.end(), [](const ControlRef &a, const ControlRef &b) {
        return a.section != b.section ? a.section > b.section : a.control > b.control;
    });
    for (const ControlRef &r : refs)
        m_layout.sections[r.section].controls.removeAt(r.control);
    m_selection.clear();
    updateViews();
    emit selectionChanged();
    emitChanged(ControlsChanged);
}

void LayoutDesigner::copySelection()
{
    if (m_selection.isEmpty())
        return;
    Layout clip;
    // The copying designer's name goes in the user data so paste can tell where the copies came
    // from.
    clip.userData = m_clipSource;
    Section section;
    section.name = QStringLiteral("Clipboard");
    for (const ControlRef &r : m_selection)
        section.controls.append(*control(r));
    clip.sections = {section};
    auto *data = new QMimeData;
    data->setData(kClipFormat, serializeLayout(clip));
    // The clipboard takes ownership of the mime data.
    QApplication::clipboard()->setMimeData(data);
}

void LayoutDesigner::paste()
{
    const QMimeData *data = QApplication::clipboard()->mimeData();
    const QByteArray bytes = data ? data->data(kClipFormat) : QByteArray();
    if (bytes.isEmpty()) {
        tell(QStringLiteral("貼り付ける項目がありません。\r\n項目を選択してコピーしてから貼り付けてください。"));
        return;
    }
    const int section = m_currentSection;
    if (section < 0 || section >= m_layout.sections.size()) {
        tell(QStringLiteral("貼り付け先のセクションがありません。"));
        return;
    }
    Layout clip;
    try {
        clip = parseLayout(bytes);
    } catch (const LayoutError &) {
        // Bytes that do not parse leave no controls, which is told below.
        clip.sections.clear();
    }
    const QVector<Control> copied = clip.sections.value(0).controls;
    if (copied.isEmpty()) {
        tell(QStringLiteral("クリップボードの項目を読み取れないため、貼り付けられません。"));
        return;
    }
    // Pasted in the designer they came from, copies step down and right from
    // the originals; in another one they first land where they were.
    if (bytes != m_lastPasted) {
        m_lastPasted = bytes;
        m_pasteCount = 0;
    }
    // Same designer: the first paste is offset 150, then 300, 450. Another designer: 0, then 150,
    // 300. Different bytes restart the count.
    const int offset = 150 * (clip.userData == m_clipSource ? ++m_pasteCount : m_pasteCount++);
    // Starts inverted, so the first control's extent replaces it.
    Edges box{kMaxTwips, kMaxTwips, -kMaxTwips, -kMaxTwips};
    for (const Control &c : copied) {
        const Edges e = c.extent();
        box = {std::min(box.left, e.left), std::min(box.top, e.top), std::max(box.right, e.right),
               std::max(box.bottom, e.bottom)};
    }
    box = {clampedSum(box.left, offset), clampedSum(box.top, offset), clampedSum(box.right, offset),
           clampedSum(box.bottom, offset)};
    // The group comes within the printable area as one; a group larger than
    // it comes to its left or top, and then each item that still lies past
    // the area comes in by itself.
    const QSize area = m_layout.printableArea(m_layout.sections[section]);
    const QPoint in = inwardShift(box, area);
    FreeNames names(m_layout);
    QVector<ControlRef> pasted;
    for (Control c : copied) {
        QString stem = c.name;
        // Trailing digits are dropped to find the stem: Field12 becomes Field and takes the next
        // free number; a name of digits only falls back to the kind's stem.
        while (!stem.isEmpty() && stem.back().isDigit())
            stem.chop(1);
        c.name = names.take(stem.isEmpty() ? nameStem(c.kind) : stem);
        c.left = clampedSum(c.left, offset + in.x());
        c.top = clampedSum(c.top, offset + in.y());
        keepWithin(c, area);
        m_layout.sections[section].controls.append(c);
        pasted.append({section, int(m_layout.sections[section].controls.size()) - 1});
    }
    m_selection = pasted;
    updateViews();
    emit selectionChanged();
    emitChanged(ControlsChanged);
}

void LayoutDesigner::tell(const QString &message)
{
    ui::showMessage(message, ui::Icon::Exclamation, ui::Buttons::Ok, ui::Answer::Ok, QString(), this);
}

void LayoutDesigner::changeSection(int section, const std::function<void(Section &)> &change, quintptr run)
{
    if (section < 0 || section >= m_layout.sections.size())
        return;
    const Section before = m_layout.sections[section];
    Section &s = m_layout.sections[section];
    change(s);
    // The height is bounded against the page, with the old height as the start.
    s.height = boundedSectionHeight(section, s.height, before.height);
    // An edit that changed nothing makes no step.
    if (before == s) {
        m_panel->refresh(); // what was typed and not kept
        return;
    }
    updateViews();
    emitChanged(PropertiesChanged, run);
}

void LayoutDesigner::deleteSection(int section)
{
    // The last section is never deleted.
    if (section < 0 || section >= m_layout.sections.size() || m_layout.sections.size() < 2)
        return;
    m_layout.sections.removeAt(section);
    m_selection.clear();
    // The section now at that index, or the last one, becomes current.
    m_currentSection = qMin(section, int(m_layout.sections.size()) - 1);
    updateViews();
    emit selectionChanged();
    emitChanged(SectionsChanged);
}

void LayoutDesigner::notifyControlsEdited()
{
    // For controls already changed in m_layout outside these methods: redraws and records them as
    // a property change.
    updateViews();
    emitChanged(PropertiesChanged);
}

void LayoutDesigner::setTool(Tool tool)
{
    m_tool = tool;
    if (QAction *a = m_toolActions.value(int(tool)))
        a->setChecked(true);
    // Any drawing tool shows a cross cursor.
    m_canvas->setCursor(tool == Tool::Pointer ? Qt::ArrowCursor : Qt::CrossCursor);
}

void LayoutDesigner::setZoom(double zoom)
{
    if (zoom <= 0)
        return;
    m_zoom = zoom;
    // A zoom not offered in the box leaves the box as it is.
    const int i = m_zoomBox->findData(zoom);
    if (i >= 0 && i != m_zoomBox->currentIndex())
        m_zoomBox->setCurrentIndex(i);
    m_canvas->relayout();
}

void LayoutDesigner::emitChanged(int kind, quintptr run)
{
    // Inside a step only the kinds are gathered; endStep emits them once.
    if (m_stepDepth > 0) {
        m_stepKinds |= kind;
        return;
    }
    // The companion as the step began: read now, unless a step begun
    // earlier has read it.
    const QStringList companion = readCompanion();
    // An open step's companion is the one read when it began.
    const QStringList before = m_stepCompanion.value_or(companion);
    if (!(m_layout == m_committed.layout) || before != companion) {
        // A run goes on while nothing else happens in between.
        if (!run || run != m_run || m_undo.isEmpty()) {
            // Three right-arrow presses: the first pushes the state before it, the next two only
            // move the committed state, so one undo returns to before the first press.
            State left = m_committed;
            left.companion = before;
            m_undo.append(left);
            if (m_undo.size() > kHistoryLimit)
                m_undo.removeFirst();
        }
        // Any new step clears redo.
        m_redo.clear();
        m_committed.layout = m_layout;
        // Each committed state gets a new id, which setClean and resetHistory record.
        m_committed.id = m_nextId++;
        m_committed.companion = companion;
        updateHistoryActions();
    }
    // Selection and section are kept even when no step is recorded.
    m_committed.selection = m_selection;
    m_committed.currentSection = m_currentSection;
    // The run remembered is this edit's; 0 ends any run.
    m_run = run;
    emit layoutChanged(kind);
}

void LayoutDesigner::updateViews()
{
    m_canvas->relayout();
    m_panel->refresh();
}

} // namespace report
