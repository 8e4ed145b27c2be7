/*
 * Implements the QML singleton that holds the portal address for the statistics screen, builds
 * page addresses through statisticsaddress and opens them through Globals.
 */
#include "features/statistics/StatisticsPage.h"

#include "utilities/Globals.h"
#include "utilities/StatisticsAddress.h"

#include <QCoreApplication>
#include <QQmlEngine>

StatisticsPage::StatisticsPage(QObject *parent) : QObject(parent), m_portalAddress(statisticsaddress::builtInPortal())
{
}

StatisticsPage &StatisticsPage::instance()
{
    // Made once and never deleted, so QML and C++ share one object that lives until the process
    // exits.
    static StatisticsPage *page = new StatisticsPage(nullptr);
    return *page;
}

StatisticsPage *StatisticsPage::create(QQmlEngine *, QJSEngine *)
{
    // Keeps the QML engine from deleting the shared instance it is handed.
    QQmlEngine::setObjectOwnership(&instance(), QQmlEngine::CppOwnership);
    return &instance();
}

void StatisticsPage::setPortalAddress(const QString &address)
{
    // Setting the same address again emits no change signal.
    if (m_portalAddress == address)
        return;
    m_portalAddress = address;
    Q_EMIT portalAddressChanged();
}

QUrl StatisticsPage::address(const QString &portalAddress, const QString &loginName)
{
    return statisticsaddress::address(portalAddress, loginName);
}

QString StatisticsPage::sessionLoginName()
{
    return statisticsaddress::sessionLoginName();
}

bool StatisticsPage::webViewPossible()
{
    return QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts);
}

void StatisticsPage::openInBrowser(const QString &loginName) const
{
    Globals::instance().launchURL(QString::fromUtf8(address(loginName).toEncoded()));
}
