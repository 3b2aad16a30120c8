#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Page.h"

#include <QHash>
#include <QPoint>
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <optional>

class QActionGroup;
class QAction;
class QComboBox;
class QScrollArea;
class QToolBar;

namespace report {

class DesignCanvas;
class PropertyPanel;

// A page designer for report layouts: the page at real size (and zoom) with
// its sections and their controls, a toolbox that adds labels, text boxes,
// lines, rectangles and pictures, selection by click, Ctrl-click and
// rubber band (kept in the order the controls were selected), moving and
// resizing by mouse, keys and the panel (every control kept within its
// section's printable area, every section within the paper), copy and
// paste through the application's clipboard (so between designers), delete,
// undo and redo of every edit, and a panel of the selected control's
// properties. It draws the controls with the painter that prints them.
class LayoutDesigner : public QWidget {
    Q_OBJECT
public:
    // What a layoutChanged notification is about.
    enum ChangeKind {
        ControlsChanged = 1,   // controls added or removed
        PropertiesChanged = 2, // a control or section changed
        SectionsChanged = 4,   // a section added or removed
        LayoutReplaced = 8,    // a whole layout was set or loaded
    };
    enum class Tool { Pointer, Label, TextBox, Line, Rectangle, Picture };

    struct ControlRef {
        int section = -1;
        int control = -1;
        bool operator==(const ControlRef &) const = default;
    };

    explicit LayoutDesigner(QWidget *parent = nullptr);
    ~LayoutDesigner() override;

    // A4 portrait, one "Detail" section filling the page between the
    // margins, starting a new page before each record.
    static Layout blankLayout();

    const Layout &layout() const { return m_layout; }
    // Replaces the whole layout, as an edit that can be undone.
    void setLayout(const Layout &layout);
    void loadLayoutFile(const QString &path); // throws LayoutError
    void saveLayoutFile(const QString &path); // throws text::TextFileError
    QString userData() const { return m_layout.userData; }
    void setUserData(const QString &userData);

    // Undo and redo: every edit is a step (a drag, a run of arrow keys, or
    // typing into one box of the panel until Enter or leaving the box, is
    // one); undoing goes back to the layout as the history was last
    // forgotten. What is typed into a box of the panel is taken first. The
    // actions are offered while the designer shows, the page they act on.
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    void undo();
    void redo();
    // What the window keeps beside the layout and a step may change with it
    // (a form's options and name), as texts: read as each step begins and
    // ends; undoing or redoing a step writes back the texts it changed.
    void setCompanion(std::function<QStringList()> read, std::function<void(int field, const QString &text)> write);
    // The layout as it is now counts as unchanged, and nothing before it
    // can be undone (after a form is opened).
    void resetHistory();
    // The layout as it is now counts as unchanged (after it is saved).
    void setClean();
    // Whether the layout differs from the one last counted as unchanged,
    // by the steps of the history (undoing every edit makes it false).
    bool isModified() const { return m_committed.id != m_cleanId; }
    // Edits between these two, and changes of the companion, make one step.
    void beginStep();
    void endStep();
    // The run of edits under way ends: the next edit is a step of its own.
    void endRun() { m_run = 0; }
    QAction *undoAction() const { return m_undoAction; }
    QAction *redoAction() const { return m_redoAction; }

    // The layout run once with its design texts, as a report without data
    // prints it: what the preview shows.
    QVector<Page> renderPreview() const;

    // Selection, in the order the controls were selected.
    const QVector<ControlRef> &selection() const { return m_selection; }
    const Control *control(const ControlRef &ref) const;
    void setSelection(const QVector<ControlRef> &refs);
    void selectControl(const ControlRef &ref, bool add);
    void clearSelection() { setSelection({}); }
    // The section new controls go to and the panel shows when nothing is
    // selected; -1 without sections.
    int currentSection() const { return m_currentSection; }
    void setCurrentSection(int section);

    // Editing; each raises layoutChanged.
    ControlRef addControl(Tool tool, int section, const QRect &twips);
    // At the first free place near the top left of the current section.
    ControlRef addControlAtDefaultPlace(Tool tool);
    void setControlText(const ControlRef &ref, const QString &text);
    // Edits with the same nonzero run, one after the other on the same
    // selection, make one step (typing into one box).
    void changeSelected(const std::function<void(Control &)> &change, bool first = false, quintptr run = 0);
    // A place or size typed for the selection: each control goes as far
    // towards it as a drag would take it.
    enum class Measure { Left, Top, Width, Height };
    void setSelectedMeasure(Measure measure, int value, quintptr run = 0);
    bool renameControl(const ControlRef &ref, const QString &name);
    void moveSelection(int dx, int dy);
    void resizeSelection(int dw, int dh);
    void deleteSelection();
    void copySelection();
    void paste();
    // The section's height stays within boundedSectionHeight.
    void changeSection(int section, const std::function<void(Section &)> &change, quintptr run = 0);
    void deleteSection(int section);
    // After a drag of the canvas has changed controls in place.
    void notifyControlsEdited();

    Tool tool() const { return m_tool; }
    void setTool(Tool tool);
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);

    DesignCanvas *canvas() const { return m_canvas; }
    PropertyPanel *propertyPanel() const { return m_panel; }
    QAction *toolAction(Tool tool) const { return m_toolActions.value(int(tool)); }

    // How far controls may move together: each stays within its section's
    // printable area, or, lying outside it already, goes no further out.
    struct ShiftRange {
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
        QPoint bound(int dx, int dy) const
        {
            return QPoint(std::clamp(dx, minX, maxX), std::clamp(dy, minY, maxY));
        }
    };
    ShiftRange shiftRange(const QVector<ControlRef> &refs) const;
    // Where an edge moved from start may go: within 0..limit, or, starting
    // outside, no further out.
    static int boundedEdge(int edge, int start, int limit)
    {
        return std::clamp(edge, std::min(0, start), std::max(limit, start));
    }
    // Where a section's height changed from start may go: within what the
    // paper holds beside the other sections, or, taller already (as a file
    // may hold it), no taller.
    int boundedSectionHeight(int section, int height, int start) const;

    // A name of that kind no control of the layout has: "Field3".
    QString freeName(const QString &stem) const;
    static QString nameStem(ControlKind kind);

signals:
    void layoutChanged(int kind);
    void selectionChanged();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class DesignCanvas; // edits controls in place while dragging
    // A point of the history: the layout after a step, with the selection
    // and section to show when it is returned to.
    struct State {
        Layout layout;
        QVector<ControlRef> selection;
        int currentSection = -1;
        int id = 0;
        QStringList companion; // as the step left it
    };
    // Ends an edit: a step of the history when the layout changed, then
    // layoutChanged.
    void emitChanged(int kind, quintptr run = 0);
    // Takes the last state of one list, keeping the present one in the other.
    void step(QVector<State> &from, QVector<State> &to);
    // Returns to a state of the history from the state left.
    void restore(const State &state, const State &left);
    QStringList readCompanion() const { return m_readCompanion ? m_readCompanion() : QStringList(); }
    void updateHistoryActions();
    void updateViews();
    void tell(const QString &message);

    Layout m_layout;
    QVector<ControlRef> m_selection;
    int m_currentSection = -1;
    Tool m_tool = Tool::Pointer;
    double m_zoom = 1.0;
    QByteArray m_lastPasted; // the clipboard's items as last pasted here
    int m_pasteCount = 0;    // how often they were pasted
    QString m_clipSource;    // tells this designer's copies from others'

    State m_committed; // the layout as the last step left it
    QVector<State> m_undo;
    QVector<State> m_redo;
    int m_cleanId = 0;
    int m_nextId = 1;
    quintptr m_run = 0; // the run the last step belongs to, 0 none
    int m_stepDepth = 0;
    int m_stepKinds = 0;
    std::optional<QStringList> m_stepCompanion; // as the outermost step began
    std::function<QStringList()> m_readCompanion;
    std::function<void(int, const QString &)> m_writeCompanion;
    QAction *m_undoAction;
    QAction *m_redoAction;

    QToolBar *m_toolbar;
    QActionGroup *m_toolGroup;
    QHash<int, QAction *> m_toolActions;
    QComboBox *m_zoomBox;
    QScrollArea *m_scroll;
    DesignCanvas *m_canvas;
    PropertyPanel *m_panel;
};

} // namespace report
