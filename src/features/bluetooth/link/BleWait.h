#pragma once

#include <QObject>
#include <QString>

#include <QCoroTask>

#include <chrono>

// One pending Bluetooth operation: the platform's signals, connected with this
// object as their context, end it with succeed() or fail(); the first end counts.
// wait() throws BleError for a failure or when `timeout` passes first, so that a
// link that goes silent never leaves a caller waiting.
class BleWait : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    void succeed();
    void fail(const QString &error);
    bool isFinished() const { return m_finished; }

    QCoro::Task<> wait(std::chrono::milliseconds timeout, QString operation);

Q_SIGNALS:
    void finished();

private:
    bool m_finished = false;
    QString m_error;
};
