/*
 * Implements the common entry field: a fixed-height container that owns one InputTextBox, styles
 * and sizes it, and exposes the box's text, selection and typing limit as properties. Input
 * reaches the field through the private helpers the box calls as a friend: filterTyped and
 * judgePasted run filterChar on each character within the room that typedLengthLimit leaves. Every
 * change to the box's text passes through boxChanged, where m_quiet, set only while a replaceText
 * call runs, holds back TextBoxChange. Subclasses override enterField and leaveField to rewrite
 * the text before the focus signals go out.
 */
#include "core/controls/ucTextInput.h"

#include "core/controls/InputTextBox.h"
#include "platform/text/TypedText.h"
#include "platform/ui/Twips.h"

#include <QResizeEvent>
#include <stdexcept>

namespace {
// The box and the container both get this height, so the field is exactly one box tall.
constexpr int kBoxHeightTwips = 300;
constexpr int kBoxShortfallTwips = 10; // the box ends this far inside the control's right edge
constexpr int kNoLimit = -1;
constexpr int kLargestMaxLength = 32766;

// Only the ASCII space and U+3000 count as blanks; Text keeps tabs and all other whitespace.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QChar(0x3000);
}
} // namespace

ucTextInput::ucTextInput(const QString &accepted, int designedMaxLength, Qt::Alignment alignment,
                         ImeMode ime, QWidget *parent)
    : QWidget(parent), m_box(new InputTextBox(this)), m_accepted(accepted),
      m_maxLength(designedMaxLength)
{
    m_box->setObjectName(QStringLiteral("Text1"));
    m_box->setFont(fieldFont());
    m_box->setAlignment(alignment | Qt::AlignVCenter);
    m_box->move(0, 0);
    m_box->setFixedHeight(ui::twipsToPixelsY(kBoxHeightTwips, this));

    switch (ime) {
    case ImeMode::On:
        m_box->setAttribute(Qt::WA_InputMethodEnabled, true);
        m_box->setInputMethodHints(Qt::ImhNone);
        break;
    case ImeMode::Off:
        m_box->setAttribute(Qt::WA_InputMethodEnabled, true);
        m_box->setInputMethodHints(Qt::ImhPreferLatin);
        break;
    case ImeMode::Disabled:
        // Letters go in as typed, half-width, whatever the input method's
        // state, and Enter moves on at once.
        m_box->setInputMethodKeptOut(true);
        m_box->setInputMethodHints(Qt::ImhPreferNumbers | Qt::ImhLatinOnly);
        break;
    case ImeMode::Untouched:
        break;
    }

    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_box);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(ui::twipsToPixelsY(kBoxHeightTwips, this));

    // Changes made by code arrive here too; boxChanged uses m_quiet to decide whether the window
    // hears of them.
    connect(m_box, &QLineEdit::textChanged, this, [this] { boxChanged(); });
}

ucTextInput::~ucTextInput()
{
    // The box outlives this part of the field by the QWidget part's teardown,
    // which clears the focus and sends the box a focus-out.
    m_box->ownerGone();
}

QFont ucTextInput::fieldFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Gothic"), QStringLiteral("ＭＳ ゴシック"),
                      QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("IPAGothic"),
                      QStringLiteral("VL Gothic"), QStringLiteral("Monospace")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    return font;
}

QLineEdit *ucTextInput::TextBox() const
{
    return m_box;
}

bool ucTextInput::Enabled() const
{
    return m_box->isEnabled();
}

void ucTextInput::setEnabled(bool enabled)
{
    m_box->setEnabled(enabled);
}

QString ucTextInput::Text() const
{
    const QString text = m_box->text();
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text.at(begin)))
        ++begin;
    while (end > begin && isBlank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

void ucTextInput::setText(const QString &value)
{
    replaceText(value, false);
}

// Only stores the limit and does not shorten the current text; typedLengthLimit reads it when text
// is typed or pasted.
void ucTextInput::setMaxLength(int value)
{
    if (value < kNoLimit || value > kLargestMaxLength)
        throw std::out_of_range("MaxLength out of range");
    m_maxLength = value;
}

int ucTextInput::SelStart() const
{
    return m_box->hasSelectedText() ? m_box->selectionStart() : m_box->cursorPosition();
}

void ucTextInput::setSelStart(int value)
{
    // The value is clamped to 0..length, and setCursorPosition also drops any selection, so
    // SelLength reads 0 afterwards.
    m_box->setCursorPosition(qBound(0, value, int(m_box->text().size())));
}

int ucTextInput::SelLength() const
{
    return int(m_box->selectedText().size());
}

// Counts from SelStart and stops at the end of the text: with "12345", SelStart 3 and value 10,
// the length is 2 and "45" is selected. Zero or less leaves only the caret.
void ucTextInput::setSelLength(int value)
{
    const int start = SelStart();
    const int length = qBound(0, value, int(m_box->text().size()) - start);
    if (length == 0)
        m_box->setCursorPosition(start);
    else
        m_box->setSelection(start, length);
}

QSize ucTextInput::sizeHint() const
{
    return {m_box->sizeHint().width(), height()};
}

QSize ucTextInput::minimumSizeHint() const
{
    // One pixel more than the shortfall keeps the box that resizeEvent sizes at least one pixel
    // wide.
    return {ui::twipsToPixelsX(kBoxShortfallTwips, this) + 1, height()};
}

// With an empty accepted list this falls back to text::isEnterable. Otherwise the character must
// appear in m_accepted as given, so filterTyped and judgePasted pass in half-width forms.
QChar ucTextInput::filterChar(QChar c) const
{
    if (m_accepted.isEmpty())
        return text::isEnterable(c) ? c : QChar();
    return m_accepted.contains(c) ? c : QChar();
}

qsizetype ucTextInput::room(int replaced) const
{
    const int limit = typedLengthLimit();
    // Example: limit 9, text "1234567", two characters selected gives 9 - (7 - 2) = 4. Assigned
    // text can exceed the limit, so the result is held at 0 rather than going negative.
    return limit == kNoLimit ? -1 : qMax<qsizetype>(0, limit - (m_box->text().size() - replaced));
}

QString ucTextInput::filterTyped(const QString &typed, int replaced) const
{
    // The restricted fields take half-width characters only; a typist with
    // the input method on types their full-width forms and means the same.
    const bool halfWidth = !m_accepted.isEmpty();
    return text::enterableText(typed, room(replaced),
                               [this, halfWidth](QChar c) { return filterChar(halfWidth ? text::halfWidthForm(c) : c); });
}

// Plain fields get the filtered, shortened part of the paste with an empty second member.
// Restricted fields pass the whole paste, in its pastedForm, to ui::judgePaste.
ui::PasteVerdict ucTextInput::judgePasted(const QString &pasted, int replaced) const
{
    // Pasted text may use the room the selection it replaces leaves.
    if (m_accepted.isEmpty())
        return {filterTyped(pasted, replaced), QString()};
    return ui::judgePaste(pastedForm(pasted), room(replaced), typedLengthLimit(),
                          [this](QChar c) { return filterChar(text::halfWidthForm(c)); });
}

bool ucTextInput::keyDown(int &keyCode, int &shift)
{
    // The code is saved before the signal because a handler may zero it. The result is false only
    // when a nonzero key was zeroed, for example Qt::Key_Return set to 0.
    const int pressed = keyCode;
    emit TextBoxKeyDown(keyCode, shift);
    return pressed == 0 || keyCode != 0;
}

void ucTextInput::boxChanged()
{
    if (!m_quiet)
        emit TextBoxChange();
}

void ucTextInput::replaceText(const QString &text, bool quiet)
{
    // Saving and restoring the earlier flag keeps an outer quiet call quiet, even when a slot
    // reached from setText calls replaceText again.
    const bool wasQuiet = m_quiet;
    m_quiet = quiet;
    m_box->setText(text);
    m_quiet = wasQuiet;
}

void ucTextInput::selectAllText()
{
    const int length = int(m_box->text().size());
    if (length == 0)
        m_box->setCursorPosition(0);
    else
        m_box->setSelection(0, length);
}

void ucTextInput::enterField()
{
    selectAllText();
    emit TextBoxGotFocus();
}

void ucTextInput::leaveField()
{
    emit TextBoxLostFocus();
}

void ucTextInput::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // qMax holds the width at 0 when the container is narrower than the shortfall; the box keeps
    // its fixed height.
    m_box->resize(qMax(0, event->size().width() - ui::twipsToPixelsX(kBoxShortfallTwips, this)),
                  m_box->height());
}
