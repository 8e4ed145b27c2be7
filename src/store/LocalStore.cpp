/*
 * Loads a collection's rows into memory on first use. While a transaction is open, it records each
 * touched value, or a whole cleared collection, as it stood before. A rollback restores memory,
 * then the database. A commit announces each changed collection once, in the order of its first
 * change.
 */
#include "store/LocalStore.h"

#include <algorithm>

std::unique_ptr<LocalStore> LocalStore::open(const QString &path)
{
    // new is used because std::make_unique cannot reach the private constructor.
    return std::unique_ptr<LocalStore>(new LocalStore(path));
}

LocalStore::LocalStore(const QString &path) : m_database(path)
{
}

LocalStore::~LocalStore() = default;

StoreCollection &LocalStore::collection(const QString &name)
{
    auto &slot = m_collections[name];
    if (!slot) {
        StoreCollection::Entries entries;
        for (SqliteDatabase::Entry &entry : m_database.entries(name))
            entries.emplace(std::move(entry.key), std::move(entry.value));
        slot.reset(new StoreCollection(*this, name, std::move(entries)));
    }
    return *slot;
}

namespace {

void putBack(StoreCollection::Entries &entries, const StoreKey &key, const std::optional<QByteArray> &value)
{
    if (value)
        entries.insert_or_assign(key, *value);
    else
        entries.erase(key);
}

} // namespace

void LocalStore::noteChanged(StoreCollection &collection)
{
    if (std::find(m_changed.begin(), m_changed.end(), &collection) == m_changed.end())
        m_changed.push_back(&collection);
}

void LocalStore::beforeChange(StoreCollection &collection, const StoreKey &key)
{
    if (m_transactionDepth == 0)
        return;
    noteChanged(collection);
    // Only a key's first change in a transaction is kept, since try_emplace ignores later ones; a
    // collection already saved whole by a clear needs none.
    if (!m_collectionsBefore.contains(&collection))
        m_valuesBefore.try_emplace({&collection, key}, collection.encoded(key));
}

void LocalStore::beforeClear(StoreCollection &collection)
{
    if (m_transactionDepth == 0)
        return;
    noteChanged(collection);
    if (m_collectionsBefore.contains(&collection))
        return;
    // As it was before the transaction: as it is now, with the values it changed so far put back.
    StoreCollection::Entries before = collection.m_entries;
    // Example: a key first set from absent to A and a key changed from B to C; the copy drops the
    // first and gets B back, and their entries go, as the copy now covers them.
    for (auto changed = m_valuesBefore.begin(); changed != m_valuesBefore.end();) {
        if (changed->first.first != &collection) {
            ++changed;
            continue;
        }
        putBack(before, changed->first.second, changed->second);
        changed = m_valuesBefore.erase(changed);
    }
    m_collectionsBefore.emplace(&collection, std::move(before));
}

void LocalStore::afterChange(const StoreCollection &collection)
{
    // Inside a transaction the commit tells, for every collection it changed.
    if (m_transactionDepth == 0)
        Q_EMIT m_changes.changed(collection.name());
}

void LocalStore::beginTransaction(bool fullSync)
{
    if (m_transactionDepth++ == 0)
        m_database.begin(fullSync);
}

void LocalStore::commitTransaction()
{
    if (--m_transactionDepth > 0)
        return;
    try {
        m_database.commit();
    } catch (...) {
        // Restores the depth just taken, so that rollbackTransaction's own decrement reaches zero
        // and undoes memory and the database.
        ++m_transactionDepth;
        rollbackTransaction();
        throw;
    }
    // Names are copied and the records cleared before any signal, so a slot that writes again
    // starts from empty records.
    std::vector<QString> changed;
    for (const StoreCollection *collection : m_changed)
        changed.push_back(collection->name());
    m_valuesBefore.clear();
    m_collectionsBefore.clear();
    m_changed.clear();
    for (const QString &name : changed)
        Q_EMIT m_changes.changed(name);
}

void LocalStore::rollbackTransaction()
{
    if (--m_transactionDepth > 0)
        return;
    // Whole collections go back first; values of a collection cleared later were already folded
    // into its copy by beforeClear.
    for (auto &[collection, entries] : m_collectionsBefore)
        collection->m_entries = std::move(entries);
    for (const auto &[changed, value] : m_valuesBefore)
        putBack(changed.first->m_entries, changed.second, value);
    m_valuesBefore.clear();
    m_collectionsBefore.clear();
    m_changed.clear();
    m_database.rollback();
}
