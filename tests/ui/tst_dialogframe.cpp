#include "core/dialogs/frmNameInput.h"
#include "core/dialogs/frmSystemInfo.h"
#include "core/dialogs/frmVersion.h"
#include "platform/ui/DialogFrame.h"
#include "platform/ui/ScreenFit.h"
#include "RunSelf.h"
#include "TestMain.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using DialogMaker = std::function<QDialog *()>;
Q_DECLARE_METATYPE(DialogMaker)

namespace {
QDialog *plainDialog(ui::DialogFrame frame, bool withLayout)
{
    auto *d = new QDialog;
    if (withLayout) {
        auto *layout = new QVBoxLayout(d);
        layout->addWidget(new QLabel(QStringLiteral("内容"), d));
    } else {
        d->resize(300, 200);
    }
    ui::setDialogFrame(d, frame);
    return d;
}
// Twenty fields and a button below them, taller than a small screen.
QDialog *tallDialog(bool withLayout)
{
    auto *d = new QDialog;
    auto *layout = withLayout ? new QVBoxLayout(d) : nullptr;
    for (int i = 0; i < 20; ++i) {
        auto *field = new QLineEdit(d);
        if (layout)
            layout->addWidget(field);
        else
            field->setGeometry(10, 10 + 30 * i, 200, 24);
    }
    auto *ok = new QPushButton(QStringLiteral("OK"), d);
    ok->setObjectName(QStringLiteral("ok"));
    if (layout)
        layout->addWidget(ok);
    else {
        ok->setGeometry(10, 620, 100, 30);
        d->resize(220, 660);
    }
    ui::setDialogFrame(d, ui::DialogFrame::Fixed);
    return d;
}
} // namespace

// Which dialogs carry minimise/maximise buttons and which keep a fixed size.
class TestDialogFrame : public QObject {
    Q_OBJECT
    // Run in a process of their own, by the functions that start it.
    Q_CLASSINFO("childOnly", "tallDialogScrolls")
private slots:
    void frame_data()
    {
        QTest::addColumn<DialogMaker>("make");
        QTest::addColumn<bool>("sizable");
        QTest::newRow("fixed, laid out") << DialogMaker([] { return plainDialog(ui::DialogFrame::Fixed, true); })
                                         << false;
        QTest::newRow("fixed, placed") << DialogMaker([] { return plainDialog(ui::DialogFrame::Fixed, false); })
                                       << false;
        QTest::newRow("sizable") << DialogMaker([] { return plainDialog(ui::DialogFrame::Sizable, true); }) << true;
        QTest::newRow("name dialog") << DialogMaker([]() -> QDialog * { return new frmNameInput; }) << false;
        QTest::newRow("settings") << DialogMaker([]() -> QDialog * { return new frmSystemInfo; }) << false;
        QTest::newRow("about box") << DialogMaker([]() -> QDialog * { return new frmVersion; }) << false;
    }

    void frame()
    {
        QFETCH(DialogMaker, make);
        QFETCH(bool, sizable);
        std::unique_ptr<QDialog> d(make());
        const Qt::WindowFlags flags = d->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), sizable);
        QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), sizable);
        // Laid out as on showing, without running the dialogs' opening steps.
        if (d->layout())
            d->layout()->activate();
        const QSize shown = d->size();
        d->resize(shown + QSize(200, 150));
        QCOMPARE(d->size() != shown, sizable);
        QCOMPARE(d->minimumSize() == d->maximumSize(), !sizable);
    }

    // On a screen too small for it (in a process of its own: Qt takes its
    // screen at start), a fixed dialog takes the room there is, frame
    // included, and its contents scroll: Tab reaches the last button and
    // brings it into sight.
    void fixedDialogOnASmallScreen()
    {
        QTemporaryDir dir;
        testsupport::runSelf(QStringLiteral("tallDialogScrolls"),
                             {{QStringLiteral("QT_QPA_PLATFORM"), testsupport::offscreenScreen(dir.path(), {640, 360})},
                              {QStringLiteral("QVX_SCREEN_CHILD"), QStringLiteral("1")}});
    }
    void tallDialogScrolls_data()
    {
        QTest::addColumn<bool>("withLayout");
        QTest::newRow("laid out") << true;
        QTest::newRow("placed") << false;
    }
    void tallDialogScrolls()
    {
        if (!qEnvironmentVariableIsSet("QVX_SCREEN_CHILD"))
            QSKIP("run by fixedDialogOnASmallScreen");
        QFETCH(bool, withLayout);
        std::unique_ptr<QDialog> d(tallDialog(withLayout));
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get(), testsupport::kHangMs));
        const QRect area = d->screen()->availableGeometry();
        QVERIFY2(area.contains(d->geometry().marginsAdded(ui::frameMargins(d.get()))),
                 qPrintable(QStringLiteral("%1x%2").arg(d->width()).arg(d->height())));
        auto *ok = d->findChild<QPushButton *>(QStringLiteral("ok"));
        auto *first = d->findChild<QLineEdit *>();
        first->setFocus();
        for (int i = 0; i < 20 && QApplication::focusWidget() != ok; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), ok);
        // Not squeezed to make room: the button keeps its height.
        QVERIFY(ok->height() >= ok->sizeHint().height());
        const QRect shown(ok->mapTo(d.get(), QPoint(0, 0)), ok->size());
        QVERIFY(d->rect().contains(shown));
    }
};

QVX_TEST_MAIN(TestDialogFrame)
#include "tst_dialogframe.moc"
