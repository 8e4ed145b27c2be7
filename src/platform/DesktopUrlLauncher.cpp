/*
 * Hands the address to QDesktopServices and returns whether it opened.
 */
#include "platform/DesktopUrlLauncher.h"

#include <QDesktopServices>

bool DesktopUrlLauncher::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
