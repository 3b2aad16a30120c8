/*
 * Checks the version box. VersionText formats a version as "V" plus the three numbers joined by
 * dots. The box's modal loop ends on Enter, Escape or a click on OK, and splash mode hides the
 * button.
 */
#include "core/dialogs/frmVersion.h"
#include "TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestFrmVersion : public QObject {
    Q_OBJECT
private slots:
    void versionLine();
    void closesByEveryKeyOfOK_data();
    void closesByEveryKeyOfOK();
    void splashShowsNoButton();
};

void TestFrmVersion::versionLine()
{
    QCOMPARE(frmVersion::VersionText(5, 0, 0), QStringLiteral("V 5.0.0"));
    QCOMPARE(frmVersion::VersionText(5, 12, 103), QStringLiteral("V 5.12.103"));
}

void TestFrmVersion::closesByEveryKeyOfOK_data()
{
    QTest::addColumn<int>("key"); // 0: a click
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("esc") << int(Qt::Key_Escape);
    QTest::newRow("click") << 0;
}

void TestFrmVersion::closesByEveryKeyOfOK()
{
    QFETCH(int, key);
    frmVersion d;
    // bSplash false selects the ordinary box, the one with an OK button.
    d.bSplash = false;
    bool buttonShown = false;
    // Runs inside exec()'s loop once the box is up. The button's visibility is captured there
    // because the box is hidden again by the time exec() returns.
    QTimer::singleShot(0, &d, [&] {
        buttonShown = d.cmdOK->isVisible();
        QVERIFY(d.lblVersion->text().startsWith(QStringLiteral("V ")));
        if (key)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &d, Qt::Key(key));
        else
            QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    // execOrHang reports false when the box never closes, so a key that fails to close it fails
    // the test rather than blocking the run.
    QVERIFY2(testsupport::execOrHang(d), "the version box never closed: hung");
    QVERIFY(buttonShown);
    QCOMPARE(d.lblVersion->text(), QStringLiteral("V 5.0.0"));
}

void TestFrmVersion::splashShowsNoButton()
{
    frmVersion d;
    d.bSplash = true;
    d.show();
    QVERIFY(!d.cmdOK->isVisible());
}

QVX_TEST_MAIN(TestFrmVersion)
#include "tst_frmversion.moc"
