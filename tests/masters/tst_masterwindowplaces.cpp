/*
 * Opens each of the four master dialogs built by make, moves and resizes them, and checks where
 * they come back and how their children follow. One test closes a dialog and builds a fresh one,
 * so the second can only get its place from what was stored on close. The other tests resize one
 * dialog and compare child geometry before and after, then ask for a tiny size to check that the
 * dialog stops at its minimum. m_folder is opened once and shared by all tests.
 */
#include "DialogDriver.h"
#include "TestSupport.h"
#include "masters/frmCustomer.h"
#include "masters/frmCustomerList.h"
#include "masters/frmShohin.h"
#include "masters/frmShohinList.h"
#include "TestMain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using D = DialogDriver;

// Each editor and picker comes back where and as large as it was closed;
// the editors keep their fixed width whatever was stored. The editors grow
// their memo and the pickers their lists with the window.
class tst_MasterWindowPlaces : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Builds a dialog from its object name; the two editors get Mode "New" before they are
    // returned, and any unmatched name falls through to frmShohinList.
    static std::unique_ptr<QDialog> make(const QString &name)
    {
        if (name == QLatin1String("frmCustomer")) {
            auto editor = std::make_unique<frmCustomer>();
            editor->Mode = QStringLiteral("New");
            return editor;
        }
        if (name == QLatin1String("frmShohin")) {
            auto editor = std::make_unique<frmShohin>();
            editor->Mode = QStringLiteral("New");
            return editor;
        }
        if (name == QLatin1String("frmCustomerList"))
            return std::make_unique<frmCustomerList>();
        return std::make_unique<frmShohinList>();
    }

private slots:
    void initTestCase() { m_folder.open(); }

    void placeIsRemembered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fixedWidth");
        QTest::newRow("customer editor") << "frmCustomer" << true;
        QTest::newRow("product editor") << "frmShohin" << true;
        QTest::newRow("customer picker") << "frmCustomerList" << false;
        QTest::newRow("product picker") << "frmShohinList" << false;
    }
    void placeIsRemembered()
    {
        QFETCH(QString, name);
        QFETCH(bool, fixedWidth);
        D d;
        QPoint closedAt;
        QSize closedSize;
        int designedWidth = 0;
        {
            // The first dialog lives in an inner scope, so it is destroyed before the second is
            // built.
            std::unique_ptr<QDialog> first = make(name);
            QCOMPARE(first->objectName(), name);
            QVERIFY(D::open(first.get()));
            // The width as opened, before any resize; an editor must come back at this width.
            designedWidth = first->width();
            first->move(150, 90);
            first->resize(first->width() + 90, first->height() + 60);
            // Position and size are read back after move and resize rather than taken from the
            // requested values.
            closedAt = first->pos();
            closedSize = first->size();
            first->close();
        }
        std::unique_ptr<QDialog> second = make(name);
        QVERIFY(D::open(second.get()));
        QCOMPARE(second->pos(), closedAt);
        QCOMPARE(second->height(), closedSize.height());
        // For an editor the stored width is ignored: it comes back at designedWidth, not at
        // designedWidth + 90.
        QCOMPARE(second->width(), fixedWidth ? designedWidth : closedSize.width());
        second->close();
    }

    void editorHeightRule_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("memoName");
        QTest::addColumn<QString>("blockName");
        QTest::newRow("customer editor") << "frmCustomer" << "txtCustomerMemo" << "framTsukiSeikyu";
        QTest::newRow("product editor") << "frmShohin" << "txtShohinMemo" << "";
    }
    void editorHeightRule()
    {
        QFETCH(QString, name);
        QFETCH(QString, memoName);
        QFETCH(QString, blockName);
        D d;
        std::unique_ptr<QDialog> dlg = make(name);
        QVERIFY(D::open(dlg.get()));
        const int width = dlg->width();
        // Widening an editor by 200 is refused, and the width stays as it was.
        dlg->resize(width + 200, dlg->height());
        QCOMPARE(dlg->width(), width);
        auto *memo = dlg->findChild<QPlainTextEdit *>(memoName);
        auto *ok = dlg->findChild<QPushButton *>(QStringLiteral("cmdOK"));
        auto *end = dlg->findChild<QPushButton *>(QStringLiteral("cmdEnd"));
        // Below the memo: the buttons, and in the customer editor the
        // monthly-billing block above them.
        QList<QWidget *> below = {ok, end};
        // An empty blockName marks the product editor, which has no block below the memo.
        if (!blockName.isEmpty())
            below << dlg->findChild<QWidget *>(blockName);
        const int memoHeight = memo->height();
        QList<int> tops;
        for (QWidget *w : below)
            tops << w->y();
        // Growing the height by 100 gives all 100 to the memo and moves each widget below it down
        // by exactly 100.
        dlg->resize(width, dlg->height() + 100);
        QCOMPARE(memo->height(), memoHeight + 100);
        for (int i = 0; i < below.size(); ++i)
            QCOMPARE(below[i]->y(), tops[i] + 100);
        // The smallest window keeps everything inside, nothing overlapping.
        dlg->resize(width, 10);
        // Asking for a height of 10 clamps to minimumHeight; there, OK still ends inside the
        // window, and the customer block ends above OK.
        QCOMPARE(dlg->height(), dlg->minimumHeight());
        QVERIFY(ok->geometry().bottom() < dlg->height());
        if (!blockName.isEmpty())
            QVERIFY(below.last()->geometry().bottom() < ok->y());
        dlg->close();
    }

    // The key row sits on the top edge of the fields' frame; nothing but
    // its own other control may paint over the ID box or its search button.
    void editorKeyRowIsNotCovered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("idBoxName");
        QTest::addColumn<QString>("searchName");
        QTest::newRow("customer editor") << "frmCustomer" << "txtCustomerID" << "cmdCustomerID";
        QTest::newRow("product editor") << "frmShohin" << "txtShohinID" << "cmdShohinID";
    }
    void editorKeyRowIsNotCovered()
    {
        QFETCH(QString, name);
        QFETCH(QString, idBoxName);
        QFETCH(QString, searchName);
        D d;
        std::unique_ptr<QDialog> dlg = make(name);
        QVERIFY(D::open(dlg.get()));
        // Checks the ID box and then its search button.
        for (const QString &childName : {idBoxName, searchName}) {
            auto *w = dlg->findChild<QWidget *>(childName);
            QVERIFY2(w, qPrintable(childName));
            const QObjectList siblings = w->parentWidget()->children();
            // Later children of the same parent paint above w, so only siblings after w are
            // compared; visible ones other than the ID box and its button must not intersect it.
            for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
                auto *above = qobject_cast<QWidget *>(siblings.at(i));
                if (above && above->isVisible() && above->objectName() != idBoxName
                    && above->objectName() != searchName)
                    QVERIFY2(!above->geometry().intersects(w->geometry()),
                             qPrintable(childName + QStringLiteral(" under ") + above->objectName()));
            }
        }
        dlg->close();
    }

    void pickerLayoutFollowsTheWindow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("listName");
        QTest::newRow("customer picker") << "frmCustomerList" << "lvwCustomerList";
        QTest::newRow("product picker") << "frmShohinList" << "lvwShohinList";
    }
    void pickerLayoutFollowsTheWindow()
    {
        QFETCH(QString, name);
        QFETCH(QString, listName);
        D d;
        std::unique_ptr<QDialog> picker = make(name);
        QVERIFY(D::open(picker.get()));
        auto *list = picker->findChild<QTreeWidget *>(listName);
        auto *tree = picker->findChild<QTreeWidget *>(QStringLiteral("tvwTree"));
        auto *frame = picker->findChild<QWidget *>(QStringLiteral("framSearch"));
        const QList<QPushButton *> bottomRight = {picker->findChild<QPushButton *>(QStringLiteral("cmdOK")),
                                                  picker->findChild<QPushButton *>(QStringLiteral("cmdCancel"))};
        const QSize listSize = list->size();
        const int treeHeight = tree->height();
        const int frameWidth = frame->width();
        QList<QPoint> fromCorner;
        for (QPushButton *b : bottomRight)
            fromCorner << QPoint(picker->width() - b->x(), picker->height() - b->y());
        // Growing by 100×50: the list takes both, the tree only the height, the search frame only
        // the width.
        picker->resize(picker->width() + 100, picker->height() + 50);
        QCOMPARE(list->size(), listSize + QSize(100, 50));
        QCOMPARE(tree->height(), treeHeight + 50);
        QCOMPARE(frame->width(), frameWidth + 100);
        for (int i = 0; i < bottomRight.size(); ++i)
            QCOMPARE(QPoint(picker->width() - bottomRight[i]->x(), picker->height() - bottomRight[i]->y()),
                     fromCorner[i]);
        // Asking for 10×10 stops at minimumSize in both directions.
        picker->resize(10, 10);
        QCOMPARE(picker->size(), picker->minimumSize());
        picker->close();
    }
};

QVX_TEST_MAIN(tst_MasterWindowPlaces)
#include "tst_masterwindowplaces.moc"
