/*
 * Drives the print-form designer window and its helper dialogs through the mouse, the keys and
 * direct calls. It then checks the layout being edited, the files written and the pages the slip
 * print makes from them. Each case opens its own window in a program folder that init creates and
 * cleanup removes, window first. The DialogDriver D records the message boxes shown while it lives
 * and answers questions with d.answer. D::onNextModal queues a handler for the next modal dialog,
 * so it must be queued before the call that opens that dialog. Canvas positions go through at(),
 * which turns twips on the first section into canvas pixels.
 */
#include "DialogDriver.h"
#include "ItemNamePick.h"
#include "../support/RunSelf.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "platform/report/PreviewWidget.h"
#include "core/controls/ucJaInput.h"
#include "core/dialogs/frmNameInput.h"
#include "platform/report/DesignCanvas.h"
#include "platform/report/LayoutDesigner.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PropertyPanel.h"
#include "model/Denpyo.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PreviewDialog.h"
#include "printing/DenpyoPrint.h"
#include "printing/PrintFormOption.h"
#include "printing/PrintItemNames.h"
#include "printing/frmItemName.h"
#include "printing/frmList.h"
#include "printing/frmPrintForm.h"
#include "TestMain.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QBuffer>
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using D = DialogDriver;
using Ref = report::LayoutDesigner::ControlRef;

namespace {

// Builds a control of the given kind in a 2000 by 300 twip box; left is left at the Control
// default. An empty text falls back to the name, so a box named Field2 also shows Field2, which
// texts() and the preview checks rely on.
report::Control control(report::ControlKind kind, const QString &name, int top, const QString &text = QString())
{
    report::Control c;
    c.kind = kind;
    c.name = name;
    c.top = top;
    c.width = 2000;
    c.height = 300;
    c.text = text.isEmpty() ? name : text;
    return c;
}

// Field1, Label1, Field2, Field3 one below the other.
report::Layout fourControls()
{
    // Starts from the designer's blank layout and fills its first section. Tops step by 600 while
    // each box is 300 high, so a 300-twip gap separates neighbours. Index 1 is the label whose
    // text the numbering tests expect to stay as it is.
    report::Layout l = report::LayoutDesigner::blankLayout();
    l.sections[0].controls = {control(report::ControlKind::TextBox, "Field1", 0),
                              control(report::ControlKind::Label, "Label1", 600),
                              control(report::ControlKind::TextBox, "Field2", 1200),
                              control(report::ControlKind::TextBox, "Field3", 1800)};
    return l;
}

// A picture file of one colour, wider than high, so that a zoomed picture
// leaves the top and bottom of its box free.
QByteArray pngBytes(const QColor &colour)
{
    // 40 by 20 pixels makes a 2:1 picture; the picture test draws it in a square box and expects
    // white above it.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Written into the byte array through the buffer, so the test can compare the control's stored
    // picture with exactly these bytes.
    image.save(&buffer, "PNG");
    return bytes;
}

// Answers the file box of the property panel's picture button with a path.
void choosePictureFile(const QString &path)
{
    // The handler runs when the next modal dialog opens, so this must be called before the click
    // on the picture button; the test fails if that dialog is not a QFileDialog.
    D::onNextModal([path](QWidget *modal) {
        auto *box = qobject_cast<QFileDialog *>(modal);
        QVERIFY(box);
        // fileNameEdit is the name field of Qt's widget-based file dialog; a native dialog has no
        // such child, and the check then fails.
        auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->setText(path);
        // Return in the name field accepts the dialog with the typed path, whether or not the file
        // holds a picture.
        QTest::keyClick(name, Qt::Key_Return);
    });
}

QStringList texts(const report::Layout &l)
{
    QStringList out;
    // value(0) yields an empty section when the layout has none, so the result is then an empty
    // list rather than an out-of-range access.
    for (const report::Control &c : l.sections.value(0).controls)
        out << c.text;
    return out;
}

} // namespace

// Each private slot is a Qt Test case, and init and cleanup run around every one, so each case
// starts with a fresh folder and no window.
class tst_frmPrintForm : public QObject {
    Q_OBJECT
    // Run in a process of their own, by the functions that start it.
    Q_CLASSINFO("childOnly", "designerOnTheScreen")

    std::optional<testsupport::OpenedProgramFolder> m_folder;
    // Kept as a member so that cleanup can destroy it before the program folder. Cases that reopen
    // a form reset it first, so only one designer exists at a time.
    std::unique_ptr<frmPrintForm> m_window;

    // An empty name opens a new print form of the given kind, and a name opens the stored form of
    // that name, as the reopen cases below rely on.
    std::unique_ptr<frmPrintForm> open(const QString &kind, const QString &name)
    {
        return openDesigner(kind, name);
    }

    static QPoint at(frmPrintForm &w, int left, int top)
    {
        // Control positions are twips from the left margin and from the section's top. The margin
        // and the section's top, both in twips, are added first, and toCanvas then turns the sum
        // into pixels at the current zoom.
        report::DesignCanvas *canvas = w.ard->canvas();
        const report::Layout &l = w.ard->layout();
        return canvas->toCanvas(QPointF(l.pageSetup.leftMargin + left, canvas->sectionTop(0) + top)).toPoint();
    }

    static void writeLayout(const QString &path, const report::Layout &layout)
    {
        // Writes a layout straight to disk without the designer, to put stored forms and samples
        // in place.
        report::saveLayout(path, layout);
    }

private slots:
    void init()
    {
        // A fresh program folder for each case, so files written by one case never reach the next.
        m_folder.emplace();
        // The slip import looks for samples under Define/DenpyoPrintSampleForm. One sample is
        // copied there, and importSample expects it to be the picker's only row.
        QDir().mkpath(programFolder() + QStringLiteral("/Define/DenpyoPrintSampleForm"));
        QFile::copy(QStringLiteral(QVX_SAMPLES "/DenpyoPrintSampleForm/納品書.rpx"),
                    programFolder() + QStringLiteral("/Define/DenpyoPrintSampleForm/納品書.rpx"));
    }

    void cleanup()
    {
        // The window goes first, while the folder it works in still exists.
        m_window.reset();
        m_folder.reset();
    }

    // A slip print form drawn with the mouse and the keys, registered, and
    // run by the report with slip data.
    void newSlipFormByMouseAndKeys()
    {
        D d;
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        // A new form: the name box is open for typing, the item-name button waits for a selected
        // text box, and the option pane stays hidden for the slip kind.
        QCOMPARE(w.windowTitle(), QStringLiteral(" 伝票印刷フォーム"));
        QVERIFY(w.txtName->Enabled());
        QVERIFY(!w.cmdItemName->isEnabled());
        QVERIFY(w.picOnlySelectOption->isHidden());

        // Mouse: the text-box tool, then a box drawn on the page.
        auto *bar = w.ard->findChild<QToolBar *>();
        // The text-box tool is chosen by its toolbar button, as a user would choose it.
        QTest::mouseClick(bar->widgetForAction(w.ard->toolAction(report::LayoutDesigner::Tool::TextBox)),
                          Qt::LeftButton);
        report::DesignCanvas *canvas = w.ard->canvas();
        // A drag from 6000,300 to 9000,600 twips draws a box expected at left 6000 and width 3000,
        // with 30 twips of slack allowed.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(w, 6000, 300));
        QTest::mouseMove(canvas, at(w, 9000, 600));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(w, 9000, 600));
        const report::Control *number = w.ard->control({0, 0});
        QVERIFY(number);
        // The first text box on the page gets the name Field1.
        QCOMPARE(number->name, QStringLiteral("Field1"));
        QVERIFY(qAbs(number->left - 6000) <= 30 && qAbs(number->width - 3000) <= 30);
        QVERIFY(w.cmdItemName->isEnabled());
        // pickItemName must come before the button click that opens the item-name picker; the
        // picked name becomes the box's text.
        pickItemName("P_伝票番号");
        QTest::mouseClick(w.cmdItemName, Qt::LeftButton);
        QCOMPARE(w.ard->control({0, 0})->text, QStringLiteral("P_伝票番号"));

        // Keys: three text boxes put in place, each moved down by Ctrl+Down.
        w.activateWindow();
        // The keys below go to the canvas only once the window is active again after the picker.
        QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        canvas->setFocus();
        // On each pass, Ctrl+2 and Return put a new text box in place, and Ctrl+Down then moves it
        // 4, 8 and 12 times for passes 0, 1 and 2. The three boxes end one below another.
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(canvas, Qt::Key_2, Qt::ControlModifier);
            QTest::keyClick(canvas, Qt::Key_Return);
            for (int step = 0; step < 4 * (i + 1); ++step)
                QTest::keyClick(canvas, Qt::Key_Down, Qt::ControlModifier);
        }
        // Right moves the last box by one 30-twip step and Shift+Right widens it by the same step,
        // giving left 30 and width 1530 below.
        QTest::keyClick(canvas, Qt::Key_Right); // nudged
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier); // widened
        const report::Control *last = w.ard->control({0, 3});
        QVERIFY(last);
        // With Field1 drawn by the mouse, the three key-made boxes are Field2 to Field4, so Field4
        // sits at index 3.
        QCOMPARE(last->name, QStringLiteral("Field4"));
        QCOMPARE(QPoint(last->left, last->top), QPoint(30, 1800));
        QCOMPARE(last->width, 1530);
        // Tab steps the selection back to the first text box.
        QTest::keyClick(canvas, Qt::Key_Tab);
        // Tab from the last control wraps the selection round to index 0.
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 0}}));

        // Field2, Field3 and Field4 chosen by Ctrl-click get rows 1 to 3.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 100, 700));
        // The clicks at tops 700, 1300 and 1900 land inside Field2, Field3 and Field4. The plain
        // click replaces the selection, and each Ctrl-click adds to its end.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(w, 100, 1300));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(w, 100, 1900));
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 1}, {0, 2}, {0, 3}}));
        // With three boxes selected, 1_品名 gives them the 1_, 2_ and 3_ rows in selection order,
        // the three lines a page the print fills.
        pickItemName("1_品名");
        QTest::mouseClick(w.cmdItemName, Qt::LeftButton);

        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        // The name box must have the focus before D::type sends the name.
        w.txtName->setFocus();
        D::type(QStringLiteral("納品書A"));
        QTest::mouseClick(w.cmdOK, Qt::LeftButton);
        // OK registers after a single confirmation question naming the form. The error list stays
        // empty, ResultModified is set and the window hides.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票印刷フォーム 納品書A を登録しますか？")});
        QVERIFY(w.lstError->count() == 0);
        QVERIFY(w.ResultModified);
        QVERIFY(!w.isVisible());

        // The slip print runs the registered form: three lines a page, the
        // slip number on each.
        Denpyo slip;
        // Slip 123 with four detail lines; the form holds three detail rows, so the print needs
        // two pages.
        slip.setDenpyoID(123);
        for (int r = 1; r <= 4; ++r)
            slip.Meisais().Add().setItemName(QStringLiteral("品%1").arg(r));
        QVector<report::Page> pages;
        // The preview driver copies the pages and accepts, so PrintDenpyo returns without a user
        // at the preview dialog.
        report::setPreviewDriver([&pages](report::PreviewDialog &preview) {
            pages = preview.viewer()->pages();
            return int(QDialog::Accepted);
        });
        const bool printed = PrintDenpyo(slip, gstrDenpyoPrintFormFolder, QStringLiteral("納品書A"),
                                         QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        // Cleared at once, so the ordinary preview is back for later prints.
        report::setPreviewDriver({});
        QVERIFY(printed);
        QCOMPARE(pages.size(), 2);
        // Page texts come in control order: the slip number from the P_ box, then rows 1 to 3. The
        // second page holds row 4 only, and its empty rows add no text.
        QCOMPARE(pages[0].texts(), (QStringList{"123", "品1", "品2", "品3"}));
        QCOMPARE(pages[1].texts(), (QStringList{"123", "品4"}));
    }

    void numbering_data()
    {
        // Each row gives a selection order, a picked item name and the four texts expected after
        // the pick. Ref is {section, index}, and index 1 is Label1.
        QTest::addColumn<QVector<Ref>>("order");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QStringList>("expected");

        const Ref a{0, 0}, label{0, 1}, b{0, 2}, c{0, 3};
        // Rows number upward from the picked 1_ in selection order: A gets 1, B gets 2 and C gets
        // 3.
        QTest::newRow("A, B, C") << QVector<Ref>{a, b, c} << "1_品名"
                                 << QStringList{"1_品名", "Label1", "2_品名", "3_品名"};
        // The label takes a place in the count but keeps its text, so B after it gets 3 and C gets
        // 4.
        QTest::newRow("A, label, B, C") << QVector<Ref>{a, label, b, c} << "1_品名"
                                        << QStringList{"1_品名", "Label1", "3_品名", "4_品名"};
        // Order, not position, decides: C, picked first, gets 1_@様 and A, second, gets 2_@様.
        // Field2 is not selected and keeps its text.
        QTest::newRow("C, A") << QVector<Ref>{c, a} << "1_@様" << QStringList{"2_@様", "Label1", "Field2", "1_@様"};
        // A P_ page item carries no row number, so every selected box gets the same text.
        QTest::newRow("page item for all") << QVector<Ref>{a, b, c} << "P_印刷日付"
                                           << QStringList{"P_印刷日付", "Label1", "P_印刷日付", "P_印刷日付"};
    }

    void numbering()
    {
        QFETCH(QVector<Ref>, order);
        QFETCH(QString, picked);
        QFETCH(QStringList, expected);
        D d;
        m_window = open("Denpyo", QString());
        m_window->ard->setLayout(fourControls());
        // setSelection keeps the given order, and the numbering follows that order.
        m_window->ard->setSelection(order);
        QVERIFY(m_window->cmdItemName->isEnabled());
        pickItemName(picked);
        // ItemNameSelect is called directly here and uses the answer queued by pickItemName.
        m_window->ItemNameSelect();
        QCOMPARE(texts(m_window->ard->layout()), expected);

        // With only the label selected, the button turns off.
        m_window->ard->setSelection({{0, 1}});
        QVERIFY(!m_window->cmdItemName->isEnabled());
    }

    // Rubber band and Ctrl-click keep the order of selection; the band
    // takes the controls it touches.
    void selectionByBand()
    {
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        report::DesignCanvas *canvas = w.ard->canvas();
        // A band dragged up and to the left from 2500,1000 to 100,1900 spans tops 1000 to 1900. It
        // touches Field2 at 1200 and Field3 at 1800, but not Label1, which ends at 900.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(w, 2500, 1000));
        QTest::mouseMove(canvas, at(w, 100, 1900));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(w, 100, 1900));
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 2}, {0, 3}}));
        // Ctrl-click on Field1 appends it to the end of the selection.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(w, 100, 100));
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 2}, {0, 3}, {0, 0}}));
        // Ctrl-click on Field2, already selected, removes it and keeps the order of the rest.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::ControlModifier, at(w, 100, 1300));
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 3}, {0, 0}}));

        // Copy, paste and delete by keys.
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_C, Qt::ControlModifier);
        // Paste adds copies of Field3 and Field1 in selection order, named Field4 and Field5, each
        // 150 twips below its source, so Field3's copy lands at 1950.
        QTest::keyClick(canvas, Qt::Key_V, Qt::ControlModifier);
        const auto &controls = w.ard->layout().sections[0].controls;
        QCOMPARE(controls.size(), 6);
        QCOMPARE(controls[4].name, QStringLiteral("Field4"));
        QCOMPARE(controls[5].name, QStringLiteral("Field5"));
        QCOMPARE(controls[4].top, 1800 + 150);
        // Delete removes the pasted pair, so paste is expected to select its copies. The layout is
        // back to four controls and is still marked changed.
        QTest::keyClick(canvas, Qt::Key_Delete);
        QCOMPARE(w.ard->layout().sections[0].controls.size(), 4);
        QVERIFY(w.isChanged());
    }

    // A handle resizes its control; a line is drawn from end to end and
    // keeps its direction.
    void resizeAndLines()
    {
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        report::DesignCanvas *canvas = w.ard->canvas();
        // Field1 is selected first. Its box runs from 0,0 to 2000,300, so the press at 2000,300
        // grabs its bottom-right handle.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 100, 100));
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(w, 2000, 300));
        QTest::mouseMove(canvas, at(w, 3000, 450));
        // Dragging that handle 1000 across and 150 down gives 3000 by 450, while the top-left
        // corner stays at 0,0.
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(w, 3000, 450));
        const report::Control *c = w.ard->control({0, 0});
        QVERIFY(qAbs(c->width - 3000) <= 30 && qAbs(c->height - 450) <= 30);
        QCOMPARE(QPoint(c->left, c->top), QPoint(0, 0));

        w.ard->setTool(report::LayoutDesigner::Tool::Line);
        // A line drawn from lower right to upper left keeps that direction as a width of -1000 and
        // a height of -500.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(w, 5000, 3000));
        QTest::mouseMove(canvas, at(w, 4000, 2500));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(w, 4000, 2500));
        const report::Control *line = w.ard->control({0, 4});
        QVERIFY(line);
        QCOMPARE(line->kind, report::ControlKind::Line);
        QCOMPARE(line->name, QStringLiteral("Line1"));
        QVERIFY(qAbs(line->width + 1000) <= 30 && qAbs(line->height + 500) <= 30);
        // After one shape is drawn, the tool falls back to the pointer.
        QCOMPARE(w.ard->tool(), report::LayoutDesigner::Tool::Pointer);
        // The line is found by a click on its middle, not on its box's corner.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 4500, 2750));
        // The click at 4500,2750 is the line's midpoint. The point 4100,2900 lies in its box near
        // the lower-left corner but off the line, so it selects nothing.
        QCOMPARE(w.ard->selection(), (QVector<Ref>{{0, 4}}));
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 4100, 2900));
        QVERIFY(w.ard->selection().isEmpty());

        // The section's bottom edge drags its height.
        const int height = w.ard->layout().sections[0].height;
        // Pressing at the section's current height grabs its bottom edge. Dragging it to 9000 sets
        // the height within 15 twips, and the panel's height box follows.
        QTest::mousePress(canvas, Qt::LeftButton, {}, at(w, 8000, height));
        QTest::mouseMove(canvas, at(w, 8000, 9000));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, at(w, 8000, 9000));
        QVERIFY(qAbs(w.ard->layout().sections[0].height - 9000) <= 15);
        QCOMPARE(w.ard->propertyPanel()->sectionHeightBox->value(), w.ard->layout().sections[0].height);

        // A rectangle with the default size from a click.
        w.ard->setTool(report::LayoutDesigner::Tool::Rectangle);
        // A click without a drag places a rectangle of 2000 by 1000 twips. It lands at index 5,
        // after the four controls and the line.
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 6000, 6000));
        const report::Control *shape = w.ard->control({0, 5});
        QVERIFY(shape);
        QCOMPARE(shape->kind, report::ControlKind::Shape);
        QCOMPARE(QSize(shape->width, shape->height), QSize(2000, 1000));
    }

    // Controls at the far edge of what a layout may hold are drawn and
    // edited, and what the designer writes loads again.
    void farAwayControls()
    {
        m_window = open("Denpyo", QString());
        report::Layout l = fourControls();
        // The section height and one control's position and size are pushed to kMaxTwips, with a
        // negative height, so the outer bounds of a layout are exercised.
        l.sections[0].height = report::kMaxTwips;
        // The copy is taken before the control is altered, so the second section keeps an ordinary
        // Field1 at index 0.
        report::Section second = l.sections[0];
        second.name = QStringLiteral("Second");
        l.sections.append(second);
        report::Control &c = l.sections[0].controls[0];
        c.left = report::kMaxTwips;
        c.top = report::kMaxTwips;
        c.width = report::kMaxTwips;
        c.height = -report::kMaxTwips;
        // Any message setLayout raises for this layout is answered with Ok so it cannot block, and
        // the responder is cleared right after.
        ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Ok; });
        m_window->ard->setLayout(l);
        ui::setMessageResponder({});
        // grab paints the canvas into a pixmap; a non-null result shows that painting the extreme
        // coordinates finished.
        QVERIFY(!m_window->ard->canvas()->grab(QRect(0, 0, 400, 400)).isNull());
        m_window->ard->setSelection({{0, 0}, {1, 0}});
        // Both selected controls are moved far out and then sized to the maximum. The one at
        // kMaxTwips stays there, and the one in the printable area grows only to the page width
        // less two 1440-twip margins.
        m_window->ard->moveSelection(150000, 150000);
        m_window->ard->resizeSelection(report::kMaxTwips, report::kMaxTwips);
        // What lies outside the printable area goes no further out; what
        // lies in it grows to its edge.
        QCOMPARE(m_window->ard->control({0, 0})->left, report::kMaxTwips);
        QCOMPARE(m_window->ard->control({1, 0})->width, l.pageSetup.pageWidth() - 2 * 1440);
        // Copy and paste of the extreme controls, then another paint.
        m_window->ard->copySelection();
        m_window->ard->paste();
        QVERIFY(!m_window->ard->canvas()->grab(QRect(0, 0, 400, 400)).isNull());
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("far.rpx");
        m_window->ard->saveLayoutFile(path);
        // The saved file reads back to the same sections, so the extreme values survive writing.
        QCOMPARE(report::loadLayout(path).sections, m_window->ard->layout().sections);
    }

    // The panel edits the first selected control; a name another control
    // has is refused.
    void propertyPanel()
    {
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        w.ard->setSelection({{0, 2}});
        report::PropertyPanel *panel = w.ard->propertyPanel();
        // Each edit goes through its widget as a user would make it. The name edit comes last, and
        // the checks below show its refusal leaves the earlier edits in place.
        panel->textEdit->setFocus();
        panel->textEdit->selectAll();
        D::type(QStringLiteral("P_顧客名"));
        panel->widthBox->setValue(3000);
        // Index 2 of the align box is expected to give right alignment.
        panel->alignBox->setCurrentIndex(2);
        panel->borderBox->setChecked(true);
        panel->formatEdit->setFocus();
        D::type(QStringLiteral("#,##0"));
        panel->nameEdit->setFocus();
        panel->nameEdit->selectAll();
        // Field1 already belongs to control 0, so Enter is expected to refuse it: the control
        // keeps Field2 and the edit shows Field2 again.
        D::type(QStringLiteral("Field1{Enter}"));
        const report::Control *c = w.ard->control({0, 2});
        QCOMPARE(c->text, QStringLiteral("P_顧客名"));
        QCOMPARE(c->width, 3000);
        QCOMPARE(c->align, report::HAlign::Right);
        QVERIFY(c->border);
        QCOMPARE(c->outputFormat, QStringLiteral("#,##0"));
        QCOMPARE(c->name, QStringLiteral("Field2"));
        QCOMPARE(panel->nameEdit->text(), QStringLiteral("Field2"));
    }

    // The number boxes read full-width digits, typed with the input method
    // on, as the half-width ones.
    void propertyNumbersTakeFullWidthDigits()
    {
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        w.ard->setSelection({{0, 2}});
        report::PropertyPanel *panel = w.ard->propertyPanel();
        panel->leftBox->setFocus();
        panel->leftBox->selectAll();
        // Full-width digits are read as 120, and the full-width point in １２．５ is read as a decimal
        // point, giving a font size of 12.5.
        D::type(QStringLiteral("１２０{Enter}"));
        panel->fontSizeBox->setFocus();
        panel->fontSizeBox->selectAll();
        D::type(QStringLiteral("１２．５{Enter}"));
        const report::Control *c = w.ard->control({0, 2});
        QCOMPARE(c->left, 120);
        QCOMPARE(c->font.size, 12.5);
    }

    // A property box takes pasted text by the rule of every entry field:
    // what it shows is what the control and its file keep.
    void propertyBoxesTakeWhatTheyKeep_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        // Control characters are dropped.
        QTest::newRow("text, a control character") << "textEdit" << QString::fromUtf16(u"a\u0001b") << "ab";
        // NUL, U+FFFE and U+FFFF are dropped. The NUL is added with QChar(0), since fromUtf16 on a
        // literal would stop at it.
        QTest::newRow("text, NUL and noncharacters")
            << "textEdit" << QString::fromUtf16(u"a") + QChar(0) + QString::fromUtf16(u"b\uFFFEc\uFFFFd") << "abcd";
        // U+301C is kept as U+FF5E, so the shown text, the control and the file all hold that same
        // character.
        QTest::newRow("text, as CP932 keeps it") << "textEdit" << QString::fromUtf16(u"1\u301C2") << QString::fromUtf16(u"1\uFF5E2");
        // Tab, CR and LF are dropped from the tag.
        QTest::newRow("tag, tab and line break") << "tagEdit" << QString::fromUtf16(u"1,\t25\r\n") << "1,25";
        QTest::newRow("format") << "formatEdit" << QString::fromUtf16(u"#,##0\u001F.##") << "#,##0.##";
        QTest::newRow("name") << "nameEdit" << QString::fromUtf16(u"Fie\u0007ld9") << "Field9";
        // Nothing is left of it: the name is refused and stays.
        QTest::newRow("name of control characters only") << "nameEdit" << QString::fromUtf16(u"\u0001\u0002") << "Field2";
    }
    // Pastes with Ctrl+V into the box named by the row. It then checks that the edit, the control
    // and the saved file all hold the shown text.
    void propertyBoxesTakeWhatTheyKeep()
    {
        QFETCH(QString, box);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        w.ard->setSelection({{0, 2}});
        auto *edit = w.ard->propertyPanel()->findChild<QLineEdit *>(box);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QGuiApplication::clipboard()->setText(pasted);
        D::type(QStringLiteral("{Ctrl+v}"));
        // The name edit commits on Enter; the other boxes are expected to commit without it.
        if (edit == w.ard->propertyPanel()->nameEdit)
            D::type(QStringLiteral("{Enter}"));
        QCOMPARE(edit->text(), shown);
        // Maps the box name to the control field it edits; any other box, here formatEdit, reads
        // outputFormat.
        const auto value = [&box](const report::Control &c) {
            return box == QLatin1String("nameEdit") ? c.name
                 : box == QLatin1String("textEdit") ? c.text
                 : box == QLatin1String("tagEdit")  ? c.tag
                                                    : c.outputFormat;
        };
        QCOMPARE(value(*w.ard->control({0, 2})), shown);
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("pasted.rpx");
        w.ard->saveLayoutFile(path);
        // Reading the saved file back shows that the cleaned text is what gets written.
        QCOMPARE(value(report::loadLayout(path).sections[0].controls[2]), shown);
    }

    void registerRefusals()
    {
        D d;
        // abc.rpx is written first, so the name ABC, differing only in case, is refused as already
        // registered.
        writeLayout(gstrDenpyoPrintFormFolder + QStringLiteral("abc.rpx"), report::LayoutDesigner::blankLayout());
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        const QStringList before = QDir(gstrDenpyoPrintFormFolder).entryList(QDir::Files);

        // Four refusals in order: an empty name, a forbidden character, a leading dot, and an
        // existing name. Each returns false with its own message.
        QVERIFY(!w.Regist());
        w.txtName->setText(QStringLiteral("a/b"));
        QVERIFY(!w.Regist());
        w.txtName->setText(QStringLiteral(".隠しフォーム"));
        QVERIFY(!w.Regist());
        w.txtName->setText(QStringLiteral("ABC"));
        QVERIFY(!w.Regist());
        QCOMPARE(d.texts(), (QStringList{QStringLiteral("印刷フォーム名を入力してください。"),
                                         QStringLiteral("印刷フォーム名には次の文字は使えません。\r\n\t\\/:*?<>|"),
                                         QStringLiteral("印刷フォーム名の先頭に「.」は使えません。"),
                                         QStringLiteral("このフォーム名は既に登録されています。")}));
        // A refused registration writes no file and leaves the window open.
        QCOMPARE(QDir(gstrDenpyoPrintFormFolder).entryList(QDir::Files), before);
        QVERIFY(w.isVisible());
    }

    // Faults are listed; No writes nothing, Yes writes the layout as it is.
    void registerWithFaults()
    {
        D d;
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        report::Layout l = fourControls();
        l.sections[0].controls[0].text = QStringLiteral("X_印刷日付");
        w.ard->setLayout(l);
        // The surrounding spaces are trimmed, so the file is 月次.rpx and the question names 月次.
        w.txtName->setText(QStringLiteral("  月次 "));
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("月次.rpx");
        // No at the question writes nothing and keeps the window open, yet the error list is still
        // filled.
        d.answer = ui::Answer::No;
        QVERIFY(!w.Regist());
        QVERIFY(!QFile::exists(path));
        QVERIFY(w.isVisible());
        QCOMPARE(d.texts().last(), QStringLiteral("定義内容に間違いがあります。\r\n\r\n"
                                                  "このまま、伝票印刷フォーム 月次 を登録しますか？"));
        // Three entries are expected. The first names the control, its text and the prefixes a
        // text may take.
        QCOMPARE(w.lstError->count(), 3);
        QCOMPARE(w.lstError->item(0)->text(), QStringLiteral("Field1 / X_印刷日付 / 形式が間違っています。(P_データベース項目名, "
                                                             "F_データベース項目名, L_データベース項目名, 99_データベース項目名)"));
        // Yes saves the layout as it stands, its errors included.
        d.answer = ui::Answer::Yes;
        QVERIFY(w.Regist());
        QCOMPARE(report::loadLayout(path).sections, l.sections);
    }

    // Once a new print form is saved, the window goes on with it: saving
    // again overwrites it and closing with "Yes" saves and closes.
    void newFormSavedTwice()
    {
        D d;
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.txtName->setText(QStringLiteral("n1"));
        w.ard->setLayout(fourControls());
        // After the first save of a new form, the name is fixed, the name box is locked and the
        // window counts as unchanged.
        w.SaveOverwrite();
        const QString path = gstrDenpyoPrintFormFolder + QStringLiteral("n1.rpx");
        QVERIFY(QFile::exists(path));
        QVERIFY(!w.txtName->Enabled());
        QVERIFY(!w.isChanged());
        w.ard->setSelection({{0, 0}});
        w.ard->moveSelection(300, 0);
        // The second save overwrites the same file, which then holds left 300.
        w.SaveOverwrite();
        QCOMPARE(report::loadLayout(path).sections[0].controls[0].left, 300);
        w.ard->moveSelection(300, 0);
        d.answer = ui::Answer::Yes;
        // Closing after a second unsaved move asks once. Yes saves left 600, hides the window and
        // sets ResultModified.
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(report::loadLayout(path).sections[0].controls[0].left, 600);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("レイアウトが変更されています。保存しますか？")});
        QVERIFY(w.ResultModified);
    }

    void optionRoundTrip_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QVector<bool>>("checks");
        QTest::addColumn<QString>("userData");

        // The flags are stored as 1 or 0, each followed by a semicolon, in the order
        // chkOnlySelect, chkShohinMeisai, chkDenpyoLine.
        QTest::newRow("slip list, only selected") << "DenpyoList" << QVector<bool>{true, false, false} << "1;0;0;";
        QTest::newRow("slip list, selected and lines") << "DenpyoList" << QVector<bool>{true, true, false} << "1;1;0;";
        QTest::newRow("invoice, lines apart") << "TsukiSeikyusho" << QVector<bool>{false, true, true} << "0;1;1;";
        QTest::newRow("customer list, none") << "CustomerList" << QVector<bool>{false, false, false} << "0;0;0;";
        // The customer kind writes all three flags too.
        QTest::newRow("customer keeps three flags") << "Customer" << QVector<bool>{false, false, false} << "0;0;0;";
    }

    void optionRoundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QVector<bool>, checks);
        QFETCH(QString, userData);
        D d;
        m_window = open(kind, QString());
        QCheckBox *boxes[] = {m_window->chkOnlySelect, m_window->chkShohinMeisai, m_window->chkDenpyoLine};
        // Ticking any box marks the window changed; a row with no ticks leaves it unchanged.
        for (int i = 0; i < 3; ++i)
            if (checks[i])
                QTest::mouseClick(boxes[i], Qt::LeftButton);
        QCOMPARE(m_window->isChanged(), checks.contains(true));
        m_window->txtName->setText(QStringLiteral("opt"));
        m_window->SaveOverwrite();
        // Each kind saves in its own folder, and any kind not named here uses the customer folder.
        const QString folder = kind == "DenpyoList" ? gstrDenpyoListPrintFormFolder
                             : kind == "TsukiSeikyusho" ? gstrTsukiSeikyushoPrintFormFolder
                             : kind == "CustomerList" ? gstrCustomerListPrintFormFolder
                                                      : gstrCustomerPrintFormFolder;
        const QString path = folder + QStringLiteral("opt.rpx");
        QCOMPARE(report::loadLayout(path).userData, userData);
        bool a = false, b = false, c = false;
        // GetDenpyoListFormOption reads the three flags back from the file, whatever the kind.
        GetDenpyoListFormOption(path, a, b, c);
        QCOMPARE((QVector<bool>{a, b, c}), checks);
        m_window.reset();

        // Reopening the stored form restores the boxes without marking the window changed, and
        // locks the name.
        m_window = open(kind, QStringLiteral("opt"));
        QCOMPARE((QVector<bool>{m_window->chkOnlySelect->isChecked(), m_window->chkShohinMeisai->isChecked(),
                                m_window->chkDenpyoLine->isChecked()}),
                 checks);
        QVERIFY(!m_window->isChanged());
        QVERIFY(!m_window->txtName->Enabled());
    }

    void userDataReader_data()
    {
        QTest::addColumn<QString>("userData");
        QTest::addColumn<QVector<bool>>("checks");
        // Only the first part is 1; the missing parts read as false.
        QTest::newRow("1;") << "1;" << QVector<bool>{true, false, false};
        // An empty string gives all three flags false.
        QTest::newRow("empty") << "" << QVector<bool>{false, false, false};
        // Blank parts read as false, and the 1 in the second part sets ShohinMeisai.
        QTest::newRow("blank parts") << " ;1; " << QVector<bool>{false, true, false};
        // Parts after the third are ignored, so 0;0;1;1; sets only DenpyoLine.
        QTest::newRow("more parts") << "0;0;1;1;" << QVector<bool>{false, false, true};
    }

    void userDataReader()
    {
        QFETCH(QString, userData);
        QFETCH(QVector<bool>, checks);
        const PrintFormOptions o = PrintFormOptions::fromUserData(userData);
        QCOMPARE((QVector<bool>{o.OnlySelect, o.ShohinMeisai, o.DenpyoLine}), checks);
    }

    // A sample imported into a new print form names it; closing asks, and
    // "No" writes nothing.
    void importSample()
    {
        D d;
        m_window = open("Denpyo", QString());
        // Queued before the import. The handler expects the one sample init copied, clicks it and
        // confirms.
        D::onNextModal([](QWidget *modal) {
            auto *picker = qobject_cast<frmList *>(modal);
            QVERIFY(picker);
            QCOMPARE(picker->windowTitle(), QStringLiteral(" 印刷フォーム選択"));
            QCOMPARE(picker->lvwFormList->count(), 1);
            QTest::mouseClick(picker->lvwFormList->viewport(), Qt::LeftButton, {},
                              picker->lvwFormList->visualItemRect(picker->lvwFormList->item(0)).center());
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        });
        // After the import, the new form takes the sample's name and contents and counts as
        // changed.
        m_window->InportSampleForm();
        QCOMPARE(m_window->txtName->Text(), QStringLiteral("納品書"));
        QVERIFY(m_window->isChanged());
        QVERIFY(!m_window->ard->layout().sections[0].controls.isEmpty());
        // No at the closing question discards everything: the slip folder stays empty and
        // ResultModified stays false.
        d.answer = ui::Answer::No;
        m_window->reject();
        QVERIFY(!m_window->isVisible());
        QCOMPARE(d.texts(), QStringList{QStringLiteral("レイアウトが変更されています。保存しますか？")});
        QVERIFY(QDir(gstrDenpyoPrintFormFolder).entryList(QDir::Files).isEmpty());
        QVERIFY(!m_window->ResultModified);
    }

    // The samples come with the version: an installed program's designer
    // imports from its installation, not from a copy an earlier version
    // left in the user's folder.
    void importsTheInstalledVersionsSamples()
    {
        D d;
        // A temporary installation holding one sample under a name the user's folder lacks.
        QTemporaryDir installed;
        const QString samples = installed.path() + QStringLiteral("/Define/DenpyoPrintSampleForm/");
        QVERIFY(QDir().mkpath(samples));
        QVERIFY(QFile::copy(QStringLiteral(QVX_SAMPLES "/DenpyoPrintSampleForm/納品書.rpx"),
                            samples + QStringLiteral("納品書(新版).rpx")));
        // The version folder is set only while the window opens, so the designer is expected to
        // fix its sample folder at opening.
        setVersionFolder(installed.path());
        m_window = open("Denpyo", QString());
        setVersionFolder(QString());
        QStringList listed;
        D::onNextModal([&listed](QWidget *modal) {
            auto *picker = qobject_cast<frmList *>(modal);
            QVERIFY(picker);
            for (int row = 0; row < picker->lvwFormList->count(); ++row)
                listed << picker->lvwFormList->item(row)->text();
            // Cancel closes the picker without importing; only the listed names are checked.
            QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
        });
        m_window->InportSampleForm();
        // Only the installed sample is listed, not the 納品書 that init placed in the user's folder.
        QCOMPARE(listed, QStringList{QStringLiteral("納品書(新版)")});
    }

    // An import, with the options and the name it brings, is one step of
    // undo: Ctrl+Z gives back the layout, the options and the name from
    // before it, and closing then asks nothing; Ctrl+Y brings it all again.
    // An option ticked after the import stays through the undo of a later
    // edit.
    void importIsOneStep_data()
    {
        QTest::addColumn<QString>("form"); // "" for a new print form
        QTest::newRow("new form") << "";
        QTest::newRow("stored form") << "月次";
    }

    void importIsOneStep()
    {
        QFETCH(QString, form);
        D d;
        const QString samples = programFolder() + QStringLiteral("/Define/TsukiSeikyushoPrintSampleForm/");
        QDir().mkpath(samples);
        QVERIFY(QFile::copy(QStringLiteral(QVX_SAMPLES "/TsukiSeikyushoPrintSampleForm/請求書.rpx"),
                            samples + QStringLiteral("請求書.rpx")));
        // The stored form carries 1;0;1;, so chkShohinMeisai starts clear and the import can be
        // seen to tick it.
        if (!form.isEmpty()) {
            report::Layout stored = fourControls();
            stored.userData = QStringLiteral("1;0;1;");
            writeLayout(gstrTsukiSeikyushoPrintFormFolder + form + QStringLiteral(".rpx"), stored);
        }
        m_window = open("TsukiSeikyusho", form);
        frmPrintForm &w = *m_window;
        // Snapshots of the layout and, below, the options before the import, for the undo checks.
        const report::Layout opened = w.ard->layout();
        auto options = [&w] {
            return QVector<bool>{w.chkOnlySelect->isChecked(), w.chkShohinMeisai->isChecked(),
                                 w.chkDenpyoLine->isChecked()};
        };
        const QVector<bool> openedOptions = options();
        QVERIFY(!openedOptions[1]);

        D::onNextModal([](QWidget *modal) {
            auto *picker = qobject_cast<frmList *>(modal);
            QVERIFY(picker);
            QTest::mouseClick(picker->lvwFormList->viewport(), Qt::LeftButton, {},
                              picker->lvwFormList->visualItemRect(picker->lvwFormList->item(0)).center());
            QTest::mouseClick(picker->cmdOK, Qt::LeftButton);
        });
        // The menu action runs the import, and the queued handler picks the first sample.
        w.mnuInportSampleForm->trigger();
        // The window system gives the window back the keyboard.
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w, testsupport::kHangMs));
        const report::Layout imported = w.ard->layout();
        // The invoice sample brings over 100 controls and ticks chkShohinMeisai. A new form takes
        // the sample's name, while a stored form keeps its own.
        QVERIFY(imported.sections[0].controls.size() > 100);
        QVERIFY(w.chkShohinMeisai->isChecked());
        const QString importedName = form.isEmpty() ? QStringLiteral("請求書") : form;
        QCOMPARE(w.txtName->Text(), importedName);
        QVERIFY(w.isChanged());

        report::DesignCanvas *canvas = w.ard->canvas();
        canvas->setFocus();
        // One Ctrl+Z restores the layout, the options and the name together, leaving nothing to
        // undo and nothing to save.
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.ard->layout().sections, opened.sections);
        QCOMPARE(options(), openedOptions);
        QCOMPARE(w.txtName->Text(), form);
        QVERIFY(!w.isChanged());
        QVERIFY(!w.mnuUndo->isEnabled());

        // Ctrl+Y brings back all three.
        QTest::keyClick(canvas, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(w.ard->layout().sections, imported.sections);
        QVERIFY(w.chkShohinMeisai->isChecked());
        QCOMPARE(w.txtName->Text(), importedName);

        // An option ticked after the import, then an edit of the layout:
        // undoing the edit leaves the option; undoing the import too.
        QVERIFY(!w.chkDenpyoLine->isChecked());
        QTest::mouseClick(w.chkDenpyoLine, Qt::LeftButton);
        QVERIFY(w.chkDenpyoLine->isChecked());
        int movable = 0;
        // Finds the first imported control whose left is at least 30, so that one Left step has
        // room to move it; the check below confirms the layout changed.
        while (imported.sections[0].controls[movable].left < 30)
            ++movable;
        w.ard->setSelection({{0, movable}});
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Left);
        QVERIFY(!(w.ard->layout() == imported));
        // Undoing the move keeps chkDenpyoLine ticked. The next undo removes the import and
        // returns to the opened options.
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.ard->layout().sections, imported.sections);
        QVERIFY(w.chkDenpyoLine->isChecked());
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.ard->layout().sections, opened.sections);
        QCOMPARE(options(), openedOptions);
        QVERIFY(!w.isChanged());

        // Back at the opened state, closing asks no question.
        w.reject();
        QVERIFY(!w.isVisible());
        QCOMPARE(d.texts(), QStringList{});
    }

    // In the preview tab undo and redo are not offered: Ctrl+Z there
    // changes nothing the preview does not show; back in the design tab
    // they act again.
    void noUndoInThePreview()
    {
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        w.ard->setLayout(fourControls());
        w.ard->setSelection({{0, 0}});
        report::DesignCanvas *canvas = w.ard->canvas();
        canvas->setFocus();
        // One Right press makes an undo step.
        QTest::keyClick(canvas, Qt::Key_Right);
        const report::Layout moved = w.ard->layout();
        QVERIFY(w.mnuUndo->isEnabled());

        // lblTab[1] switches to the preview tab and shows arv.
        QTest::mouseClick(w.lblTab[1], Qt::LeftButton);
        QVERIFY(w.arv->isVisible());
        const QStringList shown = w.arv->pages()[0].texts();
        QTest::mouseClick(w.arv, Qt::LeftButton);
        // A click on the preview gives it the focus, and undo and redo are then off.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.arv));
        QVERIFY(!w.mnuUndo->isEnabled());
        QVERIFY(!w.mnuRedo->isEnabled());
        // Ctrl+Z from the preview leaves both the layout and the shown page as they were.
        D::type(QStringLiteral("{Ctrl+z}"));
        QCOMPARE(w.ard->layout().sections, moved.sections);
        QCOMPARE(w.arv->pages()[0].texts(), shown);

        // Back on the design tab, undo is offered again. Ctrl+Z on the canvas restores the
        // original layout and enables redo.
        QTest::mouseClick(w.lblTab[0], Qt::LeftButton);
        QVERIFY(w.mnuUndo->isEnabled());
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w.ard->layout().sections, fourControls().sections);
        QVERIFY(w.mnuRedo->isEnabled());
    }

    // Save-as writes a new file and leaves the one in the name box alone;
    // closing afterwards does not ask.
    void saveAs()
    {
        D d;
        writeLayout(gstrDenpyoPrintFormFolder + QStringLiteral("元.rpx"), fourControls());
        // The file's bytes before the save-as, to show later that they are untouched.
        const QByteArray original = [] {
            QFile f(gstrDenpyoPrintFormFolder + QStringLiteral("元.rpx"));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        m_window = open("Denpyo", QStringLiteral("元"));
        m_window->ard->setSelection({{0, 0}});
        // Deleting one control leaves three and marks the window changed.
        m_window->ard->deleteSelection();
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmNameInput *>(modal));
            D::type(QStringLiteral("別名{Enter}{Enter}"));
        });
        m_window->SaveFormAs();
        // The new file holds the three remaining controls.
        QCOMPARE(report::loadLayout(gstrDenpyoPrintFormFolder + QStringLiteral("別名.rpx")).sections[0].controls.size(), 3);
        // After save-as the window counts as saved, so closing asks nothing, and 元.rpx keeps its
        // original bytes.
        m_window->reject();
        QVERIFY(d.texts().isEmpty());
        QFile f(gstrDenpyoPrintFormFolder + QStringLiteral("元.rpx"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }

    void sectionWarning()
    {
        D d;
        m_window = open("Denpyo", QString());
        report::Layout two = fourControls();
        report::Section header;
        header.name = QStringLiteral("PageHeader");
        header.height = 500;
        two.sections.prepend(header);
        // The same two-section layout is set three times. Two warnings, with the exclamation icon,
        // are expected in all.
        m_window->ard->setLayout(two);
        m_window->ard->setLayout(two);
        m_window->ard->setLayout(two);
        QCOMPARE(d.texts(), (QStringList{QStringLiteral("Detail以外のセクションは使用できません。"),
                                         QStringLiteral("Detail以外のセクションは使用できません。")}));
        QCOMPARE(d.messages.first().icon, ui::Icon::Exclamation);
        // Deleting the extra section leaves a layout that passes.
        m_window->ard->deleteSection(0);
        QCOMPARE(d.messages.size(), 2);
        m_window->CheckLayout();
        QCOMPARE(m_window->lstError->count(), 3);
        QVERIFY(m_window->lstError->item(0)->text().startsWith(QStringLiteral("Field1 / Field1 / ")));
    }

    // An unreadable print form is reported and not opened for editing.
    void unreadableForm()
    {
        D d;
        QFile f(gstrDenpyoPrintFormFolder + QStringLiteral("壊れ.rpx"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // A form whose Left value is not a number.
        f.write("<Report><Section Name=\"Detail\"><Control Left=\"x\"/></Section></Report>");
        f.close();
        m_window = open("Denpyo", QStringLiteral("壊れ"));
        // QTRY_VERIFY polls, since the window is expected to close itself after open returns
        // rather than at once.
        QTRY_VERIFY(!m_window->isVisible());
        // One message reports the unreadable form, and ResultModified stays false.
        QCOMPARE(d.messages.size(), 1);
        QVERIFY(d.texts().first().startsWith(QStringLiteral("印刷フォームを読み込めません。")));
        QVERIFY(!m_window->ResultModified);
    }

    void previewShowsTheDesign()
    {
        m_window = open("Denpyo", QString());
        m_window->ard->setLayout(fourControls());
        // ChooseTab(1) renders the design as one page holding the four texts in control order;
        // ChooseTab(0) drops the pages again.
        m_window->ChooseTab(1);
        QCOMPARE(m_window->arv->pageCount(), 1);
        QCOMPARE(m_window->arv->pages()[0].texts(), (QStringList{"Field1", "Label1", "Field2", "Field3"}));
        m_window->ChooseTab(0);
        QCOMPARE(m_window->arv->pageCount(), 0);
    }

    void windowMemory_data()
    {
        // Five ways of closing; the last saves at the closing question.
        QTest::addColumn<QString>("how");
        QTest::newRow("閉じる") << "button";
        QTest::newRow("close box") << "close box";
        QTest::newRow("Esc") << "Esc";
        QTest::newRow("register") << "register";
        QTest::newRow("saved at the question") << "question";
    }

    // However the window is closed, the next opening puts it where it was,
    // at the size it had.
    void windowMemory()
    {
        QFETCH(QString, how);
        D d;
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        // A placement set by hand; QTRY_COMPARE waits until the window system has applied it.
        const QRect placed(70, 45, 1120, 830);
        w.setGeometry(placed);
        QTRY_COMPARE(w.geometry(), placed);
        if (how == "button") {
            QTest::mouseClick(w.cmdExit, Qt::LeftButton);
        } else if (how == "close box") {
            w.close();
        } else if (how == "Esc") {
            // Esc goes to the focused widget, so there must be one.
            QVERIFY(w.focusWidget());
            QTest::keyClick(w.focusWidget(), Qt::Key_Escape);
        } else if (how == "register") {
            w.txtName->setText(QStringLiteral("記憶"));
            // Registering also closes the window.
            QVERIFY(w.Regist());
        } else {
            w.txtName->setText(QStringLiteral("記憶"));
            w.ard->setLayout(fourControls());
            // Closing with changes asks the save question, and this row expects that answer to
            // save the form, which is reopened by name below.
            w.reject();
            QCOMPARE(d.texts().last(), QStringLiteral("レイアウトが変更されています。保存しますか？"));
        }
        QVERIFY(!w.isVisible());
        // The window is destroyed before reopening, so the new one reads the remembered placement.
        m_window.reset();

        // Rows that saved a form reopen it by name, and the others open a new form; either way the
        // geometry must match.
        m_window = open("Denpyo", how == "register" || how == "question" ? QStringLiteral("記憶") : QString());
        QCOMPARE(m_window->geometry(), placed);
    }

    // The designer's first size fits the screen it opens on, whatever its
    // scale: its fault list and status bar are on the screen. Each screen
    // in a process of its own, as Qt takes its screens at start.
    void firstSizeFitsTheScreen_data()
    {
        // Each row gives a screen size and a scale factor for a child process.
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QString>("scale");
        QTest::newRow("1366x768") << QSize(1366, 768) << "1";
        QTest::newRow("1920x1080 at 150%") << QSize(1920, 1080) << "1.5";
        QTest::newRow("1366x768 at 200%") << QSize(1366, 768) << "2";
    }
    void firstSizeFitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QString, scale);
        QTemporaryDir dir;
        // runSelf starts this test program again to run designerOnTheScreen, on an offscreen
        // platform with the given screen size and scale. QVX_SCREEN_CHILD marks the child.
        testsupport::runSelf(QStringLiteral("designerOnTheScreen"),
                             {{QStringLiteral("QT_QPA_PLATFORM"), testsupport::offscreenScreen(dir.path(), screen)},
                              {QStringLiteral("QT_SCALE_FACTOR"), scale},
                              {QStringLiteral("QVX_SCREEN_CHILD"), QStringLiteral("1")}});
    }
    void designerOnTheScreen()
    {
        // Outside such a child the case skips.
        if (!qEnvironmentVariableIsSet("QVX_SCREEN_CHILD"))
            QSKIP("run by firstSizeFitsTheScreen on each screen");
        D d;
        m_window = open("Denpyo", QString());
        // The whole frame must fit the available area. On failure, the message gives the frame and
        // the window's minimum size.
        const QRect area = m_window->screen()->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 minimum %5x%6")
                                                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                                      .arg(m_window->minimumWidth()).arg(m_window->minimumHeight())));
        // The error list and the status bar must be shown, have height, and lie wholly on the
        // screen.
        for (QWidget *part : {static_cast<QWidget *>(m_window->lstError), static_cast<QWidget *>(m_window->sb)}) {
            QVERIFY(part->isVisible() && part->height() > 0);
            QVERIFY2(area.contains(QRect(part->mapToGlobal(QPoint(0, 0)), part->size())), qPrintable(part->objectName()));
        }
    }

    // Zoom changes what the designer draws and where the mouse lands, never
    // the layout: an inch is an inch at every zoom, and zooming alone does
    // not ask to save.
    void zoom()
    {
        D d;
        report::Layout l = fourControls();
        // A filled shape at 4320,2880, sized 1440 by 720 twips: at 1440 twips an inch, three
        // inches across, two down, one inch wide and half an inch high.
        report::Control box;
        box.kind = report::ControlKind::Shape;
        box.name = QStringLiteral("Shape1");
        box.left = 4320;
        box.top = 2880;
        box.width = 1440;
        box.height = 720;
        const QColor fill(0, 0, 160);
        box.backColor = fill;
        l.sections[0].controls.append(box);
        writeLayout(gstrDenpyoPrintFormFolder + QStringLiteral("倍率.rpx"), l);
        // Opened from a saved file, so the window starts unchanged.
        m_window = open("Denpyo", QStringLiteral("倍率"));
        frmPrintForm &w = *m_window;
        const QVector<report::Section> before = w.ard->layout().sections;
        // Counts layoutChanged signals; zooming must emit none.
        QSignalSpy changes(w.ard, &report::LayoutDesigner::layoutChanged);
        report::DesignCanvas *canvas = w.ard->canvas();
        auto *zoomBox = w.ard->findChild<QComboBox *>(QStringLiteral("zoomBox"));
        QVERIFY(zoomBox);
        // Logical dots per inch of the canvas, the screen size of one page inch at 100%.
        const double inch = canvas->logicalDpiX();
        const Ref shape{0, 4};
        // Each zoom is chosen through the combo box. At 200% the shape is 2 inches of screen wide
        // and 1 high, and its left lies 6 inches of screen right of Field1's.
        for (const int percent : {50, 200, 125, 100}) {
            zoomBox->setCurrentIndex(zoomBox->findText(QStringLiteral("%1%").arg(percent)));
            const double z = percent / 100.0;
            QCOMPARE(w.ard->zoom(), z);
            const QRectF r = canvas->controlRect(shape);
            QCOMPARE(qRound(r.width()), qRound(inch * z));
            QCOMPARE(qRound(r.height()), qRound(inch * z / 2));
            // Two inches of page between the shape and the page's left margin.
            const QRectF first = canvas->controlRect({0, 0});
            QCOMPARE(qRound(r.left() - first.left()), qRound(3 * inch * z));
            // The canvas grows with the zoom, so the shape's right edge stays on it.
            QVERIFY(canvas->width() >= qRound(r.right()) + 1);
            const QImage shown = canvas->grab().toImage();
            // The fill shows at the middle but not 4 pixels past the right or bottom edge, so the
            // painted box matches controlRect.
            QCOMPARE(shown.pixelColor(r.center().toPoint()), fill);
            QVERIFY(shown.pixelColor(QPoint(qRound(r.right()) + 4, qRound(r.center().y()))) != fill);
            QVERIFY(shown.pixelColor(QPoint(qRound(r.center().x()), qRound(r.bottom()) + 4)) != fill);
        }
        // After all four zooms, the layout, the signal count and the changed flag are untouched.
        QCOMPARE(w.ard->layout().sections, before);
        QCOMPARE(changes.count(), 0);
        QVERIFY(!w.isChanged());

        // At 200 % a drag of one inch on the screen moves the shape half an
        // inch on the page.
        w.ard->setZoom(2.0);
        // A drag of one screen inch each way from the shape's middle at 200% is half a page inch,
        // 720 twips, so the shape lands at 5040,3600 with its size kept.
        const QPoint from = canvas->controlRect(shape).center().toPoint();
        const QPoint to = from + QPoint(qRound(inch), qRound(inch));
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        QCOMPARE(QPoint(w.ard->control(shape)->left, w.ard->control(shape)->top), QPoint(4320 + 720, 2880 + 720));
        QCOMPARE(QSize(w.ard->control(shape)->width, w.ard->control(shape)->height), QSize(1440, 720));
        // Keys move by twips, whatever the zoom.
        canvas->setFocus();
        // One Left press moves 30 twips at any zoom: 5040 less 30.
        QTest::keyClick(canvas, Qt::Key_Left);
        QCOMPARE(w.ard->control(shape)->left, 4320 + 720 - 30);
        QVERIFY(w.isChanged());
    }

    // A picture from the toolbox takes a file, is saved with the print
    // form, comes back with it, shows in the designer and prints.
    void picture()
    {
        D d;
        m_window = open("Denpyo", QString());
        frmPrintForm &w = *m_window;
        auto *bar = w.ard->findChild<QToolBar *>();
        // Picture tool, then a click: a 1500 by 1500 picture named Picture1 at the click point,
        // selected, with the panel's picture button shown.
        QTest::mouseClick(bar->widgetForAction(w.ard->toolAction(report::LayoutDesigner::Tool::Picture)),
                          Qt::LeftButton);
        report::DesignCanvas *canvas = w.ard->canvas();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at(w, 1500, 600));
        const Ref ref{0, 0};
        const report::Control *c = w.ard->control(ref);
        QVERIFY(c);
        QCOMPARE(c->kind, report::ControlKind::Picture);
        QCOMPARE(c->name, QStringLiteral("Picture1"));
        QCOMPARE(QRect(c->left, c->top, c->width, c->height), QRect(1500, 600, 1500, 1500));
        QCOMPARE(w.ard->selection(), QVector<Ref>{ref});
        report::PropertyPanel *panel = w.ard->propertyPanel();
        QVERIFY(panel->pictureButton->isVisibleTo(panel));

        // A file that is no picture is refused and changes nothing.
        QTemporaryDir files;
        // A file named .png that holds plain text.
        const QString notPicture = files.filePath(QStringLiteral("not.png"));
        QFile bad(notPicture);
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("not a picture");
        bad.close();
        choosePictureFile(notPicture);
        // The message names the file, and the control's picture stays empty.
        QTest::mouseClick(panel->pictureButton, Qt::LeftButton);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("画像を読み込めません。\n") + notPicture});
        QVERIFY(w.ard->control(ref)->picture.isEmpty());
        // One too large to be a picture is not read, and says so.
        const QString huge = files.filePath(QStringLiteral("huge.png"));
        QFile big(huge);
        QVERIFY(big.open(QIODevice::WriteOnly));
        // resize extends the file to one byte beyond 16 MiB, and it is expected to be refused with
        // the size message.
        QVERIFY(big.resize(16 * 1024 * 1024 + 1));
        big.close();
        // Cleared so d.texts holds only the next message. The count check after saving also relies
        // on it.
        d.messages.clear();
        choosePictureFile(huge);
        QTest::mouseClick(panel->pictureButton, Qt::LeftButton);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("画像を読み込めません。ファイルが大きすぎます。\n") + huge});
        QVERIFY(w.ard->control(ref)->picture.isEmpty());

        const QColor red(220, 0, 0);
        const QByteArray png = pngBytes(red);
        const QString pictureFile = files.filePath(QStringLiteral("赤.png"));
        QFile good(pictureFile);
        QVERIFY(good.open(QIODevice::WriteOnly));
        good.write(png);
        good.close();
        choosePictureFile(pictureFile);
        QTest::mouseClick(panel->pictureButton, Qt::LeftButton);
        // The control keeps the file's bytes exactly, and the canvas shows red at the box's
        // middle.
        QCOMPARE(w.ard->control(ref)->picture, png);
        const QImage shown = canvas->grab().toImage();
        QCOMPARE(shown.pixelColor(canvas->controlRect(ref).center().toPoint()), red);

        w.txtName->setText(QStringLiteral("画像"));
        w.SaveOverwrite();
        // Saving shows no message: the count is still the one from the oversized file.
        QCOMPARE(d.messages.size(), 1);
        m_window.reset();
        m_window = open("Denpyo", QStringLiteral("画像"));
        const report::Control *back = m_window->ard->control(ref);
        QVERIFY(back);
        QCOMPARE(back->kind, report::ControlKind::Picture);
        // Reopened, the picture comes back byte for byte with its box.
        QCOMPARE(back->picture, png);
        QCOMPARE(QRect(back->left, back->top, back->width, back->height), QRect(1500, 600, 1500, 1500));
        m_window.reset();

        Denpyo slip;
        slip.setDenpyoID(7);
        slip.Meisais().Add().setItemName(QStringLiteral("品"));
        QVector<report::Page> pages;
        report::setPreviewDriver([&pages](report::PreviewDialog &preview) {
            pages = preview.viewer()->pages();
            return int(QDialog::Accepted);
        });
        // Printing the saved form with one detail line gives one page, with the picture as an
        // image item of the same bytes and box.
        const bool printed = PrintDenpyo(slip, gstrDenpyoPrintFormFolder, QStringLiteral("画像"),
                                         QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
        report::setPreviewDriver({});
        QVERIFY(printed);
        QCOMPARE(pages.size(), 1);
        const report::PageItem *image = nullptr;
        // The last image item found is kept.
        for (const report::PageItem &item : pages[0].items)
            if (item.type == report::PageItem::Type::Image)
                image = &item;
        QVERIFY(image);
        QCOMPARE(image->image, png);
        QCOMPARE(image->box.size(), QSize(1500, 1500));
        // Drawn on the paper at 15 twips a dot: red in the middle of the box,
        // white above the picture, which keeps its proportions.
        QImage paper(pages[0].width / 15, pages[0].height / 15, QImage::Format_RGB32);
        paper.fill(Qt::white);
        {
            QPainter painter(&paper);
            // Scaling by 1/15 makes 15 twips one pixel, so the page's twips land on the paper
            // image.
            painter.scale(1 / 15.0, 1 / 15.0);
            report::paintPage(painter, pages[0]);
        }
        const QPoint middle = image->box.center() / 15;
        QCOMPARE(paper.pixelColor(middle), red);
        // Fitted to the 1500-twip width, the 2:1 picture is 750 twips high, leaving 750 twips of
        // the box free in all. The test expects the point 100 twips below the top to fall in that
        // free space.
        QCOMPARE(paper.pixelColor(middle.x(), (image->box.top() + 100) / 15), QColor(Qt::white));
    }

    void itemNamePickerRows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("tail");
        // Row counts and the last three rows the picker shows for each kind, built from the page
        // and detail item-name lists.
        QTest::newRow("Denpyo") << "Denpyo" << 83
                                << QStringList{"1_明細金額-消費税(内税)", "1_@様", "1_@ここに印字する文字を指定してください"};
        QTest::newRow("Customer") << "Customer" << 1 + 45 + 4 + 2
                                  << QStringList{"P_@ここに印字する文字を指定してください", "1_@様",
                                                 "1_@ここに印字する文字を指定してください"};
    }

    void itemNamePickerRows()
    {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(QStringList, tail);
        frmItemName picker;
        // The picker is given the kind's P and D name lists before it is shown.
        picker.arrPageItemName = fnGetItemNames(kind, "P");
        picker.arrDetailItemName = fnGetItemNames(kind, "D");
        picker.show();
        QCOMPARE(picker.List1->count(), rows);
        QStringList last;
        for (int i = rows - 3; i < rows; ++i)
            last << picker.List1->item(i)->text();
        QCOMPARE(last, tail);
        // OK stays off after a click on row 0, and a double-click there leaves the picker open;
        // Escape closes it with no result.
        QVERIFY(!picker.cmdOK->isEnabled());
        QTest::mouseClick(picker.List1->viewport(), Qt::LeftButton, {},
                          picker.List1->visualItemRect(picker.List1->item(0)).center());
        QVERIFY(!picker.cmdOK->isEnabled());
        QTest::mouseDClick(picker.List1->viewport(), Qt::LeftButton, {},
                           picker.List1->visualItemRect(picker.List1->item(0)).center());
        QVERIFY(picker.isVisible());
        QTest::keyClick(picker.List1, Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QVERIFY(picker.ResultValue.isEmpty());
    }

    // The row the list makes current when it gets the focus is no choice:
    // only a row the user picks is imported.
    void formPickerTakesOnlyAPickedRow_data()
    {
        QTest::addColumn<QString>("steps"); // space-separated: Enter, Space, OK, Click0, Click1, Down
        QTest::addColumn<QString>("chosen"); // "" when the picker stays open
        // Enter with no row picked shows the select-a-form message and keeps the picker open.
        QTest::newRow("Enter, Enter") << "Enter Enter" << "";
        QTest::newRow("OK at once") << "OK" << "";
        // Down moves the current row but does not pick it.
        QTest::newRow("Down, Enter") << "Down Enter" << "";
        // Space picks the current row, row 0.
        QTest::newRow("Space picks the shown row") << "Space Enter Enter" << "納品書";
        QTest::newRow("a click picks") << "Click1 Enter Enter" << "請求書";
        // A click picks row 0, and OK takes it at once.
        QTest::newRow("a click, then OK") << "Click0 OK" << "納品書";
    }
    void formPickerTakesOnlyAPickedRow()
    {
        QFETCH(QString, steps);
        QFETCH(QString, chosen);
        QTemporaryDir folder;
        // Row 0 is 納品書 and row 1 is 請求書, as the click rows expect.
        for (const char *name : {"納品書", "請求書"})
            writeLayout(folder.filePath(QString::fromUtf8(name) + QStringLiteral(".rpx")), fourControls());
        D d;
        frmList picker;
        picker.FormDir = folder.path() + QLatin1Char('/');
        QVERIFY(D::open(&picker));
        QCOMPARE(picker.lvwFormList->count(), 2);
        // The list has the focus once the picker opens, so the typed keys go to it.
        QCOMPARE(D::focusName(), QStringLiteral("lvwFormList"));
        for (const QString &step : steps.split(QLatin1Char(' '))) {
            if (step == QLatin1String("Enter"))
                D::type(QStringLiteral("{Enter}"));
            else if (step == QLatin1String("Space"))
                D::type(QStringLiteral("{Space}"));
            else if (step == QLatin1String("Down"))
                D::type(QStringLiteral("{Down}"));
            else if (step == QLatin1String("OK"))
                QTest::mouseClick(picker.cmdOK, Qt::LeftButton);
            else
                QTest::mouseClick(picker.lvwFormList->viewport(), Qt::LeftButton, {},
                                  picker.lvwFormList->visualItemRect(picker.lvwFormList->item(step.right(1).toInt()))
                                      .center());
        }
        // An unchosen run shows one message, keeps the picker open and leaves OK() false. A chosen
        // run closes with no message and gives that form's name.
        if (chosen.isEmpty()) {
            QCOMPARE(d.texts(), QStringList{QStringLiteral("フォームを選択してください。")});
            QVERIFY(picker.isVisible());
            QVERIFY(!picker.OK());
            picker.close();
        } else {
            QVERIFY(d.messages.isEmpty());
            QVERIFY(!picker.isVisible());
            QVERIFY(picker.OK());
            QCOMPARE(picker.ResultFormName(), chosen);
        }
    }

    void formPickerWithoutChoice()
    {
        D d;
        frmList picker;
        // A folder that does not exist gives an empty list; OK then asks for a choice, and the
        // picker stays open.
        picker.FormDir = programFolder() + QStringLiteral("/Define/NoSuchFolder/");
        picker.show();
        QCOMPARE(picker.lvwFormList->count(), 0);
        QTest::mouseClick(picker.cmdOK, Qt::LeftButton);
        QCOMPARE(d.texts(), QStringList{QStringLiteral("フォームを選択してください。")});
        QVERIFY(picker.isVisible());
        picker.close();
        QVERIFY(!picker.OK());
    }
};

// The moc output is included here because the Q_OBJECT class is declared in this source file.
QVX_TEST_MAIN(tst_frmPrintForm)
#include "tst_frmprintform.moc"
