#include "platform/grid/FlexGrid.h"
#include "PasteRoutes.h"
#include "TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QtTest>
#include <cmath>

// The grid layer: rows and cells, the program-opened editor and its events.
class tst_FlexGrid : public QObject {
    Q_OBJECT

    static void fill(grid::FlexGrid &g, int rows)
    {
        g.setCols(4);
        g.setColumnEditable(1, true);
        g.setColumnEditable(2, true);
        g.setRows(1);
        for (int i = 1; i <= rows; ++i)
            g.AddItem(QString::number(i));
    }

private slots:
    void rowsAndCells()
    {
        grid::FlexGrid g;
        fill(g, 3);
        QCOMPARE(g.Rows(), 4);
        g.setTextMatrix(2, 1, QStringLiteral("b"));
        g.AddItem(QStringLiteral("x"), 2);
        QCOMPARE(g.TextMatrix(2, 0), QStringLiteral("x"));
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("b"));
        g.RemoveItem(2);
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("b"));
        g.moveRow(2, 3);
        QCOMPARE(g.TextMatrix(3, 1), QStringLiteral("b"));
        g.setRows(2);
        QCOMPARE(g.Rows(), 2);
        g.setTextMatrix(1, 2, QStringLiteral("1,234.5"));
        QCOMPARE(g.ValueMatrix(1, 2), 1234.5);
        g.setTextMatrix(1, 2, QStringLiteral("12a"));
        QCOMPARE(g.ValueMatrix(1, 2), 0.0);
        // Cells outside the grid read empty and ignore writes.
        g.setTextMatrix(9, 9, QStringLiteral("z"));
        QCOMPARE(g.TextMatrix(9, 9), QString());
        QCOMPARE(g.Row(), 0);
    }

    // Every shape a cell can hold reads as the number it shows; texts that
    // are no number read 0.
    void valueMatrixReadsTheShownNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("commas") << "1,234,567.25" << 1234567.25;
        QTest::newRow("leading minus") << "-1,234.5" << -1234.5;
        QTest::newRow("trailing minus") << "1,234.5-" << -1234.5;
        QTest::newRow("minus zero") << "-0" << -0.0;
        QTest::newRow("blanks around") << " 12.5 " << 12.5;
        QTest::newRow("no integer part") << "-.5" << -0.5;
        QTest::newRow("no fraction") << "7." << 7.0;
        QTest::newRow("comma before minus") << ",-5" << -5.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("plus sign") << "+5" << 5.0;
        QTest::newRow("decimal rounding") << "0.1" << 0.1;
        QTest::newRow("twelve and three") << "999,999,999,999.999" << 999999999999.999;
        QTest::newRow("twenty digits") << "12345678901234567890" << 12345678901234567890.0;
        QTest::newRow("longer than a buffer")
            << "0.000000000000000000000000000000000000000000000000000000000000000000000001" << 1e-72;
        QTest::newRow("blank") << "" << 0.0;
        QTest::newRow("minus alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("two minus") << "--5" << 0.0;
        QTest::newRow("two points") << "1.5.2" << 0.0;
        QTest::newRow("minus inside") << "1-2" << 0.0;
        QTest::newRow("letter") << "12a" << 0.0;
        QTest::newRow("full-width digits") << "１２" << 0.0;
        QTest::newRow("infinity") << "inf" << 0.0;
        QTest::newRow("not a number") << "nan" << 0.0;
        QTest::newRow("too large") << "1" + QString(400, QLatin1Char('0')) << 0.0;
    }
    void valueMatrixReadsTheShownNumber()
    {
        QFETCH(QString, text);
        QFETCH(double, value);
        grid::FlexGrid g;
        fill(g, 1);
        g.setTextMatrix(1, 2, text);
        const double read = g.ValueMatrix(1, 2);
        QCOMPARE(read, value);
        QCOMPARE(std::signbit(read), std::signbit(value));
    }

    void editingAndEvents()
    {
        grid::FlexGrid g;
        fill(g, 2);
        g.show();
        QApplication::setActiveWindow(&g);
        QVERIFY(QTest::qWaitForWindowActive(&g, testsupport::kHangMs));

        QStringList events;
        connect(&g, &grid::FlexGrid::cellLeft, &g,
                [&](int r, int c) { events << QStringLiteral("left %1,%2").arg(r).arg(c); });
        connect(&g, &grid::FlexGrid::cellEntered, &g,
                [&](int r, int c) { events << QStringLiteral("entered %1,%2").arg(r).arg(c); });
        connect(&g, &grid::FlexGrid::editCommitted, &g,
                [&](int r, int c) { events << QStringLiteral("committed %1,%2").arg(r).arg(c); });
        int arrivals = 0;
        connect(&g, &grid::FlexGrid::focusReceived, &g, [&] { ++arrivals; });
        connect(&g, &grid::FlexGrid::editorKeyPress, &g, [](int, int, QChar &c) { c = c.toUpper(); });
        connect(&g, &grid::FlexGrid::editorKeyDown, &g, [](int, int, int &key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_F11)
                key = 0;
        });

        g.setCurrentCell(1, 1);
        // Nothing opens the editor but the program.
        QVERIFY(!g.isEditing());
        g.EditCell();
        QVERIFY(g.isEditing());
        QTest::keyClicks(g.editor(), QStringLiteral("ab"));
        QCOMPARE(g.editor()->text(), QStringLiteral("AB"));
        QTest::keyClick(g.editor(), Qt::Key_F11);
        g.setCurrentCell(2, 2);
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("AB"));
        QCOMPARE(events, (QStringList{"entered 1,1", "committed 1,1", "left 1,1", "entered 2,2"}));
        // Closing the editor gives the focus back to the grid: no arrival.
        QCOMPARE(arrivals, 0);

        // The fixed column and columns not editable get no editor.
        g.setCurrentCell(2, 3);
        g.EditCell();
        QVERIFY(!g.isEditing());

        // A cancelled edit keeps the cell.
        g.setCurrentCell(1, 2);
        g.EditCell();
        QTest::keyClicks(g.editor(), QStringLiteral("zz"));
        g.cancelEdit();
        QCOMPARE(g.TextMatrix(1, 2), QString());
        // Rows going away take the editor with them unstored.
        g.EditCell();
        QTest::keyClicks(g.editor(), QStringLiteral("q"));
        g.setRows(1);
        QVERIFY(!g.isEditing());
    }

    // A cell is one line: a line break or another control character that
    // comes into the editor is dropped there, the caret staying after what
    // came in.
    void controlCharactersNeverReachTheEditor_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("pasted") << "pasted";
        QTest::newRow("input method") << "input method";
        QTest::newRow("inserted") << "inserted";
    }

    void controlCharactersNeverReachTheEditor()
    {
        QFETCH(QString, route);
        grid::FlexGrid g;
        fill(g, 1);
        g.show();
        QApplication::setActiveWindow(&g);
        QVERIFY(QTest::qWaitForWindowActive(&g, testsupport::kHangMs));
        g.setCurrentCell(1, 1);
        g.EditCell();
        QLineEdit *editor = g.editor();
        QVERIFY(editor);
        const QString entered = QStringLiteral("line1\r\nli\tne2\n");
        if (route == "pasted") {
            QGuiApplication::clipboard()->setText(entered);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else if (route == "input method") {
            QInputMethodEvent event;
            event.setCommitString(entered);
            QApplication::sendEvent(editor, &event);
        } else {
            editor->insert(entered);
        }
        QCOMPARE(editor->text(), QStringLiteral("line1line2"));
        QTest::keyClicks(editor, QStringLiteral("x"));
        g.commitEdit();
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("line1line2x"));
    }

    // A half-width column takes full-width letters, digits, signs and the
    // ideographic space as their half-width forms, by every route, refuses
    // what has no half-width form (kana: typed, the character; pasted, the
    // whole paste), and the owner's handler of typed characters sees the
    // half-width character; other columns keep what was typed. Its editor
    // keeps the input method out.
    void halfWidthColumnTakesFullWidthAsHalfWidth_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("stored");
        for (const char *route : {"keys", "pasted", "input method"}) {
            const bool pasted = QByteArray(route) == "pasted";
            QTest::addRow("half-width column, %s", route)
                << route << 1 << (pasted ? "ｐ００１／　Ｘ" : "ｐ００１／あボ　Ｘ") << "P001/ X";
            QTest::addRow("other column, %s", route) << route << 2 << "ｐ００１　" << "ｐ００１　";
        }
    }

    void halfWidthColumnTakesFullWidthAsHalfWidth()
    {
        QFETCH(QString, route);
        QFETCH(int, col);
        QFETCH(QString, entered);
        QFETCH(QString, stored);
        grid::FlexGrid g;
        fill(g, 1);
        g.setColumnHalfWidth(1, true);
        // The owner raises lower-case letters as it sees them typed.
        connect(&g, &grid::FlexGrid::editorKeyPress, &g, [](int, int, QChar &c) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
        });
        g.show();
        QApplication::setActiveWindow(&g);
        QVERIFY(QTest::qWaitForWindowActive(&g, testsupport::kHangMs));
        g.setCurrentCell(1, col);
        g.EditCell();
        QLineEdit *editor = g.editor();
        QVERIFY(editor);
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QApplication::sendEvent(editor, &query);
        QCOMPARE(query.value(Qt::ImEnabled).toBool(), col != 1);
        if (route == "keys") {
            for (const QChar c : entered) {
                QTest::sendKeyEvent(QTest::Press, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
                QTest::sendKeyEvent(QTest::Release, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
            }
        } else if (route == "pasted") {
            QGuiApplication::clipboard()->setText(entered);
            QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
        } else {
            QInputMethodEvent event;
            event.setCommitString(entered);
            QApplication::sendEvent(editor, &event);
        }
        g.commitEdit();
        // Keys, the input method's commits and a paste all pass the owner's
        // handler.
        QCOMPARE(g.TextMatrix(1, col), stored);
    }

    // A half-width column takes a paste whole, each character as if typed
    // (the owner's handler included), or not at all: then the cell keeps its
    // text and a note at the editor says why. Blanks and line breaks at the
    // ends of a paste are a copied cell's; inside, they part two values. A
    // column given a length refuses a paste that would pass it, counting
    // the selection the paste replaces; without one, the owner cuts the text
    // once the edit is stored. Every way of pasting behaves alike; other
    // columns take any text.
    void pasteIntoHalfWidthColumnIsWholeOrNothing_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("taken"); // empty: refused
        QTest::addColumn<QString>("note");
        const QString shop = QStringLiteral("山田商店ｱｲｳabc123");
        const QString refused = QStringLiteral("貼り付けできません：%1はこの欄に入力できません");
        const QString tooLong = QStringLiteral("貼り付けできません：この欄は%1文字までです");
        const struct {
            const char *name;
            int col;
            QString pasted, taken, note;
        } rows[] = {
            {"a product ID, raised", 1, "ａ１", "A1", ""},
            {"a shop's name", 1, shop, "", refused.arg("「山」")},
            {"half-width kana", 1, "ｱｲｳ", "", refused.arg("「ｱ」")},
            {"a blank inside, refused by the owner", 1, "A 1", "", refused.arg("空白")},
            {"blanks and a line break at the ends", 1, " a1\r\n", "A1", ""},
            {"longer than the column keeps", 1, "ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST", ""},
            {"two copied cells", 1, "A1\r\nB2", "", refused.arg("改行")},
            {"two cells side by side", 1, "A1\tB2", "", refused.arg("タブ")},
            {"within the column's length", 3, "ab", "AB", ""},
            {"past the column's length", 3, "ABCDE", "", tooLong.arg(4)},
            {"other column: anything", 2, shop, shop, ""},
        };
        for (const auto &r : rows) {
            for (const char *route : {"Ctrl+V", "Shift+Insert", "menu", "drop"})
                QTest::addRow("%s, %s", r.name, route) << route << r.col << r.pasted << r.taken << r.note;
        }
    }

    void pasteIntoHalfWidthColumnIsWholeOrNothing()
    {
        QFETCH(QString, route);
        QFETCH(int, col);
        QFETCH(QString, pasted);
        QFETCH(QString, taken);
        QFETCH(QString, note);
        QWidget window;
        auto *g = new grid::FlexGrid(&window);
        g->setGeometry(0, 0, 400, 100);
        window.resize(400, 300);
        fill(*g, 1);
        g->setColumnHalfWidth(1, true);
        g->setColumnEditable(3, true);
        g->setColumnHalfWidth(3, true);
        g->setColumnMaxLength(3, 4);
        // The slip editor's rule for a product ID: capitals, no blank.
        connect(g, &grid::FlexGrid::editorKeyPress, g, [](int, int, QChar &c) {
            if (c == QLatin1Char(' '))
                c = QChar();
            else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
        });
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window, testsupport::kHangMs));
        g->setTextMatrix(1, col, QStringLiteral("X9"));
        g->setCurrentCell(1, col);
        g->setFocus();
        g->EditCell();
        QLineEdit *editor = g->editor();
        QVERIFY(editor);
        QCOMPARE(editor->selectedText(), QStringLiteral("X9"));
        QGuiApplication::clipboard()->setText(pasted);
        if (route != "drop") {
            pasteByRoute(editor, route);
            if (QTest::currentTestFailed())
                return;
        } else {
            // Dragged in and dropped at the start of the text, before it.
            QMimeData data;
            data.setText(pasted);
            const QPoint at(1, editor->height() / 2);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(editor, &enter);
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(editor, &drop);
        }
        const auto *shown = window.findChild<QLabel *>("boxNote");
        QCOMPARE(shown && !shown->isHidden() ? shown->text() : QString(), note);
        QVERIFY(g->isEditing());
        g->commitEdit();
        const QString after = taken.isEmpty() ? QStringLiteral("X9") : route == "drop" ? taken + "X9" : taken;
        QCOMPARE(g->TextMatrix(1, col), after);
    }

    // Whatever reached the editor (keys, a paste, the input method) is
    // stored as a CP932 file would give it back, without NUL characters.
    void editedTextTakesItsCp932Form()
    {
        grid::FlexGrid g;
        fill(g, 1);
        g.setCurrentCell(1, 1);
        g.EditCell();
        QVERIFY(g.isEditing());
        g.editor()->insert(QStringLiteral("六角ボルト〜‖−—¢£¬") + QChar(0) + QStringLiteral("x"));
        g.commitEdit();
        QCOMPARE(g.TextMatrix(1, 1), QStringLiteral("六角ボルト～∥－―￠￡￢x"));
    }
};

QVX_TEST_MAIN(tst_FlexGrid)
#include "tst_flexgrid.moc"
