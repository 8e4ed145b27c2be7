#pragma once

#include "TestSessionBus.h"

#include <QProcess>
#include <QString>

// A real Secret Service for a test: a private D-Bus session bus with an
// unlocked GNOME keyring on it, kept in a fresh folder. While it lives, this
// process's session bus is the private one. Make it before the first use of
// the keychain; check isReady() (dbus-daemon and gnome-keyring-daemon must be
// installed).
class TestKeyring
{
public:
    TestKeyring();
    ~TestKeyring();
    TestKeyring(const TestKeyring &) = delete;
    TestKeyring &operator=(const TestKeyring &) = delete;

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Ends the keyring (the bus stays): from then on no secret store answers.
    void stopKeyring();

private:
    bool startKeyring();
    bool secretServiceRuns() const;

    TestSessionBus m_bus;
    QProcess m_keyring;
    QString m_error;
};
