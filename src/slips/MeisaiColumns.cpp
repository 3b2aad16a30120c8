/*
 * Keeps one fixed table of column specs, indexed by the Column enum, and answers the cell rules
 * from that table and from fixed sets of columns. The rules cover which columns open an editor,
 * use the input method, hold numbers or half-width text, how typed characters and edited text are
 * filtered, and which status hint a field or column key shows. The functions share only the const
 * table and keep no state.
 */
#include "slips/MeisaiColumns.h"

#include "core/Routines.h"

namespace MeisaiColumns {

namespace {
// The rows must stay in Column enum order, because spec() indexes this table directly by column
// number.
const Spec kSpecs[Count] = {
    {u"", 540, Qt::Alignment(), -1, u""},
    {u"商品ID", 1005, Qt::AlignLeft, 15, u"txtShohinID"},
    {u"品番", 1470, Qt::AlignLeft, 50, u"txtShohinNumber"},
    {u"品名", 1695, Qt::AlignLeft, 50, u"txtShohinMei"},
    {u"単価", 1140, Qt::AlignRight, 0, u"txtTanka"},
    {u"数量", 915, Qt::Alignment(), 0, u"txtSuryo"},
    {u"単位", 900, Qt::AlignLeft, 10, u"txtTanni"},
    {u"金額", 1305, Qt::Alignment(), -1, u""},
    {u"備考", 1380, Qt::AlignLeft, 50, u"txtBiko"},
};
} // namespace

const Spec &spec(int col)
{
    // A column outside 0..Count-1 falls back to row 0, so spec(-1) or spec(Count) returns the
    // Number column's spec and never reads past the table.
    return kSpecs[col >= 0 && col < Count ? col : 0];
}

bool isEditable(int col)
{
    // This relies on enum order: ShohinID..Biko is 1..8, so Number (0) and Kingaku (7) are the
    // only columns without an editor.
    return col >= ShohinID && col <= Biko && col != Kingaku;
}

bool usesIme(int col)
{
    return col == Hinmei || col == Tanni || col == Biko;
}

bool isNumber(int col)
{
    return col == Tanka || col == Suryo;
}

bool isHalfWidth(int col)
{
    return col == ShohinID || isNumber(col);
}

QChar typedCharacter(int col, QChar c)
{
    if (col == ShohinID) {
        if (c == QLatin1Char(' '))
            return QChar();
        // Only ASCII a–z is upper-cased, so 'b' becomes 'B', and every other character except the
        // blank passes unchanged.
        return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
    }
    if (isNumber(col))
        return QStringLiteral("0123456789-.,").contains(c) ? c : QChar();
    return c;
}

QString cleanedText(int col, const QString &text)
{
    // Number columns return fnCheckNumberText's result without the limit cut; their limit is 0
    // anyway.
    if (isNumber(col))
        return fnCheckNumberText(text);
    // A pasted ID keeps no blank at its ends.
    const QString kept = col == ShohinID ? text.trimmed() : text;
    const int limit = spec(col).limit;
    // A limit of 0 or -1 means no cut. A 60-character paste into Hinban (limit 50) keeps its first
    // 50 characters.
    return limit > 0 && kept.size() > limit ? kept.left(limit) : kept;
}

bool isGridKey(const QString &name)
{
    for (int col = ShohinID; col < Count; ++col) {
        // Kingaku is excluded, so only the seven editable columns from ShohinID to Biko can match
        // a name.
        if (col != Kingaku && name == QString::fromUtf16(spec(col).key))
            return true;
    }
    return false;
}

QString guideText(const QString &name, bool lastRow)
{
    const QString altEnter = lastRow ? QStringLiteral("Alt+Enter-行追加") : QStringLiteral("Alt+Enter-次の行");
    if (name == QLatin1String("txtCustomerID"))
        return QStringLiteral("F11-顧客検索");
    // txtShohinID and txtBiko are also grid keys, so they must be tested before isGridKey;
    // otherwise they would get only the Alt+Enter hint.
    if (name == QLatin1String("txtShohinID"))
        return QStringLiteral("F11-商品検索  ") + altEnter;
    if (name == QLatin1String("txtBiko"))
        return lastRow ? QStringLiteral("Enter-行追加") : QStringLiteral("Enter-次の行");
    if (isGridKey(name))
        return altEnter;
    // An unknown name yields an empty text, which clears the hint panel.
    return QString();
}

} // namespace MeisaiColumns
