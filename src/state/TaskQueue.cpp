#include "state/TaskQueue.h"

#include "utilities/Console.h"

#include <QPointer>

#include <exception>

void TaskQueue::add(QString name, Job job)
{
    m_entries.push_back({std::move(name), std::move(job)});
    if (!m_running)
        drain();
}

QCoro::Task<> TaskQueue::drain()
{
    m_running = true;
    QPointer<QObject> alive(m_owner);
    while (!m_entries.empty()) {
        Entry entry = std::move(m_entries.front());
        m_entries.pop_front();
        try {
            co_await entry.job();
        } catch (const std::exception &error) {
            console::print(QStringLiteral("Exception %1: %2").arg(entry.name, QString::fromUtf8(error.what())));
        }
        if (!alive)
            co_return; // the queue went with its owner
    }
    m_running = false;
}
