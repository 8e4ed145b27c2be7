#include "platform/AppActivation.h"

#include "platform/DesktopAppActivation.h"

namespace {
AppActivation *chosen = nullptr;
}

AppActivation &AppActivation::current()
{
    if (chosen)
        return *chosen;
    // Never destroyed: its bus connection must not outlive the application's D-Bus at exit.
    static auto *desktop = new DesktopAppActivation(QDBusConnection::sessionBus(), DesktopAppActivation::thisApp());
    return *desktop;
}

void AppActivation::setCurrent(AppActivation *activation)
{
    chosen = activation;
}
