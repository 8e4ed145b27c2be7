/*
 * Waits out one protocol delay on a single-shot precise timer that lives in the coroutine frame.
 */
#include "features/bluetooth/link/BoxTimings.h"

#include <QCoroTimer>
#include <QTimer>

QCoro::Task<> waitForBox(std::chrono::milliseconds duration)
{
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}
