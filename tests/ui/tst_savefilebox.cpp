#include "platform/ui/MessageBox.h"
#include "platform/ui/SaveFileBox.h"
#include "TestMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The platform's save box as the export shows it: the suggested name in the
// current folder, the first filter chosen, and the default extension added
// to a name typed without one; cancelling gives the empty text.
class tst_SaveFileBox : public QObject {
    Q_OBJECT

    // Types `typed` as the name in a CSV save box and presses Enter; the
    // file chosen. A box left open is cancelled.
    QString typeIntoBox(const QString &typed, bool &stayedOpen, QString &nameAfter)
    {
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
            stayedOpen = box->isVisible();
            nameAfter = name->text();
            if (stayedOpen)
                box->reject();
        });
        return ui::chooseSaveFile({{QStringLiteral("ＣＳＶファイル (*.csv)")}, QStringLiteral("x"), QStringLiteral("csv")});
    }

private slots:
    void chosenPathTakesTheDefaultExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("suggested name") << QString() << "伝票_250331090507.csv";
        QTest::newRow("typed without extension") << "一覧" << "一覧.csv";
        QTest::newRow("typed with extension") << "list.txt" << "list.txt";
    }
    void chosenPathTakesTheDefaultExtension()
    {
        QFETCH(QString, typed);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QString shownName;
        QString shownFilter;
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->acceptMode(), QFileDialog::AcceptSave);
            shownFilter = box->selectedNameFilter();
            auto *name = box->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            shownName = name->text();
            if (!typed.isEmpty())
                name->setText(typed);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const QString path = ui::chooseSaveFile(
            {{QStringLiteral("ＣＳＶファイル (*.csv)"), QStringLiteral("すべてのファイル (*.*)")},
             QStringLiteral("伝票_250331090507"),
             QStringLiteral("csv")});
        QDir::setCurrent(before);
        QCOMPARE(shownName, QStringLiteral("伝票_250331090507"));
        QCOMPARE(shownFilter, QStringLiteral("ＣＳＶファイル (*.csv)"));
        QFETCH(QString, chosen);
        QCOMPARE(QFileInfo(path).absoluteFilePath(), QDir(dir.path()).absoluteFilePath(chosen));
    }

    // A name is as long as its bytes, and a kana or kanji takes three: a
    // name of up to 255 bytes is chosen, a longer one is refused at once in
    // Japanese with the longest the folder takes, the box staying open with
    // the name as typed (Qt's own box greys out its button for the one and
    // lets the other through to fail on saving).
    void namesAtTheFolderLimit_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("chosen");
        const QString ascii255 = QString(251, QLatin1Char('a')) + QStringLiteral(".csv");
        QTest::newRow("ASCII, 255 bytes") << ascii255 << true;
        QTest::newRow("ASCII, 256 bytes") << QLatin1Char('a') + ascii255 << false;
        QTest::newRow("Japanese, 255 bytes") << QString(83, QChar(u'あ')) + QStringLiteral("xx.csv") << true;
        QTest::newRow("Japanese, 256 bytes") << QString(84, QChar(u'あ')) + QStringLiteral(".csv") << false;
        QTest::newRow("Japanese, 256 bytes with the extension added")
            << QString(84, QChar(u'あ')) << false;
        QTest::newRow("Japanese, as many as the message allows, extension added")
            << QString(83, QChar(u'あ')) << true;
    }
    void namesAtTheFolderLimit()
    {
        QFETCH(QString, typed);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QStringList messages;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            messages << r.text;
            return ui::Answer::Ok;
        });
        bool stayedOpen = false;
        QString nameAfter;
        const QString path = typeIntoBox(typed, stayedOpen, nameAfter);
        ui::setMessageResponder({});
        QDir::setCurrent(before);
        if (chosen) {
            const QString withExtension = typed.endsWith(QLatin1String(".csv")) ? typed : typed + QStringLiteral(".csv");
            QCOMPARE(QFileInfo(path).fileName(), withExtension);
            QVERIFY(messages.isEmpty());
        } else {
            QVERIFY(stayedOpen);
            QCOMPARE(nameAfter, typed);
            QVERIFY(path.isEmpty());
            // The count leaves room for the extension, whether typed or added.
            QCOMPARE(messages, QStringList{QStringLiteral("ファイル名が長すぎます。このフォルダーのファイル名は、拡張子「.csv」を除いて"
                                                          "半角英数字で251文字(全角文字は83文字)までです。")});
        }
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
    }

    void aFileThereIsReplacedOnlyWhenAsked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("replaced") << "old.csv" << int(ui::Answer::Yes) << true;
        QTest::newRow("kept") << "old.csv" << int(ui::Answer::No) << false;
        QTest::newRow("kept, extension added") << "old" << int(ui::Answer::No) << false;
    }

    // A file already there is replaced only when the user says so, asked in
    // the program's own words (as every place that saves a file asks); No
    // keeps the box open.
    void aFileThereIsReplacedOnlyWhenAsked()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        QFile old(dir.filePath(QStringLiteral("old.csv")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        const QString before = QDir::currentPath();
        QDir::setCurrent(dir.path());
        QList<ui::MessageRequest> asked;
        ui::setMessageResponder([&](const ui::MessageRequest &r) {
            asked << r;
            return ui::Answer(answer);
        });
        bool stayedOpen = false;
        QString nameAfter;
        const QString path = typeIntoBox(typed, stayedOpen, nameAfter);
        ui::setMessageResponder({});
        QDir::setCurrent(before);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].text, QStringLiteral("old.csv は既にあります。\r\n上書きしますか？"));
        QCOMPARE(asked[0].defaultAnswer, ui::Answer::No);
        QCOMPARE(stayedOpen, !chosen);
        QCOMPARE(QFileInfo(path).fileName(), chosen ? QStringLiteral("old.csv") : QString());
    }

    void cancelGivesNothing()
    {
        QTimer::singleShot(0, this, [] {
            if (QWidget *box = QApplication::activeModalWidget())
                box->close();
        });
        QCOMPARE(ui::chooseSaveFile({{QStringLiteral("ＣＳＶファイル (*.csv)")}, QStringLiteral("x"), QStringLiteral("csv")}),
                 QString());
    }
};

QVX_TEST_MAIN(tst_SaveFileBox)
#include "tst_savefilebox.moc"
