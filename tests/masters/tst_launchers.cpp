/*
 * Checks that ShowCustomerForm and ShowShohinForm open their editor for a mode and key, and return
 * true only when the editor saved. The call blocks until the modal closes, so each test first
 * queues a handler with D::onNextModal that types keys into the open editor. Effects are checked
 * by reading the table back through scalar.
 */
#include "DialogDriver.h"
#include "TestSupport.h"
#include "core/Globals.h"
#include "core/controls/ucTextInput.h"
#include "mainwindow/commands/DialogLaunchers.h"
#include "masters/frmCustomer.h"
#include "masters/frmShohin.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QtTest>

using D = DialogDriver;

class tst_Launchers : public QObject {
    Q_OBJECT

    testsupport::ProgramFolder m_folder;

    // Runs one query and returns its single value as text.
    static QString scalar(const QString &sql) { return connection().scalar(sql).toString(); }

private slots:
    void initTestCase()
    {
        m_folder.open();
        connection().exec(QStringLiteral("INSERT INTO 顧客テーブル (顧客ID, 顧客名漢字, 値引率) VALUES ('A1', '山田', 0);"));
        connection().exec(QStringLiteral("INSERT INTO 商品テーブル (商品ID, 品名, 単価) VALUES ('P1', 'ボルト', 10);"));
    }

    void savingReportsTrue()
    {
        D d;
        D::onNextModal([](QWidget *modal) {
            auto *form = qobject_cast<frmCustomer *>(modal);
            QVERIFY(form);
            QCOMPARE(form->Mode, QStringLiteral("SelectedUpdate"));
            // The handler checks that the mode reached the form, then Down, "x" and F12 save,
            // leaving 顧客名漢字 as exactly "x".
            D::type(QStringLiteral("{Down}x{F12}"));
        });
        QVERIFY(ShowCustomerForm(QStringLiteral("SelectedUpdate"), QStringLiteral("A1")));
        QCOMPARE(scalar(QStringLiteral("SELECT 顧客名漢字 FROM 顧客テーブル WHERE 顧客ID = 'A1';")), QStringLiteral("x"));
    }

    void closingWithoutSavingReportsFalse()
    {
        D d;
        D::onNextModal([](QWidget *modal) {
            QVERIFY(qobject_cast<frmShohin *>(modal));
            D::type(QStringLiteral("typed{Esc}"));
        });
        QVERIFY(!ShowShohinForm(QStringLiteral("SelectedUpdate"), QStringLiteral("P1")));
        // A second command gets a fresh editor showing the stored record.
        QString shown;
        // The second editor's txtShohinNumber is empty, so the text typed into the first editor
        // was neither saved nor carried over.
        D::onNextModal([&shown](QWidget *modal) {
            shown = modal->findChild<ucTextInput *>(QStringLiteral("txtShohinNumber"))->TextBox()->text();
            D::type(QStringLiteral("{Esc}"));
        });
        QVERIFY(!ShowShohinForm(QStringLiteral("SelectedUpdate"), QStringLiteral("P1")));
        QCOMPARE(shown, QString());
        QVERIFY(d.messages.isEmpty());
    }

    void referenceNewSavesACopy()
    {
        D d;
        D::onNextModal([](QWidget *) {
            D::type(QStringLiteral("P2{F12}"));
        });
        // ReferenceNew starts from P1's values; typing P2 and F12 saves a new row that keeps P1's
        // name and price, and the real 単価 concatenates as "10.0".
        QVERIFY(ShowShohinForm(QStringLiteral("ReferenceNew"), QStringLiteral("P1")));
        QCOMPARE(scalar(QStringLiteral("SELECT 品名 || '/' || 単価 FROM 商品テーブル WHERE 商品ID = 'P2';")),
                 QStringLiteral("ボルト/10.0"));
    }
};

QVX_TEST_MAIN(tst_Launchers)
#include "tst_launchers.moc"
