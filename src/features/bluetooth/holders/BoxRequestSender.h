#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

// How one command ended: its id, the answer (none when nothing was sent, the
// box offers no matching characteristic, or it failed), and whether it failed.
struct BoxReply {
    int id = 0;
    std::optional<QString> answer;
    bool failed = false;
};

class BleCentral;
class BleFunctions;
class BLEConnectedCubit;
class BLERequestRunningCubit;
class HolderRegistry;
class SerialRequestQueue;

// How a box screen sends its commands to the box: one at a time on the screen's
// own queue, each only while the box is connected and after a fresh discovery of
// its services. Each screen makes one and names itself as its caller.
class BoxRequestSender : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString deviceId READ deviceId WRITE setDeviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(Caller caller READ caller WRITE setCaller NOTIFY callerChanged)
    Q_PROPERTY(bool requestRunning READ requestRunning NOTIFY requestRunningChanged)
public:
    // The dashboard and the device screen set the app-wide request-running flag,
    // the installation list does not; each has its own console prefixes.
    enum class Caller { Dashboard, Device, Montage };
    Q_ENUM(Caller)

    // The holders and the Bluetooth central of the running app.
    explicit BoxRequestSender(QObject *parent = nullptr);
    BoxRequestSender(HolderRegistry &registry, QObject *parent);
    ~BoxRequestSender() override;

    QString deviceId() const { return m_deviceId; }
    void setDeviceId(const QString &deviceId);
    Caller caller() const { return m_caller; }
    void setCaller(Caller caller);
    // The screen's own copy of the request-running flag: set for every command but the scan counter.
    bool requestRunning() const { return m_requestRunning; }

    // Queues the command; `finished` reports its answer.
    Q_INVOKABLE void send(int id, const QString &input);
    // Queues the command and completes with how it ended. A failed command is
    // printed with the caller's prefix and told to the user.
    QCoro::Task<BoxReply> request(int id, QString input);
    // The same for a command whose id is chosen when it starts (the dashboard's
    // charts follow the tab shown then).
    QCoro::Task<BoxReply> requestChosen(std::function<int()> chooseId, QString input);
    // Queues a transfer-unit request behind the commands, and waits for it.
    QCoro::Task<> requestTransferUnit(int unit);
    // Queue a connect, a transfer-unit request (of the box's unit, 240) or a
    // disconnect of the box behind the commands already queued.
    Q_INVOKABLE void queueConnect();
    Q_INVOKABLE void queueTransferUnit();
    Q_INVOKABLE void queueDisconnect();

Q_SIGNALS:
    void deviceIdChanged();
    void callerChanged();
    void requestRunningChanged();
    void finished(int id, bool hasAnswer, const QString &answer);

private:
    void useHoldersOf(HolderRegistry &registry);
    QCoro::Task<> sendNow(int id, QString input, BoxReply *reply);
    QCoro::Task<> transferUnitNow(int unit);
    QCoro::Task<> connectNow(bool connect);
    void setRequestRunning(bool running);
    QString answerPrefix() const;
    QString exceptionPrefix() const;

    QPointer<BleCentral> m_central;
    QPointer<BleFunctions> m_functions;
    QPointer<BLEConnectedCubit> m_connected;
    QPointer<BLERequestRunningCubit> m_running;
    SerialRequestQueue *m_queue;
    QString m_deviceId;
    Caller m_caller = Caller::Dashboard;
    bool m_requestRunning = false;
};
