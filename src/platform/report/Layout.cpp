/*
 * Lookups and page geometry for a layout: name searches for sections and controls, a control's
 * box, and the room a page leaves a section. All sums are made in 64 bits and clamped, so values
 * read from a file cannot overflow int.
 */
#include "platform/report/Layout.h"

#include <algorithm>

namespace report {

Control *Section::control(const QString &controlName)
{
    for (Control &c : controls)
        if (c.name == controlName)
            return &c;
    return nullptr;
}

Edges Control::extent() const
{
    // Files may hold anything: summed wide, kept where twice a page's size.
    auto bound = [](qint64 v) { return int(std::clamp<qint64>(v, -2LL * kMaxTwips, 2LL * kMaxTwips)); };
    const int l = bound(left), t = bound(top), r = bound(qint64(left) + width), b = bound(qint64(top) + height);
    // A line from left 100 with width -300 gives l 100 and r -200, so the box runs from -200 to
    // 100.
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

int Layout::heightLimit(const Section &s) const
{
    qint64 height = qint64(pageSetup.pageHeight()) - pageSetup.topMargin - pageSetup.bottomMargin;
    // A4 portrait: 16838 less 2880 of margins leaves 13958; another section 1000 high leaves
    // 12958; a negative height takes nothing.
    for (const Section &other : sections)
        if (&other != &s)
            height -= std::max(0, other.height);
    return int(std::clamp<qint64>(height, 0, kMaxTwips));
}

QSize Layout::printableArea(const Section &s) const
{
    const qint64 width = qint64(pageSetup.pageWidth()) - pageSetup.leftMargin - pageSetup.rightMargin;
    return QSize(int(std::clamp<qint64>(width, 0, kMaxTwips)), std::clamp(s.height, 0, heightLimit(s)));
}

bool Layout::fits(const Section &s, const Control &c) const
{
    const QSize area = printableArea(s);
    const Edges e = c.extent();
    return e.left >= 0 && e.top >= 0 && e.right <= area.width() && e.bottom <= area.height();
}

Section *Layout::section(const QString &sectionName)
{
    for (Section &s : sections)
        if (s.name == sectionName)
            return &s;
    return nullptr;
}

const Section *Layout::section(const QString &sectionName) const
{
    // Shares the non-const search; nothing is changed through it.
    return const_cast<Layout *>(this)->section(sectionName);
}

} // namespace report
