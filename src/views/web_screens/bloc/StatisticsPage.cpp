/*
 * Holds the statistics portal's base address in one process-wide object that QML shares. It builds
 * the per-user address by appending the percent-encoded login name, and opens it in the browser.
 */
#include "views/web_screens/bloc/StatisticsPage.h"

#include "BuildConfig.h"
#include "utilities/Globals.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QCoreApplication>
#include <QQmlEngine>

StatisticsPage::StatisticsPage(QObject *parent)
    : QObject(parent), m_portalAddress(QString::fromUtf8(buildconfig::statisticsUrl))
{
}

StatisticsPage &StatisticsPage::instance()
{
    // Made once and never deleted, so it lives until the process ends.
    static StatisticsPage *page = new StatisticsPage(nullptr);
    return *page;
}

StatisticsPage *StatisticsPage::create(QQmlEngine *, QJSEngine *)
{
    // The object is marked C++-owned so that the QML engine never deletes it.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void StatisticsPage::setPortalAddress(const QString &address)
{
    if (m_portalAddress == address)
        return;
    m_portalAddress = address;
    Q_EMIT portalAddressChanged();
}

QUrl StatisticsPage::address(const QString &portalAddress, const QString &loginName)
{
    // Everything but letters, digits and "-._~" is encoded, '%' included.
    const QByteArray encodedName = QUrl::toPercentEncoding(loginName);
    // The name is appended right after the base with no separator, e.g. "max mü" becomes
    // "max%20m%C3%BC".
    return QUrl::fromEncoded(portalAddress.toUtf8() + encodedName, QUrl::StrictMode);
}

QString StatisticsPage::sessionLoginName()
{
    const QString current = Globals::instance().loginname();
    if (!current.isEmpty())
        return current;
    // Falls back to the login name in the settings store, or "" when there is none.
    return SharedPref().getStringValueSF(settingskeys::loginname).value_or(QString());
}

bool StatisticsPage::webViewPossible()
{
    // Depends only on whether shared OpenGL contexts were enabled for the application.
    return QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
}

void StatisticsPage::openInBrowser(const QString &loginName) const
{
    Globals::instance().launchURL(QString::fromUtf8(address(loginName).toEncoded()));
}
