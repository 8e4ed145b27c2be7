/*
 * Wraps one SQLite prepared statement: it is prepared once, parameters are bound, it is stepped,
 * and the current row's columns are read. Every failing call goes through fail. fail takes
 * SQLite's message, resets the statement so it can be used again, and throws StoreDamaged for
 * corrupt or not-a-database codes and StoreError otherwise. run resets the statement itself, while
 * next leaves the reset to its caller.
 */
#include "store/SqliteStatement.h"

#include "store/StoreDamaged.h"

#include <sqlite3.h>

SqliteStatement::SqliteStatement(sqlite3 *db, const char *sql) : m_db(db)
{
    // A length of -1 makes SQLite read the SQL up to its terminating zero byte.
    const int code = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (code != SQLITE_OK)
        fail(code);
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::fail(int code)
{
    // The message is taken before the reset, which may replace the connection's latest error.
    const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
    if (m_statement)
        reset();
    const QString text = QStringLiteral("SQLite error %1: %2").arg(code).arg(message);
    // Extended result codes keep the primary code in the low 8 bits: SQLITE_CORRUPT_VTAB (267)
    // masks to 11, SQLITE_CORRUPT, and so counts as damage.
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        throw StoreDamaged(text);
    throw StoreError(text);
}

void SqliteStatement::bind(int index, qint64 value)
{
    if (const int code = sqlite3_bind_int64(m_statement, index, value); code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::bind(int index, const QString &value)
{
    const QByteArray utf8 = value.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because `utf8` is a local that
    // is gone when this method returns.
    if (const int code = sqlite3_bind_text64(m_statement, index, utf8.constData(), quint64(utf8.size()),
                                             SQLITE_TRANSIENT, SQLITE_UTF8);
        code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::bind(int index, const QByteArray &value)
{
    // The bytes stay alive and unchanged until the statement is reset.
    if (const int code =
            sqlite3_bind_blob64(m_statement, index, value.constData(), quint64(value.size()), SQLITE_STATIC);
        code != SQLITE_OK)
        fail(code);
}

void SqliteStatement::run()
{
    const int code = sqlite3_step(m_statement);
    if (code != SQLITE_DONE)
        fail(code);
    // Resetting at once lets the same statement run again on the next call.
    reset();
}

bool SqliteStatement::next()
{
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        fail(code);
    // At the end, the statement is left unreset until the caller calls reset().
    return false;
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

bool SqliteStatement::columnIsInteger(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_INTEGER;
}

qint64 SqliteStatement::columnInteger(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::columnText(int column) const
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    // The text is fetched before its byte count, so the count is that of the UTF-8 form; a NULL
    // column gives a null pointer and 0 bytes, so the result is an empty string.
    return QString::fromUtf8(text, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteStatement::columnBlob(int column) const
{
    const auto *data = static_cast<const char *>(sqlite3_column_blob(m_statement, column));
    // An empty or NULL blob gives a null pointer with 0 bytes, which yields an empty QByteArray.
    return QByteArray(data, sqlite3_column_bytes(m_statement, column));
}
