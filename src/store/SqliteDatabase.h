#pragma once

#include "store/SqliteStatement.h"
#include "store/StoreKey.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// The store's database file: one table of (collection, key, encoded value).
// Every write is durable once its call (or its enclosing transaction) completes:
// write-ahead log with a full sync at every commit, unless a transaction asks for the
// lighter sync (survives the app's death; after a power loss it may be lost).
class SqliteDatabase
{
public:
    struct Entry {
        StoreKey key;
        QByteArray value;
    };

    // Opens the database at `path`, creating it (readable by the owner only) when
    // missing. Throws StoreError naming the file when it cannot be opened or is held by
    // another process, StoreDamaged when it is not a database or fails its quick check;
    // such a file is left as it was.
    explicit SqliteDatabase(const QString &path);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    QList<Entry> entries(const QString &collection);
    void put(const QString &collection, const StoreKey &key, const QByteArray &value);
    void remove(const QString &collection, const StoreKey &key);
    void clear(const QString &collection);

    // `fullSync` false: this transaction's commit does not wait for the disk.
    void begin(bool fullSync = true);
    void commit();
    void rollback();

private:
    struct Closer {
        void operator()(sqlite3 *db) const;
    };

    void setUp();
    // SQLite's call after each commit: carries the log over into the file when it has grown.
    static int afterWalCommit(void *self, sqlite3 *db, const char *name, int walPages);
    void runOnce(const char *sql);
    void bindKey(SqliteStatement &statement, int index, const StoreKey &key);
    void useSync(bool full);
    // Before a write: one outside a transaction commits with the full sync.
    void syncWriteOnItsOwn();

    QString m_path;
    std::unique_ptr<sqlite3, Closer> m_db;
    std::unique_ptr<SqliteStatement> m_select;
    std::unique_ptr<SqliteStatement> m_put;
    std::unique_ptr<SqliteStatement> m_remove;
    std::unique_ptr<SqliteStatement> m_clear;
    std::unique_ptr<SqliteStatement> m_begin;
    std::unique_ptr<SqliteStatement> m_commit;
    std::unique_ptr<SqliteStatement> m_rollback;
    std::unique_ptr<SqliteStatement> m_fullSync;
    std::unique_ptr<SqliteStatement> m_lightSync;
    bool m_lightTransaction = false; // the running transaction commits with the lighter sync
    bool m_fullSyncSet = true;       // the level of sync SQLite is set to
};
