#pragma once

#include <QtGlobal>

#include <chrono>

// The limits every answer of the reading service is held to, besides the stall
// time-out of HttpClient. Each applies to every request started afterwards.
namespace requestlimits {

// The largest answer body taken in; a larger one (announced or received) ends as a
// transport failure. Far above the longest real list (1000 properties, < 1 MB).
qint64 maxAnswerBytes();
void setMaxAnswerBytes(qint64 bytes);

// The longest a request may take from its start to its complete answer, however
// steadily the bytes trickle in.
std::chrono::milliseconds deadline();
void setDeadline(std::chrono::milliseconds deadline);

// Back to the limits the app runs with (for tests).
void restoreDefaults();

} // namespace requestlimits
