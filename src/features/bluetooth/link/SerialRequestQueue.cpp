/*
 * Orders requests with tickets. Each call takes the next ticket and waits on requestDone until the
 * serving counter reaches it. It then runs its request, advances the counter and wakes the other
 * waiters. An exception is printed and the queue moves on.
 */
#include "features/bluetooth/link/SerialRequestQueue.h"

#include "utilities/Console.h"

#include <QCoroSignal>
#include <QPointer>

#include <exception>

QCoro::Task<> SerialRequestQueue::run(Request request)
{
    QPointer<SerialRequestQueue> self(this);
    const quint64 ticket = m_nextTicket++;
    while (m_serving != ticket) {
        co_await qCoro(this, &SerialRequestQueue::requestDone);
        if (!self)
            co_return;
    }
    try {
        co_await request();
    } catch (const std::exception &error) {
        console::print(QString::fromUtf8(error.what()));
    }
    if (!self)
        co_return;
    ++m_serving;
    Q_EMIT requestDone();
}

void SerialRequestQueue::enqueue(Request request)
{
    // A dropped task keeps running; run() catches what the request throws.
    run(std::move(request));
}
