// Whether a printer takes a form's paper without asking the user: among
// the sizes it lists, or inside the range of its custom sizes, as the print
// system reports them (hundredths of a millimetre).
#include "platform/report/PrintSystem.h"

#include <QtTest>

Q_DECLARE_METATYPE(report::PrinterPaper)

class tst_PrinterPaper : public QObject {
    Q_OBJECT

private slots:
    void takes_data()
    {
        // A laser as its PostScript driver lists it: Letter, A4 (as 595 x
        // 842 pt), JIS B5 (as 518 x 727 pt) and custom sizes from 3 x 5 in
        // to 8.5 x 14 in.
        report::PrinterPaper laser;
        laser.sizes = {QSize(21590, 27940), QSize(20990, 29704), QSize(18274, 25647)};
        laser.ranges = {{QSize(7620, 12700), QSize(21590, 35560)}};
        report::PrinterPaper noCustom = laser;
        noCustom.ranges.clear();

        QTest::addColumn<report::PrinterPaper>("paper");
        QTest::addColumn<QSizeF>("mm");
        QTest::addColumn<bool>("takes");
        QTest::newRow("A4") << noCustom << QSizeF(210, 297) << true;
        QTest::newRow("A4, landscape") << noCustom << QSizeF(297, 210) << true;
        QTest::newRow("JIS B5, listed in whole points") << noCustom << QSizeF(182, 257) << true;
        QTest::newRow("ISO B5 is not JIS B5") << noCustom << QSizeF(176, 250) << false;
        QTest::newRow("A5, not listed") << noCustom << QSizeF(148, 210) << false;
        QTest::newRow("140 x 200, a custom size") << laser << QSizeF(140, 200) << true;
        QTest::newRow("140 x 200, landscape") << laser << QSizeF(200, 140) << true;
        QTest::newRow("the smallest custom size") << laser << QSizeF(76.2, 127) << true;
        QTest::newRow("narrower than the range") << laser << QSizeF(70, 200) << false;
        QTest::newRow("longer than the range") << laser << QSizeF(210, 400) << false;
        QTest::newRow("A3, wider than the range") << laser << QSizeF(297, 420) << false;
        QTest::newRow("nothing listed") << report::PrinterPaper() << QSizeF(210, 297) << false;
    }

    void takes()
    {
        QFETCH(report::PrinterPaper, paper);
        QFETCH(QSizeF, mm);
        QFETCH(bool, takes);
        QCOMPARE(paper.takes(mm), takes);
    }
};

QTEST_GUILESS_MAIN(tst_PrinterPaper)
#include "tst_printerpaper.moc"
