#pragma once

#include "platform/ui/InputMethodSwitch.h"
#include "platform/ui/PasteRule.h"

#include <QLineEdit>
#include <functional>

namespace ui {

// A one-line box whose pastes all come through one door: Ctrl+V and
// Shift+Insert, the paste of its right-click menu (the program's own, in
// Japanese), the middle button's selection and a drop. With a paste rule
// set, the rule judges each paste whole: what it takes goes in at the caret
// (over the selection), and a paste it refuses changes nothing and shows
// why in a note at the box (showBoxNote). Without one the box pastes as
// Qt's line edit does.
class GuardedLineEdit : public InputMethodSwitch<QLineEdit> {
public:
    // `replaced`: the characters of the box's text the paste replaces.
    using PasteRule = std::function<PasteVerdict(const QString &pasted, int replaced)>;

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
