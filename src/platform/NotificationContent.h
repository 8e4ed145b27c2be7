#pragma once

#include <QString>

// One local notification as the app hands it to the platform.
struct NotificationContent {
    int id = 0;
    QString title;
    QString body;
    // Handed back to the app when the notification is tapped.
    QString payload;
    // The expanded (big text) style, with HTML formatting, where the platform has one.
    QString bigText;
    QString bigTextContentTitle;
    QString bigTextSummary;
    // The Android notification channel it is posted on.
    QString channelId;
    QString channelName;

    bool operator==(const NotificationContent &) const = default;
};
