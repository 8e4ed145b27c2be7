/*
 * Checks how getDeviceType tells a phone from a tablet, how parseFormFactor reads form factor
 * names, and that the first form factor set stays fixed. The phone/tablet limit is a shorter side
 * of 550; the four lowercase names parse, while other case or empty text gives no value. The rows
 * mark a failed parse as -1.
 */
#include "platform/Platform.h"

#include <QTest>

#include <limits>

class TestPlatform : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deviceType_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("tablet");
        const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
        // The limit is inclusive: a shorter side of 550 already counts as a tablet, and 549.9 does
        // not.
        QTest::newRow("shorter side exactly 550") << QSizeF(550, 900) << true;
        QTest::newRow("shorter side 549.9") << QSizeF(549.9, 900) << false;
        // The orientation does not matter: 844x390 has a shorter side of 390, so it is a phone.
        QTest::newRow("landscape phone") << QSizeF(844, 390) << false;
        QTest::newRow("landscape tablet") << QSizeF(1280, 800) << true;
        // A size that is not a number on either side falls to tablet.
        QTest::newRow("width not a number") << QSizeF(nan, 300) << true;
        QTest::newRow("height not a number") << QSizeF(300, nan) << true;
    }
    void deviceType()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, tablet);
        QCOMPARE(getDeviceType(size), tablet ? DeviceType::Tablet : DeviceType::Phone);
    }

    void formFactorNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("formFactor");
        QTest::newRow("phone") << "phone" << int(FormFactor::Phone);
        QTest::newRow("tablet") << "tablet" << int(FormFactor::Tablet);
        QTest::newRow("desktop") << "desktop" << int(FormFactor::Desktop);
        QTest::newRow("windows") << "windows" << int(FormFactor::Windows);
        QTest::newRow("unknown") << "Phone" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void formFactorNames()
    {
        QFETCH(QString, text);
        QFETCH(int, formFactor);
        const auto parsed = platform::parseFormFactor(text);
        // An empty optional becomes -1, the value that the rejected rows expect.
        QCOMPARE(parsed ? int(*parsed) : -1, formFactor);
    }

    void theChosenFormFactorDecidesEveryFlagAndStaysFixed()
    {
        platform::setFormFactor(FormFactor::Phone);
        // The later call to Windows is ignored, so every flag still reflects Phone.
        platform::setFormFactor(FormFactor::Windows); // too late: the first choice holds
        QVERIFY(platform::isMobile());
        QVERIFY(!platform::isDesktop());
        QVERIFY(!platform::isWindows());
        QVERIFY(!platform::isWeb());
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_Platform.moc"
