/*
 * Returns the launcher set by setCurrent, else one desktop launcher made on first use.
 */
#include "platform/UrlLauncher.h"

#include "platform/DesktopUrlLauncher.h"

namespace {
UrlLauncher *chosen = nullptr;
}

UrlLauncher &UrlLauncher::current()
{
    static DesktopUrlLauncher desktop;
    return chosen ? *chosen : desktop;
}

void UrlLauncher::setCurrent(UrlLauncher *launcher)
{
    chosen = launcher;
}
