/*
 * Keeps the offline-queue panel's two lines in step with the store and the settings. refresh()
 * recounts the queue for the logged-in user, reports that count to SavedPostsCubit and rebuilds
 * the texts. submit() resends the queue in a coroutine and refreshes once the resend is done.
 * Every read needs m_context.store; without it refresh() does nothing.
 */
#include "views/zaehler/bloc/SavedZaehlerWerteState.h"

#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"
#include "views/zaehler/bloc/QueueTexts.h"

#include <QPointer>

namespace {
// The QPointer lets the panel be destroyed while the resend is awaited; the refresh is then
// skipped instead of touching a dead object.
QCoro::Task<> submitAndRefresh(ServiceContext context, QPointer<SavedZaehlerWerteState> state)
{
    co_await resendOfflineQueue(context);
    if (state)
        state->refresh();
}
} // namespace

SavedZaehlerWerteState::SavedZaehlerWerteState(QObject *parent) : SavedZaehlerWerteState(ServiceContext::app(), parent)
{
}

SavedZaehlerWerteState::SavedZaehlerWerteState(ServiceContext context, QObject *parent)
    : QObject(parent), m_context(context)
{
    // Fills the lines at construction, so QML's first read already finds them.
    refresh();
}

void SavedZaehlerWerteState::refresh()
{
    // Without a store there is no queue to count, so the lines keep their last values (empty at
    // start).
    if (!m_context.store)
        return;
    const SharedPref prefs;
    const QString loginname = SessionBinding::read().loginname;
    const OfflineQueue queue(*m_context.store);
    HolderRegistry *registry = HolderRegistry::current();
    // When no registry is current, the count is not reported, but the lines are still rebuilt.
    if (registry)
        registry->get<SavedPostsCubit>()->showPosts(int(queue.countOf(loginname)));

    // A missing setting parses to an invalid QDateTime, which stands for a queue that never went
    // out.
    const QDateTime sent = QDateTime::fromString(
        prefs.getStringValueSF(settingskeys::queueLastSent(loginname)).value_or(QString()), Qt::ISODate);
    // Each part is "" when its count is zero, so the join and trim leave one line without stray
    // spaces; both counts zero give "".
    const QString othersLine = QStringList{queuetexts::othersWaiting(queue.countOfOthers(loginname)),
                                           queuetexts::damaged(queue.countDamaged())}
                                   .join(u' ')
                                   .trimmed();
    const QString lastSentLine = queuetexts::lastSent(sent, Clock::now());
    // Emits only on a real change, so a repeated refresh does not make QML redraw.
    if (othersLine == m_othersLine && lastSentLine == m_lastSentLine)
        return;
    m_othersLine = othersLine;
    m_lastSentLine = lastSentLine;
    Q_EMIT linesChanged();
}

void SavedZaehlerWerteState::logCount(int count)
{
    console::print(QStringLiteral("Saved offline Posts: ") + QString::number(count));
}

void SavedZaehlerWerteState::submit()
{
    // The task is not awaited, so submit() returns before the resend finishes.
    submitAndRefresh(m_context, this);
}
