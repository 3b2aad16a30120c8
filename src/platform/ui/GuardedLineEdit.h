#pragma once

#include "platform/ui/InputMethodSwitch.h"
#include "platform/ui/PasteRule.h"

#include <QLineEdit>
#include <functional>
#include <optional>

namespace ui {

// A one-line box whose pastes all come through one door: Ctrl+V and
// Shift+Insert, the paste of its right-click menu (the program's own, in
// Japanese), the middle button's selection and a drop. With a paste rule
// set, the rule judges each paste whole: what it takes goes in at the caret
// (over the selection), and a paste it refuses changes nothing and shows
// why in a note at the box (showBoxNote). Without one the box pastes as
// Qt's line edit does.
// `replaced`: the characters of the box's text the paste replaces.
using LinePasteRule = std::function<PasteVerdict(const QString &pasted, int replaced)>;

// The paste doors of any line edit, for a box that cannot be a
// GuardedLineEdit (a spin box's own line edit, which Qt's accessibility
// keeps a view of for the box's life and which must not be replaced).
// Pastes `text` into `edit` as `rule` takes it, at the caret over the
// selection (the whole text for a whole value); without a rule as Qt does.
void pasteThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QString &text);
// The middle button's paste of the selection, at the caret it sets.
void pasteSelectionThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QPoint &at);
// The program's own edit menu of `edit` at `globalPos`, whose paste calls
// `paste`: the standard one pastes past any rule.
void popupEditMenu(QLineEdit *edit, const std::function<void()> &paste, const QPoint &globalPos);
// The text a drop onto a ruled box brings, as the rule takes it; a drop it
// refuses is told at the box and gives nothing.
std::optional<QString> droppedThroughRule(QLineEdit *edit, const LinePasteRule &rule, const QString &dropped);

class GuardedLineEdit : public InputMethodSwitch<QLineEdit> {
public:
    using PasteRule = LinePasteRule;

    using InputMethodSwitch::InputMethodSwitch;

    void setPasteRule(PasteRule rule) { m_rule = std::move(rule); }

    // Pastes `text` as the rule takes it at the caret, over the selection.
    void pasteText(const QString &text);
    // Pastes the clipboard's text.
    void pasteClipboard();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    PasteRule m_rule;
};

} // namespace ui
