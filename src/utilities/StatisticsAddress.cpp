/*
 * Builds the statistics address by appending a percent-encoded login name to a portal address, and
 * finds the session's login name: first the app-wide one, then the stored one.
 */
#include "utilities/StatisticsAddress.h"

#include "BuildConfig.h"
#include "utilities/Globals.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

namespace statisticsaddress {

QString builtInPortal()
{
    return QString::fromUtf8(buildconfig::statisticsUrl);
}

QUrl address(const QString &portalAddress, const QString &loginName)
{
    // Everything but letters, digits and "-._~" is encoded, '%' included.
    const QByteArray encodedName = QUrl::toPercentEncoding(loginName);
    // The name goes in as bytes that are already encoded, so they are kept as they are and not
    // encoded a second time.
    return QUrl::fromEncoded(portalAddress.toUtf8() + encodedName, QUrl::StrictMode);
}

QString sessionLoginName()
{
    const QString current = Globals::instance().loginname();
    if (!current.isEmpty())
        return current;
    return SharedPref().getStringValueSF(settingskeys::loginname).value_or(QString());
}

} // namespace statisticsaddress
