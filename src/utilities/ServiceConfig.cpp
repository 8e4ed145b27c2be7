/*
 * Picks the service address from the environment or from the build, after checking it against the
 * scheme and host rule of isAllowedServiceUrl().
 */
#include "utilities/ServiceConfig.h"

#include "BuildConfig.h"
#include "utilities/Console.h"

#include <QHostAddress>
#include <QUrl>

namespace serviceconfig {

namespace {
// Set on the first refusal, so the warning is printed once per run however often baseUrl() is
// called.
bool toldOverrideRefused = false;
} // namespace

bool isAllowedServiceUrl(const QUrl &url)
{
    // An address that is relative or has no host fails before its scheme is looked at.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == u"https")
        return true;
    if (scheme != u"http")
        return false;
    const QString host = url.host();
    return host.compare(u"localhost", Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

QString baseUrl()
{
    QString url = qEnvironmentVariable("TESSARIA_BASE_URL").trimmed();
    if (!url.isEmpty() && !isAllowedServiceUrl(QUrl(url))) {
        if (!toldOverrideRefused) {
            toldOverrideRefused = true;
            console::print(QStringLiteral("TESSARIA_BASE_URL is ignored: it must be an https address "
                                          "(http only for 127.0.0.1, ::1 or localhost)"));
        }
        url.clear();
    }
    if (url.isEmpty())
        url = QString::fromUtf8(buildconfig::baseUrl);
    // Endpoint paths begin with a slash.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace serviceconfig
