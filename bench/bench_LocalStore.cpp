#include "PropertyListJson.h"

#include "records/LSResponse.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"

#include <QTemporaryDir>

#include <array>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

// Writing and reading a cached property list of 1,000 properties through the
// local store against a bare SQLite insert and select of the same bytes, with
// the same durability settings (write-ahead log, full sync at every commit).
// Every iteration writes a list that differs from the stored one, as a cache
// refresh with new data does (the store skips a write of unchanged bytes).

namespace {

// Two versions of the list that differ in one property's state, written in turns.
const LSResponse &properties(int version)
{
    static const std::array<LSResponse, 2> versions = [] {
        LSResponse first = LSResponse::fromJson(QJsonDocument::fromJson(propertyListJson(1000)).object());
        LSResponse second = first;
        (*second.ls)[500].status = 1 - (*first.ls)[500].status.value_or(0);
        return std::array<LSResponse, 2>{first, second};
    }();
    return versions.at(version % 2);
}

void run(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
}

void storeWriteRead(benchmark::State &state)
{
    QTemporaryDir dir(QStringLiteral("bench-store-XXXXXX"));
    auto store = LocalStore::open(dir.filePath(QStringLiteral("store.db")));
    registerRecordLayouts(*store);
    StoreCollection &cache = store->collection(QStringLiteral("testBox16"));
    const QString key = QStringLiteral("ls_anna");
    int version = 0;
    for (auto _ : state) {
        cache.put(key, properties(++version));
        std::optional<LSResponse> read = cache.get<LSResponse>(key);
        benchmark::DoNotOptimize(read);
    }
}

void bareSqliteWriteRead(benchmark::State &state)
{
    // The very bytes the store writes for the two versions of the list.
    std::array<QByteArray, 2> versions;
    {
        QTemporaryDir dir(QStringLiteral("bench-store-XXXXXX"));
        auto store = LocalStore::open(dir.filePath(QStringLiteral("store.db")));
        registerRecordLayouts(*store);
        for (int version = 0; version < 2; ++version) {
            ValueWriter writer(store->layouts());
            writer.write(properties(version));
            versions.at(version) = writer.takeBytes();
        }
    }

    QTemporaryDir dir(QStringLiteral("bench-sqlite-XXXXXX"));
    sqlite3 *db = nullptr;
    // SQLite's own file system, not the one the store makes the default.
    sqlite3_open_v2(dir.filePath(QStringLiteral("bare.db")).toUtf8().constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, "unix");
    run(db, "PRAGMA locking_mode = EXCLUSIVE");
    run(db, "PRAGMA journal_mode = WAL");
    run(db, "PRAGMA synchronous = FULL");
    run(db, "CREATE TABLE entries (collection TEXT NOT NULL, key NOT NULL, value BLOB NOT NULL,"
            " PRIMARY KEY (collection, key)) WITHOUT ROWID");
    sqlite3_stmt *insert = nullptr;
    sqlite3_stmt *select = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries (collection, key, value) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE collection = ?1 AND key = ?2", -1, &select, nullptr);

    int version = 0;
    for (auto _ : state) {
        const QByteArray &bytes = versions.at(++version % 2);
        sqlite3_bind_text(insert, 1, "testBox16", -1, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, "ls_anna", -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
        if (sqlite3_step(insert) != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db));
        sqlite3_reset(insert);

        sqlite3_bind_text(select, 1, "testBox16", -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, "ls_anna", -1, SQLITE_STATIC);
        if (sqlite3_step(select) != SQLITE_ROW)
            throw std::runtime_error(sqlite3_errmsg(db));
        QByteArray read(static_cast<const char *>(sqlite3_column_blob(select, 0)), sqlite3_column_bytes(select, 0));
        sqlite3_reset(select);
        benchmark::DoNotOptimize(read);
    }
    sqlite3_finalize(insert);
    sqlite3_finalize(select);
    sqlite3_close(db);
}

} // namespace

BENCHMARK(bareSqliteWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(storeWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
