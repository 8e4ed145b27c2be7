#pragma once

#include "store/LayoutRegistry.h"
#include "store/SqliteDatabase.h"
#include "store/StoreChanges.h"
#include "store/StoreCollection.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The app's local record store: named collections in one SQLite file, kept in
// memory after their first use. Used from the UI thread only; every call is
// synchronous and every write is on disk when the call returns.
class LocalStore
{
public:
    // Opens (or creates) the store file; throws StoreError naming the file when it
    // cannot be opened, StoreDamaged when it is not a database or is damaged, and
    // leaves such a file untouched (StoreRecovery moves a damaged one aside).
    static std::unique_ptr<LocalStore> open(const QString &path);
    ~LocalStore();
    LocalStore(const LocalStore &) = delete;
    LocalStore &operator=(const LocalStore &) = delete;

    // Layouts are registered before the first record is written or read.
    void registerLayout(std::unique_ptr<RecordLayout> layout) { m_layouts.add(std::move(layout)); }
    const LayoutRegistry &layouts() const { return m_layouts; }

    // The collection `name`; it lives as long as the store.
    StoreCollection &collection(const QString &name);

    // Announces each change of a collection once it is written.
    StoreChanges &changes() { return m_changes; }

    // Runs `writes` (writes to any collections) as one transaction: when it returns
    // normally all of them are on disk; when it throws, none of them is, neither on
    // disk nor in memory, and the exception goes on to the caller. A transaction
    // started inside another one joins it.
    template <typename Writes> void transaction(Writes &&writes);
    // The same, with a commit that survives the app's death but not always a power loss
    // (it does not wait for the disk): for writes whose loss can only repeat work, such as
    // taking a confirmed entry out of a queue. Inside another transaction it joins that one.
    template <typename Writes> void lightTransaction(Writes &&writes);

private:
    friend class StoreCollection;
    explicit LocalStore(const QString &path);

    SqliteDatabase &database() { return m_database; }
    // Before a write inside a transaction: keeps what a rollback puts back.
    void beforeChange(StoreCollection &collection, const StoreKey &key);
    void beforeClear(StoreCollection &collection);
    void noteChanged(StoreCollection &collection);
    void afterChange(const StoreCollection &collection);
    template <typename Writes> void runTransaction(Writes &&writes, bool fullSync);
    void beginTransaction(bool fullSync);
    void commitTransaction();
    void rollbackTransaction();

    SqliteDatabase m_database;
    LayoutRegistry m_layouts;
    std::map<QString, std::unique_ptr<StoreCollection>> m_collections;
    int m_transactionDepth = 0;
    // What the running transaction changed, as it was before it: single values (nothing
    // for a key that was absent), and whole collections that it cleared. Only the changed
    // values are kept, so that a write costs the same in a small and in a large collection.
    std::map<std::pair<StoreCollection *, StoreKey>, std::optional<QByteArray>> m_valuesBefore;
    std::map<StoreCollection *, StoreCollection::Entries> m_collectionsBefore;
    std::vector<StoreCollection *> m_changed; // in the order of their first change
    StoreChanges m_changes;
};

template <typename Writes> void LocalStore::transaction(Writes &&writes)
{
    runTransaction(std::forward<Writes>(writes), true);
}

template <typename Writes> void LocalStore::lightTransaction(Writes &&writes)
{
    runTransaction(std::forward<Writes>(writes), false);
}

template <typename Writes> void LocalStore::runTransaction(Writes &&writes, bool fullSync)
{
    beginTransaction(fullSync);
    try {
        std::forward<Writes>(writes)();
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    commitTransaction();
}
