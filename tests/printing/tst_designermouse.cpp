#include "DialogDriver.h"
#include "ItemNamePick.h"
#include "TestMain.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "platform/report/DesignCanvas.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PropertyPanel.h"
#include "printing/LayoutCheck.h"
#include "printing/PrintItemNames.h"
#include "printing/frmItemName.h"
#include "printing/frmPrintForm.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QElapsedTimer>
#include <QSet>
#include <QSpinBox>
#include <QtTest>

// The form designer driven by the mouse as a clerk drives it: presses,
// moves and releases on the canvas, at full and half size.
using D = DialogDriver;
using Ref = report::LayoutDesigner::ControlRef;

namespace {

const QString kSample = QStringLiteral("納品書");

int indexOf(const report::Layout &l, const QString &name)
{
    const auto &controls = l.sections[0].controls;
    for (int i = 0; i < controls.size(); ++i)
        if (controls[i].name == name)
            return i;
    return -1;
}

// A number box of the property panel, by its member's name.
QAbstractSpinBox *numberBox(report::PropertyPanel *panel, const QString &name)
{
    const QHash<QString, QAbstractSpinBox *> boxes{
        {"leftBox", panel->leftBox},           {"topBox", panel->topBox},
        {"widthBox", panel->widthBox},         {"heightBox", panel->heightBox},
        {"fontSizeBox", panel->fontSizeBox},   {"lineWidthBox", panel->lineWidthBox},
        {"sectionHeightBox", panel->sectionHeightBox}};
    return boxes.value(name);
}

// Clicks into a number box and types over what it shows.
void typeOver(QAbstractSpinBox *box, const QString &text)
{
    QTest::mouseClick(box->findChild<QLineEdit *>(), Qt::LeftButton);
    DialogDriver::type(QStringLiteral("{Ctrl+a}"));
    DialogDriver::type(text);
}

QScrollArea *scrollOf(report::DesignCanvas *canvas)
{
    return qobject_cast<QScrollArea *>(canvas->parentWidget()->parentWidget());
}

// A field alone in the middle of an A4 detail section.
report::Layout oneField()
{
    report::Layout l = report::LayoutDesigner::blankLayout();
    report::Control c;
    c.kind = report::ControlKind::TextBox;
    c.name = c.text = QStringLiteral("Field1");
    c.left = 3000;
    c.top = 3000;
    c.width = 1500;
    c.height = 300;
    l.sections[0].controls = {c};
    return l;
}


} // namespace

class tst_DesignerMouse : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;
    QString m_samplePath;

    static std::unique_ptr<frmPrintForm> open(const QString &kind, const QString &name, double zoom = 1.0)
    {
        auto w = openDesigner(kind, name);
        w->ard->setZoom(zoom);
        return w;
    }

    // The canvas point of a place in the section, in twips, scrolled into view.
    static QPoint at(frmPrintForm &w, double left, double top, bool show = true)
    {
        report::DesignCanvas *canvas = w.ard->canvas();
        const report::Layout &l = w.ard->layout();
        const QPoint p =
            canvas->toCanvas(QPointF(l.pageSetup.leftMargin + left, canvas->sectionTop(0) + top)).toPoint();
        if (show)
            scrollOf(canvas)->ensureVisible(p.x(), p.y(), 60, 60);
        return p;
    }

    static void drag(report::DesignCanvas *canvas, const QPoint &from, const QPoint &to,
                     Qt::KeyboardModifiers mods = {})
    {
        QTest::mousePress(canvas, Qt::LeftButton, mods, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, mods, to);
    }

    // A point inside the control's box that no other control, nor the
    // box's outline, lies near.
    static QPointF emptyPointIn(const report::Layout &l, int box)
    {
        const report::Control &b = l.sections[0].controls[box];
        for (int y = b.top + 200; y < b.top + b.height - 200; y += 30)
            for (int x = b.left + 200; x < b.left + b.width - 200; x += 30) {
                bool free = true;
                for (int i = 0; i < l.sections[0].controls.size() && free; ++i) {
                    const report::Edges e = l.sections[0].controls[i].extent();
                    free = i == box || x < e.left - 150 || x > e.right + 150 || y < e.top - 150 || y > e.bottom + 150;
                }
                if (free)
                    return QPointF(x, y);
            }
        return {};
    }

private slots:
    void init()
    {
        m_folder.emplace();
        QDir().mkpath(gstrDenpyoPrintFormFolder);
        m_samplePath = gstrDenpyoPrintFormFolder + kSample + QStringLiteral(".rpx");
        QVERIFY(QFile::copy(QStringLiteral(QVX_SAMPLES "/DenpyoPrintSampleForm/納品書.rpx"), m_samplePath));
    }

    void cleanup()
    {
        QGuiApplication::clipboard()->clear();
        m_folder.reset();
    }

    void zoom_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("50%") << 0.5;
    }

    // Inside the ruled box around the slip's lines (drawn after them) a
    // click takes the field under the pointer and a drag moves that field;
    // a band started on the box's empty inside selects and moves nothing;
    // the box itself is taken on its outline.
    void clickInsideTheTableBox_data() { zoom_data(); }
    void clickInsideTheTableBox()
    {
        QFETCH(double, zoom);
        auto w = open("Denpyo", kSample, zoom);
        report::DesignCanvas *canvas = w->ard->canvas();
        const report::Layout opened = w->ard->layout();
        const int field = indexOf(opened, "Field17"), next = indexOf(opened, "Field18"),
                  box = indexOf(opened, "Shape3");
        const report::Control f = opened.sections[0].controls[field];
        QCOMPARE(f.text, QStringLiteral("1_品名"));
        const report::Control b = opened.sections[0].controls[box];
        QVERIFY(box > field);

        const QPoint middle = at(*w, f.left + f.width / 2, f.top + f.height / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, field}}));
        drag(canvas, middle, at(*w, f.left + f.width / 2 + 600, f.top + f.height / 2 + 300, false));
        QCOMPARE(w->ard->control({0, field})->left, f.left + 600);
        QCOMPARE(w->ard->control({0, field})->top, f.top + 300);
        QCOMPARE(*w->ard->control({0, box}), b);

        // Two selected: a press on one of them keeps both, and both move.
        const report::Control g = opened.sections[0].controls[next];
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier,
                          at(*w, g.left + g.width / 2, g.top + g.height / 2));
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, field}, {0, next}}));
        const report::Control moved = *w->ard->control({0, field});
        const QPoint again = at(*w, moved.left + moved.width / 3, moved.top + moved.height / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, again);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, field}, {0, next}}));
        drag(canvas, again, at(*w, moved.left + moved.width / 3, moved.top + moved.height / 2 - 300, false));
        QCOMPARE(w->ard->control({0, field})->top, moved.top - 300);
        QCOMPARE(w->ard->control({0, next})->top, g.top - 300);

        // A band from the box's empty inside over the field.
        const QPointF empty = emptyPointIn(w->ard->layout(), box);
        QVERIFY(!empty.isNull());
        const report::Control now = *w->ard->control({0, field});
        drag(canvas, at(*w, empty.x(), empty.y()), at(*w, now.left + 100, now.top + 100, false));
        QVERIFY(w->ard->selection().contains(Ref{0, field}));
        QVERIFY(!w->ard->selection().contains(Ref{0, box}));
        QCOMPARE(*w->ard->control({0, box}), b);

        // The box's outline.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*w, b.left, b.top + b.height / 2));
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, box}}));
        // Tab goes on in the order of the file.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Tab);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, (box + 1) % int(opened.sections[0].controls.size())}}));
    }

    // Every field of every sample form can be clicked: the click in its
    // middle selects it.
    void everySampleFieldClickable()
    {
        auto w = open("Denpyo", kSample);
        report::DesignCanvas *canvas = w->ard->canvas();
        const auto controls = w->ard->layout().sections[0].controls;
        int missed = 0;
        for (int i = 0; i < controls.size(); ++i) {
            const report::Control &c = controls[i];
            if (c.kind == report::ControlKind::Line || c.kind == report::ControlKind::Shape)
                continue;
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*w, c.left + c.width / 2, c.top + c.height / 2));
            if (w->ard->selection() != QVector<Ref>{{0, i}}) {
                qWarning("%s not reached", qPrintable(c.name));
                ++missed;
            }
        }
        QCOMPARE(missed, 0);
    }

    // Moves and resizes by mouse stop at the section's printable area, on
    // each side and at each zoom; a move after a resize starts from where
    // the resize stopped.
    void dragStopsAtTheEdges_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("resize");
        QTest::addColumn<QPoint>("direction");
        for (double zoom : {1.0, 0.5})
            for (bool resize : {false, true})
                for (QPoint d : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)})
                    QTest::addRow("%s %s %d,%d", zoom == 1.0 ? "100%" : "50%", resize ? "resize" : "move", d.x(),
                                  d.y())
                        << zoom << resize << d;
    }

    void dragStopsAtTheEdges()
    {
        QFETCH(double, zoom);
        QFETCH(bool, resize);
        QFETCH(QPoint, direction);
        auto w = open("Denpyo", QString(), zoom);
        w->ard->setLayout(oneField());
        report::DesignCanvas *canvas = w->ard->canvas();
        const report::Layout &l = w->ard->layout();
        const QSize area = l.printableArea(l.sections[0]);
        const report::Control c = l.sections[0].controls[0];
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*w, c.left + 100, c.top + 100));
        QCOMPARE(w->ard->selection().size(), 1);
        // From the handle on that side (resize) or the middle (move), far
        // past the paper.
        const QPointF from(c.left + c.width / 2.0 + (resize ? direction.x() * c.width / 2.0 : 0),
                           c.top + c.height / 2.0 + (resize ? direction.y() * c.height / 2.0 : 0));
        const QPointF to = from + QPointF(direction) * 40000;
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(*w, from.x(), from.y()));
        QTest::mouseMove(canvas, at(*w, to.x(), to.y(), false));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(*w, to.x(), to.y(), false));
        const report::Edges e = w->ard->control({0, 0})->extent();
        const int edge = direction.x() < 0   ? e.left
                         : direction.x() > 0 ? e.right
                         : direction.y() < 0 ? e.top
                                             : e.bottom;
        const int limit = direction.x() > 0 ? area.width() : direction.y() > 0 ? area.height() : 0;
        QCOMPARE(edge, limit);
        QVERIFY(l.fits(l.sections[0], *w->ard->control({0, 0})));
        if (resize) // the other side stays
            QCOMPARE(direction.x() ? e.right - e.left : e.bottom - e.top,
                     direction.x() < 0 ? c.left + c.width : direction.x() > 0 ? area.width() - c.left
                     : direction.y() < 0                  ? c.top + c.height
                                                          : area.height() - c.top);
        // Then a small move away from that edge moves just that far.
        const report::Control stopped = *w->ard->control({0, 0});
        const QPoint inside = at(*w, stopped.left + stopped.width / 2, stopped.top + stopped.height / 2);
        const QPoint back = inside - direction * qRound(300 * canvas->scale());
        drag(canvas, inside, back);
        QCOMPARE(w->ard->control({0, 0})->left, stopped.left - direction.x() * 300);
        QCOMPARE(w->ard->control({0, 0})->top, stopped.top - direction.y() * 300);
    }

    // Arrow keys (move) and Shift+arrows (resize) stop at the same edges.
    void keysStopAtTheEdges()
    {
        auto w = open("Denpyo", QString());
        w->ard->setLayout(oneField());
        report::DesignCanvas *canvas = w->ard->canvas();
        const report::Layout &l = w->ard->layout();
        const QSize area = l.printableArea(l.sections[0]);
        w->ard->setSelection({{0, 0}});
        canvas->setFocus();
        for (int i = 0; i < 100; ++i) {
            QTest::keyClick(canvas, Qt::Key_Left, Qt::ControlModifier);
            QTest::keyClick(canvas, Qt::Key_Up, Qt::ControlModifier);
        }
        QCOMPARE(w->ard->control({0, 0})->left, 0);
        QCOMPARE(w->ard->control({0, 0})->top, 0);
        for (int i = 0; i < 400; ++i) {
            QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
        }
        QCOMPARE(w->ard->control({0, 0})->width, area.width());
        QCOMPARE(w->ard->control({0, 0})->height, area.height());
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(w->ard->control({0, 0})->left, 0);
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(w->ard->control({0, 0})->left, 30);
    }

    // A drag held at the view's lower edge scrolls the page and takes the
    // item along (move, resize, drawing, band); further past the edge
    // scrolls faster.
    void dragHeldAtTheLowerEdgeScrolls_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("move") << "move";
        QTest::newRow("resize") << "resize";
        QTest::newRow("draw") << "draw";
        QTest::newRow("band") << "band";
    }

    void dragHeldAtTheLowerEdgeScrolls()
    {
        QFETCH(QString, what);
        auto w = open("Denpyo", QString());
        w->ard->setLayout(oneField());
        report::DesignCanvas *canvas = w->ard->canvas();
        QScrollArea *scroll = scrollOf(canvas);
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > 200);
        bar->setValue(0);
        const report::Control c = w->ard->layout().sections[0].controls[0];
        w->ard->setSelection({{0, 0}});
        if (what == "draw")
            w->ard->setTool(report::LayoutDesigner::Tool::Label);
        const QPointF from = what == "resize" ? QPointF(c.left + c.width / 2.0, c.top + c.height)
                             : what == "move" ? QPointF(c.left + 100, c.top + 100)
                                              : QPointF(c.left + c.width + 500, c.top - 500);
        const QPoint press = at(*w, from.x(), from.y());
        const QWidget *view = scroll->viewport();
        // The band goes left as well, over the field.
        const int x = press.x() - (what == "band" ? qRound(1000 * canvas->scale()) : 0);
        auto edge = [&](int past) { return canvas->mapFrom(view, QPoint(x, view->height() - 1 + past)); };
        // Each step of the scrolling moves the bar once: pixels per step.
        QSignalSpy steps(bar, &QScrollBar::valueChanged);
        QTest::mousePress(canvas, Qt::LeftButton, {}, press);
        QTest::mouseMove(canvas, edge(2));
        QTRY_VERIFY2(steps.size() >= 5, "the view did not scroll");
        const int near = bar->value(), nearSteps = int(steps.size());
        QVERIFY2(near > 0, "the view did not scroll");
        steps.clear();
        QTest::mouseMove(canvas, edge(80));
        QTRY_VERIFY2(steps.size() >= 5, "the view did not scroll faster");
        const int far = bar->value() - near, farSteps = int(steps.size());
        QVERIFY(farSteps > 0);
        QVERIFY2(far * nearSteps > 2 * near * farSteps,
                 qPrintable(QStringLiteral("%1 in %2, then %3 in %4").arg(near).arg(nearSteps).arg(far).arg(farSteps)));
        const QPoint end = edge(80);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, end);
        const int reached = qRound(canvas->toPage(end).y() - canvas->sectionTop(0));
        const int visibleBottom = qRound(view->height() / canvas->scale());
        QVERIFY(reached > visibleBottom);
        const report::Control &after = w->ard->layout().sections[0].controls.last();
        // Followed as far as the section's end.
        const int bottom = w->ard->layout().sections[0].height;
        if (what == "move")
            QVERIFY(qAbs(after.top - std::min(c.top + reached - int(from.y()), bottom - c.height)) <= 15);
        else if (what == "resize" || what == "draw")
            QVERIFY(qAbs(after.top + after.height - std::min(reached, bottom)) <= 15);
        else
            QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, 0}}));
    }

    // Each kind of change is undone by Ctrl+Z and the menu, redone by
    // Ctrl+Y, Ctrl+Shift+Z and the menu, as one step; undone, the form is
    // unchanged: saved, the file keeps its bytes, and closing asks nothing.
    void undoRedoEachChange_data()
    {
        QTest::addColumn<QString>("change");
        for (const char *c : {"add", "delete", "move", "arrow keys", "resize", "property", "paste", "field name",
                              "section height"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }

    void undoRedoEachChange()
    {
        QFETCH(QString, change);
        D d;
        auto w = open("Denpyo", kSample);
        // The file as this program writes it.
        w->SaveOverwrite();
        QFile file(m_samplePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        file.close();
        QVERIFY(!w->isChanged());
        report::DesignCanvas *canvas = w->ard->canvas();
        const report::Layout opened = w->ard->layout();
        const int field = indexOf(opened, "Field17");
        const report::Control f = opened.sections[0].controls[field];
        const QPoint middle = at(*w, f.left + f.width / 2, f.top + f.height / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, field}}));
        canvas->setFocus();

        if (change == "add") {
            w->ard->setTool(report::LayoutDesigner::Tool::TextBox);
            drag(canvas, at(*w, 300, 9500), at(*w, 2000, 9800));
        } else if (change == "delete") {
            QTest::keyClick(canvas, Qt::Key_Delete);
        } else if (change == "move") {
            drag(canvas, middle, middle + QPoint(40, 40));
        } else if (change == "arrow keys") {
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(canvas, Qt::Key_Right);
            QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        } else if (change == "resize") {
            const QPoint corner = at(*w, f.left + f.width, f.top + f.height);
            drag(canvas, corner, corner + QPoint(30, 20));
        } else if (change == "property") {
            QLineEdit *text = w->ard->propertyPanel()->textEdit;
            text->setFocus();
            text->selectAll();
            QTest::keyClicks(text, "ABC");
            canvas->setFocus();
        } else if (change == "paste") {
            QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        } else if (change == "field name") {
            const report::Control &g = opened.sections[0].controls[indexOf(opened, "Field18")];
            QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier,
                              at(*w, g.left + g.width / 2, g.top + g.height / 2));
            QCOMPARE(w->ard->selection().size(), 2);
            pickItemName(QStringLiteral("1_数量"));
            QTest::mouseClick(w->cmdItemName, Qt::LeftButton);
            // The window system gives the window back the keyboard.
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get(), testsupport::kHangMs));
        } else if (change == "section height") {
            QSpinBox *height = w->ard->propertyPanel()->sectionHeightBox;
            w->ard->clearSelection();
            height->setFocus();
            height->selectAll();
            QTest::keyClicks(height, "15000");
            canvas->setFocus();
        }
        const report::Layout changed = w->ard->layout();
        QVERIFY(!(changed == opened));
        QVERIFY(w->isChanged());
        // The arrow keys are two runs: moves, then a resize.
        const int steps = change == "arrow keys" || change == "paste" ? 2 : 1;

        for (int i = 0; i < steps; ++i)
            QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->ard->layout().sections, opened.sections);
        QVERIFY(!w->isChanged());
        QVERIFY(!w->mnuUndo->isEnabled());
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w->ard->layout().sections, changed.sections);
        QVERIFY(w->isChanged());
        for (int i = 0; i < steps; ++i)
            w->mnuUndo->trigger();
        QCOMPARE(w->ard->layout().sections, opened.sections);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w->ard->layout().sections, changed.sections);
        for (int i = 0; i < steps; ++i)
            w->mnuUndo->trigger();
        w->mnuRedo->trigger();
        for (int i = 1; i < steps; ++i)
            w->mnuRedo->trigger();
        QCOMPARE(w->ard->layout().sections, changed.sections);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);

        QVERIFY(!w->isChanged());
        // Saved, the file is as it was; closed, nothing is asked.
        w->SaveOverwrite();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), bytes);
        w->reject();
        QVERIFY(!w->isVisible());
        QCOMPARE(d.texts(), QStringList{});
    }

    // Items copied in one designer window paste into another with their
    // sizes and properties, but for the title, wider than the other form's
    // printable area (its margins are wider), which is narrowed to it; a
    // field name the other kind lacks is listed by the check; an empty
    // clipboard is told.
    void copyInOneWindowPasteInAnother()
    {
        D d;
        auto slip = open("Denpyo", kSample);
        auto product = open("Shohin", QString());
        const report::Layout opened = slip->ard->layout();
        const report::Control f = opened.sections[0].controls[indexOf(opened, "Field17")];
        const report::Control title = opened.sections[0].controls[indexOf(opened, "Label1")];
        report::DesignCanvas *from = slip->ard->canvas();
        slip->activateWindow();
        QTest::mouseClick(from, Qt::LeftButton, {}, at(*slip, f.left + f.width / 2, f.top + f.height / 2));
        QTest::mouseClick(from, Qt::LeftButton, Qt::ControlModifier, at(*slip, title.left + 50, title.top + 50));
        QCOMPARE(slip->ard->selection().size(), 2);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_C, Qt::ControlModifier);

        product->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(product.get(), testsupport::kHangMs));
        report::DesignCanvas *to = product->ard->canvas();
        to->setFocus();
        QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        const auto pasted = product->ard->layout().sections[0].controls;
        QCOMPARE(pasted.size(), 2);
        for (int i = 0; i < 2; ++i) {
            report::Control expected = i == 0 ? f : title;
            expected.name = pasted[i].name;
            if (i == 1)
                expected.width = product->ard->layout().printableArea(product->ard->layout().sections[0]).width();
            QCOMPARE(pasted[i], expected);
        }
        QVERIFY(title.width > pasted[1].width);
        QCOMPARE(product->ard->selection(), (QVector<Ref>{{0, 0}, {0, 1}}));
        QVERIFY(product->isChanged());
        QVERIFY(product->CheckLayout());
        const QString fieldName = pasted[0].name;
        QVERIFY(!product->lstError->findItems(fieldName + QStringLiteral(" / 1_品名") + LayoutCheckText::kItemName,
                                              Qt::MatchExactly)
                     .isEmpty());

        QGuiApplication::clipboard()->clear();
        QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(product->ard->layout().sections[0].controls.size(), 2);
        QCOMPARE(d.texts(),
                 QStringList{QStringLiteral("貼り付ける項目がありません。\r\n項目を選択してコピーしてから貼り付けてください。")});
        d.answer = ui::Answer::No;
    }

    // A section grows no further than the paper holds with the other
    // sections, by its edge or its height box; an item dragged to its new
    // bottom then stays on the printed page, and the canvas's paper stays A4.
    void sectionGrowsNoFurtherThanThePaper_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("header"); // height of a section above the detail, 0 none
        QTest::newRow("edge") << "edge" << 0;
        QTest::newRow("edge, below a header") << "edge" << 1000;
        QTest::newRow("height box") << "box" << 0;
        QTest::newRow("height box, below a header") << "box" << 1000;
    }

    void sectionGrowsNoFurtherThanThePaper()
    {
        QFETCH(QString, how);
        QFETCH(int, header);
        D d; // the warning about a second section
        auto w = open("Denpyo", QString());
        report::Layout l = oneField();
        l.sections[0].controls[0].text = QStringLiteral("P_印刷日付");
        // A4 less 1440 twips above and below.
        const int printable = 16838 - 2 * 1440;
        if (header) {
            report::Section top;
            top.name = QStringLiteral("PageHeader");
            top.height = header;
            l.sections.prepend(top);
            l.sections[1].height = printable - header - 3000;
        } else {
            l.sections[0].height = printable - 3000;
        }
        w->ard->setLayout(l);
        const int detail = int(l.sections.size()) - 1;
        report::DesignCanvas *canvas = w->ard->canvas();
        const QSize canvasSize = canvas->size();
        auto point = [&](double left, double top) {
            const QPoint p = canvas->toCanvas(QPointF(w->ard->layout().pageSetup.leftMargin + left,
                                                      canvas->sectionTop(detail) + top))
                                 .toPoint();
            scrollOf(canvas)->ensureVisible(p.x(), p.y(), 60, 60);
            return p;
        };
        if (how == "edge") {
            const QPoint edge = point(7000, w->ard->layout().sections[detail].height);
            QTest::mousePress(canvas, Qt::LeftButton, {}, edge);
            QTest::mouseMove(canvas, edge + QPoint(0, qRound(2000 * canvas->scale())));
            QTest::mouseMove(canvas, edge + QPoint(0, qRound(9000 * canvas->scale())));
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, edge + QPoint(0, qRound(9000 * canvas->scale())));
        } else {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, point(7000, 100));
            QVERIFY(w->ard->selection().isEmpty());
            QCOMPARE(w->ard->currentSection(), detail);
            QSpinBox *box = w->ard->propertyPanel()->sectionHeightBox;
            typeOver(box, QStringLiteral("40000"));
            D::type(QStringLiteral("{Enter}"));
            QCOMPARE(box->value(), printable - header);
        }
        QCOMPARE(w->ard->layout().sections[detail].height, printable - header);
        QCOMPARE(canvas->size(), canvasSize);
        QVERIFY(w->isChanged());

        // The field dragged far down stops at the paper's printable end.
        const report::Control f = w->ard->layout().sections[detail].controls[0];
        const QPoint middle = point(f.left + f.width / 2, f.top + f.height / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{detail, 0}}));
        QTest::mousePress(canvas, Qt::LeftButton, {}, middle);
        QTest::mouseMove(canvas, middle + QPoint(0, qRound(5000 * canvas->scale())));
        QTest::mouseMove(canvas, middle + QPoint(0, qRound(20000 * canvas->scale())));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, middle + QPoint(0, qRound(20000 * canvas->scale())));
        const report::Control moved = w->ard->layout().sections[detail].controls[0];
        QCOMPARE(moved.top + moved.height, printable - header);
        QCOMPARE(canvas->size(), canvasSize);
        if (!header) {
            w->CheckLayout();
            QCOMPARE(w->lstError->count(), 0);
        }
        // Printed, the field is on the page, above its bottom margin.
        const QVector<report::Page> pages = w->ard->renderPreview();
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages[0].texts().contains(QStringLiteral("P_印刷日付")));
        for (const report::PageItem &item : pages[0].items)
            QVERIFY(item.box.bottom() < pages[0].height - 1440);
        d.answer = ui::Answer::No;
    }

    // A stored form whose section reaches past the paper loads as it was:
    // the check lists what lies past the paper, and the section's edge
    // cannot take it further down.
    void storedSectionPastThePaper()
    {
        report::Layout l = oneField();
        l.sections[0].height = 20000;
        l.sections[0].controls[0].top = 18000;
        l.sections[0].controls[0].text = QStringLiteral("P_印刷日付");
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("tall.rpx");
        report::saveLayout(path, l);
        auto w = open("Denpyo", QStringLiteral("tall"));
        QCOMPARE(w->ard->layout().sections, l.sections);
        QVERIFY(w->CheckLayout());
        QCOMPARE(w->lstError->count(), 1);
        QCOMPARE(w->lstError->item(0)->text(), QStringLiteral("Field1") + LayoutCheckText::kOutside);
        report::DesignCanvas *canvas = w->ard->canvas();
        const QPoint edge = at(*w, 7000, 20000);
        drag(canvas, edge, edge + QPoint(0, qRound(3000 * canvas->scale())));
        QCOMPARE(w->ard->layout().sections[0].height, 20000);
        QVERIFY(!w->isChanged());
        // Drawn back up, the section goes as far as it is dragged.
        drag(canvas, edge, edge - QPoint(0, qRound(3000 * canvas->scale())));
        QVERIFY(qAbs(w->ard->layout().sections[0].height - 17000) <= 15);
    }

    // Values typed into the panel's place and size boxes keep the item on
    // the paper as a drag does; one that lies outside already goes no
    // further out. A4 less 1440 twips each side: 9026 across, 13958 down.
    void panelValuesStayOnThePaper_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QRect>("from"); // the field's left, top, width, height
        QTest::addColumn<QRect>("kept");
        const QRect field(3000, 3000, 1500, 300);
        QTest::newRow("左 20000") << "leftBox" << "20000" << field << QRect(7526, 3000, 1500, 300);
        QTest::newRow("左 -500") << "leftBox" << "-500" << field << QRect(0, 3000, 1500, 300);
        QTest::newRow("上 -3000") << "topBox" << "-3000" << field << QRect(3000, 0, 1500, 300);
        QTest::newRow("上 20000") << "topBox" << "20000" << field << QRect(3000, 13658, 1500, 300);
        QTest::newRow("幅 20000") << "widthBox" << "20000" << field << QRect(3000, 3000, 6026, 300);
        QTest::newRow("高さ 30000") << "heightBox" << "30000" << field << QRect(3000, 3000, 1500, 10958);
        QTest::newRow("inside") << "leftBox" << "120" << field << QRect(120, 3000, 1500, 300);
        const QRect far(11895, 3000, 1100, 300);
        QTest::newRow("outside, further out") << "leftBox" << "20000" << far << far;
        QTest::newRow("outside, back in") << "leftBox" << "5000" << far << QRect(5000, 3000, 1100, 300);
    }

    void panelValuesStayOnThePaper()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QRect, from);
        QFETCH(QRect, kept);
        auto w = open("Denpyo", QString());
        report::Layout l = oneField();
        report::Control &c = l.sections[0].controls[0];
        c.left = from.x(), c.top = from.y(), c.width = from.width(), c.height = from.height();
        w->ard->setLayout(l);
        w->ard->setSelection({{0, 0}});
        auto *spin = qobject_cast<QSpinBox *>(numberBox(w->ard->propertyPanel(), box));
        QVERIFY(spin);
        typeOver(spin, typed);
        D::type(QStringLiteral("{Enter}"));
        const report::Control now = *w->ard->control({0, 0});
        QCOMPARE(QRect(now.left, now.top, now.width, now.height), kept);
        const int shown = box == "leftBox" ? kept.x() : box == "topBox" ? kept.y()
                        : box == "widthBox" ? kept.width() : kept.height();
        QCOMPARE(spin->value(), shown);
        // Saved where it shows.
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("typed.rpx");
        w->ard->saveLayoutFile(path);
        const report::Control saved = report::loadLayout(path).sections[0].controls[0];
        QCOMPARE(QRect(saved.left, saved.top, saved.width, saved.height), kept);
    }

    // Pasting the items of a large form again and again gives every pasted
    // item a name of its own and leaves nothing outside the paper; the time
    // a paste takes is timed in bench/bench_designer.
    void pastesOfALargeForm()
    {
        QVERIFY(QFile::copy(QStringLiteral(QVX_SAMPLES "/CustomerListPrintSampleForm/顧客一覧.rpx"),
                            gstrCustomerListPrintFormFolder + QStringLiteral("顧客一覧.rpx")));
        auto w = open("CustomerList", QStringLiteral("顧客一覧"));
        report::DesignCanvas *canvas = w->ard->canvas();
        const int items = int(w->ard->layout().sections[0].controls.size());
        QVERIFY(items > 250);
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(w->ard->selection().size(), items);
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
        QStringList took;
        for (int paste = 1; paste <= 7; ++paste) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
            canvas->repaint();
            took << QStringLiteral("%1 ms").arg(timer.elapsed());
            QCOMPARE(w->ard->selection().size(), items);
        }
        // How long each paste takes is timed in bench/bench_designer; here it is only shown.
        qInfo("pastes: %s", qPrintable(took.join(QStringLiteral(", "))));
        const auto &controls = w->ard->layout().sections[0].controls;
        QCOMPARE(controls.size(), 8 * items);
        QSet<QString> names;
        for (const report::Control &c : controls)
            names.insert(c.name.toCaseFolded());
        QCOMPARE(names.size(), controls.size());
        w->CheckLayout();
        QCOMPARE(w->lstError->count(), 0);
    }

    // The items of the A4 sample pasted into a form on A5 paper all land
    // within its printable area: the group at the area's top left, each
    // item still past the area moved in by itself, and one wider or taller
    // than the area narrowed to it. A second paste does the same; the check
    // finds nothing off the paper, and one undo takes each paste back.
    void pasteOntoASmallerPaper()
    {
        report::Layout a5 = report::LayoutDesigner::blankLayout();
        report::PageSetup &setup = a5.pageSetup;
        setup.paperWidth = 8391;
        setup.paperHeight = 11906;
        setup.leftMargin = setup.topMargin = setup.rightMargin = setup.bottomMargin = 720;
        a5.sections[0].height = setup.paperHeight - 2 * 720;
        report::saveLayout(gstrDenpyoPrintFormFolder + QStringLiteral("A5.rpx"), a5);
        auto slip = open("Denpyo", kSample);
        auto small = open("Denpyo", QStringLiteral("A5"));
        const report::Layout opened = small->ard->layout();
        const QSize area = opened.printableArea(opened.sections[0]);
        const QVector<report::Control> copied = slip->ard->layout().sections[0].controls;

        slip->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(slip.get(), testsupport::kHangMs));
        report::DesignCanvas *from = slip->ard->canvas();
        from->setFocus();
        QTest::keyClick(from, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(slip->ard->selection().size(), copied.size());
        QTest::keyClick(from, Qt::Key_C, Qt::ControlModifier);
        small->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(small.get(), testsupport::kHangMs));
        report::DesignCanvas *to = small->ard->canvas();
        to->setFocus();
        QVector<report::Layout> steps{opened};
        for (int paste = 1; paste <= 2; ++paste) {
            QTest::keyClick(to, Qt::Key_V, Qt::ControlModifier);
            const report::Layout &l = small->ard->layout();
            QCOMPARE(l.sections[0].controls.size(), paste * copied.size());
            QCOMPARE(small->ard->selection().size(), copied.size());
            for (int i = 0; i < copied.size(); ++i) {
                const report::Control &c = l.sections[0].controls[(paste - 1) * copied.size() + i];
                const report::Edges was = copied[i].extent(), now = c.extent();
                QVERIFY2(l.fits(l.sections[0], c), qPrintable(c.name));
                // Where it fits it stays; past the area it comes to the
                // area's edge, keeping its size up to the area's.
                QCOMPARE(now.right, std::min(was.right, area.width()));
                QCOMPARE(now.bottom, std::min(was.bottom, area.height()));
                QCOMPARE(now.right - now.left, std::min(was.right - was.left, area.width()));
                QCOMPARE(now.bottom - now.top, std::min(was.bottom - was.top, area.height()));
            }
            small->CheckLayout();
            QCOMPARE(small->lstError->findItems(LayoutCheckText::kOutside, Qt::MatchEndsWith).size(), 0);
            steps.append(l);
        }
        QCOMPARE(steps[2].sections[0].controls[0].width, area.width()); // the title, 10466 wide on A4
        for (int paste = 2; paste >= 1; --paste) {
            QTest::keyClick(to, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(small->ard->layout().sections, steps[paste - 1].sections);
        }
        QVERIFY(!small->isChanged());
    }

    // A stored form with a label past the paper's right edge (and its
    // section past the bottom): the canvas reaches past the paper to show
    // the label, the part past the right edge shaded as the part below; the
    // label is drawn there, taken by a click and dragged back onto the paper.
    void storedItemPastTheRightEdge_data() { zoom_data(); }
    void storedItemPastTheRightEdge()
    {
        QFETCH(double, zoom);
        report::Layout l = oneField();
        l.sections[0].height = 20000;
        report::Control &label = l.sections[0].controls[0];
        label.kind = report::ControlKind::Label;
        label.name = QStringLiteral("Label1");
        label.text = label.name;
        label.backColor = QColor(0, 0, 160);
        label.align = report::HAlign::Right;
        label.left = 12000;
        label.width = 1100;
        report::saveLayout(gstrDenpyoPrintFormFolder + QStringLiteral("wide.rpx"), l);
        auto w = open("Denpyo", QStringLiteral("wide"), zoom);
        report::DesignCanvas *canvas = w->ard->canvas();
        QVERIFY(w->CheckLayout());
        QCOMPARE(w->lstError->findItems(QStringLiteral("Label1") + LayoutCheckText::kOutside, Qt::MatchExactly).size(),
                 1);
        const QPoint middle = at(*w, label.left + label.width / 2, label.top + label.height / 2);
        const QRect box = canvas->controlRect({0, 0}).toRect();
        QVERIFY(canvas->rect().contains(box));

        const QImage shown = canvas->grab().toImage();
        const report::PageSetup &setup = w->ard->layout().pageSetup;
        const QPoint paperEnd = canvas->toCanvas(QPointF(setup.pageWidth(), setup.pageHeight())).toPoint();
        const QColor right = shown.pixelColor(paperEnd.x() + 4, box.top() - 10);
        // Below the paper, in the left margin, where no section is drawn.
        const int margin = canvas->toCanvas(QPointF(setup.leftMargin / 2.0, 0)).toPoint().x();
        const QColor below = shown.pixelColor(margin, paperEnd.y() + 4);
        QCOMPARE(right, below);
        QVERIFY(right != QColor(Qt::white));
        QVERIFY(right != shown.pixelColor(1, 1)); // the desk
        QCOMPARE(shown.pixelColor(box.left() + 3, box.center().y()), label.backColor); // drawn as it prints

        QTest::mouseClick(canvas, Qt::LeftButton, {}, middle);
        QCOMPARE(w->ard->selection(), (QVector<Ref>{{0, 0}}));
        const int wide = canvas->width();
        drag(canvas, middle, at(*w, 6000 + label.width / 2, label.top + label.height / 2, false));
        const report::Control moved = *w->ard->control({0, 0});
        QVERIFY2(qAbs(moved.left - 6000) <= 15, qPrintable(QString::number(moved.left)));
        QCOMPARE(moved.top, label.top);
        QVERIFY(w->ard->layout().fits(w->ard->layout().sections[0], moved));
        QVERIFY(canvas->width() < wide);
        w->CheckLayout();
        QCOMPARE(w->lstError->findItems(QStringLiteral("Label1") + LayoutCheckText::kOutside, Qt::MatchExactly).size(),
                 0);
    }

    // A value typed into a number box of the panel is one step of undo,
    // taken back by Ctrl+Z in the box as from the canvas: after Enter, after
    // leaving the box, and (typed in and not yet taken) at once.
    void undoInAPanelBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("finish"); // after the second value: Enter, Tab or nothing
        for (const char *box : {"leftBox", "topBox", "widthBox", "heightBox", "fontSizeBox", "lineWidthBox",
                                "sectionHeightBox"})
            for (const char *finish : {"Enter", "Tab", "none"})
                QTest::addRow("%s, %s", box, finish) << QString::fromLatin1(box) << QString::fromLatin1(finish);
    }

    void undoInAPanelBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, finish);
        D d;
        auto w = open("Denpyo", kSample);
        report::DesignCanvas *canvas = w->ard->canvas();
        const report::Layout opened = w->ard->layout();
        if (box == "sectionHeightBox") {
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*w, 9000, 15000));
            QVERIFY(w->ard->selection().isEmpty());
        } else {
            const report::Control f = opened.sections[0].controls[indexOf(opened, "Field17")];
            QTest::mouseClick(canvas, Qt::LeftButton, {}, at(*w, f.left + f.width / 2, f.top + f.height / 2));
            QCOMPARE(w->ard->selection().size(), 1);
        }
        QAbstractSpinBox *spin = numberBox(w->ard->propertyPanel(), box);
        QVERIFY(spin);
        QVERIFY(spin->isVisible());
        const QString before = spin->text();
        typeOver(spin, QStringLiteral("105"));
        D::type(QStringLiteral("{Enter}"));
        const report::Layout first = w->ard->layout();
        QVERIFY(!(first == opened));
        const QString firstShown = spin->text();
        D::type(QStringLiteral("{Ctrl+a}"));
        D::type(QStringLiteral("210"));
        if (finish == "Enter")
            D::type(QStringLiteral("{Enter}"));
        else if (finish == "Tab")
            D::type(QStringLiteral("{Tab}"));
        if (finish != "none")
            QVERIFY(!(w->ard->layout() == first));

        // Each Ctrl+Z takes back one value, where the keyboard is.
        D::type(QStringLiteral("{Ctrl+z}"));
        QCOMPARE(w->ard->layout().sections, first.sections);
        QCOMPARE(spin->text(), firstShown);
        D::type(QStringLiteral("{Ctrl+z}"));
        QCOMPARE(w->ard->layout().sections, opened.sections);
        QCOMPARE(spin->text(), before);
        QVERIFY(!w->isChanged());
        D::type(QStringLiteral("{Ctrl+y}"));
        QCOMPARE(w->ard->layout().sections, first.sections);
        QCOMPARE(spin->text(), firstShown);
        D::type(QStringLiteral("{Ctrl+z}"));
        QVERIFY(!w->isChanged());
        w->reject();
        QVERIFY(!w->isVisible());
        QCOMPARE(d.texts(), QStringList{});
    }

    // A form read from a file with an item past the paper is listed by the
    // layout check of the designer.
    void itemOutsideListedOnRegister()
    {
        report::Layout l = oneField();
        l.sections[0].controls[0].left = 11895;
        report::saveLayout(gstrDenpyoPrintFormFolder + QStringLiteral("far.rpx"), l);
        auto w = open("Denpyo", QStringLiteral("far"));
        QVERIFY(w->CheckLayout());
        QVERIFY(!w->lstError->findItems(QStringLiteral("Field1") + LayoutCheckText::kOutside, Qt::MatchExactly)
                     .isEmpty());
    }
};

QVX_TEST_MAIN(tst_DesignerMouse)
#include "tst_designermouse.moc"
