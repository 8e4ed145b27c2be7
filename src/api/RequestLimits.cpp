/*
 * Holds the answer-size cap and the overall deadline in file-scope variables that the setters
 * overwrite and restoreDefaults puts back to 16 MiB (16 × 1024 × 1024 = 16,777,216 bytes) and
 * 60,000 ms.
 */
#include "api/RequestLimits.h"

namespace requestlimits {

namespace {
constexpr qint64 defaultMaxAnswerBytes = 16 * 1024 * 1024;
constexpr std::chrono::milliseconds defaultDeadline{60'000};

qint64 g_maxAnswerBytes = defaultMaxAnswerBytes;
std::chrono::milliseconds g_deadline = defaultDeadline;
} // namespace

qint64 maxAnswerBytes()
{
    return g_maxAnswerBytes;
}

void setMaxAnswerBytes(qint64 bytes)
{
    g_maxAnswerBytes = bytes;
}

std::chrono::milliseconds deadline()
{
    return g_deadline;
}

void setDeadline(std::chrono::milliseconds deadline)
{
    g_deadline = deadline;
}

void restoreDefaults()
{
    g_maxAnswerBytes = defaultMaxAnswerBytes;
    g_deadline = defaultDeadline;
}

} // namespace requestlimits
