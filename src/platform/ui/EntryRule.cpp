/*
 * Rewrites a line edit's text to what the field keeps, through text::enterableText, and always
 * accepts the result.
 */
#include "platform/ui/EntryRule.h"

#include "platform/text/TypedText.h"

namespace ui {

QString EntryRule::kept(const QString &input) const
{
    if (!m_halfWidth)
        return text::enterableText(input);
    return text::enterableText(input, -1, [](QChar c) {
        const QChar half = text::halfWidthForm(c);
        return text::isHalfWidth(half) ? half : QChar();
    });
}

QValidator::State EntryRule::validate(QString &input, int &pos) const
{
    const QString all = kept(input);
    if (all != input) {
        // The caret goes to the kept length of the text before it; e.g. caret 3 with one dropped
        // character before it becomes 2.
        pos = int(kept(input.left(pos)).size());
        input = all;
    }
    return Acceptable;
}

} // namespace ui
