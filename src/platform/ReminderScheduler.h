#pragma once

#include <QCoroTask>

// The monthly reading reminder: a local notification on the 25th of each month.
class ReminderScheduler
{
public:
    virtual ~ReminderScheduler() = default;

    // Schedules the monthly reminder; completes once it is scheduled.
    virtual QCoro::Task<> scheduleMonthlyNotification() = 0;
    // Cancels every notification of the app.
    virtual QCoro::Task<> turnOffNotification() = 0;
    // Shows an example of the reminder at once.
    virtual QCoro::Task<> showNotification() = 0;

    // The scheduler in use: a RecordingReminderScheduler unless another has been set.
    static ReminderScheduler &current();
    // Replaces the scheduler in use (nullptr restores the default); it must outlive its use.
    static void setCurrent(ReminderScheduler *scheduler);
};
