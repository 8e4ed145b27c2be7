/*
 * Runs queued jobs one after another through a single drain coroutine. add appends a job and
 * starts a drain only when none is running. drain keeps awaiting jobs until the deque is empty.
 */
#include "state/TaskQueue.h"

#include "utilities/Console.h"

#include <QPointer>

#include <exception>
#include <optional>

void TaskQueue::add(QString name, Job job, FailureHandler onFailure)
{
    m_entries.push_back({std::move(name), std::move(job), std::move(onFailure)});
    if (!m_running)
        drain();
}

QCoro::Task<> TaskQueue::drain()
{
    m_running = true;
    // If the owner is destroyed while a job is suspended, this turns null; the queue dies with its
    // owner, so after that no member may be touched.
    QPointer<QObject> alive(m_owner);
    while (!m_entries.empty()) {
        Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        std::optional<QString> failure;
        try {
            co_await entry.job();
        } catch (const std::exception &error) {
            failure = QString::fromUtf8(error.what());
            console::print(QStringLiteral("Exception %1: %2").arg(entry.name, *failure));
        }
        if (!alive)
            co_return; // the queue went with its owner
        if (failure && entry.onFailure)
            entry.onFailure(*failure);
    }
    m_running = false;
}
