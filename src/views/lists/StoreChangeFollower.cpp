/*
 * Watches the local store for changes to the list cache or the offline queue and calls the recount
 * callback at most once per turn of the event loop.
 */
#include "views/lists/StoreChangeFollower.h"

#include "store/LocalStore.h"
#include "utilities/Globals.h"

#include <QTimer>

StoreChangeFollower::StoreChangeFollower(LocalStore *store, std::function<void()> recount, QObject *parent)
    : QObject(parent), m_recount(std::move(recount))
{
    if (!store)
        return;
    connect(&store->changes(), &StoreChanges::changed, this, [this](const QString &collection) {
        // Changes to any other collection are ignored.
        if (collection == globals::cacheCollection || collection == globals::offlineQueueCollection)
            schedule();
    });
}

void StoreChangeFollower::schedule()
{
    if (m_scheduled)
        return;
    m_scheduled = true;
    // The zero timeout defers the recount to the next turn. m_scheduled is cleared before the
    // call, so a change made during the recount schedules another one.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        m_recount();
    });
}
