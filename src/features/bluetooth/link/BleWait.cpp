/*
 * Holds the one-time outcome of a Bluetooth operation, settled by whichever of succeed or fail
 * comes first. wait returns at once once settled; otherwise it waits for finished up to the
 * timeout. It throws BleError on a time-out or a recorded error.
 */
#include "features/bluetooth/link/BleWait.h"

#include "features/bluetooth/link/BleCentral.h"

#include <QCoroSignal>

void BleWait::succeed()
{
    if (m_finished)
        return;
    m_finished = true;
    Q_EMIT finished();
}

void BleWait::fail(const QString &error)
{
    if (m_finished)
        return;
    m_error = error;
    m_finished = true;
    Q_EMIT finished();
}

QCoro::Task<> BleWait::wait(std::chrono::milliseconds timeout, QString operation)
{
    if (!m_finished) {
        const auto ended = co_await qCoro(this, &BleWait::finished, timeout);
        if (!ended)
            throw BleError(
                QStringLiteral("%1: no answer within %2 ms").arg(operation).arg(timeout.count()).toStdString());
    }
    if (!m_error.isEmpty())
        throw BleError(QStringLiteral("%1: %2").arg(operation, m_error).toStdString());
}
