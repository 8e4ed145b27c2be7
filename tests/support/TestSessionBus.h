#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A private D-Bus session bus for a test: a dbus-daemon of its own in a fresh folder,
// ended with this object. Check isReady() (dbus-daemon must be installed).
class TestSessionBus
{
public:
    TestSessionBus();
    ~TestSessionBus();
    TestSessionBus(const TestSessionBus &) = delete;
    TestSessionBus &operator=(const TestSessionBus &) = delete;

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QByteArray address() const { return m_address; }
    // A folder that lives as long as the bus.
    QString folder() const { return m_folder.path(); }

    // Makes the bus this process's session bus (DBUS_SESSION_BUS_ADDRESS) until the bus ends.
    void becomeSessionBus();

private:
    bool start();

    QTemporaryDir m_folder;
    QProcess m_daemon;
    QByteArray m_address;
    QByteArray m_previousAddress;
    bool m_hadAddress = false;
    bool m_isSessionBus = false;
    QString m_error;
};
