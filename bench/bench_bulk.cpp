// Three actions a user takes on many selected slips of the main window over
// the 100,000-slip database, each beside a raw baseline that makes the same
// output: the copy of every slip of 全件 to the clipboard (and the memory it
// takes), the deletion of the first 1,000 or 10,000 slips of the list, and
// the paste of a copy of 1,000 slips.
// Everything runs on scratch copies; the shared database stays as generated.
#include "bench_support.h"
#include "gen_benchdb.h"
#include "main_window.h"
#include "raw_slips.h"

#include "TestSupport.h"

#include "core/Globals.h"
#include "core/Startup.h"
#include "mainwindow/commands/ExchangeCommands.h"
#include "mainwindow/commands/RecordDeletion.h"
#include "mainwindow/views/MainListModel.h"
#include "mainwindow/views/MainListView.h"
#include "mainwindow/views/frmMainForm.h"
#include "model/denpyos.h"
#include "platform/db/Connection.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WindowServices.h"
#include "platform/process/ProcessSettings.h"
#include "platform/text/Cp932.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

// --- the copy of 全件 -------------------------------------------------------

testsupport::ProgramFolder &readFolder()
{
    static testsupport::ProgramFolder f(benchdb::largeDatabase());
    f.enter();
    return f;
}

// Every row of the list selected, as Ctrl+A selects them: one range.
void selectFirstRows(frmMainForm &form, int rows)
{
    MainListModel *model = form.lvwList->listModel();
    const QItemSelection all(model->index(0, 0), model->index(rows - 1, model->columnCount() - 1));
    form.lvwList->selectionModel()->select(all, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QByteArray digest(const QString &text)
{
    return QCryptographicHash::hash(
        QByteArrayView(reinterpret_cast<const char *>(text.utf16()), text.size() * qsizetype(sizeof(char16_t))),
        QCryptographicHash::Sha1);
}

QByteArray &oursDigest()
{
    static QByteArray d;
    return d;
}

QByteArray &rawDigest()
{
    static QByteArray d;
    return d;
}

// The program's copy of every slip of 全件 (Ctrl+C, through the edit menu's
// command), from the command until the clipboard holds the text: the
// selection read, every slip read with its lines, the text made and handed
// to the clipboard.
void BM_CopyAllSlips(benchmark::State &state)
{
    // A window of its own for each run (not timed): the deletion's runs
    // open and close the program's one connection between them.
    readFolder();
    frmMainForm form;
    if (!benchmain::openWithAllSlips(form)) {
        state.SkipWithError("start-up refused");
        return;
    }
    selectFirstRows(form, form.lvwList->listModel()->rowCount());
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (auto _ : state) {
        state.PauseTiming();
        clipboard->clear();
        state.ResumeTiming();
        form.mnuCopy->trigger();
    }
    const QString text = clipboard->text();
    state.counters["MB_utf8"] = double(text.toUtf8().size()) / 1e6;
    oursDigest() = digest(text);
    if (!text.contains(QStringLiteral("\r\n%1/伝票番号//").arg(benchdb::kSlips)))
        state.SkipWithError("not every slip copied");
    clipboard->clear();
    form.Form_Unload();
}

// The same text made directly on the engine's calls: one statement over the
// slips and their lines in number order, each value written by hand into
// UTF-8, the whole converted once and handed to the clipboard.
class RawClip {
public:
    QByteArray out;
    QByteArray prefix; // "n/" or "n/明細/j/"

    void key(const char *k)
    {
        out += prefix;
        out += k;
        out += "//";
    }
    void end() { out += "\r\n"; }
    void text(const char *k, sqlite3_stmt *st, int c)
    {
        key(k);
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        if (!std::memchr(p, '\r', size_t(n)) && !std::memchr(p, '\n', size_t(n))) {
            out.append(p, n);
        } else {
            for (int i = 0; i < n; ++i)
                if (p[i] != '\r' && p[i] != '\n')
                    out += p[i];
        }
        end();
    }
    void memo(const char *k, sqlite3_stmt *st, int c)
    {
        key(k);
        const char *p = reinterpret_cast<const char *>(sqlite3_column_text(st, c));
        const int n = sqlite3_column_bytes(st, c);
        if (!std::memchr(p, '\r', size_t(n))) {
            out.append(p, n);
            end();
            return;
        }
        for (int i = 0; i < n; ++i) {
            if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n') {
                out += "<CRLF>";
                ++i;
            } else {
                out += p[i];
            }
        }
        end();
    }
    void whole(const char *k, qint64 v)
    {
        key(k);
        char b[24];
        out.append(b, std::to_chars(b, b + sizeof b, v).ptr - b);
        end();
    }
    void number(const char *k, double v)
    {
        key(k);
        char b[400];
        out.append(b, std::to_chars(b, b + sizeof b, v == 0 ? 0.0 : v, std::chars_format::fixed).ptr - b);
        end();
    }
    void flag(const char *k, sqlite3_stmt *st, int c)
    {
        key(k);
        out += sqlite3_column_int(st, c) ? "True" : "False";
        end();
    }
    // A stored date or time as it stands (the program's own form).
    void stored(const char *k, sqlite3_stmt *st, int c) { text(k, st, c); }
};

QString rawCopyText(sqlite3 *db, int slips)
{
    static const char *const columns[] = {
        "伝票番号", "納期", "顧客ID", "顧客郵便", "顧客所在地１", "顧客所在地２", "顧客名", "顧客部門", "顧客電話",
        "顧客FAX", "明細数", "明細計", "値引率計算", "値引率", "値引金額", "合計", "消費税含", "消費税",
        "合計消費税込み", "見積もり", "見積もり日付", "受注", "受注日付", "納品", "納品日付", "請求", "請求日付",
        "入金", "入金日付", "部門", "担当", "メモ", "作成日付", "更新日付"};
    QByteArray sql = "SELECT ";
    for (const char *c : columns)
        sql += QByteArray("s.") + c + ", ";
    sql += "m.商品ID, m.品番, m.品名, m.単価, m.数量, m.単位, m.金額, m.備考, m.明細番号 FROM 伝票テーブル s "
           "LEFT JOIN 明細テーブル m ON m.伝票番号 = s.伝票番号 ORDER BY s.伝票番号, m.明細番号";
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    RawClip clip;
    clip.out = "Quorvex5\r\nオブジェクト/伝票\r\n件数/" + QByteArray::number(slips) + "\r\n";
    RawClip items;
    QByteArray number;
    qint64 previous = -1;
    int record = 0, lines = 0;
    const auto finishSlip = [&] {
        if (record == 0)
            return;
        clip.prefix = number;
        clip.whole("明細数", lines);
        clip.out += items.out;
        items.out.resize(0);
    };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const qint64 id = sqlite3_column_int64(st, 0);
        if (id != previous) {
            finishSlip();
            previous = id;
            lines = 0;
            number = QByteArray::number(++record) + '/';
            clip.prefix = number;
            clip.whole("伝票番号", id);
            clip.stored("納期", st, 1);
            for (int c = 2; c <= 9; ++c)
                clip.text(columns[c], st, c);
            clip.whole("明細計", sqlite3_column_int64(st, 11));
            clip.flag("値引率計算", st, 12);
            clip.whole("値引率", sqlite3_column_int64(st, 13));
            clip.whole("値引金額", sqlite3_column_int64(st, 14));
            clip.whole("合計", sqlite3_column_int64(st, 15));
            clip.flag("消費税含", st, 16);
            clip.whole("消費税", sqlite3_column_int64(st, 17));
            clip.whole("合計消費税込み", sqlite3_column_int64(st, 18));
            for (int c = 19; c <= 27; c += 2) {
                clip.flag(columns[c], st, c);
                clip.stored(columns[c + 1], st, c + 1);
            }
            clip.text("部門", st, 29);
            clip.text("担当", st, 30);
            clip.memo("メモ", st, 31);
            clip.stored("作成日付", st, 32);
            clip.stored("更新日付", st, 33);
        }
        if (sqlite3_column_type(st, 42) == SQLITE_NULL)
            continue;
        items.prefix = number + "明細/" + QByteArray::number(++lines) + '/';
        items.text("商品ID", st, 34);
        items.text("品番", st, 35);
        items.text("品名", st, 36);
        items.number("単価", sqlite3_column_double(st, 37));
        items.number("数量", sqlite3_column_double(st, 38));
        items.text("単位", st, 39);
        items.whole("金額", sqlite3_column_int64(st, 40));
        items.text("備考", st, 41);
    }
    finishSlip();
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return {};
    return QString::fromUtf8(clip.out);
}

void BM_CopyAllSlips_Raw(benchmark::State &state)
{
    sqlite3 *db = rawslips::openReadOnly(readFolder().databasePath());
    QClipboard *clipboard = QGuiApplication::clipboard();
    for (auto _ : state) {
        state.PauseTiming();
        clipboard->clear();
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        clipboard->setText(rawCopyText(db, benchdb::kSlips));
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    rawDigest() = digest(clipboard->text());
    clipboard->clear();
}

// In the child: 全件 listed and selected; the resident memory then, the
// peak during the copy (the kernel's peak mark is reset just before it) and
// the size of the text in memory.
int copyMemoryChild(const QString &folderPath)
{
    setProgramFolder(folderPath);
    QDir::setCurrent(folderPath);
    frmMainForm form;
    if (!benchmain::openWithAllSlips(form))
        return 1;
    selectFirstRows(form, form.lvwList->listModel()->rowCount());
    const qint64 before = benchsupport::statusBytes("VmRSS:");
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        return 1;
    clear.close();
    form.mnuCopy->trigger();
    const qint64 peak = benchsupport::statusBytes("VmHWM:");
    const qint64 textBytes = QGuiApplication::clipboard()->text().size() * qint64(sizeof(char16_t));
    const QByteArray line = "before " + QByteArray::number(before) + " peak " + QByteArray::number(peak) + " text "
                            + QByteArray::number(textBytes) + "\n";
    fwrite(line.constData(), 1, size_t(line.size()), stdout);
    fflush(stdout);
    QGuiApplication::clipboard()->clear();
    form.Form_Unload();
    return 0;
}

// A fresh process with 全件 listed and selected: how much its peak resident
// memory grows during the copy, against the size of the text in memory
// (UTF-16; target: at most 1.5 times).
void BM_CopyAllSlips_PeakMemory(benchmark::State &state)
{
    testsupport::ProgramFolder own(benchdb::largeDatabase());
    QList<QByteArray> words;
    for (auto _ : state) {
        const QByteArray output = benchsupport::runChild(
            {QCoreApplication::applicationFilePath(), QStringLiteral("--qvx-copy-memory-child=") + own.path()});
        words = output.trimmed().split(' ');
    }
    const double before = words.value(1).toDouble(), peak = words.value(3).toDouble();
    const double text = words.value(5).toDouble();
    if (before <= 0 || text <= 0) {
        state.SkipWithError("the child did not copy");
        return;
    }
    state.counters["MB_before"] = before / 1e6;
    state.counters["MB_peak"] = peak / 1e6;
    state.counters["MB_text"] = text / 1e6;
    state.counters["growth_over_text"] = (peak - before) / text;
}

// --- the deletion of selected slips -------------------------------------------

// What a deletion leaves: the slips, the sum of their numbers, the lines.
struct Remains {
    qint64 slips = -1, idSum = -1, lines = -1;
    bool operator==(const Remains &) const = default;
};

Remains remains(sqlite3 *db)
{
    Remains r;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT (SELECT COUNT(*) FROM 伝票テーブル), (SELECT SUM(伝票番号) FROM 伝票テーブル), "
                       "(SELECT COUNT(*) FROM 明細テーブル)",
                       -1, &st, nullptr);
    if (sqlite3_step(st) == SQLITE_ROW)
        r = {sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int64(st, 2)};
    sqlite3_finalize(st);
    return r;
}

std::map<int, Remains> &oursRemains()
{
    static std::map<int, Remains> m;
    return m;
}

std::map<int, Remains> &rawRemains()
{
    static std::map<int, Remains> m;
    return m;
}

// The program's deletion of the first n slips of 全件 (in a fresh copy of
// the database each time, not timed), from the delete command, its question
// answered Yes, until the list is shown again and painted: every slip read
// and deleted with its lines, the transaction committed to disk, 全件 listed
// again. (Answering the question takes no time here.)
void BM_DeleteSlips(benchmark::State &state)
{
    const int n = int(state.range(0));
    Remains left;
    for (auto _ : state) {
        testsupport::ProgramFolder folder(benchdb::largeDatabase());
        folder.enter();
        frmMainForm form;
        if (!benchmain::openWithAllSlips(form)) {
            state.SkipWithError("start-up refused");
            return;
        }
        selectFirstRows(form, n);
        benchsupport::PaintCounter painted;
        form.lvwList->viewport()->installEventFilter(&painted);
        QElapsedTimer clock;
        clock.start();
        DeleteRecordsCommand(form);
        painted.waitForPaint();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        form.lvwList->viewport()->removeEventFilter(&painted);
        if (painted.paints == 0 || form.lvwList->rowCountShown() != benchdb::kSlips - n)
            state.SkipWithError("the list was not shown again without the slips");
        left = remains(connection().handle());
        form.Form_Unload();
        CloseDatabase();
    }
    oursRemains()[n] = left;
    state.counters["slips"] = n;
}

// The same deletion directly on the engine's calls, on a fresh copy each
// time: one transaction; per slip a savepoint, the slip's row read (every
// column; the program reads no lines either), the row and the lines deleted,
// the savepoint released; the commit; then the list's slips counted (the
// list's check against the count that asks first) and its rows read again as
// the list keeps them. Every statement of the loop is prepared once for the
// run, as the program prepares them.
void BM_DeleteSlips_Raw(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString order = QStringLiteral("伝票テーブル.伝票番号");
    const QByteArray listSql = denpyos::listStatement(QString(), QString(), order).toUtf8();
    const QString countSql = denpyos::countStatement(QString(), QString(), order);
    std::vector<rawslips::Row> rows;
    rows.reserve(size_t(benchdb::kSlips));
    Remains left;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QVX.MDB"));
        QFile::copy(benchdb::largeDatabase(), path);
        sqlite3 *db = rawslips::openForWriting(path);
        // The slips the list shows first, as selected in the window.
        rawslips::load(db, listSql, rows);
        std::vector<qint32> ids;
        for (int i = 0; i < n; ++i)
            ids.push_back(rows[size_t(i)].id);

        QElapsedTimer clock;
        clock.start();
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *slip = rawslips::prepare(db, QStringLiteral("SELECT * FROM 伝票テーブル WHERE 伝票番号 = ?"));
        sqlite3_stmt *deleteSlip = rawslips::prepare(db, QStringLiteral("DELETE FROM 伝票テーブル WHERE 伝票番号 = ?"));
        sqlite3_stmt *deleteLines = rawslips::prepare(db, QStringLiteral("DELETE FROM 明細テーブル WHERE 伝票番号 = ?"));
        sqlite3_stmt *savepoint = rawslips::prepare(db, QStringLiteral("SAVEPOINT part"));
        sqlite3_stmt *release = rawslips::prepare(db, QStringLiteral("RELEASE part"));
        const auto readAll = [](sqlite3_stmt *st) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(st); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(st, c));
            }
            sqlite3_reset(st);
        };
        for (qint32 id : ids) {
            rawslips::run(db, savepoint);
            sqlite3_bind_int(slip, 1, id);
            readAll(slip);
            for (sqlite3_stmt *st : {deleteSlip, deleteLines}) {
                sqlite3_bind_int(st, 1, id);
                rawslips::run(db, st);
            }
            rawslips::run(db, release);
        }
        for (sqlite3_stmt *st : {slip, deleteSlip, deleteLines, savepoint, release})
            sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_stmt *count = rawslips::prepare(db, countSql);
        if (sqlite3_step(count) != SQLITE_ROW || sqlite3_column_int(count, 0) != benchdb::kSlips - n)
            state.SkipWithError("the slips were not counted");
        sqlite3_finalize(count);
        rawslips::load(db, listSql, rows);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (rows.size() != size_t(benchdb::kSlips - n))
            state.SkipWithError("the slips were not deleted");
        left = remains(db);
        sqlite3_close(db);
    }
    rawRemains()[n] = left;
    state.counters["slips"] = n;
}

// --- the paste of copied slips -----------------------------------------------

constexpr int kPastedSlips = 1000;

// The program's copy of the first 1,000 slips of 全件 (made once, not timed):
// the text a user copies from one window and pastes in another.
const QString &copiedSlips()
{
    static const QString text = [] {
        readFolder();
        frmMainForm form;
        if (!benchmain::openWithAllSlips(form))
            return QString();
        selectFirstRows(form, kPastedSlips);
        form.mnuCopy->trigger();
        const QString copied = QGuiApplication::clipboard()->text();
        QGuiApplication::clipboard()->clear();
        form.Form_Unload();
        CloseDatabase();
        return copied;
    }();
    return text;
}

// The processor time of the process so far: the paste's time is mostly its
// waits for the disk, which this leaves out.
double processorSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// What a paste leaves: the newest 1,000 slips and their lines, every column
// but 作成日付 (the time of the paste, which must be set), the counts and
// the slip-number counter, as one digest.
QByteArray pastedDigest(sqlite3 *db)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    bool stamped = true;
    const auto add = [&](const char *sql) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (std::strcmp(sqlite3_column_name(st, c), "作成日付") == 0) {
                    stamped = stamped && sqlite3_column_type(st, c) == SQLITE_TEXT;
                    continue;
                }
                const int type = sqlite3_column_type(st, c);
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(&type), sizeof type));
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_blob(st, c)),
                                            sqlite3_column_bytes(st, c)));
            }
        }
        sqlite3_finalize(st);
    };
    add("SELECT * FROM 伝票テーブル ORDER BY 伝票番号 DESC LIMIT 1000");
    add("SELECT * FROM 明細テーブル WHERE 伝票番号 IN (SELECT 伝票番号 FROM 伝票テーブル ORDER BY 伝票番号 DESC "
        "LIMIT 1000) ORDER BY 伝票番号, 明細番号");
    add("SELECT (SELECT COUNT(*) FROM 伝票テーブル), (SELECT COUNT(*) FROM 明細テーブル), "
        "(SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = 'CurrentDenpyoID')");
    return stamped ? hash.result() : QByteArray("作成日付 missing");
}

QByteArray &oursPasted()
{
    static QByteArray d;
    return d;
}

QByteArray &rawPasted()
{
    static QByteArray d;
    return d;
}

// The program's paste of the 1,000 copied slips into the slip list of the
// shown main window (in a fresh copy of the database each time, not timed),
// through the paste command's own path, from the command until the last
// slip is stored and the user told: the clipboard's text read and checked
// behind the busy pointer and then the progress window, each slip numbered
// and saved in its own transaction (the list's showing again afterwards is
// not timed: it is 全件's own figure).
void BM_PasteSlips(benchmark::State &state)
{
    const QString &text = copiedSlips();
    if (text.isEmpty()) {
        state.SkipWithError("nothing copied");
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    QByteArray pasted;
    double cpu = 0;
    for (auto _ : state) {
        testsupport::ProgramFolder folder(benchdb::largeDatabase());
        folder.enter();
        frmMainForm form;
        if (!benchmain::openWithAllSlips(form)) {
            state.SkipWithError("start-up refused");
            return;
        }
        clipboard->setText(text);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processorSeconds();
        QString first;
        const bool stored = PasteRecords(form, &first);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpu += processorSeconds() - cpuStart;
        if (!stored || first.isEmpty())
            state.SkipWithError("the slips were not pasted");
        pasted = pastedDigest(connection().handle());
        clipboard->clear();
        form.Form_Unload();
        CloseDatabase();
    }
    oursPasted() = pasted;
    state.counters["slips"] = kPastedSlips;
    state.counters["cpu_ms"] = cpu * 1e3 / double(state.iterations());
}

// A slip of the text, its values as views of it; the keys a paste takes.
enum PlainKey {
    kNouki, kCustomerID, kPost, kAddress1, kAddress2, kName, kBumon, kPhone, kFax, kLineCount, kLineSum,
    kRateOn, kRate, kDiscount, kTotal, kTaxIn, kTax, kTotalWithTax, kStaffBumon, kStaff, kMemo, kPlainKeys
};
enum PlainLineKey { kItemID, kItemNumber, kItemName, kPrice, kQuantity, kUnit, kAmount, kNote, kPlainLineKeys };

struct PlainSlip {
    std::array<std::optional<QStringView>, kPlainKeys> values;
    std::vector<std::array<std::optional<QStringView>, kPlainLineKeys>> lines;
};

// The text read plainly: its lines split at CR LF, each "n/key//value" put
// in its slip by the key's place, a slip's line items by "明細/j/key".
// Empty when the text is no copy of slips.
std::vector<PlainSlip> plainSlips(const QString &text)
{
    static const QHash<QStringView, int> keys = [] {
        QHash<QStringView, int> k;
        const char16_t *const names[] = {u"納期", u"顧客ID", u"顧客郵便", u"顧客所在地１", u"顧客所在地２", u"顧客名",
                                         u"顧客部門", u"顧客電話", u"顧客FAX", u"明細数", u"明細計", u"値引率計算",
                                         u"値引率", u"値引金額", u"合計", u"消費税含", u"消費税", u"合計消費税込み",
                                         u"部門", u"担当", u"メモ"};
        for (int i = 0; i < kPlainKeys; ++i)
            k.insert(QStringView(names[i]), i);
        return k;
    }();
    static const QHash<QStringView, int> lineKeys = [] {
        QHash<QStringView, int> k;
        const char16_t *const names[] = {u"商品ID", u"品番", u"品名", u"単価", u"数量", u"単位", u"金額", u"備考"};
        for (int i = 0; i < kPlainLineKeys; ++i)
            k.insert(QStringView(names[i]), i);
        return k;
    }();
    const QList<QStringView> lines = QStringView(text).split(u"\r\n");
    if (lines.size() < 3 || lines[0] != u"Quorvex5" || lines[1] != u"オブジェクト/伝票" || !lines[2].startsWith(u"件数/"))
        return {};
    bool ok = false;
    const int count = lines[2].mid(3).toInt(&ok);
    if (!ok || count < 0 || count > lines.size() - 3)
        return {};
    std::vector<PlainSlip> slips(static_cast<size_t>(count));
    for (qsizetype i = 3; i < lines.size(); ++i) {
        const QStringView line = lines[i];
        const qsizetype slash = line.indexOf(u'/');
        if (slash < 0)
            continue;
        const int number = line.left(slash).toInt(&ok);
        const qsizetype separator = line.indexOf(u"//");
        if (!ok || separator < slash)
            return {};
        if (number < 1 || number > count)
            continue;
        PlainSlip &slip = slips[size_t(number - 1)];
        const QStringView key = line.mid(slash + 1, separator - slash - 1);
        const QStringView value = line.mid(separator + 2);
        if (key.startsWith(u"明細/")) {
            const qsizetype end = key.indexOf(u'/', 3);
            const int j = end < 0 ? 0 : key.mid(3, end - 3).toInt(&ok);
            const auto field = end < 0 ? lineKeys.end() : lineKeys.find(key.mid(end + 1));
            if (!ok || j < 1 || j > 32767 || field == lineKeys.end())
                continue;
            if (slip.lines.size() < size_t(j))
                slip.lines.resize(size_t(j));
            auto &place = slip.lines[size_t(j - 1)][size_t(*field)];
            if (place)
                return {};
            place = value;
            continue;
        }
        const auto field = keys.find(key);
        if (field == keys.end())
            continue;
        auto &place = slip.values[size_t(*field)];
        if (place)
            return {};
        place = value;
    }
    return slips;
}

// Blanks as a typed text has them: spaces, half- and full-width.
bool blank(QChar c)
{
    return c == u' ' || c == u'\u3000';
}

QStringView withoutBlanks(QStringView v)
{
    while (!v.isEmpty() && blank(v.front()))
        v = v.mid(1);
    while (!v.isEmpty() && blank(v.back()))
        v.chop(1);
    return v;
}

// The slips of a plain reading stored as the paste stores them, on the
// engine's calls: per slip the counter read for its number, then in one
// transaction the number checked free, the slip and its lines inserted and
// the counter raised, committed to disk. The statements are prepared as
// often as the program prepares them (the slip's per slip, the lines' once).
// False when a value does not convert.
bool storePlainly(sqlite3 *db, const std::vector<PlainSlip> &slips)
{
    const auto bindText = [](sqlite3_stmt *st, int i, std::optional<QStringView> value) {
        const QStringView v = value ? withoutBlanks(*value) : QStringView();
        if (v.isEmpty()) {
            sqlite3_bind_null(st, i);
            return;
        }
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(st, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    };
    bool converted = true;
    const auto whole = [&](std::optional<QStringView> value, int min, int max) {
        if (!value)
            return 0;
        bool ok = false;
        const int v = withoutBlanks(*value).toInt(&ok);
        converted = converted && ok && v >= min && v <= max;
        return ok ? v : 0;
    };
    const auto number = [&](std::optional<QStringView> value) {
        if (!value)
            return 0.0;
        bool ok = false;
        const double v = withoutBlanks(*value).toDouble(&ok);
        converted = converted && ok && std::isfinite(v);
        return ok ? v : 0.0;
    };
    const auto flag = [&](std::optional<QStringView> value) {
        if (!value)
            return 0;
        const QStringView v = withoutBlanks(*value);
        const bool on = v.compare(u"True", Qt::CaseInsensitive) == 0;
        converted = converted && (on || v.compare(u"False", Qt::CaseInsensitive) == 0);
        return on ? 1 : 0;
    };
    const auto day = [&](sqlite3_stmt *st, int i, std::optional<QStringView> value) {
        int y = 1899, m = 12, d = 30;
        if (value) {
            const QList<QStringView> parts = withoutBlanks(*value).split(u'/');
            bool ok[3] = {};
            if (parts.size() == 3) {
                y = parts[0].toInt(&ok[0]);
                m = parts[1].toInt(&ok[1]);
                d = parts[2].toInt(&ok[2]);
            }
            converted = converted && ok[0] && ok[1] && ok[2] && QDate(y, m, d).isValid();
        }
        char b[16];
        std::snprintf(b, sizeof b, "%04d/%02d/%02d", y, m, d);
        sqlite3_bind_text(st, i, b, 10, SQLITE_TRANSIENT);
    };
    const QString slipSql = QStringLiteral(
        "INSERT INTO 伝票テーブル (伝票番号, 納期, 顧客ID, 顧客郵便, 顧客所在地１, 顧客所在地２, 顧客名, 顧客部門, "
        "顧客電話, 顧客FAX, 明細数, 明細計, 値引率計算, 値引率, 値引金額, 合計, 消費税含, 消費税, 合計消費税込み, "
        "見積もり, 見積もり日付, 受注, 受注日付, 納品, 納品日付, 請求, 請求日付, 入金, 入金日付, 部門, 担当, メモ, "
        "作成日付, 更新日付) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?)");
    const QString counterSql = QStringLiteral("SELECT 数値型データ FROM 基本情報テーブル WHERE 基本情報ID = ?");
    const QString raiseSql = QStringLiteral("UPDATE 基本情報テーブル SET 数値型データ = ? WHERE 基本情報ID = ?");
    const auto counter = [&] {
        sqlite3_stmt *st = rawslips::prepare(db, counterSql);
        sqlite3_bind_text(st, 1, "CurrentDenpyoID", -1, SQLITE_STATIC);
        const qint64 value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return value;
    };
    sqlite3_stmt *begin = rawslips::prepare(db, QStringLiteral("BEGIN IMMEDIATE"));
    sqlite3_stmt *commit = rawslips::prepare(db, QStringLiteral("COMMIT"));
    sqlite3_stmt *deleteLines = rawslips::prepare(db, QStringLiteral("DELETE FROM 明細テーブル WHERE (伝票番号 = ?)"));
    sqlite3_stmt *insertLine = rawslips::prepare(
        db, QStringLiteral("INSERT INTO 明細テーブル (伝票番号, 明細番号, 商品ID, 品番, 品名, 単価, 数量, 単位, 金額, 備考) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    // Every value is converted before anything is stored, as a paste that
    // does not convert stores nothing: here the slips' line counts and their
    // numbers, the rest on the way (the copy's own text converts).
    for (const PlainSlip &slip : slips) {
        const int lines = whole(slip.values[kLineCount], 0, 32767);
        if (int(slip.lines.size()) < lines)
            return false;
        for (int j = 0; j < lines; ++j) {
            const auto &line = slip.lines[size_t(j)];
            if (std::none_of(line.begin(), line.end(), [](const auto &v) { return v.has_value(); }))
                return false;
        }
    }
    for (const PlainSlip &slip : slips) {
        const qint32 id = qint32(counter() + 1);
        rawslips::run(db, begin);
        sqlite3_stmt *exists = rawslips::prepare(db, QStringLiteral("SELECT 1 FROM 伝票テーブル WHERE (伝票番号 = ?)"));
        sqlite3_bind_int(exists, 1, id);
        const bool taken = sqlite3_step(exists) == SQLITE_ROW;
        sqlite3_finalize(exists);
        if (taken)
            return false;
        const int lines = whole(slip.values[kLineCount], 0, 32767);
        sqlite3_stmt *insert = rawslips::prepare(db, slipSql);
        int i = 0;
        sqlite3_bind_int(insert, ++i, id);
        day(insert, ++i, slip.values[kNouki]);
        for (int k = kCustomerID; k <= kFax; ++k)
            bindText(insert, ++i, slip.values[size_t(k)]);
        // 明細数 as the program stores it for a slip it never loaded (nothing
        // reads it back).
        sqlite3_bind_int(insert, ++i, 0);
        sqlite3_bind_int(insert, ++i, whole(slip.values[kLineSum], INT_MIN, INT_MAX));
        sqlite3_bind_int(insert, ++i, flag(slip.values[kRateOn]));
        sqlite3_bind_int(insert, ++i, whole(slip.values[kRate], -32768, 32767));
        sqlite3_bind_int(insert, ++i, whole(slip.values[kDiscount], INT_MIN, INT_MAX));
        sqlite3_bind_int(insert, ++i, whole(slip.values[kTotal], INT_MIN, INT_MAX));
        sqlite3_bind_int(insert, ++i, flag(slip.values[kTaxIn]));
        sqlite3_bind_int(insert, ++i, whole(slip.values[kTax], INT_MIN, INT_MAX));
        sqlite3_bind_int(insert, ++i, whole(slip.values[kTotalWithTax], INT_MIN, INT_MAX));
        // A pasted slip starts at no stage.
        for (int s = 0; s < 5; ++s) {
            sqlite3_bind_int(insert, ++i, 0);
            sqlite3_bind_null(insert, ++i);
        }
        bindText(insert, ++i, slip.values[kStaffBumon]);
        bindText(insert, ++i, slip.values[kStaff]);
        QString memo = slip.values[kMemo] ? slip.values[kMemo]->toString() : QString();
        memo.replace(QStringLiteral("<CRLF>"), QStringLiteral("\r\n"));
        qsizetype end = memo.size();
        while (end > 0 && blank(memo.at(end - 1)))
            --end;
        const QByteArray memoUtf8 = memo.left(end).toUtf8();
        if (memoUtf8.isEmpty())
            sqlite3_bind_null(insert, ++i);
        else
            sqlite3_bind_text(insert, ++i, memoUtf8.constData(), int(memoUtf8.size()), SQLITE_TRANSIENT);
        const QByteArray stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")).toUtf8();
        sqlite3_bind_text(insert, ++i, stamp.constData(), int(stamp.size()), SQLITE_TRANSIENT);
        sqlite3_bind_null(insert, ++i);
        rawslips::run(db, insert);
        sqlite3_finalize(insert);
        sqlite3_bind_int(deleteLines, 1, id);
        rawslips::run(db, deleteLines);
        for (int j = 0; j < lines; ++j) {
            const auto &line = slip.lines[size_t(j)];
            int k = 0;
            sqlite3_bind_int(insertLine, ++k, id);
            sqlite3_bind_int(insertLine, ++k, j + 1);
            bindText(insertLine, ++k, line[kItemID]);
            bindText(insertLine, ++k, line[kItemNumber]);
            bindText(insertLine, ++k, line[kItemName]);
            sqlite3_bind_double(insertLine, ++k, number(line[kPrice]));
            sqlite3_bind_double(insertLine, ++k, number(line[kQuantity]));
            bindText(insertLine, ++k, line[kUnit]);
            sqlite3_bind_int(insertLine, ++k, whole(line[kAmount], INT_MIN, INT_MAX));
            bindText(insertLine, ++k, line[kNote]);
            rawslips::run(db, insertLine);
        }
        if (counter() < id) {
            sqlite3_stmt *raise = rawslips::prepare(db, raiseSql);
            sqlite3_bind_int(raise, 1, id);
            sqlite3_bind_text(raise, 2, "CurrentDenpyoID", -1, SQLITE_STATIC);
            rawslips::run(db, raise);
            sqlite3_finalize(raise);
        }
        if (!converted) {
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
        rawslips::run(db, commit);
    }
    for (sqlite3_stmt *st : {begin, commit, deleteLines, insertLine})
        sqlite3_finalize(st);
    return true;
}

// The same paste directly: the clipboard's text read plainly (converted to
// the characters the database keeps, as typed text is, then split), every
// slip's values converted and bound, each slip inserted in its own
// transaction as the program does, into a fresh copy each time.
void BM_PasteSlips_Raw(benchmark::State &state)
{
    const QString &text = copiedSlips();
    if (text.isEmpty()) {
        state.SkipWithError("nothing copied");
        return;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    QByteArray pasted;
    double cpu = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("QVX.MDB"));
        QFile::copy(benchdb::largeDatabase(), path);
        sqlite3 *db = rawslips::openForWriting(path);
        clipboard->setText(text);
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = processorSeconds();
        const std::vector<PlainSlip> slips = plainSlips(text::toCp932Form(clipboard->text()));
        const bool stored = !slips.empty() && storePlainly(db, slips);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        cpu += processorSeconds() - cpuStart;
        if (!stored || slips.size() != size_t(kPastedSlips))
            state.SkipWithError("the slips were not pasted");
        pasted = pastedDigest(db);
        clipboard->clear();
        sqlite3_close(db);
    }
    rawPasted() = pasted;
    state.counters["slips"] = kPastedSlips;
    state.counters["cpu_ms"] = cpu * 1e3 / double(state.iterations());
}

} // namespace

BENCHMARK(BM_CopyAllSlips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopyAllSlips_Raw)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_CopyAllSlips_PeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(1);
BENCHMARK(BM_DeleteSlips)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_DeleteSlips_Raw)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PasteSlips)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_PasteSlips_Raw)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

int main(int argc, char **argv)
{
    // As the program's main: the time zone read once, the heap's thresholds.
    process::prepare();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const char *childFlag = "--qvx-copy-memory-child=";
    const bool child = argc == 2 && std::strncmp(argv[1], childFlag, std::strlen(childFlag)) == 0;
    QApplication app(argc, argv);
    ui::installWindowServices();
    QApplication::setApplicationName(QStringLiteral("Quorvex5"));
    // The soft limit's and the deletion's questions are answered Yes.
    ui::setMessageResponder([](const ui::MessageRequest &) { return ui::Answer::Yes; });
    if (child)
        return copyMemoryChild(QString::fromLocal8Bit(argv[1] + std::strlen(childFlag)));
    const int rc = benchsupport::run(argc, argv,
                                     {{"BM_CopyAllSlips", "BM_CopyAllSlips_Raw"},
                                      {"BM_DeleteSlips/1000", "BM_DeleteSlips_Raw/1000"},
                                      {"BM_DeleteSlips/10000", "BM_DeleteSlips_Raw/10000"},
                                      {"BM_PasteSlips", "BM_PasteSlips_Raw"}});
    // Same work, same output: a figure whose output differs from its raw
    // twin's is no figure.
    bool same = true;
    if (!oursDigest().isEmpty() && !rawDigest().isEmpty()) {
        const bool equal = oursDigest() == rawDigest();
        std::printf("clipboard texts of ours and raw: %s\n", equal ? "the same" : "DIFFERENT");
        same = same && equal;
    }
    for (const auto &[n, ours] : oursRemains()) {
        const auto raw = rawRemains().find(n);
        if (raw == rawRemains().end())
            continue;
        const bool equal = ours == raw->second;
        std::printf("deletion of %d slips, what is left in ours and raw: %s (%lld slips, %lld lines)\n", n,
                    equal ? "the same" : "DIFFERENT", static_cast<long long>(ours.slips),
                    static_cast<long long>(ours.lines));
        same = same && equal;
    }
    if (!oursPasted().isEmpty() && !rawPasted().isEmpty()) {
        const bool equal = oursPasted() == rawPasted();
        std::printf("paste of %d slips, the pasted slips, their lines and the counter in ours and raw: %s\n",
                    kPastedSlips, equal ? "the same" : "DIFFERENT");
        same = same && equal;
    }
    return same ? rc : 1;
}
