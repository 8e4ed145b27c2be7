#pragma once

#include <QDateTime>

// "Now" for the cache refresh: the system's local time, unless a test has
// set a fixed moment.
class Clock
{
public:
    static QDateTime now();
    // Fixes now() at the given moment until reset() is called.
    static void setNow(const QDateTime &moment);
    static void reset();
};
