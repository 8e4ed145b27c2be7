#pragma once

#include "platform/LocalNotifications.h"

#include <QList>
#include <QStringList>

// For tests: shows and schedules nothing, records each request and keeps the one
// schedule, so that isMonthlyScheduled() answers as a device would. With `failure`
// set, every request fails with that reason.
class FakeLocalNotifications : public LocalNotifications
{
public:
    QCoro::Task<std::optional<QString>> launchPayload() override
    {
        calls.append(QStringLiteral("launchPayload"));
        co_return std::nullopt;
    }
    QCoro::Task<NotificationOutcome> initialize(TapHandler onTap) override
    {
        calls.append(QStringLiteral("initialize"));
        // The handler is kept even when failure is set, so a test can call tapHandler to act out a
        // tap.
        tapHandler = std::move(onTap);
        co_return outcome();
    }
    QCoro::Task<NotificationOutcome> show(NotificationContent content) override
    {
        calls.append(QStringLiteral("show"));
        if (failure.isEmpty())
            shown.append(content);
        co_return outcome();
    }
    QCoro::Task<NotificationOutcome> scheduleMonthly(NotificationContent content, QDateTime firstTime) override
    {
        calls.append(QStringLiteral("scheduleMonthly"));
        // A failing request leaves any earlier schedule in place.
        if (failure.isEmpty())
            scheduled = Schedule{content, firstTime};
        co_return outcome();
    }
    QCoro::Task<NotificationOutcome> cancelAll() override
    {
        calls.append(QStringLiteral("cancelAll"));
        if (failure.isEmpty()) {
            // Clears shown as well as the schedule, so a test sees an empty device afterwards.
            scheduled.reset();
            shown.clear();
        }
        co_return outcome();
    }
    QCoro::Task<bool> isMonthlyScheduled() override { co_return scheduled.has_value(); }

    struct Schedule {
        NotificationContent content;
        QDateTime firstTime;
    };

    QStringList calls;
    QList<NotificationContent> shown;
    std::optional<Schedule> scheduled;
    TapHandler tapHandler;
    QString failure;

private:
    // Every request shares this one text, so one field switches all of them between success and
    // failure.
    NotificationOutcome outcome() const { return NotificationOutcome{failure}; }
};
