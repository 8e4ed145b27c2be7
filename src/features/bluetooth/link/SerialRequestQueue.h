#pragma once

#include <QObject>

#include <QCoroTask>

#include <functional>

// Runs requests one at a time in order of arrival: the next starts when the
// previous has completed, also when it failed. Each box screen owns one.
class SerialRequestQueue : public QObject
{
    Q_OBJECT
public:
    using Request = std::function<QCoro::Task<>()>;

    using QObject::QObject;

    // Waits for the requests queued before, then runs this one; completes with it.
    // A request's exception is printed and does not stop the queue.
    QCoro::Task<> run(Request request);
    // The same without waiting for it.
    void enqueue(Request request);

    bool isIdle() const { return m_serving == m_nextTicket; }

Q_SIGNALS:
    void requestDone();

private:
    quint64 m_nextTicket = 0; // the ticket the next request gets
    quint64 m_serving = 0;    // the ticket whose request may run
};
