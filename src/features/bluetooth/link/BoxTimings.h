#pragma once

#include <QCoroTask>

#include <chrono>

// The waits of one box command.
struct BoxTimings {
    std::chrono::milliseconds beforeEndMark{50}; // after the last chunk, before "#"
    std::chrono::milliseconds beforeRead{100};   // after the "#", before the first read
    std::chrono::milliseconds afterAnswer{50};   // after the end byte, before the closing read
    std::chrono::milliseconds beforeSingleRead{50};
    std::chrono::milliseconds retryDelay{3000};     // after a failed read, before reading again
    std::chrono::milliseconds notReadyPace{2};      // between reads while the box answers "#"
    std::chrono::milliseconds notReadyLimit{10000}; // reads that add nothing for this long fail the read
    std::chrono::milliseconds commandLimit{15000};  // from the write to the end of the answer, whatever it carries
    int readAttempts = 3;                           // reads of one answer in all
};

// A wait of the command protocol, to the millisecond: Qt's default coarse timers may
// end a wait up to 5 % early, and the box is not ready before its time.
QCoro::Task<> waitForBox(std::chrono::milliseconds duration);
