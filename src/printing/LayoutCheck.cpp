/*
 * Checks a report layout against the print form rules and gathers one message per finding in a
 * LayoutCheckResult. A fault sets hasErrors, while the two product-line notes for TsukiSeikyusho
 * do not. A layout that does not have exactly one section named Detail stops the check at once.
 * Every control is checked for fit. Controls named Field... must hold "prefix_item": P, F or L
 * looks the item up among the page items, and a slot number looks it up among the detail items.
 */
#include "printing/LayoutCheck.h"

#include "printing/PrintFieldSpec.h"

#include <cmath>

namespace {

bool isFieldName(const QString &name)
{
    // Case-sensitive: "Field12" and "FieldX" both count, "field1" does not.
    return name.startsWith(QLatin1String("Field"));
}

// The parts before the first "_" and between the first and second "_".
void splitSpec(const QString &text, QString &prefix, QString &item)
{
    // Callers pass only text holding "_", so first is never -1.
    const int first = text.indexOf(QLatin1Char('_'));
    prefix = text.left(first);
    const int second = text.indexOf(QLatin1Char('_'), first + 1);
    // "3_品名_x" gives prefix "3" and item "品名"; "P_顧客名" has no second "_", so the item is the whole
    // rest, "顧客名".
    item = second < 0 ? text.mid(first + 1) : text.mid(first + 1, second - first - 1);
}

// A slot number the report can show: a whole number from 1 to 32767.
bool isSlotNumber(const QString &prefix)
{
    double value = 0;
    if (!fnParseNumeric(prefix, value))
        return false;
    // "2" passes, while "1.5", "0" and "40000" fail.
    return value == std::floor(value) && value >= 1 && value <= 32767;
}

} // namespace

bool fnIsItemName(const QStringList &items, const QString &name)
{
    // Starts at 1 because element 0 is not used.
    for (int i = 1; i < items.size(); ++i)
        if (items.at(i) == name)
            return true;
    return false;
}

LayoutCheckResult CheckLayout(const report::Layout &layout, const QString &kindCode, const QStringList &pageItems,
                              const QStringList &detailItems, bool shohinMeisai)
{
    using namespace LayoutCheckText;
    LayoutCheckResult result;
    auto fault = [&result](const QString &entry) {
        result.entries << entry;
        result.hasErrors = true;
    };
    if (layout.sections.size() > 1) {
        fault(kSections);
        return result;
    }
    // A layout without any section has no Detail section either.
    if (layout.sections.isEmpty() || layout.sections.first().name != QLatin1String("Detail")) {
        fault(kSectionName);
        return result;
    }
    const report::Section &detail = layout.sections.first();
    // A wrong NewPage is noted, but the controls are still checked.
    if (detail.newPage != report::NewPageBefore)
        fault(kNewPage);

    static const QStringList lineItems = {QStringLiteral("商品ID"), QStringLiteral("品番"), QStringLiteral("品名"),
                                          QStringLiteral("単価"),   QStringLiteral("数量"), QStringLiteral("単位"),
                                          QStringLiteral("金額"),   QStringLiteral("備考")};
    bool lineItemUsed = false;
    // The fit check covers every control, Field or not.
    for (const report::Control &c : detail.controls) {
        // What lies past the paper's margins or the section's end is not printed.
        if (!layout.fits(detail, c))
            fault(c.name + kOutside);
        if (!isFieldName(c.name))
            continue;
        const QString &text = c.text;
        // The page number and page count texts need no spec.
        if (text == QStringLiteral("ページ番号") || text == QStringLiteral("ページ数"))
            continue;
        if (!text.contains(QLatin1Char('_'))) {
            fault(c.name + QStringLiteral(" / ") + text + kFormat);
            continue;
        }
        QString prefix, item;
        splitSpec(text, prefix, item);
        // This is noted before the prefix is checked, so a spec with a bad prefix still counts as
        // using a line item.
        if (lineItems.contains(item))
            lineItemUsed = true;
        const bool pagePrefix =
            prefix == QLatin1String("P") || prefix == QLatin1String("F") || prefix == QLatin1String("L");
        if (!pagePrefix && !isSlotNumber(prefix)) {
            fault(c.name + QStringLiteral(" / ") + text + kFormat);
            continue;
        }
        // Items starting with "@" are not looked up as names.
        if (item.startsWith(QLatin1Char('@')))
            continue;
        if (!fnIsItemName(pagePrefix ? pageItems : detailItems, item))
            fault(c.name + QStringLiteral(" / ") + text + kItemName);
    }

    // These notes are added without setting hasErrors.
    if (kindCode == QLatin1String("TsukiSeikyusho")) {
        if (shohinMeisai && !lineItemUsed)
            result.entries << kMeisaiCheckedUnused;
        else if (!shohinMeisai && lineItemUsed)
            result.entries << kMeisaiUncheckedUsed;
    }
    return result;
}
