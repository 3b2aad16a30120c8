/*
 * Provides the canvas widget of a LayoutDesigner: it paints the layout's page, sections and
 * controls and turns mouse and key input into edits. Page positions in twips map to widget pixels
 * through scale() plus the kPad desk offset. Each section's top is the top margin plus the heights
 * of the sections above it, and control positions are relative to the left margin and their
 * section's top. A press picks a drag mode into m_drag; dragTo applies it on each move and on each
 * auto-scroll step, writing straight into the designer's m_layout. The release ends the drag,
 * either adding a drawn control or telling the designer once that a move, resize or height drag
 * changed something.
 */
#include "platform/report/DesignCanvas.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

const int kPad = 16;       // pixels of desk around the paper
const int kHandle = 3;     // half the size of a grab handle, pixels
const int kSnap = 15;      // twips a mouse move snaps to
const int kMinDraw = 4;    // pixels below which a drawn box gets the default size
const int kFarTwips = 1 << 24; // beyond the sum of any sections
const double kStroke = 4;  // pixels either side of a line or an outline that hit it
const int kScrollEdge = 12;     // pixels inside the view's edge where a drag scrolls it
const int kScrollInterval = 30; // ms between steps of that scrolling
const int kScrollMaxStep = 120; // pixels a step scrolls at most

using Ref = LayoutDesigner::ControlRef;

// Edits stay within what a layout file may hold.
int clampedSum(int a, int b)
{
    // Summed in 64 bits so two ints cannot overflow. Example: kMaxTwips plus 30 gives kMaxTwips.
    return int(std::clamp<qint64>(qint64(a) + b, -kMaxTwips, kMaxTwips));
}

int snap(double twips)
{
    // Rounds to the nearest multiple of 15 twips. Examples: 22 gives 15, 23 gives 30, and -8 gives
    // -15, since lround takes -0.53 to -1.
    return int(std::lround(twips / kSnap)) * kSnap;
}

double distanceToSegment(const QPointF &p, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    // t is where p projects onto the segment as a fraction of its length; a zero-length segment
    // measures from a.
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    // Clamping to 0..1 measures a point beyond either end from that end point.
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + t * ab);
    return std::hypot(d.x(), d.y());
}

} // namespace

DesignCanvas::DesignCanvas(LayoutDesigner *designer) : QWidget(designer), m_designer(designer)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAutoFillBackground(false);
    setAccessibleName(QStringLiteral("レイアウト"));
    m_scrollTimer.setInterval(kScrollInterval);
    connect(&m_scrollTimer, &QTimer::timeout, this, &DesignCanvas::autoScroll);
}

double DesignCanvas::scale() const
{
    // Pixels per twip: 1440 twips to the inch. At 96 dpi and zoom 1 this is about 0.0667, so 1440
    // twips are 96 pixels.
    return logicalDpiX() / 1440.0 * m_designer->zoom();
}

int DesignCanvas::sectionTop(int section) const
{
    // Sizes come from files: summed wide, and kept to what a page can be.
    const Layout &l = m_designer->layout();
    // Example: top margin 1440 and heights 600 and 900 give sectionTop(2) = 2940, which is also
    // the bottom of section 1. Negative heights count as zero, and an index past the end gives the
    // bottom of the last section.
    qint64 top = l.pageSetup.topMargin;
    for (int i = 0; i < section && i < l.sections.size(); ++i)
        top += qMax(0, l.sections[i].height);
    return int(std::clamp<qint64>(top, -kFarTwips, kFarTwips));
}

int DesignCanvas::sectionAt(double pageY) const
{
    const Layout &l = m_designer->layout();
    for (int i = 0; i < l.sections.size(); ++i) {
        const int top = sectionTop(i);
        // Half-open, so a boundary belongs to the section below it; -1 above the first section,
        // below the last, or where only zero-height sections lie.
        if (pageY >= top && pageY < top + qMax(0, l.sections[i].height))
            return i;
    }
    return -1;
}

int DesignCanvas::sectionEdgeAt(const QPointF &pixels) const
{
    const Layout &l = m_designer->layout();
    for (int i = 0; i < l.sections.size(); ++i) {
        // sectionTop(i + 1) is section i's bottom; the first bottom within 3 pixels of the pointer
        // wins.
        const double bottom = toCanvas({0.0, double(sectionTop(i + 1))}).y();
        if (std::abs(pixels.y() - bottom) <= 3)
            return i;
    }
    return -1;
}

QSize DesignCanvas::sizeHint() const
{
    // The paper, and past it, as far as a file's sections reach down and
    // its controls reach right, with the margin beyond them.
    const Layout &l = m_designer->layout();
    const PageSetup &setup = l.pageSetup;
    // Never shorter than the page, even with no sections.
    const double height =
        qMax<double>(setup.pageHeight(), double(sectionTop(int(l.sections.size()))) + setup.bottomMargin);
    int right = 0;
    for (const Section &section : l.sections)
        for (const Control &c : section.controls)
            right = std::max(right, c.extent().right);
    const double width = qMax<double>(setup.pageWidth(), double(setup.leftMargin) + right + setup.rightMargin);
    // Both sizes are capped at kFarTwips before scaling, and the width is floored at 0; the desk
    // adds kPad on each side.
    return QSize(int(qBound<double>(0, width, kFarTwips) * scale()) + 2 * kPad,
                 int(qMin<double>(height, kFarTwips) * scale()) + 2 * kPad);
}

void DesignCanvas::relayout()
{
    // Called when section heights change, since the hint depends on them.
    resize(sizeHint());
    update();
}

QPointF DesignCanvas::toPage(const QPointF &pixels) const
{
    // Inverse of toCanvas: removes the desk offset and divides by the scale.
    return (pixels - QPointF(kPad, kPad)) / scale();
}

QPointF DesignCanvas::toCanvas(const QPointF &twips) const
{
    return twips * scale() + QPointF(kPad, kPad);
}

QRectF DesignCanvas::controlRect(const Ref &ref) const
{
    const Control *c = m_designer->control(ref);
    if (!c)
        return {};
    // Control coordinates are relative to the left margin and their section's top.
    const QPointF origin(m_designer->layout().pageSetup.leftMargin, sectionTop(ref.section));
    const QPointF a = toCanvas(origin + QPointF(c->left, c->top));
    const QPointF b = a + QPointF(c->width, c->height) * scale();
    // Normalised so that lines drawn up or to the left, which have negative sizes, still give a
    // rectangle with positive width and height.
    return QRectF(a, b).normalized();
}

QVector<Ref> DesignCanvas::controlsAt(const QPointF &pixels) const
{
    const Layout &l = m_designer->layout();
    struct Hit {
        Ref ref;
        double size;
    };
    QVector<Hit> hits;
    // From the control drawn last, which wins among those of one size.
    for (int s = int(l.sections.size()) - 1; s >= 0; --s) {
        const QVector<Control> &controls = l.sections[s].controls;
        for (int i = int(controls.size()) - 1; i >= 0; --i) {
            const Ref ref{s, i};
            const Control &c = controls[i];
            const QRectF r = controlRect(ref);
            // Quick rejection: outside the rectangle grown by kStroke nothing can hit.
            if (!r.adjusted(-kStroke, -kStroke, kStroke, kStroke).contains(pixels))
                continue;
            bool hit = true;
            if (c.kind == ControlKind::Line) {
                const QPointF origin(l.pageSetup.leftMargin, sectionTop(s));
                const QPointF a = toCanvas(origin + QPointF(c.left, c.top));
                const QPointF b = a + QPointF(c.width, c.height) * scale();
                // A line hits only within kStroke pixels of the segment itself, not anywhere in
                // its bounding box.
                hit = distanceToSegment(pixels, a, b) <= kStroke;
            } else if (c.kind == ControlKind::Shape && c.backColor.alpha() == 0 && r.width() > 2 * kStroke
                       && r.height() > 2 * kStroke) {
                // Only its outline shows: the inside is free for what lies in it.
                if (c.shape == ShapeStyle::Ellipse) {
                    const QPointF d = pixels - r.center();
                    const double rx = r.width() / 2, ry = r.height() / 2;
                    // k is 1 on the ellipse itself. Example: rx 40, ry 20, pointer 44 pixels right
                    // of centre gives k 1.1, and 0.1 × 20 = 2 ≤ 4, which counts as a hit.
                    const double k = std::hypot(d.x() / rx, d.y() / ry);
                    hit = std::abs(k - 1) * std::min(rx, ry) <= kStroke;
                } else {
                    // A rectangle's outline band is kStroke pixels inside its edge plus the
                    // kStroke margin already checked outside it.
                    hit = !r.adjusted(kStroke, kStroke, -kStroke, -kStroke).contains(pixels);
                }
            } else {
                // Other controls take their whole box plus 2 pixels.
                hit = r.adjusted(-2, -2, 2, 2).contains(pixels);
            }
            if (hit)
                hits.append({ref, c.kind == ControlKind::Line ? 0.0 : r.width() * r.height()});
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.size < b.size; });
    QVector<Ref> refs;
    refs.reserve(hits.size());
    for (const Hit &h : hits)
        refs.append(h.ref);
    return refs;
}

Ref DesignCanvas::controlAt(const QPointF &pixels) const
{
    const QVector<Ref> refs = controlsAt(pixels);
    return refs.isEmpty() ? Ref() : refs.first();
}

QVector<QPointF> DesignCanvas::handles(const Ref &ref) const
{
    const Control *c = m_designer->control(ref);
    if (!c)
        return {};
    if (c->kind == ControlKind::Line) {
        const QPointF origin(m_designer->layout().pageSetup.leftMargin, sectionTop(ref.section));
        const QPointF a = toCanvas(origin + QPointF(c->left, c->top));
        // Handle 0 is the line's start and 1 its end; applyResize moves the start for handle 0.
        return {a, a + QPointF(c->width, c->height) * scale()};
    }
    const QRectF r = controlRect(ref);
    const double cx = r.center().x(), cy = r.center().y();
    // Clockwise from top-left: 0 top-left, 1 top middle, 2 top-right, 3 right middle, 4
    // bottom-right, 5 bottom middle, 6 bottom-left, 7 left middle. applyResize's switch relies on
    // this order.
    return {r.topLeft(),    QPointF(cx, r.top()),    r.topRight(),   QPointF(r.right(), cy),
            r.bottomRight(), QPointF(cx, r.bottom()), r.bottomLeft(), QPointF(r.left(), cy)};
}

bool DesignCanvas::handleAt(const QPointF &pixels, Ref &ref, int &handle) const
{
    for (const Ref &r : m_designer->selection()) {
        const QVector<QPointF> hs = handles(r);
        for (int h = 0; h < hs.size(); ++h) {
            // A square of kHandle + 1 = 4 pixels either way; the first match in selection order
            // wins.
            if (std::abs(hs[h].x() - pixels.x()) <= kHandle + 1 && std::abs(hs[h].y() - pixels.y()) <= kHandle + 1) {
                ref = r;
                handle = h;
                return true;
            }
        }
    }
    return false;
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    const Layout &l = m_designer->layout();
    const PageSetup &setup = l.pageSetup;
    const double s = scale();
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QSize hint = sizeHint();
    // The paper follows sizeHint, so it may run past the page when sections or controls do; that
    // part is shaded below.
    const QRectF paper(kPad, kPad, hint.width() - 2 * kPad, hint.height() - 2 * kPad);
    p.fillRect(paper.translated(3, 3), QColor(90, 90, 90));
    p.fillRect(paper, Qt::white);

    // Margins and sections.
    const double bodyLeft = setup.leftMargin;
    const double bodyWidth = setup.pageWidth() - setup.leftMargin - setup.rightMargin;
    p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DashLine));
    // The printable body, dashed, between the four margins.
    p.drawRect(QRectF(toCanvas({bodyLeft, double(setup.topMargin)}),
                      toCanvas({bodyLeft + bodyWidth, double(setup.pageHeight() - setup.bottomMargin)})));
    QFont small = font();
    // 80% of the widget's font, but never below 6 points.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.8));
    p.setFont(small);
    for (int i = 0; i < l.sections.size(); ++i) {
        const double top = sectionTop(i);
        const QRectF area(toCanvas({bodyLeft, top}), toCanvas({bodyLeft + bodyWidth, top + l.sections[i].height}));
        p.fillRect(area, i == m_designer->currentSection() ? QColor(246, 249, 255) : QColor(250, 250, 250));
        p.setPen(QPen(QColor(90, 120, 200), 1, Qt::DashLine));
        p.drawLine(QPointF(paper.left(), area.bottom()), QPointF(paper.right(), area.bottom()));
        p.setPen(QColor(90, 120, 200));
        // Each section's name sits in the left margin band at the section's top, wrapped into up
        // to 40 pixels of height.
        p.drawText(QRectF(paper.left() + 2, area.top(), area.left() - paper.left() - 4, 40),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, l.sections[i].name);
    }
    // Sections and controls read from a file may reach past the paper: what
    // lies there is shaded, as it does not print.
    const QPointF paperEnd = toCanvas({double(setup.pageWidth()), double(setup.pageHeight())});
    const QColor shade(0, 0, 0, 40);
    if (paper.bottom() > paperEnd.y())
        p.fillRect(QRectF(QPointF(paper.left(), paperEnd.y()), paper.bottomRight()), shade);
    // The right strip stops at the page's bottom so the corner below it is not shaded twice.
    if (paper.right() > paperEnd.x())
        p.fillRect(QRectF(QPointF(paperEnd.x(), paper.top()),
                          QPointF(paper.right(), qMin(paper.bottom(), paperEnd.y()))),
                   shade);

    // The controls, drawn as they print.
    Page page;
    // renderSection lays out in twips; the painter is then translated past the desk and scaled, so
    // the page paints as it prints.
    for (int i = 0; i < l.sections.size(); ++i)
        Report::renderSection(page, l.sections[i], setup.leftMargin, sectionTop(i));
    p.save();
    p.translate(kPad, kPad);
    p.scale(s, s);
    paintPage(p, page);
    p.restore();

    // Outlines of boxes that print none, and names of empty ones.
    for (int si = 0; si < l.sections.size(); ++si) {
        const QVector<Control> &controls = l.sections[si].controls;
        for (int i = 0; i < controls.size(); ++i) {
            const Control &c = controls[i];
            // Lines and shapes get neither the dotted outline nor a placeholder name.
            if (c.kind == ControlKind::Line || c.kind == ControlKind::Shape)
                continue;
            const QRectF r = controlRect({si, i});
            if (!c.border) {
                p.setPen(QPen(QColor(170, 170, 170), 1, Qt::DotLine));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            // A control with nothing to show is labelled with its name so it can still be found.
            if ((c.kind != ControlKind::Picture && c.text.isEmpty()) || (c.kind == ControlKind::Picture && c.picture.isEmpty())) {
                p.setPen(QColor(160, 160, 160));
                p.drawText(r.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, c.name);
            }
        }
    }

    // Selection, numbered in its order when it holds several controls.
    const QVector<Ref> &selection = m_designer->selection();
    for (int k = 0; k < selection.size(); ++k) {
        const Ref &ref = selection[k];
        const Control *c = m_designer->control(ref);
        if (!c)
            continue;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(0, 90, 220), 1));
        if (c->kind != ControlKind::Line)
            p.drawRect(controlRect(ref));
        // The first selected control's handles are filled and the rest white.
        p.setBrush(k == 0 ? QColor(0, 90, 220) : Qt::white);
        for (const QPointF &h : handles(ref))
            p.drawRect(QRectF(h.x() - kHandle, h.y() - kHandle, 2 * kHandle, 2 * kHandle));
        if (selection.size() > 1) {
            const QRectF r = controlRect(ref);
            const QString number = QString::number(k + 1);
            // The badge sits just above the control's top-left corner: 13 pixels high and at least
            // 14 wide, widening for numbers of several digits.
            const QRectF badge(r.left() - 1, r.top() - 14, qMax(14, p.fontMetrics().horizontalAdvance(number) + 6), 13);
            p.fillRect(badge, QColor(0, 90, 220));
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, number);
        }
    }

    if (m_drag == Drag::Band || m_drag == Drag::Draw) {
        p.setBrush(m_drag == Drag::Band ? QColor(0, 90, 220, 30) : Qt::NoBrush);
        p.setPen(QPen(QColor(0, 90, 220), 1, Qt::DashLine));
        // The line tool previews the segment from press to pointer; other tools preview a box.
        if (m_drag == Drag::Draw && m_designer->tool() == LayoutDesigner::Tool::Line)
            p.drawLine(m_pressPos, m_lastPos);
        else
            p.drawRect(QRectF(m_pressPos, m_lastPos).normalized());
    }
}

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const QPointF pos = event->position();
    m_pressPos = m_lastPos = pos;
    m_dragChanged = false;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;

    // Any drawing tool starts a draw. The section comes from the press point, or the current
    // section when the press lies outside every section.
    if (m_designer->tool() != LayoutDesigner::Tool::Pointer) {
        m_drag = Drag::Draw;
        m_drawSection = sectionAt(toPage(pos).y());
        if (m_drawSection < 0)
            m_drawSection = m_designer->currentSection();
        return;
    }
    Ref ref;
    int handle = -1;
    // Handles come before controls so a selected control can be resized even when another lies on
    // top. Ctrl skips them, so a Ctrl-click always reaches the selection code.
    if (!ctrl && handleAt(pos, ref, handle)) {
        m_drag = Drag::Resize;
        m_resizeRef = ref;
        m_resizeHandle = handle;
        // A snapshot taken at the press: each move recomputes from it, so snapping never
        // accumulates.
        m_resizeStart = *m_designer->control(ref);
        return;
    }
    // A click on a control of the selection keeps it, to drag them all.
    const QVector<Ref> under = controlsAt(pos);
    ref = under.isEmpty() ? Ref() : under.first();
    // Among overlapping controls, one already selected is preferred, so clicking into a selection
    // drags the whole selection rather than replacing it.
    for (const Ref &r : under)
        if (m_designer->selection().contains(r)) {
            ref = r;
            break;
        }
    // The section-edge drag applies only where no control lies and without Ctrl, matching the
    // cursor chosen in mouseMoveEvent.
    if (ref.section < 0 && !ctrl && (m_heightSection = sectionEdgeAt(pos)) >= 0) {
        m_drag = Drag::SectionHeight;
        m_heightStart = m_designer->layout().sections[m_heightSection].height;
        m_designer->setCurrentSection(m_heightSection);
        return;
    }
    if (ref.section >= 0) {
        const bool selected = m_designer->selection().contains(ref);
        // Ctrl-click hands the control to selectControl and starts no drag.
        if (ctrl) {
            m_designer->selectControl(ref, true);
            m_drag = Drag::None;
            return;
        }
        if (!selected)
            m_designer->setSelection({ref});
        m_drag = Drag::Move;
        m_moveStart.clear();
        // m_moveStart runs parallel to the selection's order; dragTo pairs the two by index.
        for (const Ref &r : m_designer->selection()) {
            const Control *c = m_designer->control(r);
            m_moveStart.append(QPoint(c->left, c->top));
        }
        // The bounds for the whole selection's shift, kept for this drag so each move only has to
        // clamp.
        m_moveRange = m_designer->shiftRange(m_designer->selection());
        return;
    }
    const int section = sectionAt(toPage(pos).y());
    if (section >= 0)
        m_designer->setCurrentSection(section);
    // With Ctrl, the band adds to the selection held at the press; otherwise it starts from
    // nothing.
    m_bandBase = ctrl ? m_designer->selection() : QVector<Ref>();
    if (!ctrl)
        m_designer->clearSelection();
    m_drag = Drag::Band;
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // Outside a drag this only records the position.
    dragTo(pos);
    if (m_drag != Drag::None) {
        m_lastGlobal = event->globalPosition();
        // The timer runs during every drag; autoScroll moves nothing while the pointer is away
        // from the view's edges.
        if (!m_scrollTimer.isActive())
            m_scrollTimer.start();
    }
    if (m_drag == Drag::None)
        setCursor(m_designer->tool() != LayoutDesigner::Tool::Pointer ? Qt::CrossCursor
                  : sectionEdgeAt(pos) >= 0 && controlAt(pos).section < 0 ? Qt::SizeVerCursor
                                                                           : Qt::ArrowCursor);
}

void DesignCanvas::autoScroll()
{
    if (m_drag == Drag::None) {
        m_scrollTimer.stop();
        return;
    }
    QScrollArea *area = m_designer->m_scroll;
    const QWidget *view = area->viewport();
    // Kept as a global position because the canvas moves under the pointer as it scrolls.
    const QPointF at = view->mapFromGlobal(m_lastGlobal);
    // Pixels into the edge's band, more the further past the edge.
    auto past = [](double v, int size) -> double {
        if (v < kScrollEdge)
            return v - kScrollEdge;
        // Example: view height 500, y 495 gives 7 pixels past, a step of 2 + 3 = 5. y -20 gives
        // -32, a step of -18. Far outside, the step caps at 120.
        return v > size - kScrollEdge ? v - (size - kScrollEdge) : 0;
    };
    auto step = [](double p) {
        if (p == 0)
            return 0;
        const int s = std::min(kScrollMaxStep, 2 + int(std::abs(p) / 2));
        return p < 0 ? -s : s;
    };
    QScrollBar *h = area->horizontalScrollBar();
    QScrollBar *v = area->verticalScrollBar();
    const int oldH = h->value(), oldV = v->value();
    h->setValue(oldH + step(past(at.x(), view->width())));
    v->setValue(oldV + step(past(at.y(), view->height())));
    // Only when a bar actually moved is the drag reapplied at the pointer's new canvas position,
    // so the dragged item keeps up with the scroll.
    if (h->value() != oldH || v->value() != oldV) {
        m_lastPos = mapFromGlobal(m_lastGlobal);
        dragTo(m_lastPos);
    }
}

void DesignCanvas::cancelDrag()
{
    m_drag = Drag::None;
    m_scrollTimer.stop();
    update();
}

void DesignCanvas::dragTo(const QPointF &pos)
{
    m_lastPos = pos;
    switch (m_drag) {
    case Drag::None:
        break;
    case Drag::Move: {
        // Measured from the press, not the last move, in twips. Example: at scale 0.0667, 30
        // pixels is 450 twips, which snaps to 450.
        const QPointF delta = (pos - m_pressPos) / scale();
        const QPoint d = m_moveRange.bound(snap(delta.x()), snap(delta.y()));
        const QVector<Ref> &selection = m_designer->selection();
        for (int k = 0; k < selection.size() && k < m_moveStart.size(); ++k) {
            // Written into the designer's own layout while the drag lasts; the designer is told
            // only at release.
            Control &c = m_designer->m_layout.sections[selection[k].section].controls[selection[k].control];
            const int left = clampedSum(m_moveStart[k].x(), d.x());
            const int top = clampedSum(m_moveStart[k].y(), d.y());
            // Flagged only on a real change, so a click without movement reports no edit.
            if (left != c.left || top != c.top) {
                c.left = left;
                c.top = top;
                m_dragChanged = true;
            }
        }
        update();
        break;
    }
    case Drag::Resize:
        applyResize(pos);
        break;
    case Drag::Band:
        // Adding with an empty base gives the same result as a fresh band.
        selectInBand(!m_bandBase.isEmpty());
        update();
        break;
    case Drag::Draw:
        update();
        break;
    case Drag::SectionHeight: {
        Section &section = m_designer->m_layout.sections[m_heightSection];
        // The page holds the section with the others: it grows no further.
        const int height = m_designer->boundedSectionHeight(
            m_heightSection, snap(toPage(pos).y() - sectionTop(m_heightSection)), m_heightStart);
        if (height != section.height) {
            section.height = height;
            m_dragChanged = true;
            // The canvas size depends on section heights.
            relayout();
        }
        break;
    }
    }
}

void DesignCanvas::applyResize(const QPointF &pos)
{
    // The control may have been removed during the drag.
    if (!m_designer->control(m_resizeRef))
        return;
    // Written in place: the layout's own copy, not one the history shares.
    Control *c = &m_designer->m_layout.sections[m_resizeRef.section].controls[m_resizeRef.control];
    const QPointF delta = (pos - m_pressPos) / scale();
    const int dx = snap(delta.x()), dy = snap(delta.y());
    const Control &s = m_resizeStart;
    // The edges moved stay in the printable area, as moves do.
    const QSize area = m_designer->layout().printableArea(m_designer->layout().sections[m_resizeRef.section]);
    auto inX = [&area](int edge, int start) { return LayoutDesigner::boundedEdge(edge, start, area.width()); };
    auto inY = [&area](int edge, int start) { return LayoutDesigner::boundedEdge(edge, start, area.height()); };
    Control next = *c;
    if (c->kind == ControlKind::Line) {
        // Only the grabbed end moves; the other stays where it was at the press.
        QPoint a(s.left, s.top), b(clampedSum(s.left, s.width), clampedSum(s.top, s.height));
        QPoint &end = m_resizeHandle == 0 ? a : b;
        end = QPoint(inX(clampedSum(end.x(), dx), end.x()), inY(clampedSum(end.y(), dy), end.y()));
        next.left = a.x();
        next.top = a.y();
        // Width and height may be negative, keeping the line's direction from start to end.
        next.width = b.x() - a.x();
        next.height = b.y() - a.y();
    } else {
        // Example: handle 4 with dx 30 and dy -15 moves the right edge 30 twips right and the
        // bottom edge 15 up.
        const int l0 = s.left, t0 = s.top, r0 = clampedSum(s.left, s.width), b0 = clampedSum(s.top, s.height);
        int l = l0, t = t0, r = r0, b = b0;
        switch (m_resizeHandle) {
        case 0: l += dx; t += dy; break;
        case 1: t += dy; break;
        case 2: r += dx; t += dy; break;
        case 3: r += dx; break;
        case 4: r += dx; b += dy; break;
        case 5: b += dy; break;
        case 6: l += dx; b += dy; break;
        case 7: l += dx; break;
        }
        l = inX(l, l0);
        r = inX(r, r0);
        t = inY(t, t0);
        b = inY(b, b0);
        // Dragging an edge past its opposite flips the box instead of giving a negative size.
        // Example: l0 0, r0 300, handle 7 with dx 450 gives left 300 and width 150.
        next.left = qMin(l, r);
        next.top = qMin(t, b);
        next.width = std::abs(r - l);
        next.height = std::abs(b - t);
    }
    // Written and flagged only when the result differs, so repeated moves at one snapped point
    // cost nothing.
    if (!(next == *c)) {
        *c = next;
        m_dragChanged = true;
        update();
    }
}

void DesignCanvas::selectInBand(bool add)
{
    const QRectF band = QRectF(m_pressPos, m_lastPos).normalized();
    QVector<Ref> refs = add ? m_bandBase : QVector<Ref>();
    const Layout &l = m_designer->layout();
    for (int s = 0; s < l.sections.size(); ++s)
        for (int i = 0; i < l.sections[s].controls.size(); ++i) {
            const Ref ref{s, i};
            QRectF r = controlRect(ref);
            // Grown so that zero-width or zero-height lines can still intersect the band.
            if (r.width() < 1 || r.height() < 1)
                r.adjust(-1, -1, 1, 1); // lines lying flat
            // A box that shows only its outline is taken when the band
            // reaches that outline, not when it lies wholly inside.
            const Control &c = l.sections[s].controls[i];
            const bool outline = c.kind == ControlKind::Shape && c.backColor.alpha() == 0;
            // An outline-only shape is skipped while the band lies wholly within its hollow
            // inside.
            if (outline && r.adjusted(kStroke, kStroke, -kStroke, -kStroke).contains(band))
                continue;
            // Any overlap selects; the control need not lie wholly in the band.
            if (band.intersects(r) && !refs.contains(ref))
                refs.append(ref);
        }
    // setSelection is called only when the result differs.
    if (refs != m_designer->selection())
        m_designer->setSelection(refs);
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The mode is cleared first, so the timer and painting see no drag from here on.
    const Drag drag = std::exchange(m_drag, Drag::None);
    m_scrollTimer.stop();
    m_lastPos = event->position();
    if (drag == Drag::Draw) {
        const LayoutDesigner::Tool tool = m_designer->tool();
        // The tool returns to the pointer after one draw, even when no control is added.
        m_designer->setTool(LayoutDesigner::Tool::Pointer);
        if (m_drawSection < 0)
            return;
        const QPointF origin(m_designer->layout().pageSetup.leftMargin, sectionTop(m_drawSection));
        const QPointF a = toPage(m_pressPos) - origin;
        const QPointF b = toPage(m_lastPos) - origin;
        // Under 4 pixels of movement both ways counts as a click, and the box is passed with zero
        // size.
        const bool small = std::abs(m_lastPos.x() - m_pressPos.x()) < kMinDraw
                           && std::abs(m_lastPos.y() - m_pressPos.y()) < kMinDraw;
        // Drawn within the printable area.
        const Layout &l = m_designer->layout();
        const QSize area = l.printableArea(l.sections[m_drawSection]);
        const QPoint p(std::clamp(snap(a.x()), 0, area.width()), std::clamp(snap(a.y()), 0, area.height()));
        // The end point is the snapped start plus the snapped extent, so the size is a multiple of
        // 15. Example: a.x 100 snaps to 105; an extent of 200 snaps to 195, so q.x is 300. Both
        // points are clamped to the printable area.
        const QPoint q(std::clamp(snap(a.x()) + snap(b.x() - a.x()), 0, area.width()),
                       std::clamp(snap(a.y()) + snap(b.y() - a.y()), 0, area.height()));
        // Lines keep their drawn direction, which can give negative sizes; other tools get a
        // normalised box.
        QRect box(p.x(), p.y(), small ? 0 : q.x() - p.x(), small ? 0 : q.y() - p.y());
        if (tool != LayoutDesigner::Tool::Line && !small)
            box = QRect(QPoint(qMin(p.x(), q.x()), qMin(p.y(), q.y())),
                        QSize(std::abs(q.x() - p.x()), std::abs(q.y() - p.y())));
        m_designer->addControl(tool, m_drawSection, box);
    } else if ((drag == Drag::Move || drag == Drag::Resize || drag == Drag::SectionHeight) && m_dragChanged) {
        // One notice per drag, however many moves it had.
        m_designer->notifyControlsEdited();
    }
    update();
}

void DesignCanvas::stepSelection(bool forward)
{
    const Layout &l = m_designer->layout();
    QVector<Ref> all;
    for (int s = 0; s < l.sections.size(); ++s)
        for (int i = 0; i < l.sections[s].controls.size(); ++i)
            all.append({s, i});
    if (all.isEmpty())
        return;
    const QVector<Ref> &selection = m_designer->selection();
    int at = selection.isEmpty() ? -1 : int(all.indexOf(selection.last()));
    if (at < 0)
        at = forward ? -1 : 0;
    // Wraps around. Example: 5 controls, at 0, stepping backward gives (0 - 1 + 5) % 5 = 4.
    at = (at + (forward ? 1 : -1) + int(all.size())) % int(all.size());
    m_designer->setSelection({all[at]});
}

bool DesignCanvas::event(QEvent *event)
{
    // Tab is caught here because QWidget::event would otherwise spend it on focus change before
    // keyPressEvent sees it.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & Qt::ControlModifier)) {
            // Backtab, or Shift+Tab, steps backward.
            stepSelection(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::event(event);
}

void DesignCanvas::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool hasSelection = !m_designer->selection().isEmpty();
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!hasSelection)
            break;
        // 30 twips a press, or 150 with Ctrl; Shift resizes instead of moving.
        const int step = ctrl ? 150 : 30;
        const int dx = event->key() == Qt::Key_Left ? -step : event->key() == Qt::Key_Right ? step : 0;
        const int dy = event->key() == Qt::Key_Up ? -step : event->key() == Qt::Key_Down ? step : 0;
        if (shift)
            m_designer->resizeSelection(dx, dy);
        else
            m_designer->moveSelection(dx, dy);
        return;
    }
    case Qt::Key_Delete:
        if (!hasSelection)
            break;
        m_designer->deleteSelection();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Insert:
        if (m_designer->tool() == LayoutDesigner::Tool::Pointer)
            break;
        m_designer->addControlAtDefaultPlace(m_designer->tool());
        m_designer->setTool(LayoutDesigner::Tool::Pointer);
        return;
    case Qt::Key_Escape:
        if (m_designer->tool() != LayoutDesigner::Tool::Pointer) {
            m_designer->setTool(LayoutDesigner::Tool::Pointer);
            return;
        }
        break; // the window's own Esc
    default:
        if (ctrl && event->key() == Qt::Key_C) {
            m_designer->copySelection();
            return;
        }
        if (ctrl && event->key() == Qt::Key_V) {
            m_designer->paste();
            return;
        }
        if (ctrl && event->key() == Qt::Key_A) {
            // Selects every control of the current section; with no current section the selection
            // is cleared.
            const int s = m_designer->currentSection();
            QVector<Ref> refs;
            if (s >= 0)
                for (int i = 0; i < m_designer->layout().sections[s].controls.size(); ++i)
                    refs.append({s, i});
            m_designer->setSelection(refs);
            return;
        }
        break;
    }
    // Keys not handled are passed on to the parent widget.
    event->ignore();
}

} // namespace report
