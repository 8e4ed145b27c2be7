#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// The simulated box for one program (a test, a benchmark): a private D-Bus bus
// (dbus-daemon with tools/box-simulator/bus.conf) whose Bluetooth daemon is the
// box simulator. Qt's Bluetooth finds the bus through the environment, which
// prepareEnvironment() sets; call it before the application object exists.
class BoxSimulator
{
public:
    static constexpr const char *boxName = "30451234";
    static constexpr const char *boxAddress = "C0:FF:EE:30:45:12";

    // Points Qt's system bus at this program's private bus and makes Qt Bluetooth use its D-Bus backend.
    static void prepareEnvironment();

    BoxSimulator() = default;
    ~BoxSimulator();
    BoxSimulator(const BoxSimulator &) = delete;
    BoxSimulator &operator=(const BoxSimulator &) = delete;

    // Starts the bus and the simulator; the reason when either does not come up.
    std::optional<QString> start();

    // The simulator's control interface.
    void setFault(const QString &name, int value);
    void reset();
    void dropLink();
    void setPowered(bool powered);
    QStringList commandLog();

    // What the simulator printed (connections and the commands it received).
    QString output();

private:
    QString call(const QString &method, const QVariantList &arguments = {});

    QProcess m_bus;
    QProcess m_simulator;
    QString m_output;
};
