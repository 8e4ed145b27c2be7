#pragma once

class QCoreApplication;

// The app started by the reminder's timer ("--show-reminder"): shows the monthly
// reminder without a window, waits until it is tapped or closed (a tap brings the app
// to the front, starting it when it does not run) and ends. Returns the exit code:
// 0 once the reminder is gone, 1 when it could not be shown.
int showReminderAndExit(QCoreApplication &app);
