#include "store/LocalStore.h"

#include <algorithm>

std::unique_ptr<LocalStore> LocalStore::open(const QString &path)
{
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

void LocalStore::beforeChange(StoreCollection &collection)
{
    if (m_transactionDepth == 0)
        return;
    const bool saved =
        std::any_of(m_before.begin(), m_before.end(), [&](const auto &before) { return before.first == &collection; });
    if (!saved)
        m_before.emplace_back(&collection, collection.m_entries);
}

void LocalStore::afterChange(const StoreCollection &collection)
{
    // Inside a transaction the commit tells, for every collection it changed.
    if (m_transactionDepth == 0)
        Q_EMIT m_changes.changed(collection.name());
}

void LocalStore::beginTransaction()
{
    if (m_transactionDepth++ == 0)
        m_database.begin();
}

void LocalStore::commitTransaction()
{
    if (--m_transactionDepth > 0)
        return;
    try {
        m_database.commit();
    } catch (...) {
        ++m_transactionDepth;
        rollbackTransaction();
        throw;
    }
    std::vector<QString> changed;
    for (const auto &before : m_before)
        changed.push_back(before.first->name());
    m_before.clear();
    for (const QString &name : changed)
        Q_EMIT m_changes.changed(name);
}

void LocalStore::rollbackTransaction()
{
    if (--m_transactionDepth > 0)
        return;
    for (auto &[collection, entries] : m_before)
        collection->m_entries = std::move(entries);
    m_before.clear();
    m_database.rollback();
}
