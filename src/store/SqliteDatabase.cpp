#include "store/SqliteDatabase.h"

#include "store/StoreDamaged.h"
#include "store/WalFrameVfs.h"
#include "utilities/Console.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

constexpr int busyTimeoutMs = 2000;
// When the write-ahead log is carried over into the file (a checkpoint, which waits for
// the disk twice): after a durable commit once the log holds this many pages (SQLite's
// own default), after a commit with the lighter sync only once it holds far more. A
// re-send commits once per entry with the lighter sync; its pages are carried over by the
// next durable commit instead of several times during the run.
constexpr int checkpointPages = 1000;
constexpr int lightCheckpointPages = 8192;
// Once carried over, the log is cut back to this size instead of keeping its largest.
constexpr char walSizeLimit[] = "PRAGMA journal_size_limit = 4194304";
constexpr QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

QString openError(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot open the local store \"%1\": %2").arg(path, reason);
}

// A new store file starts readable by its owner only; SQLite gives its -wal file the same mode.
void createOwnerOnly(const QString &path)
{
    if (QFileInfo::exists(path))
        return;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
        throw StoreError(openError(path, file.errorString()));
}

void restrictToOwner(const QString &path)
{
    if (QFileInfo::exists(path) && QFile::permissions(path) != ownerOnly && !QFile::setPermissions(path, ownerOnly))
        console::print(QStringLiteral("Could not make \"%1\" readable by its owner only.").arg(path));
}

} // namespace

int SqliteDatabase::afterWalCommit(void *self, sqlite3 *db, const char *name, int walPages)
{
    const bool light = static_cast<SqliteDatabase *>(self)->m_lightTransaction;
    if (walPages >= (light ? lightCheckpointPages : checkpointPages))
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK; // a checkpoint that could not run is tried again after the next commit
}

void SqliteDatabase::Closer::operator()(sqlite3 *db) const
{
    sqlite3_close_v2(db);
}

SqliteDatabase::SqliteDatabase(const QString &path) : m_path(path)
{
    createOwnerOnly(path);
    useWalFrameVfs();
    sqlite3 *db = nullptr;
    const int code =
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    m_db.reset(db);
    if (code != SQLITE_OK)
        throw StoreError(openError(path, QString::fromUtf8(sqlite3_errstr(code))));
    try {
        setUp();
    } catch (const StoreDamaged &error) {
        throw StoreDamaged(openError(path, QString::fromUtf8(error.what())));
    } catch (const StoreError &error) {
        throw StoreError(openError(path, QString::fromUtf8(error.what())));
    }
}

SqliteDatabase::~SqliteDatabase() = default;

void SqliteDatabase::setUp()
{
    sqlite3_busy_timeout(m_db.get(), busyTimeoutMs);
    // One process at a time: a second app instance with its own view of the
    // collections would overwrite entries it does not know of.
    runOnce("PRAGMA locking_mode = EXCLUSIVE");
    // Reading the schema tells a database from any other file without writing to it.
    runOnce("SELECT count(*) FROM sqlite_schema");
    // A crash or a bad disk can leave broken pages that only show when they are read.
    {
        SqliteStatement check(m_db.get(), "PRAGMA quick_check");
        const QString verdict = check.next() ? check.columnText(0) : QStringLiteral("no verdict");
        check.reset();
        if (verdict != u"ok")
            throw StoreDamaged(QStringLiteral("the file is damaged (%1)").arg(verdict));
    }

    restrictToOwner(m_path);
    {
        SqliteStatement journal(m_db.get(), "PRAGMA journal_mode = WAL");
        if (!journal.next() || journal.columnText(0) != u"wal")
            throw StoreError(QStringLiteral("the write-ahead log cannot be used"));
        journal.reset();
    }
    runOnce("PRAGMA synchronous = FULL");
    runOnce("BEGIN EXCLUSIVE"); // takes the file for this process
    runOnce("CREATE TABLE IF NOT EXISTS entries ("
            " collection TEXT NOT NULL,"
            " key NOT NULL," // no declared type: integer and text keys are kept as they are
            " value BLOB NOT NULL,"
            " PRIMARY KEY (collection, key)) WITHOUT ROWID");
    runOnce("COMMIT");
    runOnce(walSizeLimit);
    sqlite3_wal_hook(m_db.get(), &SqliteDatabase::afterWalCommit, this);
    restrictToOwner(m_path + QStringLiteral("-wal"));
    restrictToOwner(m_path + QStringLiteral("-shm"));

    m_select = std::make_unique<SqliteStatement>(m_db.get(), "SELECT key, value FROM entries WHERE collection = ?1");
    m_put = std::make_unique<SqliteStatement>(
        m_db.get(), "INSERT OR REPLACE INTO entries (collection, key, value) VALUES (?1, ?2, ?3)");
    m_remove = std::make_unique<SqliteStatement>(m_db.get(), "DELETE FROM entries WHERE collection = ?1 AND key = ?2");
    m_clear = std::make_unique<SqliteStatement>(m_db.get(), "DELETE FROM entries WHERE collection = ?1");
    m_begin = std::make_unique<SqliteStatement>(m_db.get(), "BEGIN IMMEDIATE");
    m_commit = std::make_unique<SqliteStatement>(m_db.get(), "COMMIT");
    m_rollback = std::make_unique<SqliteStatement>(m_db.get(), "ROLLBACK");
    m_fullSync = std::make_unique<SqliteStatement>(m_db.get(), "PRAGMA synchronous = FULL");
    m_lightSync = std::make_unique<SqliteStatement>(m_db.get(), "PRAGMA synchronous = NORMAL");
}

void SqliteDatabase::runOnce(const char *sql)
{
    SqliteStatement statement(m_db.get(), sql);
    while (statement.next()) {
    }
    statement.reset();
}

void SqliteDatabase::bindKey(SqliteStatement &statement, int index, const StoreKey &key)
{
    std::visit([&](const auto &value) { statement.bind(index, value); }, key);
}

QList<SqliteDatabase::Entry> SqliteDatabase::entries(const QString &collection)
{
    QList<Entry> result;
    m_select->bind(1, collection);
    while (m_select->next()) {
        StoreKey key =
            m_select->columnIsInteger(0) ? StoreKey(m_select->columnInteger(0)) : StoreKey(m_select->columnText(0));
        result.append(Entry{std::move(key), m_select->columnBlob(1)});
    }
    m_select->reset();
    return result;
}

void SqliteDatabase::put(const QString &collection, const StoreKey &key, const QByteArray &value)
{
    syncWriteOnItsOwn();
    m_put->bind(1, collection);
    bindKey(*m_put, 2, key);
    m_put->bind(3, value);
    m_put->run();
}

void SqliteDatabase::remove(const QString &collection, const StoreKey &key)
{
    syncWriteOnItsOwn();
    m_remove->bind(1, collection);
    bindKey(*m_remove, 2, key);
    m_remove->run();
}

void SqliteDatabase::clear(const QString &collection)
{
    syncWriteOnItsOwn();
    m_clear->bind(1, collection);
    m_clear->run();
}

void SqliteDatabase::useSync(bool full)
{
    // The level of sync can only change between transactions; it stays as it is until a
    // commit asks for the other, so that a run of light transactions switches only once.
    if (m_fullSyncSet == full)
        return;
    (full ? m_fullSync : m_lightSync)->run();
    m_fullSyncSet = full;
}

void SqliteDatabase::syncWriteOnItsOwn()
{
    // A write outside a transaction commits at once, always with the full sync.
    if (sqlite3_get_autocommit(m_db.get()))
        useSync(true);
}

void SqliteDatabase::begin(bool fullSync)
{
    useSync(fullSync);
    m_lightTransaction = !fullSync;
    try {
        m_begin->run();
    } catch (...) {
        m_lightTransaction = false;
        throw;
    }
}

void SqliteDatabase::commit()
{
    m_commit->run();
    m_lightTransaction = false;
}

void SqliteDatabase::rollback()
{
    // SQLite may have ended the transaction itself after a failed write.
    if (!sqlite3_get_autocommit(m_db.get()))
        m_rollback->run();
    m_lightTransaction = false;
}
