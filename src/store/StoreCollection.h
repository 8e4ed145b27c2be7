#pragma once

#include "store/LayoutRegistry.h"
#include "store/StoreKey.h"
#include "store/StoreReadError.h"
#include "store/ValueReader.h"
#include "store/ValueWriter.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class LocalStore;

// One named collection of the local store: values under integer or text keys,
// ordered by key (integers first). Reads come from the in-memory view of encoded
// values; every write goes to the database file first and is on disk when the
// call returns (or, inside LocalStore::transaction, when the transaction commits).
//
// Values: any record with a registered layout, QString, bool, qint64, double,
// QVariantList, QVariantMap, or a QVariant holding one of these or null.
class StoreCollection
{
public:
    using Entries = std::map<StoreKey, QByteArray>;

    StoreCollection(const StoreCollection &) = delete;
    StoreCollection &operator=(const StoreCollection &) = delete;

    const QString &name() const { return m_name; }
    qsizetype count() const { return qsizetype(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }
    bool contains(const StoreKey &key) const { return m_entries.contains(key); }
    std::vector<StoreKey> keys() const;
    // The key at a position in key order, nothing when out of range.
    std::optional<StoreKey> keyAt(qsizetype index) const;

    // The value under `key`, nothing when the key is absent. Throws StoreReadError
    // when the stored value is not a T or is damaged; other keys stay readable.
    template <typename T> std::optional<T> get(const StoreKey &key) const;
    // The stored form of the value under `key` (shared, not copied), for a reader that
    // keeps what it decoded from it; nothing when the key is absent.
    std::optional<QByteArray> encoded(const StoreKey &key) const;
    // Reads the map under `key` field by field (ValueReader::readMapFields); false when the
    // key is absent. Throws StoreReadError like get().
    template <typename Field> bool readMapFields(const StoreKey &key, Field &&field) const;
    // Hands every value with a key from `first` up to (not including) `end`, in key order,
    // to `visit(key, T &&value)`, finding the run's bounds once instead of each key. A value
    // that cannot be read as a T goes to `unreadable(error)` (a StoreReadError naming it)
    // instead, and the others are read on.
    template <typename T, typename Visit, typename Unreadable>
    void readRange(const StoreKey &first, const StoreKey &end, Visit &&visit, Unreadable &&unreadable) const;
    // Every value in key order; throws StoreReadError like get().
    template <typename T> QList<T> values() const;

    template <typename T> void put(const StoreKey &key, const T &value);
    // Stores the value under the next integer key (one past the largest, 0 in an
    // empty collection) and returns that key.
    template <typename T> qint64 add(const T &value);
    void remove(const StoreKey &key);
    void clear();

private:
    friend class LocalStore;
    StoreCollection(LocalStore &store, const QString &name, Entries entries);

    template <typename T> T decode(const StoreKey &key, const QByteArray &bytes) const;
    template <typename T> QByteArray encode(const T &value, qsizetype expectedSize = 0) const;
    [[noreturn]] void failRead(const StoreKey &key, const StoreReadError &error) const;
    void putEncoded(const StoreKey &key, const QByteArray &bytes);
    qint64 nextIntegerKey() const;

    LocalStore &m_store;
    const LayoutRegistry &m_layouts;
    QString m_name;
    Entries m_entries;
};

template <typename T> T StoreCollection::decode(const StoreKey &key, const QByteArray &bytes) const
{
    try {
        ValueReader reader(bytes, m_layouts);
        T value = reader.read<T>();
        reader.expectEnd();
        return value;
    } catch (const StoreReadError &error) {
        failRead(key, error);
    }
}

template <typename T> QByteArray StoreCollection::encode(const T &value, qsizetype expectedSize) const
{
    ValueWriter writer(m_layouts, expectedSize);
    writer.write(value);
    return writer.takeBytes();
}

template <typename T> std::optional<T> StoreCollection::get(const StoreKey &key) const
{
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        return std::nullopt;
    return decode<T>(key, entry->second);
}

template <typename Field> bool StoreCollection::readMapFields(const StoreKey &key, Field &&field) const
{
    const auto entry = m_entries.find(key);
    if (entry == m_entries.end())
        return false;
    try {
        ValueReader reader(entry->second, m_layouts);
        reader.readMapFields(std::forward<Field>(field));
        reader.expectEnd();
    } catch (const StoreReadError &error) {
        failRead(key, error);
    }
    return true;
}

template <typename T, typename Visit, typename Unreadable>
void StoreCollection::readRange(const StoreKey &first, const StoreKey &end, Visit &&visit,
                                Unreadable &&unreadable) const
{
    if (!(first < end))
        return;
    const auto stop = m_entries.lower_bound(end);
    for (auto entry = m_entries.lower_bound(first); entry != stop; ++entry) {
        std::optional<T> value;
        try {
            value = decode<T>(entry->first, entry->second);
        } catch (const StoreReadError &error) {
            unreadable(error);
            continue;
        }
        visit(entry->first, std::move(*value));
    }
}

template <typename T> QList<T> StoreCollection::values() const
{
    QList<T> result;
    result.reserve(count());
    for (const auto &[key, bytes] : m_entries)
        result.append(decode<T>(key, bytes));
    return result;
}

template <typename T> void StoreCollection::put(const StoreKey &key, const T &value)
{
    const auto previous = m_entries.find(key);
    putEncoded(key, encode(value, previous == m_entries.end() ? 0 : previous->second.size()));
}

template <typename T> qint64 StoreCollection::add(const T &value)
{
    const qint64 key = nextIntegerKey();
    putEncoded(key, encode(value));
    return key;
}
