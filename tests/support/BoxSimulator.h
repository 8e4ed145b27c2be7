#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantList>

#include <optional>

// The simulated box for one test program: a private D-Bus bus (dbus-daemon with
// tools/box-simulator/bus.conf) whose Bluetooth daemon is the box simulator.
// Qt's Bluetooth finds the bus through the environment, which must be set
// before the application object exists: use BOX_SIMULATOR_TEST_MAIN.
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

#define BOX_SIMULATOR_TEST_MAIN(TestObject)                                                                       \
    int main(int argc, char *argv[])                                                                              \
    {                                                                                                             \
        BoxSimulator::prepareEnvironment();                                                                       \
        QCoreApplication app(argc, argv);                                                                         \
        TestObject test;                                                                                          \
        return QTest::qExec(&test, argc, argv);                                                                   \
    }
