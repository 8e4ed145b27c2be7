/*
 * Checks that the real probe reports None only when the platform reports Disconnected, and that
 * the fake probe switches between connected and offline and counts how often it was asked.
 */
#include "platform/FakeConnectivityProbe.h"
#include "platform/NetworkInformationProbe.h"

#include <QNetworkInformation>
#include <QTest>

class TestConnectivityProbe : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theRealProbeAgreesWithThePlatform()
    {
        const NetworkInformationProbe probe;
        const QNetworkInformation *information = QNetworkInformation::instance();
        // A missing backend or any reachability other than Disconnected counts as connected.
        const bool disconnected =
            information && information->reachability() == QNetworkInformation::Reachability::Disconnected;
        // Without a backend (or with an unknown state) the device counts as connected.
        QCOMPARE(probe.connectionType(), disconnected ? ConnectionType::None : ConnectionType::Connected);
    }

    void theFakeSwitchesBetweenOnlineAndOffline()
    {
        FakeConnectivityProbe probe;
        QCOMPARE(probe.connectionType(), ConnectionType::Connected);
        probe.setOnline(false);
        QCOMPARE(probe.connectionType(), ConnectionType::None);
        // Only the two connectionType calls count as queries; setOnline does not add to the count.
        QCOMPARE(probe.queries(), 2);
    }
};

QTEST_GUILESS_MAIN(TestConnectivityProbe)
#include "tst_ConnectivityProbe.moc"
