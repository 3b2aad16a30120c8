/*
 * Judges a paste into a text field and shows a refusal as a short-lived note at the box.
 * judgePaste trims blanks and separators at both ends, refuses a separator left inside, drops what
 * no field keeps, runs each remaining character through text::enterableText with the field's
 * accept function, and refuses the whole paste at the first character that comes out empty or when
 * the result exceeds the room. showBoxNote reuses one label per window, placed under the box or
 * above it when it would not fit, and hidden by its own timer.
 */
#include "platform/ui/PasteRule.h"

#include "platform/text/TypedText.h"

#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <QWidget>

namespace ui {

namespace {

// Long enough to read the note twice; a paste refused again shows it anew.
constexpr int kNoteShownMs = 4000;

// What parts the values of copied cells or lines.
bool isSeparator(QChar c)
{
    // Unicode's line and paragraph separators count alongside CR, LF and tab.
    return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar(0x2028)
           || c == QChar(0x2029);
}

QString named(const QString &character)
{
    // Blank and separator characters are named in words since they show nothing; any other
    // character is quoted between corner brackets.
    if (character.size() == 1) {
        const QChar c = character.at(0);
        if (c == QLatin1Char(' ') || c == QChar(0x3000))
            return QStringLiteral("空白");
        if (c == QLatin1Char('\t'))
            return QStringLiteral("タブ");
        if (isSeparator(c))
            return QStringLiteral("改行");
    }
    return QStringLiteral("「") + character + QStringLiteral("」");
}

bool isBlankOrControl(QChar c)
{
    // Also true for anything text::isEnterable rejects, so control characters at the ends are
    // trimmed too.
    return c == QLatin1Char(' ') || c == QChar(0x3000) || isSeparator(c) || !text::isEnterable(c);
}

PasteVerdict refusedCharacter(const QString &character)
{
    return {QString(), QStringLiteral("貼り付けできません：%1はこの欄に入力できません").arg(named(character))};
}

QLabel *noteOf(QWidget *window)
{
    const QString name = QStringLiteral("boxNote");
    // One label per window, found by name among its direct children, so every later note reuses it
    // and its timer.
    if (auto *note = window->findChild<QLabel *>(name, Qt::FindDirectChildrenOnly))
        return note;
    auto *note = new QLabel(window);
    note->setObjectName(name);
    note->setFrameShape(QFrame::Box);
    note->setMargin(2);
    note->setAutoFillBackground(true);
    QPalette colours = note->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    note->setPalette(colours);
    note->setFocusPolicy(Qt::NoFocus);
    // The note takes neither focus nor clicks, so it never gets in the way of the box beneath it.
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shown = new QTimer(note);
    shown->setObjectName(QStringLiteral("boxNoteShown"));
    shown->setSingleShot(true);
    shown->setInterval(kNoteShownMs);
    QObject::connect(shown, &QTimer::timeout, note, &QWidget::hide);
    return note;
}

} // namespace

PasteVerdict judgePaste(const QString &pasted, qsizetype room, int limit, const std::function<QChar(QChar)> &accept)
{
    qsizetype begin = 0, end = pasted.size();
    while (begin < end && isBlankOrControl(pasted.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(pasted.at(end - 1)))
        --end;
    QString taken;
    for (qsizetype i = begin; i < end; ++i) {
        const QChar c = pasted.at(i);
        if (isSeparator(c))
            return refusedCharacter(QString(c));
        // A pair needs both halves inside the trimmed range; a high surrogate at end - 1 is not
        // one.
        const bool pair = c.isHighSurrogate() && i + 1 < end && pasted.at(i + 1).isLowSurrogate();
        // What no field keeps (a control character, half a pair) goes as
        // it does from typed text.
        if (!pair && (c.isSurrogate() || !text::isEnterable(c)))
            continue;
        const QString character = pasted.mid(i, pair ? 2 : 1);
        if (pair)
            ++i;
        // An empty result means the field cannot keep this character, which refuses the whole
        // paste rather than dropping the character.
        const QString kept = text::enterableText(character, -1, accept);
        if (kept.isEmpty())
            return refusedCharacter(character);
        taken += kept;
    }
    // Negative room means no limit; the count is in UTF-16 units, so a surrogate pair takes two,
    // and with room 3 a taken text of 4 is refused.
    if (room >= 0 && taken.size() > room)
        return {QString(), QStringLiteral("貼り付けできません：この欄は%1文字までです").arg(limit)};
    return {taken, QString()};
}

void showBoxNote(QWidget *box, const QString &text)
{
    QWidget *window = box->window();
    QLabel *note = noteOf(window);
    note->setText(text);
    note->adjustSize();
    const QRect at(box->mapTo(window, QPoint(0, 0)), box->size());
    QPoint corner(at.left(), at.bottom() + 1);
    // Below the box by default; above only when below would pass the window's bottom and there is
    // room above, else it stays below.
    if (corner.y() + note->height() > window->height() && at.top() >= note->height())
        corner.setY(at.top() - note->height());
    // X is clamped into the window; e.g. a window 300 wide, a note 120 wide and a box at x 250
    // give x 180.
    corner.setX(qBound(0, corner.x(), qMax(0, window->width() - note->width())));
    note->move(corner);
    note->raise();
    note->show();
    // Restarting the timer gives a repeated refusal the full showing time again.
    note->findChild<QTimer *>(QStringLiteral("boxNoteShown"))->start();
}

} // namespace ui
