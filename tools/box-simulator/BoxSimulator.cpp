/*
 * Runs a private dbus-daemon and a Python box simulator as child processes, then drives the
 * simulator over that bus. prepareEnvironment must run first so that this program's system bus
 * points at a socket in a directory named after its pid. start then launches the bus, waits for it
 * to print its address, launches the simulator on the same address and waits for its ready line.
 * Each control method goes through call, which waits for the reply in a local event loop, and the
 * destructor stops both processes and removes the bus directory.
 */
#include "BoxSimulator.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QEventLoop>
#include <QProcessEnvironment>

#include <optional>

#include <signal.h>
#include <sys/prctl.h>

namespace {

// The directory holds the bus socket, and the pid gives each running program its own bus.
// prepareEnvironment, start and the destructor all derive the same path from it.
QString busDirectory()
{
    return QDir::tempPath() + QStringLiteral("/tessaria-box-%1").arg(QCoreApplication::applicationPid());
}

QString busAddress()
{
    return QStringLiteral("unix:path=") + busDirectory() + QStringLiteral("/bus");
}

// Waits until the process prints `line`; the process's output so far otherwise.
std::optional<QString> waitForLine(QProcess &process, const QString &line, QString &output)
{
    // Output arrives in chunks, so the line is searched for in everything read so far. Ten seconds
    // without new output counts as a failure, reported as the collected output or, when there is
    // none, as the process's error text.
    while (!output.contains(line)) {
        if (!process.waitForReadyRead(10000))
            return output.isEmpty() ? process.errorString() : output;
        output += QString::fromUtf8(process.readAll());
    }
    return std::nullopt;
}

// The bus and the simulator end with the program that started them, also when it crashes.
void endWithParent(QProcess &process)
{
    // The modifier runs in the child between fork and exec, so the child asks for SIGTERM when its
    // parent dies.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

} // namespace

void BoxSimulator::prepareEnvironment()
{
    // The pid is known before the application object exists, and stays the same.
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", busAddress().toUtf8());
    qputenv("BLUETOOTH_FORCE_DBUS_LE_VERSION", "5.50");
}

BoxSimulator::~BoxSimulator()
{
    // The simulator is stopped before the bus it is connected to.
    for (QProcess *process : {&m_simulator, &m_bus}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        // A process that ignores the termination request for 3 s is killed, and the second wait
        // lets it finish exiting.
        if (!process->waitForFinished(3000))
            process->kill();
        process->waitForFinished(3000);
    }
    // Also runs when start failed partway, so a half-made directory does not stay behind.
    QDir(busDirectory()).removeRecursively();
}

std::optional<QString> BoxSimulator::start()
{
    const QString tools = QStringLiteral(TESSARIA_BOX_SIMULATOR_DIR);
    // Any leftover directory is cleared first so that dbus-daemon can create its socket there.
    QDir(busDirectory()).removeRecursively();
    QDir().mkpath(busDirectory());
    m_bus.setProcessChannelMode(QProcess::MergedChannels);
    endWithParent(m_bus);
    // --print-address=1 makes dbus-daemon write its address to standard output once it listens,
    // and --nofork keeps it as the process QProcess watches.
    m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + tools + QStringLiteral("/bus.conf"),
                                                QStringLiteral("--address=") + busAddress(), QStringLiteral("--nofork"),
                                                QStringLiteral("--print-address=1")});
    QString busOutput;
    // The printed address contains the bus directory, so finding that text means the socket is
    // ready.
    if (const auto failed = waitForLine(m_bus, busDirectory(), busOutput))
        return QStringLiteral("dbus-daemon did not start: ") + *failed;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), busAddress());
    // Unbuffered Python output lets the ready line reach waitForLine as soon as it is printed
    // instead of waiting in a pipe buffer.
    environment.insert(QStringLiteral("PYTHONUNBUFFERED"), QStringLiteral("1"));
    m_simulator.setProcessEnvironment(environment);
    m_simulator.setProcessChannelMode(QProcess::MergedChannels);
    endWithParent(m_simulator);
    // The Debian interpreter, which has python3-dbus and python3-gi.
    m_simulator.start(QStringLiteral("/usr/bin/python3"), {tools + QStringLiteral("/box_simulator.py")});
    // Whatever is read while waiting stays in m_output, so output() returns it together with
    // everything printed later.
    if (const auto failed = waitForLine(m_simulator, QStringLiteral("Box simulator ready"), m_output))
        return QStringLiteral("the box simulator did not start: ") + *failed;
    return std::nullopt;
}

QString BoxSimulator::call(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/org/tessaria/BoxSimulator"),
                                       QStringLiteral("org.tessaria.BoxSimulator"), method);
    message.setArguments(arguments);
    // Not a blocking call: Qt's D-Bus drops the signals that arrive while the
    // caller blocks, and the simulator answers a call after the signals it causes.
    QDBusPendingCallWatcher watcher(QDBusConnection::systemBus().asyncCall(message));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    // Checking isFinished avoids entering the loop for a reply that has already arrived.
    if (!watcher.isFinished())
        loop.exec();
    const QDBusMessage reply = watcher.reply();
    // A failed call only logs a warning, so the control methods never report failure to their
    // caller.
    if (reply.type() == QDBusMessage::ErrorMessage)
        qWarning("box simulator: %s failed: %s", qPrintable(method), qPrintable(reply.errorMessage()));
    // Only the first reply argument is read, as a string list joined by newlines; commandLog
    // splits it again. A reply without arguments gives an empty string.
    return reply.arguments().isEmpty() ? QString() : reply.arguments().constFirst().toStringList().join(u'\n');
}

void BoxSimulator::setFault(const QString &name, int value)
{
    call(QStringLiteral("SetFault"), {name, value});
}

void BoxSimulator::reset()
{
    call(QStringLiteral("Reset"));
}

void BoxSimulator::dropLink()
{
    call(QStringLiteral("DropLink"));
}

void BoxSimulator::setPowered(bool powered)
{
    call(QStringLiteral("SetPowered"), {powered});
}

QStringList BoxSimulator::commandLog()
{
    const QString log = call(QStringLiteral("CommandLog"));
    // Splitting an empty string would give one empty entry, so an empty log becomes an empty list
    // instead.
    return log.isEmpty() ? QStringList() : log.split(u'\n');
}

QString BoxSimulator::output()
{
    // Appends what the simulator printed since the last read, so each call returns the whole
    // output from the start.
    m_output += QString::fromUtf8(m_simulator.readAll());
    return m_output;
}
