/*
 * Implements the shared list holder parts: the service-access check for queries, the event queue
 * that runs handle() per event, and the state and progress setters. Failures become the error
 * state, and each setter signals only on a real change.
 */
#include "views/lists/ListHolder.h"

#include "state/EventName.h"
#include "views/lists/StoreChangeFollower.h"

#include <stdexcept>

const ServiceContext &requireServiceAccess(const ServiceContext &context)
{
    // All three of network, probe and store must be set; a missing one throws, and load() reports
    // it as the error message.
    if (!context.network || !context.probe || !context.store)
        throw std::runtime_error("The service client has no service access set up");
    return context;
}

ListHolder::ListHolder(ServiceContext context, QMetaEnum events, QObject *parent)
    : StateNotifier(parent), m_context(std::move(context)), m_eventEnum(events), m_events(this)
{
    // The follower is a child of this holder, so it is destroyed with it and stops calling
    // recount().
    new StoreChangeFollower(
        m_context.store, [this] { recount(); }, this);
}

void ListHolder::addEvent(int event)
{
    // The event's enum name labels the queued task; the second callback puts the message it gets
    // into the error state.
    m_events.add(
        eventName(m_eventEnum, event), [this, event] { return handle(event); },
        [this](const QString &message) { setState(ListStatus::Error, message); });
}

void ListHolder::setState(ListStatus status, const QString &errorMessage)
{
    // An equal status and message emit nothing, so bindings are not refreshed for a repeated
    // state.
    if (status == m_status && errorMessage == m_errorMessage)
        return;
    m_status = status;
    m_errorMessage = errorMessage;
    Q_EMIT stateChanged();
}

void ListHolder::setProgress(const std::optional<ReadCount> &count)
{
    if (count == m_progress)
        return;
    m_progress = count;
    Q_EMIT progressChanged();
}

std::optional<ReadingProgress> ListHolder::readingProgress() const
{
    return ReadingProgress::current(m_context.store);
}
