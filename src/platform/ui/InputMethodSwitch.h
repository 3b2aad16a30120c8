#pragma once

#include <QEvent>
#include <QInputMethodQueryEvent>
#include <QVariant>

namespace ui {

// A text box (QLineEdit and its kin) that can keep the input method out:
// then it answers the input method's question whether it takes input
// (Qt::ImEnabled) with no, so that ibus, fcitx5 and the rest neither compose
// in it nor hold its keys, whatever state they are in, and typed letters and
// Enter reach the box as keys. The widget attribute alone does not do it:
// a line edit answers that question itself.
template <class Box>
class InputMethodSwitch : public Box {
public:
    using Box::Box;

    void setInputMethodKeptOut(bool out)
    {
        m_out = out;
        this->setAttribute(Qt::WA_InputMethodEnabled, !out);
    }
    bool inputMethodKeptOut() const { return m_out; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (m_out && query == Qt::ImEnabled)
            return false;
        return Box::inputMethodQuery(query);
    }

protected:
    bool event(QEvent *event) override
    {
        if (!m_out || event->type() != QEvent::InputMethodQuery)
            return Box::event(event);
        // Asked however the question comes (the box's own answer would
        // follow the attribute, which the box resets when made editable).
        auto *query = static_cast<QInputMethodQueryEvent *>(event);
        Box::event(event);
        if (query->queries() & Qt::ImEnabled)
            query->setValue(Qt::ImEnabled, false);
        query->accept();
        return true;
    }

private:
    bool m_out = false;
};

} // namespace ui
