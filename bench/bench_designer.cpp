// The form designer's drag of many selected items: one mouse move of the
// canvas until it has repainted, beside the same moves and the same page
// painted directly.

#include "bench_support.h"

#include "platform/report/DesignCanvas.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/process/ProcessSettings.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int kItems = 300;

// 300 labelled fields in 20 rows of 15 on an A4 page, as a busy list form.
report::Layout busyLayout()
{
    report::Layout l = report::LayoutDesigner::blankLayout();
    for (int i = 0; i < kItems; ++i) {
        report::Control c;
        c.kind = i % 3 == 0 ? report::ControlKind::Label : report::ControlKind::TextBox;
        c.name = QStringLiteral("Field%1").arg(i + 1);
        c.text = QStringLiteral("%1_品名").arg(i % 15 + 1);
        c.left = (i % 15) * 600;
        c.top = 1500 + (i / 15) * 450;
        c.width = 560;
        c.height = 300;
        c.border = i % 2 == 0;
        l.sections[0].controls.append(c);
    }
    return l;
}

void moveTo(QWidget *widget, const QPointF &at, Qt::MouseButtons buttons)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The designer at 100%, every item selected, the first one pressed: each
// iteration moves the pointer 15 pixels one way or the other and repaints
// the canvas as the window would.
void BM_DragItems(benchmark::State &state)
{
    report::LayoutDesigner designer;
    designer.resize(1200, 900);
    designer.setLayout(busyLayout());
    designer.show();
    QApplication::processEvents();
    report::DesignCanvas *canvas = designer.canvas();
    QVector<report::LayoutDesigner::ControlRef> all;
    for (int i = 0; i < kItems; ++i)
        all.append({0, i});
    designer.setSelection(all);
    const report::Control &first = designer.layout().sections[0].controls[0];
    const QPointF press =
        canvas->toCanvas(QPointF(designer.layout().pageSetup.leftMargin + first.left + 280,
                                 canvas->sectionTop(0) + first.top + 150));
    QMouseEvent down(QEvent::MouseButtonPress, press, canvas->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(canvas, &down);
    int i = 0;
    for (auto _ : state) {
        moveTo(canvas, press + QPointF(i % 2 ? 0 : 15, i % 2 ? 0 : 15), Qt::LeftButton);
        canvas->repaint();
        ++i;
    }
    QMouseEvent up(QEvent::MouseButtonRelease, press, canvas->mapToGlobal(press), Qt::LeftButton, Qt::NoButton,
                   Qt::NoModifier);
    QApplication::sendEvent(canvas, &up);
    if (designer.selection().size() != kItems)
        state.SkipWithError("the selection was lost");
}
BENCHMARK(BM_DragItems)->Unit(benchmark::kMillisecond);

// The raw twin: a widget of the canvas's size that moves the same 300
// controls of a plain layout and paints the page with the painter that
// prints it, nothing else.
class RawCanvas : public QWidget {
public:
    report::Layout layout = busyLayout();
    double scale = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        report::Page page;
        report::Report::renderSection(page, layout.sections[0], layout.pageSetup.leftMargin,
                                      layout.pageSetup.topMargin);
        p.translate(16, 16);
        p.scale(scale, scale);
        report::paintPage(p, page);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const int d = event->position().x() > 0 ? 225 : 0;
        for (int i = 0; i < layout.sections[0].controls.size(); ++i) {
            report::Control &c = layout.sections[0].controls[i];
            c.left = (i % 15) * 600 + d;
            c.top = 1500 + (i / 15) * 450 + d;
        }
    }
};

void BM_DragItems_raw(benchmark::State &state)
{
    report::LayoutDesigner designer; // for the canvas's size at 100%
    designer.setLayout(busyLayout());
    RawCanvas raw;
    raw.scale = designer.canvas()->scale();
    raw.resize(designer.canvas()->size());
    raw.show();
    QApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        moveTo(&raw, QPointF(i % 2 ? 0 : 15, 0), Qt::LeftButton);
        raw.repaint();
        ++i;
    }
}
BENCHMARK(BM_DragItems_raw)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // As the program's main: the time zone read once, the heap's thresholds.
    process::prepare();
    benchsupport::choosePlatform();
    QApplication app(argc, argv);
    return benchsupport::run(argc, argv, {{"BM_DragItems", "BM_DragItems_raw"}});
}
