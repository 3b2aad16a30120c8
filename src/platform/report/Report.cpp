/*
 * Lays a report out as pages from its layout: each data row prints the detail section once, below
 * the row before it, and the page header and footer sections frame every page. start finds the
 * sections, works out where the body of a page begins and ends, and clears earlier pages. runFor
 * then fetches rows until the data ends, or past a deadline until a page has been finished, so a
 * long report can be spread over several calls with finished pages taken between them. The
 * sections are held as pointers into m_layout, so loadLayout and setLayout end any run before
 * replacing the layout.
 */
#include "platform/report/Report.h"

#include "platform/report/LayoutFile.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {

// Layout files may hold any whole number; what lies beyond any paper stays
// beyond it without overflowing.
int onPaper(qint64 twips)
{
    // Example: a control at 2,000,000,000 in a section placed at 500,000,000 sums to 2,500,000,000
    // in 64 bits and is held at 16,777,216 rather than wrapping past the int range.
    const qint64 far = 1 << 24;
    return int(std::clamp(twips, -far, far));
}

// The background and border of a text or picture box.
void appendFrame(Page &page, const Control &c, const QRect &box)
{
    // Skipped only when the fill is fully transparent and there is also no border.
    if (c.backColor.alpha() == 0 && !c.border)
        return;
    PageItem frame;
    frame.type = PageItem::Type::Shape;
    frame.box = box;
    frame.color = c.lineColor;
    frame.fill = c.backColor;
    // With no border the pen width is 0; with one, a width of 0 or less is raised to 1.
    frame.penWidth = c.border ? qMax(1, c.lineWidth) : 0;
    page.items.append(std::move(frame));
}

} // namespace

Report::~Report() = default;

void Report::loadLayout(const QString &path)
{
    // Loading comes before endRun, so the current run and layout are given up only once
    // loadKeptLayout has returned.
    Layout layout = report::loadKeptLayout(path);
    endRun();
    m_layout = std::move(layout);
    m_layoutPath = path;
}

void Report::setLayout(const Layout &layout)
{
    endRun();
    m_layout = layout;
    m_layoutPath.clear();
}

void Report::endRun()
{
    // A run in steps holds places in the layout.
    m_finished = true;
    // These point into m_layout.sections and would point at sections no longer there once the
    // layout is replaced; m_finished keeps runFor from using them.
    m_header = m_footer = nullptr;
    m_detail = nullptr;
}

QVector<Page> Report::takePages()
{
    // Leaves the list empty, so finishedPageCount reads 0 until more pages are laid out.
    return std::exchange(m_pages, {});
}

void Report::renderSection(Page &page, const Section &section, int left, int top)
{
    for (const Control &c : section.controls) {
        // Offsets are summed in 64 bits before clamping, so a section position plus a control
        // position cannot overflow int.
        const QRect box(onPaper(qint64(left) + c.left), onPaper(qint64(top) + c.top), onPaper(c.width),
                        onPaper(c.height));
        switch (c.kind) {
        case ControlKind::Label:
        case ControlKind::TextBox: {
            appendFrame(page, c, box);
            if (c.text.isEmpty())
                break;
            PageItem item;
            item.type = PageItem::Type::Text;
            item.box = box;
            item.text = c.text;
            item.font = c.font;
            item.color = c.foreColor;
            int flags = c.align == HAlign::Center ? Qt::AlignHCenter
                      : c.align == HAlign::Right  ? Qt::AlignRight
                                                  : Qt::AlignLeft;
            flags |= c.valign == VAlign::Middle ? Qt::AlignVCenter
                   : c.valign == VAlign::Bottom ? Qt::AlignBottom
                                                : Qt::AlignTop;
            if (c.wordWrap)
                flags |= Qt::TextWordWrap;
            item.flags = flags;
            page.items.append(std::move(item));
            break;
        }
        case ControlKind::Line: {
            PageItem item;
            item.type = PageItem::Type::Line;
            item.box = box;
            item.color = c.lineColor;
            item.penWidth = qMax(1, c.lineWidth);
            page.items.append(std::move(item));
            break;
        }
        case ControlKind::Shape: {
            PageItem item;
            item.type = PageItem::Type::Shape;
            item.box = box;
            item.color = c.lineColor;
            item.fill = c.backColor;
            item.penWidth = c.lineWidth;
            item.shape = c.shape;
            page.items.append(std::move(item));
            break;
        }
        case ControlKind::Picture: {
            appendFrame(page, c, box);
            if (c.picture.isEmpty())
                break;
            PageItem item;
            item.type = PageItem::Type::Image;
            item.box = box;
            item.image = c.picture;
            item.sizing = c.sizing;
            page.items.append(std::move(item));
            break;
        }
        }
    }
}

void Report::run()
{
    start();
    // A deadline that never expires lets a single runFor call lay out the whole report.
    while (!runFor(QDeadlineTimer(QDeadlineTimer::Forever))) {
    }
}

void Report::start()
{
    m_pages.clear();
    const PageSetup &setup = m_layout.pageSetup;
    m_header = m_layout.section(QStringLiteral("PageHeader"));
    m_footer = m_layout.section(QStringLiteral("PageFooter"));
    m_detail = m_layout.section(QStringLiteral("Detail"));
    // With no section named Detail, the first that is neither header nor footer is used; with
    // none, m_detail stays null and rows are fetched without output.
    if (!m_detail) {
        for (Section &s : m_layout.sections)
            if (&s != m_header && &s != m_footer) {
                m_detail = &s;
                break;
            }
    }
    // Example: top margin 1440 and a header 720 high put the first row at 2160; page height 16838,
    // bottom margin 1440 and a footer 500 high end the body at 14898, where the footer is drawn.
    m_bodyTop = setup.topMargin + (m_header ? m_header->height : 0);
    m_bodyBottom = setup.pageHeight() - setup.bottomMargin - (m_footer ? m_footer->height : 0);
    m_y = m_bodyTop;
    m_pageHasDetail = false;
    m_breakPending = false;
    m_finished = false;
    // No page is made here: runFor starts the first one for the first row, so data that ends at
    // once leaves no pages.
    dataInitialize();
}

int Report::finishedPageCount() const
{
    const int count = int(m_pages.size());
    // While running, the last page may still take rows and has no footer yet, so it is not
    // counted.
    return m_finished ? count : qMax(0, count - 1);
}

void Report::finishPage()
{
    // Called before each new page and once at the end of data; before the first page it does
    // nothing.
    if (!m_pages.isEmpty() && m_footer)
        renderSection(m_pages.last(), *m_footer, m_layout.pageSetup.leftMargin, m_bodyBottom);
}

void Report::startPage()
{
    finishPage();
    pageStart();
    const PageSetup &setup = m_layout.pageSetup;
    Page page;
    page.width = setup.pageWidth();
    page.height = setup.pageHeight();
    // A page holds about as many items as the one before it; room for them
    // at once spares growing the list item by item on every page.
    if (!m_pages.isEmpty())
        page.items.reserve(m_pages.last().items.size());
    if (m_header)
        renderSection(page, *m_header, setup.leftMargin, setup.topMargin);
    m_pages.append(std::move(page));
    m_y = m_bodyTop;
    m_pageHasDetail = false;
    m_breakPending = false;
}

bool Report::runFor(QDeadlineTimer deadline)
{
    const int before = finishedPageCount();
    while (!m_finished) {
        // Tested before each row, and only once this call has finished a page, so a call past its
        // deadline still finishes at least one page before returning false.
        if (finishedPageCount() > before && deadline.hasExpired())
            return false;
        bool eof = false;
        fetchData(eof);
        if (eof) {
            finishPage();
            m_finished = true;
            break;
        }
        if (!m_detail)
            continue;
        const bool newPageBefore = m_detail->newPage & NewPageBefore;
        // Example: m_y 14000 plus a row 1000 high passes 14898, so the row starts a new page.
        // Because overflow counts only when the page already has a row, a row taller than the body
        // is placed alone rather than opening pages without end.
        if (m_pages.isEmpty() || m_breakPending || (newPageBefore && m_pageHasDetail)
            || (m_pageHasDetail && m_y + m_detail->height > m_bodyBottom))
            startPage();
        renderSection(m_pages.last(), *m_detail, m_layout.pageSetup.leftMargin, m_y);
        m_y += m_detail->height;
        m_pageHasDetail = true;
        // The break is applied only when another row comes, so a last row with NewPageAfter leaves
        // no empty page.
        if (m_detail->newPage & NewPageAfter)
            m_breakPending = true;
    }
    return true;
}

} // namespace report
