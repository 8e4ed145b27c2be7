#include "features/bluetooth/holders/BoxRequestSender.h"

#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/link/BleCentral.h"
#include "features/bluetooth/link/BleFunctions.h"
#include "features/bluetooth/link/SerialRequestQueue.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"

#include <exception>

namespace {

// What the user is told when a command did not end with a whole answer.
const QString incompleteAnswerMessage = QStringLiteral("Die Box hat nicht vollständig geantwortet.");

} // namespace

BoxRequestSender::BoxRequestSender(QObject *parent) : QObject(parent), m_queue(new SerialRequestQueue(this))
{
    // Without a running app (QML tools) the sender has nothing to send through and sends nothing.
    if (HolderRegistry *registry = bluetoothRegistry())
        useHoldersOf(*registry);
}

BoxRequestSender::BoxRequestSender(HolderRegistry &registry, QObject *parent)
    : QObject(parent), m_queue(new SerialRequestQueue(this))
{
    useHoldersOf(registry);
}

void BoxRequestSender::useHoldersOf(HolderRegistry &registry)
{
    m_central = registry.get<BleCentral>();
    m_functions = registry.get<BleFunctions>();
    m_connected = registry.get<BLEConnectedCubit>();
    m_running = registry.get<BLERequestRunningCubit>();
}

BoxRequestSender::~BoxRequestSender() = default;

void BoxRequestSender::setDeviceId(const QString &deviceId)
{
    if (m_deviceId == deviceId)
        return;
    m_deviceId = deviceId;
    Q_EMIT deviceIdChanged();
}

void BoxRequestSender::setCaller(Caller caller)
{
    if (m_caller == caller)
        return;
    m_caller = caller;
    Q_EMIT callerChanged();
}

void BoxRequestSender::setRequestRunning(bool running)
{
    if (m_requestRunning == running)
        return;
    m_requestRunning = running;
    Q_EMIT requestRunningChanged();
}

QString BoxRequestSender::answerPrefix() const
{
    switch (m_caller) {
    case Caller::Dashboard:
        return QStringLiteral("TESSARIA BLE DASHBOARD contiRead: ");
    case Caller::Device:
        return QStringLiteral("TESSARIA GEREATE contiRead: ");
    case Caller::Montage:
        break;
    }
    return QStringLiteral("TESSARIA TABMONTAGE contiRead: ");
}

QString BoxRequestSender::exceptionPrefix() const
{
    return m_caller == Caller::Dashboard ? QStringLiteral("DASHBOARD EXCEPTION: ")
                                         : QStringLiteral("GERAETE EXCEPTION: ");
}

void BoxRequestSender::send(int id, const QString &input)
{
    // The task runs on by itself; request() catches every failure.
    request(id, input);
}

QCoro::Task<BoxReply> BoxRequestSender::request(int id, QString input)
{
    std::function<int()> fixedId = [id] { return id; };
    const BoxReply reply = co_await requestChosen(fixedId, input);
    co_return reply;
}

QCoro::Task<BoxReply> BoxRequestSender::requestChosen(std::function<int()> chooseId, QString input)
{
    QPointer<BoxRequestSender> self(this);
    BoxReply reply;
    // Built as a named local: a temporary made inside the co_await would be destroyed twice.
    // The queue outlives no request: it is this object's child.
    SerialRequestQueue::Request job = [this, &chooseId, input, &reply] {
        reply.id = chooseId();
        return sendNow(reply.id, input, &reply);
    };
    co_await m_queue->run(job);
    if (self)
        Q_EMIT finished(reply.id, reply.answer.has_value(), reply.answer.value_or(QString()));
    co_return reply;
}

QCoro::Task<> BoxRequestSender::sendNow(int id, QString input, BoxReply *reply)
{
    QPointer<BoxRequestSender> self(this);
    if (!m_connected || !m_connected->isConnected() || !m_central || !m_functions || !m_running)
        co_return;
    // The screen may close while its command runs; the command goes on, and what
    // it needs at its end is held here, so that the flag is cleared whoever is
    // still there to hear the answer.
    const QPointer<BleCentral> central = m_central;
    const QPointer<BleFunctions> functions = m_functions;
    const QPointer<BLERequestRunningCubit> running = m_running;
    const QString answerLine = answerPrefix();
    const QString exceptionLine = exceptionPrefix();
    bool flagSet = false;
    try {
        const QList<BleService> services = co_await central->discoverServices(m_deviceId);
        if (!self || !functions)
            co_return;
        if (m_caller != Caller::Montage) {
            flagSet = true;
            running->updateRequestRunning(true);
            if (id != globals::scanlistAnzahl)
                setRequestRunning(true);
            functions->clearOutput();
        }
        reply->answer = co_await functions->bleWriteReadLogic(central, id, input, services);
        if (reply->answer)
            console::print(answerLine + *reply->answer);
    } catch (const std::exception &error) {
        reply->failed = true;
        console::print(exceptionLine + QString::fromUtf8(error.what()));
        if (self)
            showErrorToast(incompleteAnswerMessage);
    }
    // A command that ends, answered or not, no longer holds back the dashboard's scan poll.
    if (flagSet && running)
        running->updateRequestRunning(false);
    if (flagSet && self)
        setRequestRunning(false);
}

QCoro::Task<> BoxRequestSender::requestTransferUnit(int unit)
{
    SerialRequestQueue::Request job = [this, unit] { return transferUnitNow(unit); };
    co_await m_queue->run(job);
}

QCoro::Task<> BoxRequestSender::transferUnitNow(int unit)
{
    if (m_central)
        co_await m_central->requestTransferUnit(m_deviceId, unit);
}

void BoxRequestSender::queueTransferUnit()
{
    requestTransferUnit(globals::maxMTU);
}

void BoxRequestSender::queueConnect()
{
    m_queue->enqueue([this] { return connectNow(true); });
}

void BoxRequestSender::queueDisconnect()
{
    m_queue->enqueue([this] { return connectNow(false); });
}

QCoro::Task<> BoxRequestSender::connectNow(bool connect)
{
    if (!m_central)
        co_return;
    if (connect)
        co_await m_central->connectDevice(m_deviceId);
    else
        co_await m_central->disconnectDevice(m_deviceId);
}
