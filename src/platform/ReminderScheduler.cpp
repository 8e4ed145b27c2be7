/*
 * Returns the scheduler that was set, or a process-wide recording fallback whose call list grows
 * for as long as the process runs.
 */
#include "platform/ReminderScheduler.h"

#include "platform/RecordingReminderScheduler.h"

namespace {
ReminderScheduler *chosen = nullptr;
}

ReminderScheduler &ReminderScheduler::current()
{
    static RecordingReminderScheduler fallback;
    return chosen ? *chosen : fallback;
}

void ReminderScheduler::setCurrent(ReminderScheduler *scheduler)
{
    chosen = scheduler;
}
