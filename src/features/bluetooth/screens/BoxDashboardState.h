#pragma once

#include "features/bluetooth/link/BleCentral.h"
#include "records/HerstellerData.h"
#include "records/TypData.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

class BleFunctions;
class BLEConnectedCubit;
class BLERequestedMTUCubit;
class BLERequestRunningCubit;
class BLEisZaehlerScanningCubit;
class BoxRequestSender;

// The dashboard of one box: keeps the link up while it is open, asks for the
// larger transfer unit once per connection, loads the two charts for the tab on
// show (keeping each tab's charts once both are loaded), and on the tab "Scan"
// polls the box's scan counter on a 20-second countdown.
class BoxDashboardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(bool deviceTab READ deviceTab NOTIFY deviceTabChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY counterTextChanged)
    Q_PROPERTY(int countdown READ countdown NOTIFY countdownChanged)
    Q_PROPERTY(bool timerRunning READ timerRunning NOTIFY timerRunningChanged)
public:
    static constexpr int countdownStart = 20;

    explicit BoxDashboardState(QObject *parent = nullptr);
    // Closing the screen ends the countdown and disconnects the box.
    ~BoxDashboardState() override;

    QString deviceId() const { return m_deviceId; }
    // Follows this box's connection from its current state on.
    void setDeviceId(const QString &deviceId);
    bool deviceTab() const { return m_deviceTab; }
    QString counterText() const { return m_counterText; }
    int countdown() const { return m_countdown; }
    bool timerRunning() const { return m_timer.isActive(); }

    // 0: "Geräte", 1: "Scan".
    Q_INVOKABLE void selectTab(int index);
    // Pull-to-refresh: the charts of the tab on show, when the box is connected.
    Q_INVOKABLE void refresh();
    // The card "Geräte verwalten": false (and the user told why) while the box is not connected.
    Q_INVOKABLE bool openDeviceScreen();
    Q_INVOKABLE void deviceScreenClosed();
    // The app went to the background (disconnect) or came back (connect again).
    Q_INVOKABLE void followApplication(int state);

    static int calcProgress(int countdown);

Q_SIGNALS:
    void deviceIdChanged();
    void deviceTabChanged();
    void counterTextChanged();
    void countdownChanged();
    void timerRunningChanged();
    // The progress ring moves from one percentage to the next within a second.
    void progressStep(int from, int to);

private:
    struct Charts {
        std::optional<QList<TypData>> types;
        std::optional<QList<HerstellerData>> makers;
    };

    void followConnection(ble::ConnectionState state);
    QCoro::Task<> onConnected();
    QCoro::Task<> mtuRequest();
    void loadChartsViaBLECall();
    QCoro::Task<> bleScanFunc(int tabDependentId, int scanTabId);
    void handleAnswer(int id, const std::optional<QString> &answer);
    void ergebnisScanStatus(const QString &answer);
    void stopLoaderAndRequest();
    void startTimer();
    void stopTimer();
    void tick();
    void showStatus();
    Charts currentCharts() const;
    void showCharts(const Charts &charts);
    bool isConnected() const;

    QPointer<BleCentral> m_central;
    QPointer<BleFunctions> m_functions;
    QPointer<BLEConnectedCubit> m_connected;
    QPointer<BLERequestedMTUCubit> m_mtu;
    QPointer<BLERequestRunningCubit> m_running;
    QPointer<BLEisZaehlerScanningCubit> m_scanning;
    BoxRequestSender *m_sender;
    QTimer m_timer;
    QString m_deviceId;
    QString m_counterText = QStringLiteral("0");
    int m_countdown = 0;
    bool m_firstLoadPending = true;
    bool m_deviceTab = true;
    bool m_backgrounded = false;
    std::optional<Charts> m_deviceTabCharts;
    std::optional<Charts> m_scanTabCharts;
};
