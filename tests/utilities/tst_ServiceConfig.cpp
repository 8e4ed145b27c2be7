/*
 * Tests serviceconfig::baseUrl, which prefers the base-URL environment variable over
 * buildconfig::baseUrl, and serviceconfig::isAllowedServiceUrl, the rule an override is checked
 * against. The rows show that a variable that is unset, empty, blank or refused falls back to the
 * built-in address, that a trailing slash is dropped, and that plain http is accepted only for
 * loopback hosts. Each row sets or unsets the variable, and a scope guard unsets it again.
 */
#include "BuildConfig.h"
#include "utilities/ServiceConfig.h"

#include <QUrl>
#include <QtTest>

class TestServiceConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environmentOverridesTheBuiltInAddress_data()
    {
        const QString builtIn = QString::fromUtf8(buildconfig::baseUrl);
        // The optional separates an unset variable from one set to empty text.
        QTest::addColumn<std::optional<QByteArray>>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not set") << std::optional<QByteArray>() << builtIn;
        // Empty and whitespace-only values are treated like an unset variable.
        QTest::newRow("empty") << std::optional<QByteArray>("") << builtIn;
        QTest::newRow("blank") << std::optional<QByteArray>("  ") << builtIn;
        QTest::newRow("loopback") << std::optional<QByteArray>("http://127.0.0.1:8080")
                                  << QStringLiteral("http://127.0.0.1:8080");
        // The override is kept but its trailing slash is dropped.
        QTest::newRow("trailing slash") << std::optional<QByteArray>("http://127.0.0.1:8080/")
                                        << QStringLiteral("http://127.0.0.1:8080");
        QTest::newRow("https elsewhere") << std::optional<QByteArray>("https://dienst.example:8443")
                                         << QStringLiteral("https://dienst.example:8443");
        // A refused override falls back to the built-in address rather than failing.
        QTest::newRow("plain http elsewhere is refused")
            << std::optional<QByteArray>("http://dienst.example") << builtIn;
        // A private LAN address is still not loopback, so plain http is refused.
        QTest::newRow("plain http to a LAN address is refused")
            << std::optional<QByteArray>("http://192.168.1.20:8471") << builtIn;
        QTest::newRow("other scheme is refused") << std::optional<QByteArray>("ftp://127.0.0.1") << builtIn;
    }

    void environmentOverridesTheBuiltInAddress()
    {
        QFETCH(std::optional<QByteArray>, environment);
        QFETCH(QString, expected);
        if (environment)
            qputenv("TESSARIA_BASE_URL", *environment);
        else
            qunsetenv("TESSARIA_BASE_URL");
        // Unsets the variable even when the comparison fails, so later rows and tests start
        // without it.
        const auto restore = qScopeGuard([] { qunsetenv("TESSARIA_BASE_URL"); });
        QCOMPARE(serviceconfig::baseUrl(), expected);
    }

    void onlyLoopbackHostsMayUsePlainHttp_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("https") << "https://service.tessaria.de" << true;
        // The scheme is matched without regard to case.
        QTest::newRow("HTTPS upper case") << "HTTPS://service.tessaria.de" << true;
        QTest::newRow("http 127.0.0.1") << "http://127.0.0.1:8471" << true;
        // Any address in 127.x.x.x counts as loopback, not only 127.0.0.1.
        QTest::newRow("http 127.0.0.2") << "http://127.0.0.2" << true;
        QTest::newRow("http ::1") << "http://[::1]:8471" << true;
        // localhost is matched without regard to case.
        QTest::newRow("http localhost") << "http://LocalHost:8471" << true;
        QTest::newRow("http remote") << "http://service.tessaria.de" << false;
        QTest::newRow("http LAN") << "http://10.0.0.5" << false;
        // The whole host must be loopback; a name that merely starts like one is refused.
        QTest::newRow("http look-alike host") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("http localhost look-alike") << "http://localhost.example.com" << false;
        QTest::newRow("other scheme") << "ftp://127.0.0.1" << false;
        // An allowed scheme alone is not enough: a URL without a host is refused.
        QTest::newRow("no host") << "https:///LS/Liste" << false;
        QTest::newRow("not a URL") << "dienst" << false;
    }
    void onlyLoopbackHostsMayUsePlainHttp()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QCOMPARE(serviceconfig::isAllowedServiceUrl(QUrl(url)), allowed);
    }
};

QTEST_GUILESS_MAIN(TestServiceConfig)
#include "tst_ServiceConfig.moc"
