#pragma once

#include <QString>

// What became of a request to the notification service: done, or failed with a
// German reason that can be shown to the user as it is.
struct NotificationOutcome {
    QString failure;

    bool succeeded() const { return failure.isEmpty(); }

    static NotificationOutcome done() { return {}; }
    static NotificationOutcome failed(QString reason) { return {std::move(reason)}; }

    bool operator==(const NotificationOutcome &) const = default;
};
