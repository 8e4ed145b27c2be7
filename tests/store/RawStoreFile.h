#pragma once

// Direct access to a closed store file, to plant bytes the store itself never
// writes, and a builder for such bytes in the store's value encoding.

#include "store/StoreKey.h"

#include <QByteArray>
#include <QString>
#include <QtEndian>

#include <sqlite3.h>

#include <cstring>
#include <optional>
#include <stdexcept>

namespace rawstore {

class Connection
{
public:
    explicit Connection(const QString &path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
    }
    ~Connection() { sqlite3_close_v2(m_db); }

    sqlite3_stmt *prepare(const char *sql, const QString &collection, const StoreKey &key)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(m_db));
        m_utf8 = collection.toUtf8();
        sqlite3_bind_text(statement, 1, m_utf8.constData(), int(m_utf8.size()), SQLITE_STATIC);
        if (const auto *number = std::get_if<qint64>(&key)) {
            sqlite3_bind_int64(statement, 2, *number);
        } else {
            m_key = std::get<QString>(key).toUtf8();
            sqlite3_bind_text(statement, 2, m_key.constData(), int(m_key.size()), SQLITE_STATIC);
        }
        return statement;
    }

private:
    sqlite3 *m_db = nullptr;
    QByteArray m_utf8;
    QByteArray m_key;
};

inline void writeEntry(const QString &path, const QString &collection, const StoreKey &key, const QByteArray &bytes)
{
    Connection db(path);
    sqlite3_stmt *statement =
        db.prepare("INSERT OR REPLACE INTO entries (collection, key, value) VALUES (?1, ?2, ?3)", collection, key);
    sqlite3_bind_blob(statement, 3, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
    const int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        throw std::runtime_error("cannot plant a raw entry");
}

inline std::optional<QByteArray> readEntry(const QString &path, const QString &collection, const StoreKey &key)
{
    Connection db(path);
    sqlite3_stmt *statement =
        db.prepare("SELECT value FROM entries WHERE collection = ?1 AND key = ?2", collection, key);
    std::optional<QByteArray> result;
    if (sqlite3_step(statement) == SQLITE_ROW)
        result = QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 0)),
                            sqlite3_column_bytes(statement, 0));
    sqlite3_finalize(statement);
    return result;
}

// Builds encoded values by hand: tag bytes 0 null, 1 false, 2 true, 3 integer,
// 4 decimal, 5 text (UTF-16), 6 list, 7 map, 8 record; little-endian numbers and lengths.
class Bytes
{
public:
    Bytes &null() { return byte(0); }
    Bytes &boolean(bool value) { return byte(value ? 2 : 1); }
    Bytes &integer(qint64 value) { return byte(3).raw(qToLittleEndian(value)); }
    Bytes &decimal(double value)
    {
        quint64 bits;
        std::memcpy(&bits, &value, sizeof bits);
        return byte(4).raw(qToLittleEndian(bits));
    }
    Bytes &text(const QString &value) { return byte(5).mapKey(value); }
    Bytes &list(quint32 count) { return byte(6).raw(qToLittleEndian(count)); }
    Bytes &map(quint32 count) { return byte(7).raw(qToLittleEndian(count)); }
    // A text without its tag: length in UTF-16 code units, then the code units.
    Bytes &mapKey(const QString &key)
    {
        raw(qToLittleEndian(quint32(key.size())));
        for (const QChar unit : key)
            raw(qToLittleEndian(unit.unicode()));
        return *this;
    }
    // A record header: tag, type id and field count; then field(number) before each value.
    Bytes &record(quint8 typeId, quint8 fieldCount) { return byte(8).byte(typeId).byte(fieldCount); }
    Bytes &field(quint8 number) { return byte(number); }
    Bytes &byte(quint8 value)
    {
        m_bytes.append(char(value));
        return *this;
    }

    operator QByteArray() const { return m_bytes; }

private:
    template <typename T> Bytes &raw(T value)
    {
        m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value);
        return *this;
    }

    QByteArray m_bytes;
};

} // namespace rawstore
