#include "core/controls/DateBox.h"

#include "core/DateValue.h"
#include "platform/text/TypedText.h"
#include "platform/ui/GuardedLineEdit.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

bool isSeparator(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return text == QLatin1String("/") || text == QLatin1String("-") || text == QLatin1String(".");
}

bool isDigit(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return text.size() == 1 && text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9');
}

// A date typed into the calendar (a digit typed while it is open) shows in a
// small box of the calendar's own, whose checker the calendar frees only
// when the typed date is taken, cancelled or has waited long enough; a
// calendar that goes with one still open would leave the checker behind.
// Esc, sent where the calendar looks for it, cancels the typed date and
// nothing else: the date box keeps its date.
void endTypedDate(QCalendarWidget *calendar)
{
    for (const QFrame *frame : calendar->findChildren<QFrame *>(Qt::FindDirectChildrenOnly)) {
        if (frame->metaObject() != &QFrame::staticMetaObject || frame->isHidden())
            continue;
        if (auto *days = calendar->findChild<QAbstractItemView *>()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(days, &escape);
        }
        return;
    }
}

// The key code a keyboard gives a half-width character: its capital's code.
int keyOfCharacter(QChar c)
{
    return c.unicode() < 0x80 ? int(c.toUpper().unicode()) : 0;
}

} // namespace

DateBox::DateBox(QWidget *parent) : InputMethodSwitch(parent)
{
    // Every paste into the box's line edit comes through the paste rule:
    // Ctrl+V and Shift+Insert come to the box (keyPressEvent), the middle
    // button, the menu and a drop to the line edit. Qt's own line edit stays:
    // its accessible view, which Qt keeps for the box's life, would read a
    // replaced one after it was deleted.
    lineEdit()->installEventFilter(this);
    setInputMethodKeptOut(true);
    setInputMethodHints(Qt::ImhDate | Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
    setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // The calendar is made when it is first about to open: making one costs
    // a window more than the rest of the box.
    setCalendarPopup(true);
}

DateBox::~DateBox()
{
    // The popup, a child of the box, hides as it goes.
    if (m_popup) {
        m_popup->removeEventFilter(this);
        endTypedDate(calendarWidget());
    }
}

ui::PasteVerdict DateBox::judgePasted(const QString &pasted) const
{
    ui::PasteVerdict verdict = ui::judgePaste(pasted, -1, -1, [](QChar c) {
        const QChar half = text::halfWidthForm(c);
        const bool taken = (half >= QLatin1Char('0') && half <= QLatin1Char('9')) || half == QLatin1Char('/')
                           || half == QLatin1Char('-') || half == QLatin1Char('.');
        return taken ? half : QChar();
    });
    if (verdict.refused() || verdict.taken.isEmpty())
        return verdict;
    // The forms a date is typed in: "2026/12/05", "2026-12-05", "20261205".
    QString text = verdict.taken;
    text.replace(QLatin1Char('-'), QLatin1Char('/')).replace(QLatin1Char('.'), QLatin1Char('/'));
    if (text.size() == 8 && !text.contains(QLatin1Char('/')))
        text = text.left(4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.mid(6);
    const QDate day = parseDateTime(text).date();
    if (!day.isValid() || day < minimumDate() || day > maximumDate())
        return {QString(), QStringLiteral("貼り付けできません：「%1」は日付として読めません").arg(verdict.taken)};
    return {day.toString(displayFormat()), QString(), true};
}

void DateBox::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu key comes to the box, which has the focus: the line edit's
    // menu, whose paste keeps to the rule, as a click on it opens.
    QCoreApplication::sendEvent(lineEdit(), event);
}

ui::LinePasteRule DateBox::pasteRule() const
{
    return [this](const QString &pasted, int) { return judgePasted(pasted); };
}

bool DateBox::guardPaste(QEvent *event)
{
    QLineEdit *edit = lineEdit();
    const ui::LinePasteRule rule = pasteRule();
    switch (event->type()) {
    case QEvent::ContextMenu:
        ui::popupEditMenu(edit, [this, edit, rule] {
            ui::pasteThroughRule(edit, rule, QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        }, static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        ui::pasteSelectionThroughRule(edit, rule, mouse->position().toPoint());
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (drop->source() == edit || !drop->mimeData()->hasText() || isReadOnly())
            return false;
        if (const std::optional<QString> taken = ui::droppedThroughRule(edit, rule, drop->mimeData()->text())) {
            ui::pasteThroughRule(edit, rule, *taken);
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}

bool DateBox::calendarShown() const
{
    return m_popup && m_popup->isVisible();
}

void DateBox::preparePopup()
{
    if (m_popup)
        return;
    m_popup = calendarWidget()->window();
    // The box would follow every day the arrows pass in the calendar, each
    // a change of date to whoever listens; only a picked day is taken.
    disconnect(m_popup, SIGNAL(newDateSelected(QDate)), this, nullptr);
    m_popup->installEventFilter(this);
}

void DateBox::showCalendar()
{
    if (!calendarPopup() || isReadOnly() || !isEnabled())
        return;
    preparePopup();
    // The calendar's own set-up runs on a press of the drop-down button.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint button =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, button, mapToGlobal(button), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QDateEdit::mousePressEvent(&press);
}

void DateBox::takeFocus()
{
    setFocus(Qt::OtherFocusReason);
    m_movedOn = false;
    selectSection(0);
}

void DateBox::selectSection(int index)
{
    setCurrentSectionIndex(index);
    setSelectedSection(currentSection());
}

bool DateBox::event(QEvent *event)
{
    // The box hands the input method's events to its line edit itself,
    // past inputMethodEvent.
    if (event->type() != QEvent::InputMethod || isReadOnly())
        return InputMethodSwitch::event(event);
    auto *input = static_cast<QInputMethodEvent *>(event);
    const QString commit = input->commitString();
    const bool composing = !input->preeditString().isEmpty();
    // The text being composed shows in the line edit, which first drops the
    // selected part of the date for it (ibus and fcitx5 compose the first
    // digit already, or not, as they like). When the composition ends, the
    // date is put back as it was before it, and what was committed walks
    // the date's parts from there as the typed keys would.
    if (m_composing && !composing) {
        m_composing = false;
        restoreComposingStart();
    }
    if (commit.isEmpty()) {
        if (composing && !m_composing)
            saveComposingStart();
        return QDateEdit::event(event);
    }
    if (m_composing) {
        // A part committed while the composition goes on.
        m_composing = false;
        restoreComposingStart();
    }
    for (const QChar c : commit) {
        QKeyEvent key(QEvent::KeyPress, keyOfCharacter(text::halfWidthForm(c)), Qt::NoModifier, QString(c));
        keyPressEvent(&key);
    }
    if (composing) {
        saveComposingStart();
        QInputMethodEvent rest(input->preeditString(), input->attributes());
        QDateEdit::event(&rest);
    }
    input->accept();
    return true;
}

void DateBox::saveComposingStart()
{
    const QLineEdit *edit = lineEdit();
    m_composing = true;
    m_beforeComposing = {edit->text(), edit->selectionStart(), int(edit->selectedText().size()), edit->cursorPosition(),
                         m_movedOn};
}

void DateBox::restoreComposingStart()
{
    QLineEdit *edit = lineEdit();
    // The text being composed goes first, or the line edit would keep it.
    QInputMethodEvent end;
    QDateEdit::event(&end);
    if (edit->text() != m_beforeComposing.text)
        edit->setText(m_beforeComposing.text);
    if (m_beforeComposing.selectionLength > 0)
        edit->setSelection(m_beforeComposing.selectionStart, m_beforeComposing.selectionLength);
    else
        edit->setCursorPosition(m_beforeComposing.cursor);
    m_movedOn = m_beforeComposing.movedOn;
}

void DateBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        ui::pasteThroughRule(lineEdit(), pasteRule(), QGuiApplication::clipboard()->text(QClipboard::Clipboard));
        event->accept();
        return;
    }
    const QString half = text::halfWidthForm(event->text());
    if (half != event->text()) {
        QKeyEvent typed(event->type(), keyOfCharacter(half.isEmpty() ? QChar() : half.at(0)), event->modifiers(),
                        half, event->isAutoRepeat(), event->count());
        keyPressEvent(&typed);
        event->setAccepted(typed.isAccepted());
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool movedOn = m_movedOn;
    m_movedOn = false;
    if ((event->key() == Qt::Key_Down && mods == Qt::AltModifier) || (event->key() == Qt::Key_F4 && mods == 0)) {
        showCalendar();
        event->accept();
        return;
    }
    // Alt+Up closes a drop-down; on the box it must not step the date.
    if (event->key() == Qt::Key_Up && mods == Qt::AltModifier) {
        event->accept();
        return;
    }
    if (isSeparator(event)) {
        event->accept();
        if (!movedOn && currentSectionIndex() + 1 < sectionCount())
            selectSection(currentSectionIndex() + 1);
        return;
    }
    if (isDigit(event)) {
        const QLineEdit *edit = lineEdit();
        // A box showing "no date" has no parts to type into: it starts from
        // today, and the digits typed replace it part by part.
        if (!specialValueText().isEmpty() && date() == minimumDate()) {
            setDate(today());
            selectSection(0);
        } else if (edit->hasSelectedText() && edit->selectedText() == edit->text()) {
            selectSection(0);
        }
        const int before = currentSectionIndex();
        QDateEdit::keyPressEvent(event);
        m_movedOn = currentSectionIndex() != before;
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DateBox::mousePressEvent(QMouseEvent *event)
{
    if (calendarPopup())
        preparePopup();
    QDateEdit::mousePressEvent(event);
}

void DateBox::focusInEvent(QFocusEvent *event)
{
    QDateEdit::focusInEvent(event);
    // The window given back the activation (another program's window went,
    // or the window manager activated this one late) finds the date as
    // typing left it, the caret included.
    if (event->reason() == Qt::ActiveWindowFocusReason)
        return;
    m_movedOn = false;
    // A click puts the caret where it lands, and the calendar closing leaves
    // it where it was; coming any other way, a date is typed from its year.
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason)
        selectSection(0);
}

void DateBox::focusOutEvent(QFocusEvent *event)
{
    // The window losing the activation for a while ends no edit: the spin
    // box, and its line edit told of it, would read the half-typed date and
    // write it back whole, and the next digit would start a part it has not
    // reached. (The line edit's caret goes on blinking meanwhile.)
    if (event->reason() != Qt::ActiveWindowFocusReason) {
        QDateEdit::focusOutEvent(event);
        return;
    }
    QWidget::focusOutEvent(event);
}

void DateBox::changeEvent(QEvent *event)
{
    // Nor does the window losing the activation read the date typed so far
    // (as the spin box does, to tell whether the value changed).
    if (event->type() == QEvent::ActivationChange) {
        QWidget::changeEvent(event);
        return;
    }
    QDateEdit::changeEvent(event);
}

bool DateBox::focusNextPrevChild(bool next)
{
    // Tab leaves the box at once; the separators walk its parts.
    return QWidget::focusNextPrevChild(next);
}

bool DateBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && guardPaste(event))
        return true;
    if (watched == m_popup) {
        // The calendar takes the keys while it is open, even when a disabled
        // box took the focus away from it.
        if (event->type() == QEvent::Show)
            calendarWidget()->setFocus(Qt::PopupFocusReason);
        else if (event->type() == QEvent::Hide)
            emit calendarDone();
    }
    return QDateEdit::eventFilter(watched, event);
}
