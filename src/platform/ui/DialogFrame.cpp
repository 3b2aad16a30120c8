#include "platform/ui/DialogFrame.h"

#include "platform/ui/ScreenFit.h"

#include <QDialog>
#include <QLayout>
#include <QVBoxLayout>
#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {

// Holds a fixed dialog's contents at their own size, as far as the screen
// has room for the dialog with its frame; beyond that the contents scroll,
// and Tab scrolls to the control it reaches.
class ContentScroller : public QScrollArea {
public:
    explicit ContentScroller(QDialog *dialog) : QScrollArea(dialog)
    {
        setObjectName(QStringLiteral("dialogContents"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
    }

    QSize sizeHint() const override
    {
        const QWidget *content = widget();
        if (!content)
            return QScrollArea::sizeHint();
        const QSize need = content->layout() ? content->sizeHint().expandedTo(content->minimumSizeHint())
                                             : content->minimumSize();
        const QSize room = roomOnScreen(window());
        if (room.isEmpty())
            return need;
        QSize shown = need;
        if (need.height() > room.height())
            shown.rwidth() += verticalScrollBar()->sizeHint().width();
        if (need.width() > room.width())
            shown.rheight() += horizontalScrollBar()->sizeHint().height();
        return shown.boundedTo(room);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// Moves the dialog's contents (its layout with its controls, or its placed
// controls) into a scroller that fills the dialog.
void putInScroller(QDialog *dialog)
{
    QLayout *layout = dialog->layout();
    // Made inside the dialog first, so that the controls moved in stay in
    // its window and keep their tab order.
    auto *content = new QWidget(dialog);
    if (layout) {
        // The layout moves over with its controls; the dialog's new one
        // fixes the size now, the contents keep theirs inside.
        content->setLayout(layout);
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        layout = new QVBoxLayout(dialog);
    } else {
        // Its fixed size: fitting it to the screen may have squeezed it.
        const QSize size = dialog->maximumSize();
        const QObjectList children = dialog->children();
        for (QObject *child : children) {
            auto *control = qobject_cast<QWidget *>(child);
            if (!control || control == content || control->isWindow())
                continue;
            const bool shown = !control->isHidden();
            control->setParent(content);
            control->setVisible(shown);
        }
        content->setFixedSize(size);
        dialog->setMinimumSize(0, 0);
        dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout = new QVBoxLayout(dialog);
    }
    auto *scroller = new ContentScroller(dialog);
    scroller->setWidget(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(scroller);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Made while the dialog is being shown, after its controls were.
    scroller->show();
}

// As a fixed dialog is shown, and only where its screen has no room for it:
// by then its contents are complete (a dialog built on a base that chose
// its frame adds its own controls afterwards), and a dialog that fits
// stays as it was built.
class ScrollWhenTooLarge : public QObject {
public:
    explicit ScrollWhenTooLarge(QDialog *dialog) : QObject(dialog), m_dialog(dialog)
    {
        dialog->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_dialog && event->type() == QEvent::Show) {
            // Its fixed size, which fitting it to the screen may have
            // squeezed it below already.
            const QSize need = m_dialog->maximumSize();
            const QSize room = roomOnScreen(m_dialog);
            if (!room.isEmpty() && (need.width() > room.width() || need.height() > room.height())) {
                putInScroller(m_dialog);
                m_dialog->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QDialog *m_dialog;
};

} // namespace

void setDialogFrame(QDialog *dialog, DialogFrame frame)
{
    Qt::WindowFlags flags = dialog->windowFlags();
    flags |= Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame == DialogFrame::Sizable) {
        dialog->setWindowFlags(flags | Qt::WindowMinMaxButtonsHint);
        return;
    }
    dialog->setWindowFlags(flags & ~Qt::WindowMinMaxButtonsHint);
    dialog->setSizeGripEnabled(false);
    // Equal minimum and maximum sizes also tell window managers that ignore
    // the button hints that there is nothing to maximise.
    if (QLayout *layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    else
        dialog->setFixedSize(dialog->size());
    // On a screen too small for the contents the dialog takes the room there
    // is and they scroll.
    new ScrollWhenTooLarge(dialog);
}

} // namespace ui
