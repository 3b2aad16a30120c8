/*
 * Normalises and filters typed characters. halfWidthForm maps full-width ASCII and the ideographic
 * space to ASCII. isEnterable rejects control characters and noncharacters. enterableText walks
 * the typed text, keeping surrogate pairs whole and passing each other character through
 * toCp932Form and then the judge, within `room`.
 */
#include "platform/text/TypedText.h"

#include "platform/text/Cp932.h"

namespace text {

bool isEnterable(QChar c)
{
    return c.category() != QChar::Other_Control && !c.isNonCharacter();
}

QChar halfWidthForm(QChar c)
{
    constexpr char16_t kFirstFullWidth = 0xFF01, kLastFullWidth = 0xFF5E, kIdeographicSpace = 0x3000;
    // 0xFEE0, so U+FF10 "０" minus it gives U+0030 "0".
    constexpr char16_t kFullWidthOffset = kFirstFullWidth - u'!';
    const char16_t code = c.unicode();
    if (code >= kFirstFullWidth && code <= kLastFullWidth)
        return QChar(char16_t(code - kFullWidthOffset));
    return code == kIdeographicSpace ? QChar(u' ') : c;
}

bool isHalfWidth(QChar c)
{
    return c.unicode() >= u' ' && c.unicode() <= u'~';
}

QString halfWidthForm(const QString &text)
{
    QString half = text;
    for (QChar &c : half)
        c = halfWidthForm(c);
    return half;
}

QString enterableText(const QString &typed, qsizetype room, const std::function<QChar(QChar)> &accept)
{
    // With no `accept`, a character isEnterable refuses becomes null, which means dropped.
    const auto judged = [&accept](QChar c) { return accept ? accept(c) : (isEnterable(c) ? c : QChar()); };
    const auto fits = [room](qsizetype size) { return room < 0 || size <= room; };
    QString kept;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        // Room 3 with 3 kept stops here, before reading further.
        if (!fits(kept.size() + 1))
            break;
        const QChar c = typed.at(i);
        if (c.isHighSurrogate() && i + 1 < typed.size() && typed.at(i + 1).isLowSurrogate()) {
            const char32_t code = QChar::surrogateToUcs4(c, typed.at(i + 1));
            // A pair needing two units is dropped when only one is left, but a later single
            // character may still take that unit.
            if (!judged(c).isNull() && !QChar::isNonCharacter(code) && fits(kept.size() + 2))
                kept += typed.mid(i, 2);
            // Steps past the low half whether or not the pair was kept.
            ++i;
            continue;
        }
        // Half a pair is no character. The rest is kept as a CP932 file
        // would give it back, so that the database, the files and searches
        // all hold the same character.
        if (c.isNull() || c.isSurrogate())
            continue;
        const QChar f = judged(toCp932Form(c));
        if (!f.isNull())
            kept += f;
    }
    return kept;
}

} // namespace text
