/*
 * Writes a bus configuration into a temporary folder, starts dbus-daemon with it and reads the
 * address the daemon prints. becomeSessionBus saves the process's previous
 * DBUS_SESSION_BUS_ADDRESS once and installs this bus's; the destructor ends the daemon, then
 * restores or unsets the variable. Any start failure is left in m_error.
 */
#include "TestSessionBus.h"

#include <QFile>
#include <QStandardPaths>

namespace {
constexpr int startTimeoutMs = 10000;
}

TestSessionBus::TestSessionBus()
{
    // start() runs only when both the folder and the daemon program exist.
    if (!m_folder.isValid())
        m_error = QStringLiteral("no folder for the bus");
    else if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        m_error = QStringLiteral("dbus-daemon is not installed");
    else
        start();
}

TestSessionBus::~TestSessionBus()
{
    // The daemon is ended before the address is restored.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(startTimeoutMs);
    }
    if (!m_isSessionBus)
        return;
    if (m_hadAddress)
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_previousAddress);
    else
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
}

void TestSessionBus::becomeSessionBus()
{
    // Saved only on the first call: a second call would otherwise record this bus's own address as
    // the previous one.
    if (!m_isSessionBus) {
        // Whether the variable was set is kept apart from its value, since an unset variable and
        // an empty one both read back as empty.
        m_hadAddress = qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS");
        m_previousAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        m_isSessionBus = true;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address);
}

bool TestSessionBus::start()
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = QStringLiteral("the bus configuration cannot be written");
        return false;
    }
    // A session bus listening on a socket in the temporary folder, with a policy that lets any
    // connection send anywhere, eavesdrop and own any name, so test services can claim standard
    // names.
    file.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                   .arg(m_folder.path())
                   .toUtf8());
    file.close();

    // --nofork keeps the daemon a child so terminate() reaches it; --print-address=1 writes its
    // address to standard output.
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config,
                                                   QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    // The address is the daemon's first output, so the first readable data is waited for.
    if (!m_daemon.waitForStarted(startTimeoutMs) || !m_daemon.waitForReadyRead(startTimeoutMs)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return false;
    }
    // trimmed() drops the newline that ends the printed address.
    m_address = m_daemon.readLine().trimmed();
    if (m_address.isEmpty()) {
        m_error = QStringLiteral("dbus-daemon gave no address");
        return false;
    }
    return true;
}
