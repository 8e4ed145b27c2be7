/*
 * Keeps one collection as a sorted map of encoded values in memory and routes every write through
 * LocalStore. Each write notifies the store (beforeChange or beforeClear), writes the database
 * row, updates the map, then calls afterChange. Because the map changes only after the database
 * call returns, a throwing write leaves the view as it was. Reads never touch the database.
 */
#include "store/StoreCollection.h"

#include "store/LocalStore.h"

StoreCollection::StoreCollection(LocalStore &store, const QString &name, Entries entries)
    : m_store(store), m_layouts(store.layouts()), m_name(name), m_entries(std::move(entries))
{
}

std::vector<StoreKey> StoreCollection::keys() const
{
    std::vector<StoreKey> result;
    result.reserve(m_entries.size());
    for (const auto &entry : m_entries)
        result.push_back(entry.first);
    return result;
}

std::optional<QByteArray> StoreCollection::encoded(const StoreKey &key) const
{
    const auto entry = m_entries.find(key);
    return entry == m_entries.end() ? std::nullopt : std::optional(entry->second);
}

std::optional<StoreKey> StoreCollection::keyAt(qsizetype index) const
{
    if (index < 0 || index >= count())
        return std::nullopt;
    // std::next on a map iterator walks `index` steps, so keyAt(3) advances three entries from the
    // first.
    return std::next(m_entries.begin(), index)->first;
}

void StoreCollection::failRead(const StoreKey &key, const StoreReadError &error) const
{
    // For example: Cannot read 5 in "notes": expected Integer, found Text (at byte 0).
    throw StoreReadError(
        QStringLiteral("Cannot read %1 in \"%2\": %3").arg(describeKey(key), m_name, QString::fromUtf8(error.what())));
}

qint64 StoreCollection::nextIntegerKey() const
{
    // Integer keys sort before text keys: the last one before the first text is the largest.
    const auto firstText = m_entries.lower_bound(StoreKey(QString()));
    // There is no integer key, either because the collection is empty or because it holds only
    // text keys.
    if (firstText == m_entries.begin())
        return 0;
    // With keys {0, 3, 7, "a"}, firstText points at "a", the entry before it has key 7, and the
    // result is 8.
    return std::get<qint64>(std::prev(firstText)->first) + 1;
}

void StoreCollection::putEncoded(const StoreKey &key, const QByteArray &bytes)
{
    // A refresh that brings the same list again costs no write (and no disk sync).
    if (const auto existing = m_entries.find(key); existing != m_entries.end() && existing->second == bytes)
        return;
    // The store is told before anything changes, so it still sees the old entry.
    m_store.beforeChange(*this, key);
    m_store.database().put(m_name, key, bytes);
    // This runs only once the database write has returned without throwing.
    m_entries[key] = bytes;
    m_store.afterChange(*this);
}

void StoreCollection::remove(const StoreKey &key)
{
    // An absent key means no store call, no write and no change notice.
    if (!contains(key))
        return;
    m_store.beforeChange(*this, key);
    m_store.database().remove(m_name, key);
    m_entries.erase(key);
    m_store.afterChange(*this);
}

void StoreCollection::clear()
{
    // Unlike remove, clear writes and notifies even when the collection is already empty.
    m_store.beforeClear(*this);
    m_store.database().clear(m_name);
    m_entries.clear();
    m_store.afterChange(*this);
}
