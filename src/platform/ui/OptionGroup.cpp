/*
 * Keeps an exclusive QButtonGroup as one Tab stop and lets the arrow keys move the choice.
 * placeTabStop gives StrongFocus to the checked option, or to the first enabled and not hidden
 * one, and ClickFocus to the rest; it runs on each toggle, each addition and each enable, show or
 * hide of an option. An event filter on each option turns arrow keys into a focus move and click
 * on the next choosable option, wrapping round the group.
 */
#include "platform/ui/OptionGroup.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>

namespace ui {

namespace {
bool canChoose(const QAbstractButton *option)
{
    // isHidden looks at the option's own hidden state, so an option of a window not yet shown
    // still counts.
    return option->isEnabled() && !option->isHidden();
}
} // namespace

OptionGroup::OptionGroup(QObject *parent) : QButtonGroup(parent)
{
    setExclusive(true);
    // Qt moves the Tab stop with the check too, but it gives every option a
    // stop while none is chosen and has the last word on no other change.
    connect(this, &QButtonGroup::buttonToggled, this, [this] { placeTabStop(); });
}

void OptionGroup::addOption(QAbstractButton *option, int id)
{
    addButton(option, id);
    option->installEventFilter(this);
    placeTabStop();
}

void OptionGroup::placeTabStop()
{
    const QList<QAbstractButton *> options = buttons();
    QAbstractButton *stop = checkedButton();
    // The search stops at the first choosable option; when none can be chosen, every option gets
    // ClickFocus.
    for (qsizetype i = 0; !stop && i < options.size(); ++i) {
        if (canChoose(options.at(i)))
            stop = options.at(i);
    }
    for (QAbstractButton *option : options)
        option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

QAbstractButton *OptionGroup::neighbour(QAbstractButton *from, int step) const
{
    const QList<QAbstractButton *> options = buttons();
    const qsizetype count = options.size();
    const qsizetype at = options.indexOf(from);
    if (at < 0)
        return nullptr;
    // n stays below count, so `from` itself is never returned even when it alone can be chosen.
    for (qsizetype n = 1; n < count; ++n) {
        // The second modulo keeps the index in range for a negative step: with 4 options, from 0
        // with step -1 gives ((0 - 1) % 4 + 4) % 4 = 3.
        QAbstractButton *option = options.at(((at + n * step) % count + count) % count);
        if (canChoose(option))
            return option;
    }
    return nullptr;
}

bool OptionGroup::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *option = qobject_cast<QAbstractButton *>(watched);
        const auto *key = static_cast<QKeyEvent *>(event);
        // Keypad arrows carry KeypadModifier, removed so that they count as plain arrows.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)
            step = -1;
        else if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
            step = 1;
        if (option && step != 0 && mods == Qt::NoModifier) {
            if (QAbstractButton *next = neighbour(option, step)) {
                next->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                next->click();
            }
            // An unmodified arrow is consumed even when no other option can be chosen, so the
            // option's own arrow handling never runs.
            return true;
        }
    } else if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent
               || event->type() == QEvent::HideToParent) {
        placeTabStop();
    }
    return QButtonGroup::eventFilter(watched, event);
}

} // namespace ui
