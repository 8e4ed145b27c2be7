#pragma once

#include "platform/UrlLauncher.h"

// The platform's own handlers, through QDesktopServices.
class DesktopUrlLauncher : public UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override;
};
