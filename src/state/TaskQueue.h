#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <deque>
#include <functional>

// The event queue of a holder: runs its jobs one at a time, in the order they were added.
// A job that is still awaiting something keeps the later ones waiting. A job that throws
// writes "Exception <name>: <what>" to the console, tells its failure handler (the owner
// ends the event in its error state), and the next one runs. When the owner is destroyed
// while a job runs, the rest are dropped.
class TaskQueue
{
public:
    using Job = std::function<QCoro::Task<>()>;
    using FailureHandler = std::function<void(const QString &message)>;

    // `owner` holds the queue as a member.
    explicit TaskQueue(QObject *owner) : m_owner(owner) {}
    TaskQueue(const TaskQueue &) = delete;
    TaskQueue &operator=(const TaskQueue &) = delete;

    // `name` names the job in the console line of an exception; `onFailure`, if set, is
    // called with the exception's text while the owner still lives.
    void add(QString name, Job job, FailureHandler onFailure = {});
    bool isBusy() const { return m_running; }

private:
    struct Entry {
        QString name;
        Job job;
        FailureHandler onFailure;
    };

    QCoro::Task<> drain();

    QObject *m_owner;
    std::deque<Entry> m_entries;
    bool m_running = false;
};
