#pragma once

#include "platform/AppActivation.h"

#include <QDBusConnection>
#include <QStringList>

// Raises the window of this process when it has one. Without one (the process that
// shows a scheduled reminder) it asks the running app to come to the front over the
// session bus (org.freedesktop.Application.Activate on AppActivationService's name),
// and starts `appCommand` when no app answers.
class DesktopAppActivation : public AppActivation
{
public:
    DesktopAppActivation(QDBusConnection bus, QStringList appCommand);

    QCoro::Task<> bringToFront() override;

    // This executable, with the form factor it runs as.
    static QStringList thisApp();

private:
    QDBusConnection m_bus;
    QStringList m_appCommand;
};
