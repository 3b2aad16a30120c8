// Prepared insert and select of 10,000 rows through db::Connection and
// db::Statement, beside the same work through the raw sqlite3 calls. Both
// start from and end in QString, as every caller of the program does, so
// the ratio of each pair is the layer's own overhead.
#include "bench_support.h"

#include "platform/db/Connection.h"
#include "platform/process/ProcessSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kRows = 10000;

const QString kInsert = QStringLiteral(
    "INSERT INTO 顧客テーブル (顧客ID, 顧客名かな, 顧客名漢字, 値引率, メモ) VALUES (?, ?, ?, ?, ?)");
const QString kSelect = QStringLiteral("SELECT * FROM 顧客テーブル ORDER BY 顧客ID");

struct Row {
    QString id, kana, kanji, memo;
    int discount;
};

// Builds the rows once, on the first call, through a static lambda, and every benchmark then
// shares them. Ids are zero-padded to six digits, so i = 42 gives "C000042", and text order by
// 顧客ID matches insertion order. The discount cycles through 0 to 29.
const std::vector<Row> &rows()
{
    static const std::vector<Row> r = [] {
        std::vector<Row> v;
        v.reserve(kRows);
        for (int i = 0; i < kRows; ++i)
            v.push_back({QStringLiteral("C%1").arg(i, 6, 10, QLatin1Char('0')),
                         QStringLiteral("やまだしょうてん%1").arg(i), QStringLiteral("山田商店%1").arg(i),
                         QStringLiteral("メモ %1 行目").arg(i), i % 30});
        return v;
    }();
    return r;
}

QString schema()
{
    // The path is the string literal that the QVX_SCHEMA_SQL macro expands to. If the file cannot
    // be read, qFatal ends the whole run instead of letting a benchmark time an empty database.
    QFile f(QStringLiteral(QVX_SCHEMA_SQL));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read the schema");
    return QString::fromUtf8(f.readAll());
}

// A fresh database in a temporary folder for one benchmark.
struct Fixture {
    // QTemporaryDir deletes the folder and the database in it when the Fixture goes out of scope,
    // so each benchmark starts from a new file.
    QTemporaryDir dir;
    QString path;
    Fixture()
    {
        path = dir.filePath(QStringLiteral("bench.mdb"));
        db::Connection::createFile(path, schema());
    }
};

void layerInsert(db::Connection &c)
{
    // One transaction around all 10,000 inserts, so the loop pays for a single commit, just as
    // rawInsert does with BEGIN IMMEDIATE and COMMIT.
    db::Transaction t(c);
    db::Statement st = c.prepare(kInsert);
    for (const Row &r : rows()) {
        // Resets the one prepared statement on each row so it can be reused without being prepared
        // again.
        st.reset();
        st.bindText(1, r.id).bindText(2, r.kana).bindText(3, r.kanji).bindInt(4, r.discount).bindText(5, r.memo);
        st.exec();
    }
    t.commit();
}

void bindUtf8(sqlite3_stmt *st, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once; utf8 is destroyed when this function
    // returns.
    sqlite3_bind_text(st, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void rawInsert(sqlite3 *db)
{
    // BEGIN IMMEDIATE takes the write lock at the start of the transaction, not at the first
    // insert.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    const QByteArray sql = kInsert.toUtf8();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    for (const Row &r : rows()) {
        sqlite3_reset(st);
        bindUtf8(st, 1, r.id);
        bindUtf8(st, 2, r.kana);
        bindUtf8(st, 3, r.kanji);
        sqlite3_bind_int64(st, 4, r.discount);
        bindUtf8(st, 5, r.memo);
        // A failed step stops the run, so a broken insert cannot pass for a fast one.
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("insert failed: %s", sqlite3_errmsg(db));
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_InsertLayer(benchmark::State &state)
{
    Fixture f;
    auto c = db::Connection::open(f.path);
    // The DELETE runs with the timer paused, so each timed pass inserts all kRows rows into an
    // empty table and only the inserting is measured.
    for (auto _ : state) {
        state.PauseTiming();
        c->exec(QStringLiteral("DELETE FROM 顧客テーブル"));
        state.ResumeTiming();
        layerInsert(*c);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_InsertRaw(benchmark::State &state)
{
    Fixture f;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // FULL synchronous makes the raw COMMIT pay for a full disk sync.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM 顧客テーブル", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        rawInsert(db);
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SelectLayer(benchmark::State &state)
{
    Fixture f;
    auto c = db::Connection::open(f.path);
    // The table is filled once before the loop; each timed pass then prepares the select and reads
    // all 10,000 rows.
    layerInsert(*c);
    // The column names are built once, outside the loop, so looking columns up by name does not
    // also time building these strings.
    const QString id = QStringLiteral("顧客ID"), kanji = QStringLiteral("顧客名漢字"),
                  kana = QStringLiteral("顧客名かな"), discount = QStringLiteral("値引率"),
                  memo = QStringLiteral("メモ");
    for (auto _ : state) {
        db::Statement st = c->prepare(kSelect);
        qint64 sum = 0;
        qsizetype chars = 0;
        while (st.step()) {
            chars += st.text(id).size() + st.text(kanji).size() + st.text(kana).size() + st.text(memo).size();
            sum += st.int64(discount);
        }
        // DoNotOptimize keeps the sums alive, so the compiler cannot drop the column reads whose
        // results would otherwise go unused.
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

QString columnText(sqlite3_stmt *st, int column)
{
    // sqlite3_column_text returns null for a NULL column, which becomes an empty QString. It is
    // called before sqlite3_column_bytes so that the byte count is for the UTF-8 text.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(st, column)) : QString();
}

void BM_SelectRaw(benchmark::State &state)
{
    Fixture f;
    {
        // The layer's connection lives only inside this block, so it is closed before the raw
        // handle opens the same file.
        auto c = db::Connection::open(f.path);
        layerInsert(*c);
    }
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    const QByteArray sql = kSelect.toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
        // The raw code knows its column positions: 顧客ID, かな, 漢字, ..., 値引率, メモ.
        qint64 sum = 0;
        qsizetype chars = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            chars += columnText(st, 0).size() + columnText(st, 2).size() + columnText(st, 1).size()
                     + columnText(st, 10).size();
            // Column 9 is 値引率 in the table's column order; the layer reads the same value by name.
            sum += sqlite3_column_int64(st, 9);
        }
        sqlite3_finalize(st);
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(chars);
    }
    sqlite3_close_v2(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}

} // namespace

BENCHMARK(BM_InsertLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InsertRaw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectRaw)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // As the program's main: the time zone read once, the heap's thresholds.
    process::prepare();
    // Each pair names a layer benchmark and the raw benchmark it is compared with.
    return benchsupport::run(argc, argv, {{"BM_InsertLayer", "BM_InsertRaw"}, {"BM_SelectLayer", "BM_SelectRaw"}});
}
