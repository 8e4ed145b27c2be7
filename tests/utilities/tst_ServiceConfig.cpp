#include "BuildConfig.h"
#include "utilities/ServiceConfig.h"

#include <QtTest>

class TestServiceConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void environmentOverridesTheBuiltInAddress_data()
    {
        const QString builtIn = QString::fromUtf8(buildconfig::baseUrl);
        QTest::addColumn<std::optional<QByteArray>>("environment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("not set") << std::optional<QByteArray>() << builtIn;
        QTest::newRow("empty") << std::optional<QByteArray>("") << builtIn;
        QTest::newRow("blank") << std::optional<QByteArray>("  ") << builtIn;
        QTest::newRow("loopback") << std::optional<QByteArray>("http://127.0.0.1:8080")
                                  << QStringLiteral("http://127.0.0.1:8080");
        QTest::newRow("trailing slash") << std::optional<QByteArray>("http://127.0.0.1:8080/")
                                        << QStringLiteral("http://127.0.0.1:8080");
    }

    void environmentOverridesTheBuiltInAddress()
    {
        QFETCH(std::optional<QByteArray>, environment);
        QFETCH(QString, expected);
        if (environment)
            qputenv("TESSARIA_BASE_URL", *environment);
        else
            qunsetenv("TESSARIA_BASE_URL");
        const auto restore = qScopeGuard([] { qunsetenv("TESSARIA_BASE_URL"); });
        QCOMPARE(serviceconfig::baseUrl(), expected);
    }
};

QTEST_GUILESS_MAIN(TestServiceConfig)
#include "tst_ServiceConfig.moc"
