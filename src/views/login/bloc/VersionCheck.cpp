/*
 * Compares the installed version with the lowest version the service accepts and sets
 * updateRequired when the installed one is lower. check() starts runCheck, which emits checked()
 * after the request succeeds or fails. If no network is set up, it returns before emitting
 * checked(). update() clears the flag and opens the platform's update address. On Windows the
 * process then ends.
 */
#include "views/login/bloc/VersionCheck.h"

#include "BuildConfig.h"
#include "api/Repository.h"
#include "api/ServiceError.h"
#include "platform/Platform.h"
#include "platform/ProcessExit.h"
#include "platform/UrlLauncher.h"
#include "utilities/Console.h"
#include "utilities/Extensions.h"

#include <QPointer>
#include <QUrl>

VersionCheck::VersionCheck(QObject *parent) : QObject(parent), m_installedVersion(initPackageInfo().version)
{
}

std::optional<qint64> VersionCheck::versionNumber(const QString &version)
{
    bool isNumber = false;
    // Dots are removed before parsing. "1.2.3" becomes "123" and then 123. "1.2.x" or an empty
    // text fails, which gives no value.
    const qint64 number = QString(version).remove(u'.').toLongLong(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return number;
}

qint64 VersionCheck::minimumVersion(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toInteger();
    // A text that does not parse gives 0 from toLongLong.
    if (value.isString())
        return value.toString().trimmed().toLongLong();
    // With a minimum of 0, no installed version counts as too old.
    return 0;
}

std::optional<QUrl> VersionCheck::updateAddress()
{
#if defined(Q_OS_ANDROID)
    return QUrl(QString::fromUtf8(buildconfig::androidStoreUrl));
#elif defined(Q_OS_IOS)
    return QUrl(QString::fromUtf8(buildconfig::iosStoreUrl));
#else
    if (platform::isWindows())
        return QUrl(QString::fromUtf8(buildconfig::websiteUrl));
    // Desktops other than Windows have no address, so "Updaten" only closes the dialog.
    return std::nullopt;
#endif
}

void VersionCheck::check()
{
    runCheck();
}

QCoro::Task<> VersionCheck::runCheck()
{
    QPointer<VersionCheck> alive(this);
    if (!ServiceContext::app().network) {
        console::print(QStringLiteral("Version check skipped: no service connection is set up"));
        co_return;
    }
    try {
        Repository repository;
        const qint64 minimum = minimumVersion(co_await repository.getMinVersion());
        // The object may have been deleted during the request.
        if (!alive)
            co_return;
        const std::optional<qint64> installed = versionNumber(m_installedVersion);
        // An unreadable installed version is printed and leaves updateRequired unchanged.
        if (!installed)
            console::print(
                QStringLiteral("The installed version \"%1\" is not a version number").arg(m_installedVersion));
        else if (*installed < minimum)
            setUpdateRequired(true);
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception getMinVersion!!! : "), error);
    }
    // This is reached after success and after a caught exception alike.
    if (alive)
        Q_EMIT checked();
}

void VersionCheck::update()
{
    // The flag is cleared first, so the dialog closes even when there is no address.
    setUpdateRequired(false);
    const std::optional<QUrl> address = updateAddress();
    if (!address)
        return;
    if (!UrlLauncher::current().openUrl(*address))
        console::print(QStringLiteral("Could not launch ") + address->toString());
    // The exit happens even when opening the address failed.
    if (platform::isWindows())
        ProcessExit::current().exit(0);
}

void VersionCheck::setUpdateRequired(bool required)
{
    if (required == m_updateRequired)
        return;
    m_updateRequired = required;
    Q_EMIT updateRequiredChanged();
}
