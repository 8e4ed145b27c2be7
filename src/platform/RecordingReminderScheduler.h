#pragma once

#include "platform/ReminderScheduler.h"

#include <QStringList>

// Schedules nothing and records each call by its name ("scheduleMonthlyNotification",
// "turnOffNotification", "showNotification"). Serves until the platform's
// notifications are wired in, and in tests.
class RecordingReminderScheduler : public ReminderScheduler
{
public:
    QCoro::Task<> scheduleMonthlyNotification() override
    {
        calls.append(QStringLiteral("scheduleMonthlyNotification"));
        co_return;
    }
    QCoro::Task<> turnOffNotification() override
    {
        calls.append(QStringLiteral("turnOffNotification"));
        co_return;
    }
    QCoro::Task<> showNotification() override
    {
        calls.append(QStringLiteral("showNotification"));
        co_return;
    }

    QStringList calls;
};
