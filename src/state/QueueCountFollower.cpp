/*
 * Recounts the current user's queued readings into SavedPostsCubit: a single-shot timer bunches
 * finished entries, and idleness counts at once.
 */
#include "state/QueueCountFollower.h"

#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "state/SavedPostsCubit.h"
#include "utilities/SessionBinding.h"

#include <chrono>

QueueCountFollower::QueueCountFollower(QueueSender &sender, LocalStore &store, SavedPostsCubit &savedPosts)
    : m_store(store), m_savedPosts(&savedPosts)
{
    m_due.setSingleShot(true);
    m_due.setInterval(std::chrono::milliseconds(250));
    connect(&m_due, &QTimer::timeout, this, &QueueCountFollower::count);
    connect(&sender, &QueueSender::entryFinished, this, [this] {
        // A running timer is left alone, so a burst of entries gives at most one count per 250 ms.
        if (!m_due.isActive())
            m_due.start();
    });
    connect(&sender, &QueueSender::idle, this, &QueueCountFollower::count);
}

void QueueCountFollower::count()
{
    // Stopped first, so an idle count does not leave a pending timer count behind.
    m_due.stop();
    // The cubit may be gone, so the QPointer is checked before use.
    if (m_savedPosts)
        m_savedPosts->showPosts(int(OfflineQueue(m_store).countOf(SessionBinding::read().loginname)));
}
