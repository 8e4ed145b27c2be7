#pragma once

#include <QCoroTask>

// Brings the app to the front, as a tapped notification does: raises the app's
// window, or, from a process without one, the running app's, or starts the app.
class AppActivation
{
public:
    virtual ~AppActivation() = default;

    virtual QCoro::Task<> bringToFront() = 0;

    // The activation in use: the desktop's unless another has been set.
    static AppActivation &current();
    // Replaces the activation in use (nullptr restores the desktop's); it must outlive its use.
    static void setCurrent(AppActivation *activation);
};
