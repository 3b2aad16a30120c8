/*
 * Drives the line-transfer dialog frmDenpyoCopy in its Copy, Split and Refer modes with keystrokes
 * and button clicks, over a temporary program folder that init opens fresh for each test, with a
 * fixed clock and a 10 % tax rate. Each test stores slips through fixture helpers, sets Mode and
 * FromDenpyoID before opening (and ToDenpyoObject for Refer), decides the destination, moves rows
 * between lstSelectable and lstSelected, and commits with F12. It then checks the messages the
 * driver recorded, the total labels, and what was read back from 伝票テーブル and 明細テーブル.
 * storeEditedSlip and editorAmounts apply the slip editor's amount rules through
 * SlipAmounts::compute, so written slips can be checked against what frmDenpyo would register.
 */
#include "SlipFixture.h"
#include "slips/SlipAmounts.h"
#include "slips/frmDenpyo.h"
#include "slips/frmDenpyoCopy.h"
#include "TestMain.h"

#include <QPushButton>
#include <numeric>

using D = DialogDriver;
using namespace slipfixture;

// The line-transfer dialog driven at the keyboard over a temporary database.
class tst_frmDenpyoCopy : public QObject {
    Q_OBJECT

    std::optional<testsupport::OpenedProgramFolder> m_folder;

    // Rows are zero-based top-level indexes. The old selection is cleared first, so only the
    // listed rows are selected when a button is pressed next.
    static void selectRows(frmDenpyoCopy &dlg, const char *list, const QList<int> &rows)
    {
        auto *l = dlg.findChild<QTreeWidget *>(QLatin1String(list));
        l->clearSelection();
        for (int row : rows)
            l->topLevelItem(row)->setSelected(true);
    }
    // Clicks the named button directly, whatever has the focus; a disabled button ignores click(),
    // as Qt's QAbstractButton does.
    static void press(frmDenpyoCopy &dlg, const char *button)
    {
        dlg.findChild<QPushButton *>(QLatin1String(button))->click();
    }
    // Decides the destination at the keyboard: the stored slip of that
    // number, or with 0 the new slip proposed.
    static void decide(int destination)
    {
        // Ctrl+a selects the proposed text so the typed number replaces it rather than being
        // appended to it; with 0 the proposal is kept and Enter alone confirms it.
        if (destination != 0) {
            D::type(QStringLiteral("{Ctrl+a}"));
            D::type(QString::number(destination));
        }
        D::type(QStringLiteral("{Enter}"));
    }
    // The column name and the slip number are pasted into the SQL text, so column must be a real
    // column of 伝票テーブル.
    static qint64 stored(qint32 id, const char *column)
    {
        return connection()
            .scalar(QStringLiteral("SELECT %1 FROM 伝票テーブル WHERE 伝票番号 = %2").arg(QString::fromUtf8(column)).arg(id))
            .toLongLong();
    }
    // The number handed to the newest slip: after the split below creates slip 11, it reads 11.
    static qint64 counter()
    {
        return connection()
            .scalar(QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = 'CurrentDenpyoID'"))
            .toLongLong();
    }
    // QVERIFY inside this helper only returns from the helper on failure; the calling test goes on
    // running.
    static void setLong(const char *key, qint32 value)
    {
        BasicInfo info;
        info.setBasicInfoID(QString::fromLatin1(key));
        info.setLongValue(value);
        QVERIFY(info.Apply());
    }
    // What the slip editor computes for a slip's lines and controls.
    static SlipAmountResult editorAmounts(const Denpyo &d, qint32 pattern)
    {
        // The discount settings go in as text, as the editor's boxes would hold them, and each
        // line gives its price and quantity in order.
        SlipAmountInput in;
        for (const Meisai &m : d.Meisais())
            in.lines.push_back({m.ItemTanka(), m.ItemSuryo()});
        in.rateOn = d.NebikiRitsuOn();
        in.rateText = QString::number(d.NebikiRitsu());
        in.amountText = QString::number(d.NebikiKingaku());
        in.taxOn = d.ShouhizeiIn();
        // Matches setTaxRate(10) in init, so the dialog and this computation use the same rate.
        in.taxRate = 10;
        in.taxPattern = pattern;
        return SlipAmounts::compute(in);
    }
    // A slip stored as the slip editor registers it: line amounts and
    // totals by its amount rules.
    static void storeEditedSlip(qint32 id, const QList<Line> &lines, qint32 pattern, bool ritsuOn, qint16 ritsu,
                                qint32 nebiki)
    {
        // Header fields follow from the id (customer C20 and 顧客20 for slip 20), and tax inclusion
        // is always on; each Line's stored-amount field is ignored here, since every amount is
        // computed.
        Denpyo d;
        d.setDenpyoID(id);
        d.setNouki(QDateTime(QDate(2026, 12, 1), QTime()));
        d.setCustomerID(QStringLiteral("C%1").arg(id));
        d.setCustomerName(QStringLiteral("顧客%1").arg(id));
        d.setNebikiRitsuOn(ritsuOn);
        d.setNebikiRitsu(ritsu);
        d.setNebikiKingaku(nebiki);
        d.setShouhizeiIn(true);
        for (const Line &l : lines) {
            Meisai &m = d.Meisais().Add();
            m.setItemName(l.name);
            m.setItemTanka(l.tanka);
            m.setItemSuryo(l.suryo);
        }
        // Runs after all lines are added; overflow must be false because every yen value is
        // narrowed to qint32 below.
        const SlipAmountResult r = editorAmounts(d, pattern);
        QVERIFY(!r.overflow);
        // Meisais().Item is one-based while lineAmounts is zero-based, hence i - 1.
        for (int i = 1; i <= d.Meisais().Count(); ++i)
            d.Meisais().Item(i).setItemKingaku(qint32(r.lineAmounts[i - 1].yen()));
        d.setMeisaiSum(qint32(r.lineTotal.yen()));
        // Replaces the nebiki argument with the computed discount: a 10 % rate yields the rounded
        // rate amount, a fixed amount yields itself.
        d.setNebikiKingaku(qint32(r.discount.yen()));
        d.setSummery(qint32(r.total.yen()));
        d.setShouhizei(qint32(r.tax.yen()));
        d.setSummeryWithShouhizei(qint32(r.totalWithTax.yen()));
        QVERIFY(d.Apply());
    }
    // A slip's five totals, then its line amounts.
    static QList<qint64> storedAmounts(qint32 id)
    {
        // An empty list means the slip could not be loaded; registerUnchangedInTheEditor refuses
        // it.
        Denpyo d;
        if (!d.Load(id))
            return {};
        // The order is 明細計, 値引金額, 合計, 消費税, 合計消費税込み, then each line's 金額; totalsOf and the list at
        // the Refer check use the same five.
        QList<qint64> out{d.MeisaiSum(), d.NebikiKingaku(), d.Summery(), d.Shouhizei(), d.SummeryWithShouhizei()};
        for (const Meisai &m : d.Meisais())
            out << m.ItemKingaku();
        return out;
    }
    static QList<qint64> totalsOf(const Denpyo &d)
    {
        return {d.MeisaiSum(), d.NebikiKingaku(), d.Summery(), d.Shouhizei(), d.SummeryWithShouhizei()};
    }
    // Opens the stored slip in the slip editor, which must show no
    // difference, registers it unchanged with F12 and says whether that
    // changed any stored amount.
    static void registerUnchangedInTheEditor(qint32 id)
    {
        // Snapshot taken before the editor opens, so the final comparison shows whether
        // registering rewrote anything.
        const QList<qint64> before = storedAmounts(id);
        QVERIFY(!before.isEmpty());
        // The driver is created before the editor so it records every message box shown while the
        // editor runs.
        D d;
        frmDenpyo editor;
        // With this mode and number the editor loads slip id for update rather than starting a new
        // slip.
        editor.strMode = QStringLiteral("SelectedUpdate");
        editor.strDenpyoID = QString::number(id);
        QVERIFY(D::open(&editor));
        QVERIFY2(editor.findChild<QLabel *>(QStringLiteral("lblMessage"))->text().isEmpty(),
                 qPrintable(QStringLiteral("slip %1 shows a difference").arg(id)));
        D::type(QStringLiteral("{F12}"));
        // Exactly one message, the update confirmation, means no warning came before the save.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票 %1 を更新しますか？").arg(id)});
        QVERIFY(editor.ResultModified());
        QCOMPARE(storedAmounts(id), before);
    }

private slots:
    void init()
    {
        // The fixed clock is why a new slip's default 納期 reads 2026/12/09 in the split test.
        setFixedNow(QDateTime(QDate(2026, 12, 9), QTime(10, 0)));
        // A fresh folder per test, so slips and the number counter never leak between tests or
        // data rows.
        m_folder.emplace();
        setTaxRate(10);
    }
    void cleanup()
    {
        // The folder is dropped before the clock is cleared, undoing init in reverse order.
        m_folder.reset();
        setFixedNow(QDateTime());
    }

    void splitOfLinesTwoAndFiveIntoANewSlip()
    {
        storeSlip(10, numbered(6));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Split");
        // The zero-padded number still finds slip 10.
        dlg.FromDenpyoID = QStringLiteral("000000010");
        QVERIFY(D::open(&dlg));
        QCOMPARE(dlg.windowTitle(), QStringLiteral(" 伝票分割"));
        QCOMPARE(D::focusName(), QStringLiteral("txtToDenpyoID"));
        QCOMPARE(D::shown(&dlg, "txtToDenpyoID"), QStringLiteral("11"));
        // OK stays disabled until the destination is decided, so F12 before then shows nothing and
        // stores nothing.
        QVERIFY(!dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled());
        D::type(QStringLiteral("{F12}")); // nothing before the destination is decided
        QVERIFY(d.messages.isEmpty());

        // The first Enter accepts the proposed 11 and moves to the delivery date; the second keeps
        // that date and moves to the list.
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("datToNouki"));
        D::type(QStringLiteral("{Enter}"));
        QCOMPARE(D::focusName(), QStringLiteral("lstSelectable"));
        selectRows(dlg, "lstSelectable", {1, 4});
        press(dlg, "cmdSelect");
        QCOMPARE(rowTexts(&dlg, "lstSelectable"), (QStringList{"01", "03", "04", "06"}));
        QCOMPARE(rowTexts(&dlg, "lstSelected"), (QStringList{"02", "05"}));
        QCOMPARE(label(&dlg, "wlbFromMeisaiKei"), QStringLiteral("1,400"));
        QCOMPARE(label(&dlg, "wlbToMeisaiKei"), QStringLiteral("700"));

        D::type(QStringLiteral("{F12}"));
        // A split into a new slip asks once, naming both the update and the creation.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("既存伝票を更新し、新規伝票を作成します。よろしいですか？")});
        QVERIFY(dlg.ResultModified());
        QCOMPARE(storedLines(10), (QStringList{"品1", "品3", "品4", "品6"}));
        QCOMPARE(storedLines(11), (QStringList{"品2", "品5"}));
        QCOMPARE(stored(10, "明細計"), 1400);
        QCOMPARE(stored(11, "明細計"), 700);
        // The new slip takes the source's customer name but the fixed current date as its 納期.
        QCOMPARE(connection().scalar(QStringLiteral("SELECT 顧客名 FROM 伝票テーブル WHERE 伝票番号 = 11")).toString(),
                 QStringLiteral("山田商店"));
        QCOMPARE(connection().scalar(QStringLiteral("SELECT 納期 FROM 伝票テーブル WHERE 伝票番号 = 11")).toString(),
                 QStringLiteral("2026/12/09"));
        // Making slip 11 moved the counter to 11.
        QCOMPARE(counter(), 11);
    }

    // The new slip takes the next number; with none left (the counter at
    // 999,999,999, the most the number boxes take, or above it) the box
    // proposes none and the split is refused with the reason: nothing is
    // stored, the counter stays, and the dialog stays open.
    void counterAtTheEndOfTheRange_data()
    {
        QTest::addColumn<qint32>("start");
        QTest::addColumn<QString>("proposed");
        // The counter is one below the last number, so the box proposes exactly 999999999.
        QTest::newRow("one below the last") << qint32(999999998) << "999999999";
        // At or past the last number the box stays empty.
        QTest::newRow("at the last") << qint32(999999999) << "";
        QTest::newRow("at the largest 32-bit value") << qint32(2147483647) << "";
    }
    void counterAtTheEndOfTheRange()
    {
        QFETCH(qint32, start);
        QFETCH(QString, proposed);
        storeSlip(10, numbered(3));
        // Written before the dialog opens, so the proposal is read from this value.
        setLong("CurrentDenpyoID", start);
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Split");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::shown(&dlg, "txtToDenpyoID"), proposed);
        // With an empty proposal Enter still goes on; the refusal only comes at F12.
        decide(0);
        // Row 1 is 品2, the only line carried.
        selectRows(dlg, "lstSelectable", {1});
        press(dlg, "cmdSelect");
        D::type(QStringLiteral("{F12}"));
        // Counts every slip after F12: two when the new one was made, one when it was refused.
        const qint64 slips = connection().scalar(QStringLiteral("SELECT COUNT(*) FROM 伝票テーブル")).toLongLong();
        if (!proposed.isEmpty()) {
            QCOMPARE(d.texts(), QStringList{QStringLiteral("既存伝票を更新し、新規伝票を作成します。よろしいですか？")});
            QCOMPARE(storedLines(999999999), QStringList{"品2"});
            QCOMPARE(counter(), 999999999);
            QCOMPARE(slips, 2);
        } else {
            // On refusal nothing moves: the source keeps all three lines, the counter stays at
            // start, and the dialog stays open.
            QCOMPARE(d.texts(), QStringList{QStringLiteral("伝票番号がこれ以上ありません。")});
            QVERIFY(dlg.isVisible());
            QCOMPARE(storedLines(10), (QStringList{"品1", "品2", "品3"}));
            QCOMPARE(counter(), start);
            QCOMPARE(slips, 1);
            // Closes the still-open dialog so the test does not end with it shown.
            dlg.reject();
        }
    }

    void copyToANewSlipKeepsStoredAmounts()
    {
        // Customer 甲 with a 10 % discount rate; the half-yen line stores 3 for 0.5 × 5.
        storeSlip(10, {{QStringLiteral("半端"), 0.5, 5, 3}, {QStringLiteral("普通"), 100, 2, 200}}, QStringLiteral("甲"),
                  true, 10);
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        // Enter accepts the proposed number 11.
        D::type(QStringLiteral("{Enter}"));
        press(dlg, "cmdAllSelect");
        // Copy leaves every source row in place.
        QCOMPARE(rowTexts(&dlg, "lstSelectable"), (QStringList{"01", "02"}));
        QCOMPARE(rowTexts(&dlg, "lstSelected"), (QStringList{"01", "02"}));
        D::type(QStringLiteral("{F12}"));
        // A copy into a new slip asks only about the creation, unlike the split's question.
        QCOMPARE(d.texts(), QStringList{QStringLiteral("新規伝票を作成します。よろしいですか？")});
        QCOMPARE(storedLines(11), (QStringList{"半端", "普通"}));
        // The line keeps the amount its source stored for 0.5 x 5.
        QCOMPARE(connection()
                     .scalar(QStringLiteral("SELECT 金額 FROM 明細テーブル WHERE 伝票番号 = 11 AND 明細番号 = 1"))
                     .toInt(),
                 3);
        // The totals are those shown, from the stored amounts: 203 less 10 %
        // (20.3, rounded off as the slip editor does).
        QCOMPARE(stored(11, "明細計"), 203);
        // 20.3 rounded down to 20; 値引率計算 1 below shows the rate flag was carried too.
        QCOMPARE(stored(11, "値引金額"), 20);
        QCOMPARE(stored(11, "値引率計算"), 1);
        // Copy leaves the source slip's lines unchanged.
        QCOMPARE(storedLines(10), (QStringList{"半端", "普通"}));
    }

    // Lines of half-yen products keep the amounts their slip stored, and
    // every slip written stores the sum of its lines' amounts as 明細計, also
    // a destination whose 明細計 was off before (lines 2, 4, 2 under 9).
    void transferredSlipsAddUp_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("destination"); // 0: a new slip (number 21)
        QTest::addColumn<QList<int>>("carried");
        QTest::addColumn<QList<int>>("toAmounts");
        QTest::addColumn<QList<int>>("fromAmounts");
        // All three lines are copied, so both slips hold 3, 4, 2.
        QTest::newRow("copy into a new slip")
            << "Copy" << 0 << QList<int>{0, 1, 2} << QList<int>{3, 4, 2} << QList<int>{3, 4, 2};
        // Slip 20 keeps its 2, 4, 2 and gains 3 and 2 from source rows 0 and 2, making 13.
        QTest::newRow("copy into a stored slip")
            << "Copy" << 20 << QList<int>{0, 2} << QList<int>{2, 4, 2, 3, 2} << QList<int>{3, 4, 2};
        // The split moves the 4 to slip 21 and leaves 3 and 2 behind.
        QTest::newRow("split into a new slip")
            << "Split" << 0 << QList<int>{1} << QList<int>{4} << QList<int>{3, 2};
        // Slip 20 gains 3 and 2 as in the copy, but the source keeps only the 4.
        QTest::newRow("split into a stored slip")
            << "Split" << 20 << QList<int>{0, 2} << QList<int>{2, 4, 2, 3, 2} << QList<int>{4};
    }
    void transferredSlipsAddUp()
    {
        QFETCH(QString, mode);
        QFETCH(int, destination);
        QFETCH(QList<int>, carried);
        QFETCH(QList<int>, toAmounts);
        QFETCH(QList<int>, fromAmounts);
        // 0.5 x 5, 7 and 3 as the slip editor stores them (halves up).
        storeSlip(10, {{QStringLiteral("半5"), 0.5, 5, 3}, {QStringLiteral("半7"), 0.5, 7, 4},
                       {QStringLiteral("半3"), 0.5, 3, 2}});
        // Slip 20 stores 2 for 0.5 × 5 where the source stores 3, so a carried line shows whether
        // stored amounts are kept or recomputed.
        storeSlip(20, {{QStringLiteral("旧5"), 0.5, 5, 2}, {QStringLiteral("旧7"), 0.5, 7, 4},
                       {QStringLiteral("旧3"), 0.5, 3, 2}});
        // Sets 明細計 to 9 while its lines add up to 8, so the stored 明細計 afterwards proves it was
        // summed again from the lines.
        connection().exec(QStringLiteral("UPDATE 伝票テーブル SET 明細計 = 9 WHERE 伝票番号 = 20"));
        // Returns the line amounts in line order, or an empty list when the slip does not load.
        const auto amounts = [](qint32 id) {
            Denpyo d;
            QList<int> out;
            if (d.Load(id))
                for (const Meisai &m : d.Meisais())
                    out << m.ItemKingaku();
            return out;
        };
        const auto sum = [](const QList<int> &values) { return std::accumulate(values.begin(), values.end(), 0); };
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = mode;
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        decide(destination);
        selectRows(dlg, "lstSelectable", carried);
        press(dlg, "cmdSelect");
        // The labels show the sums before anything is stored; for the split into slip 20 they read
        // 13 and 4.
        QCOMPARE(label(&dlg, "wlbToMeisaiKei"), QString::number(sum(toAmounts)));
        QCOMPARE(label(&dlg, "wlbFromMeisaiKei"), QString::number(sum(fromAmounts)));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.ResultModified());
        // With no slip number typed, the new slip is 21.
        const qint32 to = destination != 0 ? destination : 21;
        QCOMPARE(amounts(to), toAmounts);
        QCOMPARE(stored(to, "明細計"), sum(toAmounts));
        QCOMPARE(amounts(10), fromAmounts);
        QCOMPARE(stored(10, "明細計"), sum(fromAmounts));
    }

    // Every slip a transfer writes holds the totals the slip editor would
    // store for its lines: opened there and registered with F12 nothing
    // changes, in a shop that adds the tax on top and in one whose prices
    // contain it. The source discounts by rate, the stored destination by
    // a fixed amount.
    void transferredSlipsAreAsTheEditorStoresThem_data()
    {
        QTest::addColumn<int>("pattern");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("destination"); // 0: a new slip (number 21)
        QTest::addColumn<QList<int>>("carried");
        // Pattern 0 adds the tax on top and 1 has it in the prices, each with all five cases, ten
        // rows in all.
        for (int pattern : {0, 1}) {
            const char *shop = pattern == 0 ? "外税" : "内税";
            QTest::addRow("%s: copy of every line into a new slip", shop)
                << pattern << "Copy" << 0 << QList<int>{0, 1, 2, 3};
            QTest::addRow("%s: copy into a stored slip", shop) << pattern << "Copy" << 20 << QList<int>{0, 3};
            QTest::addRow("%s: split into a new slip", shop) << pattern << "Split" << 0 << QList<int>{1, 3};
            QTest::addRow("%s: split into a stored slip", shop) << pattern << "Split" << 20 << QList<int>{0, 2};
            // For Refer, 30 is only the edited object's id; no number is typed.
            QTest::addRow("%s: refer into the edited slip", shop) << pattern << "Refer" << 30 << QList<int>{0, 3};
        }
    }
    void transferredSlipsAreAsTheEditorStoresThem()
    {
        QFETCH(int, pattern);
        QFETCH(QString, mode);
        QFETCH(int, destination);
        QFETCH(QList<int>, carried);
        // Written before the dialog opens, so the dialog computes with the same tax pattern passed
        // to storeEditedSlip.
        setLong("ShouhizeiPattern", pattern);
        // 12,374 less 10 % (1,237.4) is 11,137; its tax is 1,113.7 on top or
        // 1,012.45 contained.
        storeEditedSlip(10, {{QStringLiteral("商品A"), 1234, 3, 0}, {QStringLiteral("半端"), 0.5, 5, 0},
                             {QStringLiteral("商品B"), 999, 7, 0}, {QStringLiteral("商品C"), 1, 1676, 0}},
                        pattern, true, 10, 0);
        // Slip 20 has no rate but a fixed discount of 305 yen.
        storeEditedSlip(20, {{QStringLiteral("既存"), 50, 2, 0}, {QStringLiteral("既存2"), 333, 3, 0}}, pattern, false, 0,
                        305);
        const QList<qint64> sourceBefore = storedAmounts(10);

        // An unsaved slip holding one blank line, the way the editor holds a new slip.
        Denpyo edited;
        edited.setDenpyoID(30);
        edited.Meisais().Add();
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = mode;
        dlg.FromDenpyoID = QStringLiteral("10");
        if (mode == QLatin1String("Refer"))
            dlg.ToDenpyoObject = &edited;
        QVERIFY(D::open(&dlg));
        // Refer has no destination box to decide; the focus starts on the list.
        if (mode != QLatin1String("Refer"))
            decide(destination);
        selectRows(dlg, "lstSelectable", carried);
        press(dlg, "cmdSelect");
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.ResultModified());

        if (mode == QLatin1String("Refer")) {
            // Refer writes nothing to the database, so its result is checked on the edited object
            // against a fresh computation.
            const SlipAmountResult r = editorAmounts(edited, pattern);
            QCOMPARE(totalsOf(edited), (QList<qint64>{r.lineTotal.yen(), r.discount.yen(), r.total.yen(), r.tax.yen(),
                                                      r.totalWithTax.yen()}));
            return;
        }
        const qint32 to = destination != 0 ? destination : 21;
        // What the dialog showed is what it stored.
        QCOMPARE(label(&dlg, "wlbToSumWithShouhizei"), CopyTotals::format(stored(to, "合計消費税込み")));
        // Copying every line into a new slip reproduces the source's totals and line amounts
        // exactly.
        if (carried.size() == 4 && mode == QLatin1String("Copy"))
            QCOMPARE(storedAmounts(to), sourceBefore);
        registerUnchangedInTheEditor(to);
        // A split also rewrites the source, so slip 10 must pass the same editor check.
        if (mode == QLatin1String("Split"))
            registerUnchangedInTheEditor(10);
    }

    void copyToAStoredSlipAppendsItsLines()
    {
        storeSlip(10, numbered(2));
        // Slip 20 has one line of 50 × 2 = 100 for customer 乙.
        storeSlip(20, {{QStringLiteral("既存"), 50, 2, 100}}, QStringLiteral("乙"));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::shown(&dlg, "txtToDenpyoID"), QStringLiteral("21"));
        // Three tries: 10 is refused as the source itself, 99 as missing, and 20 is accepted, so
        // only two messages appear.
        for (const char *number : {"10", "99", "20"}) {
            D::type(QStringLiteral("{Ctrl+a}"));
            D::type(QString::fromLatin1(number));
            D::type(QStringLiteral("{Enter}"));
        }
        QCOMPARE(d.texts(), (QStringList{QStringLiteral("同一の伝票に対して処理することはできません。"),
                                         QStringLiteral("該当の伝票がありません。")}));
        // The row marked with * is slip 20's own line, listed before anything is carried.
        QCOMPARE(rowTexts(&dlg, "lstSelected"), QStringList{"*01"});
        auto *to = dlg.findChild<QTreeWidget *>(QStringLiteral("lstSelected"));
        // Column 5 shows the line's price and quantity as 50×2.
        QCOMPARE(to->topLevelItem(0)->text(5), QStringLiteral("50×2"));
        QCOMPARE(label(&dlg, "wlbToCustomerName"), QStringLiteral("乙"));
        // Clears the two refusals so the later check sees only the confirmation.
        d.messages.clear();
        selectRows(dlg, "lstSelectable", {1});
        press(dlg, "cmdSelect");
        press(dlg, "cmdSelect"); // a line already carried is not carried twice
        // The stored line stays when everything is taken back.
        selectRows(dlg, "lstSelected", {0, 1});
        press(dlg, "cmdBack");
        QCOMPARE(rowTexts(&dlg, "lstSelected"), QStringList{"*01"});
        selectRows(dlg, "lstSelectable", {1});
        press(dlg, "cmdSelect");
        // 100 from the stored line plus 200 from 品2.
        QCOMPARE(label(&dlg, "wlbToMeisaiKei"), QStringLiteral("300"));
        D::type(QStringLiteral("{F12}"));
        QCOMPARE(d.texts(), QStringList{QStringLiteral("複写先伝票を更新します。よろしいですか？")});
        QCOMPARE(storedLines(20), (QStringList{"既存", "品2"}));
        QCOMPARE(stored(20, "明細計"), 300);
        // The destination keeps its own customer, not the source's.
        QCOMPARE(connection().scalar(QStringLiteral("SELECT 顧客名 FROM 伝票テーブル WHERE 伝票番号 = 20")).toString(),
                 QStringLiteral("乙"));
    }

    void referTakesLinesIntoTheEditedSlip()
    {
        // Customer 丙, no discount, tax inclusion on.
        storeSlip(10, numbered(3), QStringLiteral("丙"), false, 0, 0, true);
        Denpyo edited;
        edited.setDenpyoID(30);
        edited.Meisais().Add(); // the editor's lone blank row
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Refer");
        dlg.FromDenpyoID = QStringLiteral("000000010");
        dlg.ToDenpyoObject = &edited;
        // Opening in Refer copies the source's customer and tax inclusion into the edited object,
        // as the next checks show.
        QVERIFY(D::open(&dlg));
        QCOMPARE(D::focusName(), QStringLiteral("lstSelectable"));
        QCOMPARE(edited.CustomerName(), QStringLiteral("丙"));
        QVERIFY(edited.ShouhizeiIn());
        // The edited slip's blank line does not appear as a row.
        QCOMPARE(rowTexts(&dlg, "lstSelected"), QStringList());
        // Rows 0 and 2 are 品1 and 品3, 100 + 300 = 400, with 40 tax at 10 %.
        selectRows(dlg, "lstSelectable", {0, 2});
        press(dlg, "cmdSelect");
        D::type(QStringLiteral("{F12}"));
        // Refer commits without any confirmation.
        QVERIFY(d.messages.isEmpty());
        QVERIFY(dlg.ResultModified());
        // The blank line is replaced, leaving exactly the two carried lines.
        QCOMPARE(edited.Meisais().Count(), 2);
        QCOMPARE(edited.Meisais().Item(2).ItemName(), QStringLiteral("品3"));
        QCOMPARE(edited.MeisaiSum(), 400);
        QCOMPARE(edited.Shouhizei(), 40);
        QCOMPARE(edited.SummeryWithShouhizei(), 440);
        // Nothing is stored under 30; the result lives only in the edited object.
        QCOMPARE(storedLines(30), QStringList{"<no slip>"});
    }

    // A refused save leaves both slips as loaded: trying again carries the
    // lines once, and the refusal names its reason.
    void refusedCommitCanBeRetried_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("copy: the new number was taken") << "Copy";
        QTest::newRow("split: the source has gone") << "Split";
    }
    void refusedCommitCanBeRetried()
    {
        QFETCH(QString, mode);
        storeSlip(10, numbered(3));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = mode;
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        // Enter accepts the proposed 11.
        D::type(QStringLiteral("{Enter}"));
        selectRows(dlg, "lstSelectable", {0, 1});
        press(dlg, "cmdSelect");
        const bool split = mode == QLatin1String("Split");
        // The database changes behind the open dialog: the split loses its source, or the copy
        // finds number 11 already taken.
        if (split) {
            connection().exec(QStringLiteral("DELETE FROM 伝票テーブル WHERE 伝票番号 = 10"));
        } else {
            storeSlip(11, numbered(1));
        }
        D::type(QStringLiteral("{F12}"));
        // First the confirmation, then the critical refusal.
        QCOMPARE(d.messages.size(), 2);
        QCOMPARE(d.messages.last().text, split ? Denpyo::MissingMessage() : QStringLiteral("この伝票は既に存在します。"));
        QCOMPARE(d.messages.last().icon, ui::Icon::Critical);
        QVERIFY(!dlg.ResultModified());
        QVERIFY(dlg.isVisible());
        // After the refused copy, slip 11 holds only the one line of the slip that took the
        // number.
        QCOMPARE(storedLines(11), split ? QStringList{"<no slip>"} : QStringList{"品1"});

        // Undoes the obstruction so the same F12 can succeed.
        if (split)
            storeSlip(10, numbered(3));
        else
            connection().exec(QStringLiteral("DELETE FROM 伝票テーブル WHERE 伝票番号 = 11"));
        // The retry does not select again; 品1 and 品2 must arrive exactly once.
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.ResultModified());
        QCOMPARE(storedLines(11), (QStringList{"品1", "品2"}));
        QCOMPARE(storedLines(10), split ? QStringList{"品3"} : (QStringList{"品1", "品2", "品3"}));
    }

    void ninetyNineLines()
    {
        storeSlip(10, numbered(2));
        // Slip 20 already holds the 99 lines a slip may have.
        storeSlip(20, numbered(99));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("20{Enter}"));
        // Adding one line and then all lines are each refused, two identical messages, and the
        // list stays at 99 rows.
        selectRows(dlg, "lstSelectable", {0});
        press(dlg, "cmdSelect");
        press(dlg, "cmdAllSelect");
        QCOMPARE(d.texts(), QStringList(2, QStringLiteral("１伝票の明細数は９９件までです。処理を中断します。")));
        QCOMPARE(rowTexts(&dlg, "lstSelected").size(), 99);
    }

    void totalPastTheLimitCannotBeCommitted()
    {
        // One line of 1,000,000,000 yen; its total with tax is too large for the label, which
        // shows ######.
        storeSlip(10, {{QStringLiteral("高額"), 1e9, 1, 1000000000}});
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("{Enter}"));
        press(dlg, "cmdAllSelect");
        QCOMPARE(label(&dlg, "wlbToSumWithShouhizei"), QStringLiteral("######"));
        QVERIFY(!dlg.findChild<QPushButton *>(QStringLiteral("cmdOK"))->isEnabled());
        // End moves the focus to OK, but it stays disabled, so F12 shows nothing and slip 11 is
        // never made.
        D::type(QStringLiteral("{End}{F12}"));
        QVERIFY(d.messages.isEmpty());
        QCOMPARE(storedLines(11), QStringList{"<no slip>"});
    }

    // A fixed discount above the line sum hides the totals but the slip
    // takes them as computed, negative, as the slip editor stores them.
    void negativeTotalIsSavedAsComputed()
    {
        storeSlip(10, numbered(1));
        // Slip 20 holds 100 yen with a fixed 500 discount; adding 品1's 100 gives 200 − 500 = −300,
        // 10 % tax −30, −330 in all.
        storeSlip(20, {{QStringLiteral("既存"), 100, 1, 100}}, QStringLiteral("乙"), false, 0, 500, true);
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        D::type(QStringLiteral("20{Enter}"));
        press(dlg, "cmdAllSelect");
        // The negative total hides as ######, while the discount still shows 500.
        QCOMPARE(label(&dlg, "wlbToSum"), QStringLiteral("######"));
        QCOMPARE(label(&dlg, "wlbToNebikiKinagaku"), QStringLiteral("500"));
        // Unlike the overflowing case, OK takes the focus here and F12 saves.
        D::type(QStringLiteral("{End}"));
        QCOMPARE(D::focusName(), QStringLiteral("cmdOK"));
        D::type(QStringLiteral("{F12}"));
        QVERIFY(dlg.ResultModified());
        QCOMPARE(stored(20, "合計"), -300);
        QCOMPARE(stored(20, "消費税"), -30);
        QCOMPARE(stored(20, "合計消費税込み"), -330);
    }

    void sourceThatHasGoneClosesTheDialog()
    {
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Split");
        // Slip 77 was never stored.
        dlg.FromDenpyoID = QStringLiteral("000000077");
        // Shown directly rather than through D::open because the dialog closes itself; QTRY_VERIFY
        // lets the event loop run until it has.
        dlg.show();
        QTRY_VERIFY(!dlg.isVisible());
        QCOMPARE(d.texts(), QStringList{Denpyo::MissingMessage()});
        QVERIFY(!dlg.ResultModified());
    }

    void escapeClosesWithoutSaving()
    {
        storeSlip(10, numbered(1));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        // Esc closes at once with no question; nothing is stored.
        D::type(QStringLiteral("{Esc}"));
        QVERIFY(!dlg.isVisible());
        QVERIFY(!dlg.ResultModified());
        QCOMPARE(storedLines(11), QStringList{"<no slip>"});
    }

    // Shrunk as far as it goes, the dialog still shows both columns whole
    // within the window, and no box, list or button lies over another.
    void smallestSizeKeepsBothColumnsApart()
    {
        storeSlip(10, numbered(3));
        D d;
        frmDenpyoCopy dlg;
        dlg.Mode = QStringLiteral("Copy");
        dlg.FromDenpyoID = QStringLiteral("10");
        QVERIFY(D::open(&dlg));
        // Asking for 1 × 1 clamps the dialog to its minimum size.
        dlg.resize(1, 1);
        QCOMPARE(dlg.size(), dlg.minimumSize());
        const char *blocks[] = {"wlbFromDenpyoID", "wlbFromCustomerName", "wlbFromCustomerBumon", "framNewDenpyo",
                                "lstSelectable", "lstSelected", "cmdAllSelect", "cmdSelect", "cmdBack", "cmdAllBack",
                                "framFromKei", "framToKei", "cmdOK", "cmdEnd"};
        QList<QPair<QString, QRect>> placed;
        for (const char *name : blocks) {
            auto *w = dlg.findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(w, name);
            // Widgets sit in different frames, so each is mapped into dialog coordinates before
            // comparing.
            placed.append({QLatin1String(name), QRect(w->mapTo(&dlg, QPoint(0, 0)), w->size())});
        }
        // Every pair is checked once, with j always past i.
        for (qsizetype i = 0; i < placed.size(); ++i) {
            QVERIFY2(dlg.rect().contains(placed[i].second), qPrintable(placed[i].first));
            for (qsizetype j = i + 1; j < placed.size(); ++j)
                QVERIFY2(!placed[i].second.intersects(placed[j].second),
                         qPrintable(placed[i].first + QStringLiteral(" / ") + placed[j].first));
        }
        // The destination's block ends where its list does, not past it.
        const QRect list = placed[5].second;
        QVERIFY(placed[3].second.right() <= list.right());
    }
};

QVX_TEST_MAIN(tst_frmDenpyoCopy)
#include "tst_frmdenpyocopy.moc"
