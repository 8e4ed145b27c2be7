#include "utilities/ServiceConfig.h"

#include "BuildConfig.h"

namespace serviceconfig {

QString baseUrl()
{
    QString url = qEnvironmentVariable("TESSARIA_BASE_URL").trimmed();
    if (url.isEmpty())
        url = QString::fromUtf8(buildconfig::baseUrl);
    // Endpoint paths begin with a slash.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace serviceconfig
