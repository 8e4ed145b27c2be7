#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement; values are only ever bound as parameters.
class SqliteStatement
{
public:
    SqliteStatement(sqlite3 *db, const char *sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    // Parameters are numbered from 1.
    void bind(int index, qint64 value);
    void bind(int index, const QString &value);
    void bind(int index, const QByteArray &value);

    // Runs a statement that returns no rows; throws StoreError on failure.
    void run();
    // Steps to the next row; false at the end. Throws StoreError on failure.
    bool next();
    // Must be called after next() returned false or when the rows are no longer needed.
    void reset();

    bool columnIsInteger(int column) const;
    qint64 columnInteger(int column) const;
    QString columnText(int column) const;
    QByteArray columnBlob(int column) const;

private:
    [[noreturn]] void fail(int code);

    sqlite3 *m_db;
    sqlite3_stmt *m_statement = nullptr;
};
