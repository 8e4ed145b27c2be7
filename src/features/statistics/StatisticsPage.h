#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The tenant portal's consumption statistics page of a login name, for the statistics
// screen; its address is made by the core's `statisticsaddress::address`.
class StatisticsPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString portalAddress READ portalAddress WRITE setPortalAddress NOTIFY portalAddressChanged)

public:
    static StatisticsPage &instance();
    static StatisticsPage *create(QQmlEngine *, QJSEngine *);

    // The build setting, unless a test has set another.
    QString portalAddress() const { return m_portalAddress; }
    void setPortalAddress(const QString &address);

    // The portal address followed by the percent-encoded login name.
    static QUrl address(const QString &portalAddress, const QString &loginName);
    Q_INVOKABLE QUrl address(const QString &loginName) const { return address(m_portalAddress, loginName); }

    // The login name of the session (`statisticsaddress::sessionLoginName`).
    Q_INVOKABLE static QString sessionLoginName();

    // Whether a web view may be made: Qt WebView draws through Qt WebEngine, which
    // aborts the app unless shared OpenGL contexts were asked for before the
    // application object was made (start-up does so).
    Q_INVOKABLE static bool webViewPossible();

    // Opens the page in the system browser; a failure goes to the console only.
    Q_INVOKABLE void openInBrowser(const QString &loginName) const;

Q_SIGNALS:
    void portalAddressChanged();

private:
    explicit StatisticsPage(QObject *parent);
    QString m_portalAddress;
};
