// The form designer's drag of many selected items: one mouse move of the
// canvas until it has repainted, beside the same moves and the same page
// painted directly. And the items of a list form pasted into it again and
// again, beside the same controls named, placed and painted directly.

#include "bench_support.h"

#include "platform/report/DesignCanvas.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/process/ProcessSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSet>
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

constexpr int kFormItems = 266;
constexpr int kPastes = 10;

// A list form of 266 items, as the customer list has them: a title and 13
// column heads, 20 rows of 12 fields, and 12 rules.
report::Layout listForm()
{
    report::Layout l = report::LayoutDesigner::blankLayout();
    auto add = [&l](report::ControlKind kind, const QString &name, int left, int top, int width, int height) {
        report::Control c;
        c.kind = kind;
        c.name = name;
        c.text = kind == report::ControlKind::Line ? QString() : name;
        c.left = left;
        c.top = top;
        c.width = width;
        c.height = height;
        l.sections[0].controls.append(c);
    };
    add(report::ControlKind::Label, QStringLiteral("Label1"), 0, 0, 9000, 600);
    for (int i = 0; i < 13; ++i)
        add(report::ControlKind::Label, QStringLiteral("Label%1").arg(i + 2), i * 690, 1000, 680, 300);
    for (int row = 0; row < 20; ++row)
        for (int col = 0; col < 12; ++col)
            add(report::ControlKind::TextBox, QStringLiteral("Field%1").arg(row * 12 + col + 1), col * 750,
                1400 + row * 500, 740, 300);
    for (int i = 0; i < 12; ++i)
        add(report::ControlKind::Line, QStringLiteral("Line%1").arg(i + 1), 0, 1350 + i * 1000, 9000, 0);
    return l;
}

// The form's items on the clipboard, as the designer copies them.
void copyListForm(report::LayoutDesigner &designer)
{
    designer.setLayout(listForm());
    QVector<report::LayoutDesigner::ControlRef> all;
    for (int i = 0; i < kFormItems; ++i)
        all.append({0, i});
    designer.setSelection(all);
    designer.copySelection();
}

// The designer at 100% on a list form of 266 items, all of them copied:
// each iteration pastes them ten times with Ctrl+V on the canvas, each
// paste until the canvas has repainted. The form is opened again for the
// next iteration (not timed).
void BM_PasteItems(benchmark::State &state)
{
    report::LayoutDesigner designer;
    designer.resize(1200, 900);
    designer.show();
    QApplication::processEvents();
    report::DesignCanvas *canvas = designer.canvas();
    for (auto _ : state) {
        state.PauseTiming();
        copyListForm(designer);
        canvas->repaint();
        state.ResumeTiming();
        for (int i = 0; i < kPastes; ++i) {
            QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
            QApplication::sendEvent(canvas, &paste);
            canvas->repaint();
        }
    }
    if (designer.layout().sections[0].controls.size() != (kPastes + 1) * kFormItems)
        state.SkipWithError("the pastes did not all land");
}
BENCHMARK(BM_PasteItems)->Unit(benchmark::kMillisecond)->UseRealTime();

// The raw twin: the same clipboard read and parsed, the same controls named
// with the first free numbers of their stems (the names taken gathered once
// per paste), moved by the paste's offset and added to a plain layout, and
// the page painted by the same painter on a widget of the canvas's size.
void BM_PasteItems_raw(benchmark::State &state)
{
    report::LayoutDesigner designer; // the clipboard, and the canvas's size at 100%
    RawCanvas raw;
    raw.scale = designer.canvas()->scale();
    raw.resize(designer.canvas()->size());
    raw.show();
    QApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        copyListForm(designer);
        raw.layout = listForm();
        raw.repaint();
        state.ResumeTiming();
        for (int i = 0; i < kPastes; ++i) {
            const QMimeData *data = QApplication::clipboard()->mimeData();
            const report::Layout clip = report::parseLayout(data->data(data->formats().value(0)));
            QVector<report::Control> &controls = raw.layout.sections[0].controls;
            QSet<QString> taken;
            for (const report::Control &c : controls)
                taken.insert(c.name.toCaseFolded());
            QHash<QString, int> tried;
            const int offset = 150 * (i + 1);
            for (report::Control c : clip.sections[0].controls) {
                QString stem = c.name;
                while (!stem.isEmpty() && stem.back().isDigit())
                    stem.chop(1);
                int &n = tried[stem.toCaseFolded()];
                do
                    c.name = stem + QString::number(++n);
                while (taken.contains(c.name.toCaseFolded()));
                taken.insert(c.name.toCaseFolded());
                c.left += offset;
                c.top += offset;
                controls.append(c);
            }
            raw.repaint();
        }
    }
    if (raw.layout.sections[0].controls.size() != (kPastes + 1) * kFormItems)
        state.SkipWithError("the pastes did not all land");
}
BENCHMARK(BM_PasteItems_raw)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // As the program's main: the time zone read once, the heap's thresholds.
    process::prepare();
    benchsupport::choosePlatform();
    QApplication app(argc, argv);
    return benchsupport::run(argc, argv,
                             {{"BM_DragItems", "BM_DragItems_raw"}, {"BM_PasteItems", "BM_PasteItems_raw"}});
}
