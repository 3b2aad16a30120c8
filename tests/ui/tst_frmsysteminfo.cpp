/*
 * Tests the settings dialog against a real database in a fresh program folder for each test.
 * init() stores known values into the five settings rows. Each test then opens frmSystemInfo,
 * edits its fields, saves with Return on OK, a click or F12, and reads the rows back through
 * stored(). MessageLog records each message box and hands out queued answers; with none queued the
 * save goes ahead, as saveWritesEveryField shows. The tests cover a missing row, a number too
 * large for 32 bits, an update refused by a trigger, an unreadable table and the window position
 * kept between openings.
 */
#include "KeyTyping.h"
#include "MessageLog.h"
#include "TestSupport.h"

#include "core/Globals.h"
#include "core/controls/ucDenpyoID.h"
#include "core/controls/ucNumRightInput.h"
#include "core/dialogs/frmSystemInfo.h"
#include "platform/db/Statement.h"
#include "TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

using ui::Answer;
using ui::Icon;

namespace {
// The confirmation question every save asks first.
const QString kAsk = QStringLiteral("更新しますか？");
const QString kMissingTaxRate = QStringLiteral("基本設定テーブルの消費税率レコードが存在しません。");

// The order here is the order of the lists that stored() returns and store() takes: slip number,
// list check count, tax rate, tax pattern, tax flag.
const QStringList kKeys{"CurrentDenpyoID", "DenpyoListCheckCount", "ShouhizeiRitsu", "ShouhizeiPattern",
                        "Shouhizei"};

// The stored numbers of the five settings; -1 for a missing row.
QList<qint64> stored()
{
    // Each key gets its own prepared SELECT, and the value list grows in kKeys order.
    QList<qint64> values;
    for (const QString &key : kKeys) {
        auto st = connection().prepare(
            QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = ?"));
        st.bindText(1, key);
        // step() is false when no row matches, which becomes -1, so a removed row stays
        // distinguishable from a stored 0.
        values << (st.step() ? st.int64(0) : -1);
    }
    return values;
}

// Only UPDATEs: a row that has been removed is not recreated. values needs at least kKeys.size()
// entries.
void store(const QList<qint64> &values)
{
    for (int i = 0; i < kKeys.size(); ++i) {
        auto st = connection().prepare(
            QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = ? WHERE 基本情報ID = ?"));
        st.bindInt(1, values[i]);
        st.bindText(2, kKeys[i]);
        st.step();
    }
}

// Deletes the row of one key, so tests can make the dialog meet a missing record.
void removeRow(const QString &key)
{
    auto st = connection().prepare(QStringLiteral("DELETE FROM 基本情報テーブル WHERE 基本情報ID = ?"));
    st.bindText(1, key);
    st.step();
}

// The box is cleared first because typing inserts at the caret. The text then goes through the
// field's own filter, unlike setText().
void retype(ucTextInput *field, const QString &text)
{
    field->TextBox()->clear();
    keynotation::type(text, field->TextBox());
}
} // namespace

class TestFrmSystemInfo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void fieldsShowStoredSettings();
    void escClosesWithoutWriting();
    void saveWritesEveryField();
    void fullWidthNumbersAreStored_data();
    void fullWidthNumbersAreStored();
    void answeringNoKeepsDialogOpen();
    void missingRecordReportedOnOpenAndSave();
    void numberTooLargeRefusedBeforeWriting();
    void f12SavesFromEveryControl_data();
    void f12SavesFromEveryControl();
    void unknownStoredChoicesKept();
    void databaseFailureWritesNothing();
    void unreadableSettingsAreNotWrittenBack();
    void reopensWhereItWasClosed();

private:
    // Owns the program folder whose database the dialog and the helpers use. A new one is made in
    // init() for every test.
    std::unique_ptr<testsupport::ProgramFolder> m_folder;
};

void TestFrmSystemInfo::init()
{
    m_folder = std::make_unique<testsupport::ProgramFolder>();
    m_folder->open();
    // The baseline that every test compares against: 123, 500, 10, 1, 1.
    store({123, 500, 10, 1, 1});
}

void TestFrmSystemInfo::cleanup()
{
    // The global connection is dropped before the folder it was opened from goes away.
    gConnection.reset();
    m_folder.reset();
}

void TestFrmSystemInfo::fieldsShowStoredSettings()
{
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    // The caption starts with a blank.
    QCOMPARE(d.windowTitle(), QStringLiteral(" 基本設定"));
    QCOMPARE(d.txtCurrentDenpyoID->Text(), QString("123"));
    QCOMPARE(d.txtDenpyoListCheckCount->Text(), QString("500"));
    QCOMPARE(d.txtShouhizeiRitsu->Text(), QString("10"));
    // Stored pattern 1 shows "(内税)", and stored flag 1 checks the box.
    QCOMPARE(d.cmbShouhizeiPattern->currentText(), QStringLiteral("(内税)"));
    QVERIFY(d.chkShouhizei->isChecked());
    // The tax-rate field takes at most three characters, which is why typing "1234" below stores
    // 123.
    QCOMPARE(d.txtShouhizeiRitsu->MaxLength(), 3);
    QVERIFY(log.shown.isEmpty());
}

void TestFrmSystemInfo::escClosesWithoutWriting()
{
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    retype(d.txtDenpyoListCheckCount, "7");
    QTest::keyClick(d.txtDenpyoListCheckCount->TextBox(), Qt::Key_Escape);
    QVERIFY(!d.isVisible());
    QVERIFY(log.shown.isEmpty());
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 1, 1}));
}

void TestFrmSystemInfo::saveWritesEveryField()
{
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    retype(d.txtCurrentDenpyoID, "1000");
    d.txtDenpyoListCheckCount->TextBox()->clear(); // empty is stored as 0
    retype(d.txtShouhizeiRitsu, "1234");            // no fourth character
    QCOMPARE(d.txtShouhizeiRitsu->Text(), QString("123"));
    // Index 0 and an unchecked box are stored as 0 and 0, giving the list {1000, 0, 123, 0, 0}.
    d.cmbShouhizeiPattern->setCurrentIndex(0);
    d.chkShouhizei->setChecked(false);
    d.cmdOK->setFocus();
    QTest::keyClick(d.cmdOK, Qt::Key_Return);
    QCOMPARE(log.texts(), QStringList{kAsk});
    QCOMPARE(log.shown[0].icon, Icon::Question);
    // Yes is the default answer of the question, so Return on it saves.
    QCOMPARE(log.shown[0].defaultAnswer, Answer::Yes);
    QVERIFY(!d.isVisible());
    QCOMPARE(stored(), (QList<qint64>{1000, 0, 123, 0, 0}));
}

// The numbers typed full-width with the input method on, as keys or as
// its commits, are stored.
void TestFrmSystemInfo::fullWidthNumbersAreStored_data()
{
    QTest::addColumn<bool>("commits");
    QTest::newRow("keys") << false;
    QTest::newRow("input method") << true;
}

void TestFrmSystemInfo::fullWidthNumbersAreStored()
{
    QFETCH(bool, commits);
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    // Enters a field either as typed keys or as one input-method commit event, the two ways
    // full-width digits reach it.
    const auto enter = [commits](ucTextInput *field, const QString &text) {
        field->TextBox()->clear();
        if (!commits) {
            keynotation::type(text, field->TextBox());
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field->TextBox(), &commit);
    };
    enter(d.txtCurrentDenpyoID, QStringLiteral("１０００"));
    enter(d.txtDenpyoListCheckCount, QStringLiteral("２０"));
    enter(d.txtShouhizeiRitsu, QStringLiteral("８"));
    d.cmdOK->setFocus();
    QTest::keyClick(d.cmdOK, Qt::Key_Return);
    QCOMPARE(log.texts(), QStringList{kAsk});
    // The full-width "１０００", "２０" and "８" are stored as the numbers 1000, 20 and 8, and the
    // untouched choices keep 1 and 1.
    QCOMPARE(stored(), (QList<qint64>{1000, 20, 8, 1, 1}));
}

void TestFrmSystemInfo::answeringNoKeepsDialogOpen()
{
    MessageLog log;
    // One queued No declines the question. The dialog then stays open with the typed value and
    // writes nothing.
    log.answers << Answer::No;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    retype(d.txtCurrentDenpyoID, "9");
    QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    QCOMPARE(log.texts(), QStringList{kAsk});
    QVERIFY(d.isVisible());
    QCOMPARE(d.txtCurrentDenpyoID->Text(), QString("9"));
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 1, 1}));
}

void TestFrmSystemInfo::missingRecordReportedOnOpenAndSave()
{
    // With the tax-rate row deleted, opening reports kMissingTaxRate with an exclamation icon and
    // shows 0 in its field.
    removeRow("ShouhizeiRitsu");
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    QCOMPARE(log.texts(), QStringList{kMissingTaxRate});
    QCOMPARE(log.shown[0].icon, Icon::Exclamation);
    QCOMPARE(d.txtShouhizeiRitsu->Text(), QString("0"));

    log.shown.clear();
    retype(d.txtCurrentDenpyoID, "77");
    retype(d.txtShouhizeiRitsu, "8");
    QTest::keyClick(d.txtShouhizeiRitsu->TextBox(), Qt::Key_F12);
    // Saving still asks first and then reports the missing record again. It closes and writes the
    // other rows, and the tax-rate row stays absent (-1) because the update finds no row.
    QCOMPARE(log.texts(), (QStringList{kAsk, kMissingTaxRate}));
    QVERIFY(!d.isVisible());
    QCOMPARE(stored(), (QList<qint64>{77, 500, -1, 1, 1}));
}

void TestFrmSystemInfo::numberTooLargeRefusedBeforeWriting()
{
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    retype(d.txtCurrentDenpyoID, "5");
    // 2147483648 is one more than the largest signed 32-bit value. It is refused with a message
    // naming the field, before the question is asked and before anything is written, and the focus
    // moves to that field.
    retype(d.txtDenpyoListCheckCount, "2147483648");
    QTest::keyClick(d.txtCurrentDenpyoID->TextBox(), Qt::Key_F12);
    QCOMPARE(log.shown.size(), 1);
    QCOMPARE(log.shown[0].icon, Icon::Exclamation);
    QVERIFY(log.shown[0].text.startsWith(QStringLiteral("伝票一覧表示のチェック件数")));
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.txtDenpyoListCheckCount->TextBox()));
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 1, 1}));

    // The largest value that fits is stored.
    log.shown.clear();
    retype(d.txtDenpyoListCheckCount, "2147483647");
    QTest::keyClick(d.txtDenpyoListCheckCount->TextBox(), Qt::Key_F12);
    QCOMPARE(log.texts(), QStringList{kAsk});
    QCOMPARE(stored(), (QList<qint64>{5, 2147483647, 10, 1, 1}));
}

void TestFrmSystemInfo::f12SavesFromEveryControl_data()
{
    QTest::addColumn<QString>("control");
    // The names must match the widgets' object names, because the test finds each control with
    // findChild by name.
    for (const char *name : {"txtCurrentDenpyoID", "txtDenpyoListCheckCount", "txtShouhizeiRitsu",
                             "cmbShouhizeiPattern", "chkShouhizei", "cmdOK", "cmdCancel"})
        QTest::newRow(name) << QString(name);
}

void TestFrmSystemInfo::f12SavesFromEveryControl()
{
    QFETCH(QString, control);
    MessageLog log;
    log.answers << Answer::No;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    auto *w = d.findChild<QWidget *>(control);
    QVERIFY(w);
    w->setFocus();
    // The key goes to whatever actually took the focus; for a text field that is its inner box,
    // not the control itself.
    QWidget *receiver = QApplication::focusWidget();
    QTest::keyClick(receiver, Qt::Key_F12);
    QCOMPARE(log.texts(), QStringList{kAsk});
    // After the queued No, End and Home still move the focus, so the dialog goes on handling keys
    // after a declined save.
    QTest::keyClick(receiver, Qt::Key_End);
    QCOMPARE(QApplication::focusWidget(), d.cmdOK);
    QTest::keyClick(d.cmdOK, Qt::Key_Home);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.txtCurrentDenpyoID->TextBox()));
    QVERIFY(d.isVisible());
}

void TestFrmSystemInfo::unknownStoredChoicesKept()
{
    // Pattern 5 and flag 7 match none of the choices. The combo shows no selection (-1) and the
    // check box is partly checked, and saving writes 5 and 7 back unchanged instead of a choice's
    // value.
    store({123, 500, 10, 5, 7});
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    QCOMPARE(d.cmbShouhizeiPattern->currentIndex(), -1);
    QCOMPARE(d.chkShouhizei->checkState(), Qt::PartiallyChecked);
    QTest::keyClick(d.txtCurrentDenpyoID->TextBox(), Qt::Key_F12);
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 5, 7}));
}

void TestFrmSystemInfo::databaseFailureWritesNothing()
{
    // The trigger aborts only the update of ShouhizeiPattern, the fourth of the five keys.
    connection().exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON 基本情報テーブル WHEN NEW.基本情報ID = 'ShouhizeiPattern' "
        "BEGIN SELECT RAISE(ABORT, 'locked'); END"));
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    retype(d.txtCurrentDenpyoID, "456");
    QTest::keyClick(d.txtCurrentDenpyoID->TextBox(), Qt::Key_F12);
    // Two messages: the question, then the failure report.
    QCOMPARE(log.shown.size(), 2);
    QCOMPARE(log.shown[1].icon, Icon::Exclamation);
    // The keys before the failing one are not left half written, and what
    // was typed is still there.
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 1, 1}));
    QVERIFY(d.isVisible());
    QCOMPARE(d.txtCurrentDenpyoID->Text(), QString("456"));
    // No override cursor is left set after the failed save.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestFrmSystemInfo::unreadableSettingsAreNotWrittenBack()
{
    // With the table renamed away, reading the settings on opening fails and one message is shown.
    connection().exec(QStringLiteral("ALTER TABLE 基本情報テーブル RENAME TO 退避"));
    MessageLog log;
    frmSystemInfo d;
    QVERIFY(showActive(&d));
    QCOMPARE(log.shown.size(), 1);
    // The table is restored so a write would now succeed. Saving still refuses with a message
    // other than the question and writes nothing, so values that were never read are not written
    // over the stored ones.
    connection().exec(QStringLiteral("ALTER TABLE 退避 RENAME TO 基本情報テーブル"));
    log.shown.clear();
    QTest::keyClick(d.txtCurrentDenpyoID->TextBox(), Qt::Key_F12);
    QCOMPARE(log.shown.size(), 1);
    QVERIFY(log.shown[0].text != kAsk);
    QCOMPARE(stored(), (QList<qint64>{123, 500, 10, 1, 1}));
}

void TestFrmSystemInfo::reopensWhereItWasClosed()
{
    QPoint where;
    {
        frmSystemInfo d;
        QVERIFY(showActive(&d));
        // The window is moved 45 right and 30 down and the new position is recorded. Escape then
        // closes it at that spot before it is destroyed.
        d.move(d.pos() + QPoint(45, 30));
        where = d.pos();
        QTest::keyClick(d.txtCurrentDenpyoID->TextBox(), Qt::Key_Escape);
    }
    frmSystemInfo again;
    QVERIFY(showActive(&again));
    // A new dialog opens within 2 pixels (Manhattan distance) of where the last one was closed.
    QVERIFY((again.pos() - where).manhattanLength() <= 2);
}

QVX_TEST_MAIN(TestFrmSystemInfo)
#include "tst_frmsysteminfo.moc"
