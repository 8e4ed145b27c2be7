#pragma once

#include <QCoroTask>

#include <chrono>

class QObject;

// Waits `duration` on the event loop for a coroutine of `owner`, and ends early when the
// owner is destroyed; answers whether the owner is still there. Unlike a plain sleep, the
// wait never outlives its owner, so nothing is left suspended when the app ends.
QCoro::Task<bool> pauseFor(QObject *owner, std::chrono::milliseconds duration);
