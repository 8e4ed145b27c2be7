#pragma once

#include <QUrl>

// Opens web addresses in the browser or in the app that handles them.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // False when nothing on the device can open the address.
    virtual bool openUrl(const QUrl &url) = 0;

    // The launcher in use: the desktop's unless another has been set.
    static UrlLauncher &current();
    // Replaces the launcher in use (nullptr restores the desktop's); it must outlive its use.
    static void setCurrent(UrlLauncher *launcher);
};
