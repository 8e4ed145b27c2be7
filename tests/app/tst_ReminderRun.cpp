// The app as the reminder's timer starts it: "--show-reminder" shows the reminder on the
// session bus without a window and ends once the user has tapped or closed it.
#include "support/TestNotificationServer.h"
#include "support/TestSessionBus.h"

#include <QDBusConnection>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The running app as the bus sees it (org.freedesktop.Application on "de.tessaria.app"):
// counts the requests to come to the front.
class RunningApp : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit RunningApp(const QByteArray &busAddress)
        : m_bus(QDBusConnection::connectToBus(QString::fromUtf8(busAddress), QStringLiteral("running-app")))
    {
        m_ready = m_bus.registerObject(QStringLiteral("/de/tessaria/app"), this, QDBusConnection::ExportAllSlots) &&
                  m_bus.registerService(QStringLiteral("de.tessaria.app"));
    }
    ~RunningApp() override { QDBusConnection::disconnectFromBus(QStringLiteral("running-app")); }

    bool isReady() const { return m_ready; }
    int activations = 0;

public Q_SLOTS:
    void Activate(const QVariantMap &) { ++activations; }

private:
    QDBusConnection m_bus;
    bool m_ready = false;
};

} // namespace

class TestReminderRun : public QObject
{
    Q_OBJECT

    // Starts the app's reminder run against the test's bus, with its own runtime folder.
    void start(QProcess &app, const TestSessionBus &bus, const QString &runtime)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(bus.address()));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        // A timer's service has no display: the run must not need one.
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::MergedChannels);
        app.start(qEnvironmentVariable("TESSARIA_APP"),
                  {QStringLiteral("--form-factor"), QStringLiteral("phone"), QStringLiteral("--show-reminder")});
    }

    static QStringList linesOf(QProcess &app)
    {
        QStringList lines = QString::fromUtf8(app.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The platform's own notice about the runtime folder's permissions is not the app's.
        lines.removeIf([](const QString &line) { return line.startsWith(u"QStandardPaths:"); });
        return lines;
    }

private Q_SLOTS:
    // How the user ends the reminder, and whether the app is asked to the front.
    void theReminderWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("tapped");
        QTest::addColumn<int>("activations");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("tapped") << true << 1 << QStringList{"notification payload: "};
        QTest::newRow("closed") << false << 0 << QStringList{};
    }

    void theReminderWaitsForTheUser()
    {
        QFETCH(bool, tapped);
        QFETCH(int, activations);
        QFETCH(QStringList, lines);
        TestSessionBus bus;
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        TestNotificationServer server(bus.address());
        RunningApp runningApp(bus.address());
        QVERIFY(server.isReady() && runningApp.isReady());
        QTemporaryDir runtime;
        QProcess app;

        start(app, bus, runtime.path());
        QTRY_COMPARE_WITH_TIMEOUT(server.notified.size(), 1, 30000);
        QCOMPARE(server.notified.constFirst().summary, QString("Jetzt Heizzähler ablesen!"));
        // Kept where switching off finds it.
        const QString id = QString::number(server.notified.constFirst().id);
        QCOMPARE(QDir(runtime.filePath("tessaria-notifications")).entryList(QDir::Files), QStringList{id});
        QCOMPARE(app.state(), QProcess::Running);

        if (tapped)
            server.tap(server.notified.constFirst().id);
        else
            server.dismiss(server.notified.constFirst().id);

        QTRY_COMPARE_WITH_TIMEOUT(app.state(), QProcess::NotRunning, 30000);
        QCOMPARE(app.exitCode(), 0);
        QCOMPARE(runningApp.activations, activations);
        QCOMPARE(linesOf(app), lines);
        QVERIFY(QDir(runtime.filePath("tessaria-notifications")).isEmpty());
    }

    void withoutANotificationServiceTheRunFails()
    {
        TestSessionBus bus;
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        QTemporaryDir runtime;
        QProcess app;

        start(app, bus, runtime.path());

        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitCode(), 1);
        const QStringList lines = linesOf(app);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.constFirst().startsWith(
                     "Reminder not shown: Der Benachrichtigungsdienst des Systems antwortet nicht"),
                 qPrintable(lines.constFirst()));
    }
};

QTEST_GUILESS_MAIN(TestReminderRun)
#include "tst_ReminderRun.moc"
