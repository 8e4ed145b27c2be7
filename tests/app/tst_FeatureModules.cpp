// The feature modules: the app starts without their libraries and loads each the first
// time a screen needs it. (tst_MissingFeatureModules: a module that cannot be loaded.)
#include "platform/FeatureModules.h"
#include "platform/SftpClient.h"
#include "support/MappedLibraries.h"
#include "support/StartScreenFixture.h"
#include "support/UiHarness.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QFile>
#include <QStandardPaths>
#include <QTest>

class TestFeatureModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh settings store: no session from a former test, so the login screen shows.
    void init()
    {
        QStandardPaths::setTestModeEnabled(true);
        QFile::remove(SharedPref::defaultPath());
        Messages::instance().clearHistory();
    }

    // The login screen shows with neither Qt Multimedia nor ZXing in the process; the QR
    // login's first scan loads the camera module, and with it the two.
    void theCameraModuleComesWithTheFirstScan()
    {
        UiHarness ui(FormFactor::Phone);
        QVERIFY(ui.loadApp());
        QVERIFY(ui.find(QStringLiteral("qrLoginButton")));
        const QStringList cameraLibraries{"libQt6Multimedia", "libZXing", "libtessaria_camera"};
        for (const QString &library : cameraLibraries)
            QVERIFY2(!isMapped(library), qPrintable(library));
        QVERIFY(!ui.object(QStringLiteral("scannerHost")));

        QVERIFY(ui.click(QStringLiteral("qrLoginButton")));
        QTRY_VERIFY(FeatureModules::instance().isLoaded(FeatureModules::Camera));
        for (const QString &library : cameraLibraries)
            QVERIFY2(isMapped(library), qPrintable(library));
        // The frame now holds the module's scanner view host; the scan itself went to
        // the module's scanner, not to the message of a missing module.
        QVERIFY(ui.object(QStringLiteral("scannerHost")));
        const QString unavailable = FeatureModules::unavailableText(FeatureModules::Camera);
        for (const Messages::Message &message : Messages::instance().history())
            QVERIFY2(message.text != unavailable, qPrintable(message.text));
    }

    // The phone upload's SFTP client comes with the SFTP module, and libssh with it.
    void theSftpModuleComesWithTheUploadsClient()
    {
        StartScreenFixture app({FormFactor::Phone});
        QVERIFY(app.start());
        const QStringList sftpLibraries{"libssh", "libtessaria_sftp"};
        for (const QString &library : sftpLibraries)
            QVERIFY2(!isMapped(library), qPrintable(library));
        QVERIFY(!SftpClient::make(SftpAccount{}));

        QVERIFY(FeatureModules::instance().load(FeatureModules::Sftp));
        for (const QString &library : sftpLibraries)
            QVERIFY2(isMapped(library), qPrintable(library));
        QVERIFY(SftpClient::make(SftpAccount{}));
    }

    // The box area is only in builds with the test flag: its tab loads the Bluetooth module,
    // and with it Qt Bluetooth. A build without the flag never loads it.
    void theBluetoothModuleComesWithTheBoxTab_data()
    {
        QTest::addColumn<bool>("isTest");
        // A library once loaded stays in the process: the normal build comes first.
        QTest::newRow("normal build") << false;
        QTest::newRow("test build") << true;
    }
    void theBluetoothModuleComesWithTheBoxTab()
    {
        QFETCH(bool, isTest);
        StartScreenFixture app({.isTest = isTest});
        QVERIFY(app.start());
        const QStringList boxLibraries{"libQt6Bluetooth", "libtessaria_bluetooth"};
        for (const QString &library : boxLibraries)
            QVERIFY2(!isMapped(library), qPrintable(library));
        QCOMPARE(bool(app.ui().object(QStringLiteral("tabBox"))), isTest);
        QCOMPARE(app.ui().isShown(QStringLiteral("cardBox")), isTest);

        if (isTest) {
            QVERIFY(app.ui().click(QStringLiteral("tabBox")));
            QVERIFY(app.ui().find(QStringLiteral("bleAdapterScreen")));
            QVERIFY(!app.ui().isShown(QStringLiteral("featureUnavailableText")));
        } else {
            QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
            QVERIFY(app.ui().click(QStringLiteral("tabStart")));
        }
        QCOMPARE(FeatureModules::instance().isLoaded(FeatureModules::Bluetooth), isTest);
        for (const QString &library : boxLibraries)
            QVERIFY2(isMapped(library) == isTest, qPrintable(library));
    }

    // The statistics tab loads the statistics module when it is first shown.
    void theStatisticsModuleComesWithItsTab()
    {
        StartScreenFixture app({FormFactor::Phone, QStringLiteral("mieter")});
        QVERIFY(app.start());
        QVERIFY(!isMapped(QStringLiteral("libtessaria_statistics")));
        QVERIFY(app.ui().click(QStringLiteral("tabVerbrauch")));
        QVERIFY(app.ui().find(QStringLiteral("statisticsScreen")));
        QVERIFY(isMapped(QStringLiteral("libtessaria_statistics")));
        QVERIFY(!app.ui().isShown(QStringLiteral("featureUnavailableText")));
    }
};

QTEST_MAIN(TestFeatureModules)
#include "tst_FeatureModules.moc"
