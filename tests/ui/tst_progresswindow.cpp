// The progress window that long work and waits run behind: キャンセル is
// final, whatever the work does after it.
#include "platform/ui/ProgressWindow.h"
#include "TestMain.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class tst_ProgressWindow : public QObject {
    Q_OBJECT

private slots:
    void cancelIsFinal_data()
    {
        QTest::addColumn<bool>("queued"); // the click comes through the window's loop
        QTest::newRow("clicked from the loop") << true;
        QTest::newRow("clicked during a step") << false;
    }

    // キャンセル pressed while the work goes on: no step runs after it,
    // however soon the next would have finished the work.
    void cancelIsFinal()
    {
        QFETCH(bool, queued);
        QWidget owner;
        ui::ProgressWindow progress(QStringLiteral("印刷"), QStringLiteral("ページを作成しています..."), &owner);
        int steps = 0;
        int afterCancel = 0;
        bool cancelled = false;
        auto *cancel = progress.findChild<QPushButton *>();
        QVERIFY(cancel);
        connect(cancel, &QPushButton::clicked, this, [&] { cancelled = true; });
        const bool done = progress.run([&] {
            if (cancelled)
                ++afterCancel;
            if (++steps == 2) {
                if (queued)
                    QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
                else
                    cancel->click();
                return false;
            }
            return steps > 2;
        });
        QVERIFY(cancelled);
        QVERIFY(!done);
        QCOMPARE(afterCancel, 0);
    }
};

QVX_TEST_MAIN(tst_ProgressWindow)
#include "tst_progresswindow.moc"
