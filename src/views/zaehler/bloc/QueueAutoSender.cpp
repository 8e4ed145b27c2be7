/*
 * Drives automatic resends. A timer calls runWhenDue() at the current pause, and the probe
 * listener resets the pause and queues a run when the network returns. isDue() requires that no
 * run is active, the app is in front, a session is open and its user has queued entries. run()
 * then sends and adjusts the pause from the result.
 */
#include "views/zaehler/bloc/QueueAutoSender.h"

#include "api/OfflineQueue.h"
#include "platform/ConnectivityProbe.h"
#include "utilities/SessionBinding.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"

#include <QPointer>

#include <algorithm>

QueueAutoSender::QueueAutoSender(ServiceContext context, InFront inFront, QObject *parent)
    : QObject(parent), m_context(std::move(context)), m_inFront(std::move(inFront))
{
    m_timer.setInterval(m_pause);
    connect(&m_timer, &QTimer::timeout, this, &QueueAutoSender::runWhenDue);
    m_timer.start();
    if (m_context.probe) {
        // The listener is cleared in the destructor; the QPointer also covers a callback that
        // arrives after destruction.
        m_context.probe->setChangeListener([self = QPointer<QueueAutoSender>(this)](ConnectionType type) {
            if (!self || type == ConnectionType::None)
                return;
            // Back online: whatever failed before may go through now.
            self->m_pause = basePause;
            self->m_timer.setInterval(self->m_pause);
            // Queued, so the run starts from the event loop rather than inside the probe's
            // callback.
            QMetaObject::invokeMethod(self, &QueueAutoSender::runWhenDue, Qt::QueuedConnection);
        });
    }
}

QueueAutoSender::~QueueAutoSender()
{
    if (m_context.probe)
        m_context.probe->setChangeListener({});
}

bool QueueAutoSender::isDue() const
{
    // An empty InFront function counts as in front.
    if (m_running || !m_context.store || (m_inFront && !m_inFront()))
        return false;
    const SessionBinding session = SessionBinding::read();
    return session.isOpen() && OfflineQueue(*m_context.store).hasEntriesOf(session.loginname);
}

void QueueAutoSender::runWhenDue()
{
    if (isDue())
        run();
}

QCoro::Task<> QueueAutoSender::run()
{
    // Set before the await, so timer ticks and reconnects during the run find nothing due.
    m_running = true;
    QPointer<QueueAutoSender> self(this);
    const QueueRunResult result = co_await resendOfflineQueue(m_context, QueueRunMode::Automatic);
    // If the sender was destroyed meanwhile, nothing is touched and no signal is emitted.
    if (!self)
        co_return;
    m_running = false;
    // A run that found the service unreachable waits longer before the next try.
    if (result.ran && !result.complete)
        m_pause = std::min(m_pause * 2, longestPause);
    else if (result.ran)
        m_pause = basePause;
    m_timer.setInterval(m_pause);
    Q_EMIT runFinished(result);
}
