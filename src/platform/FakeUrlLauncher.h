#pragma once

#include "platform/UrlLauncher.h"

#include <QList>

// For tests: records every address it is asked to open and opens none;
// with refuse set it answers that nothing can open them.
class FakeUrlLauncher : public UrlLauncher
{
public:
    bool openUrl(const QUrl &url) override
    {
        opened.append(url);
        return !refuse;
    }

    QList<QUrl> opened;
    bool refuse = false;
};
