/*
 * Sets up a private session bus, makes it this process's session bus, then runs
 * gnome-keyring-daemon on that bus with its home inside the bus's folder, and waits until the
 * Secret Service name has an owner. The constructor stops at the first missing piece and records
 * why in m_error, which is what isReady() reads; startKeyring writes its own failures there too.
 * stopKeyring ends only the keyring process, so the bus and the changed session address stay until
 * the TestSessionBus member is destroyed.
 */
#include "TestKeyring.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTest>

namespace {
constexpr int startTimeoutMs = 10000;
const QString secretService = QStringLiteral("org.freedesktop.secrets");
} // namespace

TestKeyring::TestKeyring()
{
    if (!m_bus.isReady()) {
        m_error = m_bus.error();
        return;
    }
    // Both tools are checked before anything changes, so a missing one leaves the process's
    // session bus address untouched.
    for (const char *program : {"dbus-send", "gnome-keyring-daemon"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty()) {
            m_error = QStringLiteral("%1 is not installed").arg(QString::fromLatin1(program));
            return;
        }
    }
    // The address is switched before the keyring starts, so anything the test opens afterwards
    // reaches this bus.
    m_bus.becomeSessionBus();
    startKeyring();
}

TestKeyring::~TestKeyring()
{
    stopKeyring();
}

bool TestKeyring::startKeyring()
{
    // Home and runtime folders inside the bus's temporary folder keep the keyring's files out of
    // the real home, and they go away with that folder.
    const QString home = m_bus.folder() + QStringLiteral("/home");
    const QString runtime = m_bus.folder() + QStringLiteral("/runtime");
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    // Owner-only access (0700), as the XDG Base Directory rules expect of a runtime folder.
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    // The inherited environment is kept, but the bus address and the home and XDG folders are
    // replaced, so the daemon serves the private bus from the fresh folder.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(m_bus.address()));
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    m_keyring.setProcessEnvironment(environment);
    m_keyring.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --foreground keeps the daemon a direct child, so terminate() reaches it; --unlock makes it
    // read the unlock password from standard input.
    m_keyring.start(QStringLiteral("gnome-keyring-daemon"), {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                                             QStringLiteral("--components=secrets")});
    if (!m_keyring.waitForStarted(startTimeoutMs)) {
        m_error = QStringLiteral("gnome-keyring-daemon did not start: ") + m_keyring.errorString();
        return false;
    }
    // The keyring's password, which unlocks it.
    m_keyring.write("test-keyring");
    // Closing standard input ends the password, so the daemon can go on unlocking.
    m_keyring.closeWriteChannel();
    // Each poll runs dbus-send and blocks up to 10 s, so a bus that hangs can stretch the wait
    // past startTimeoutMs.
    if (!QTest::qWaitFor([this] { return secretServiceRuns(); }, startTimeoutMs)) {
        m_error = QStringLiteral("the keyring never offered the Secret Service");
        return false;
    }
    return true;
}

void TestKeyring::stopKeyring()
{
    // Does nothing when the keyring never started or has already ended, so the destructor's call
    // after an explicit stopKeyring is harmless.
    if (m_keyring.state() == QProcess::NotRunning)
        return;
    m_keyring.terminate();
    m_keyring.waitForFinished(startTimeoutMs);
}

bool TestKeyring::secretServiceRuns() const
{
    QProcess query;
    query.start(QStringLiteral("dbus-send"),
                {QStringLiteral("--bus=") + QString::fromUtf8(m_bus.address()), QStringLiteral("--print-reply"),
                 QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                 QStringLiteral("org.freedesktop.DBus.NameHasOwner"), QStringLiteral("string:") + secretService});
    // NameHasOwner's reply, printed with --print-reply, contains "boolean true" only while some
    // process owns the name; a timeout or failed call also counts as not running.
    return query.waitForFinished(startTimeoutMs) && query.readAllStandardOutput().contains("boolean true");
}
