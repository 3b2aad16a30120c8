#pragma once

#include <QButtonGroup>

class QAbstractButton;

namespace ui {

// Option buttons choosing one value, working as option groups do on every
// desktop: the group is one stop of the Tab chain, on the chosen option
// (the first that can take the focus while none is chosen), and the arrow
// keys choose within it: Left and Up the option before, Right and Down the
// one after, round the group, the focus going with the choice as a click
// would take it. Options leave the Tab chain by their focus policy, so a
// window keeping its own chain passes over a widget without Qt::TabFocus.
class OptionGroup : public QButtonGroup {
    Q_OBJECT
public:
    explicit OptionGroup(QObject *parent);

    // Adds an option after those added before; id as QButtonGroup::addButton.
    void addOption(QAbstractButton *option, int id = -1);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeTabStop();
    // The option `step` places from `from` round the group that can take
    // the focus, or nullptr.
    QAbstractButton *neighbour(QAbstractButton *from, int step) const;
};

} // namespace ui
