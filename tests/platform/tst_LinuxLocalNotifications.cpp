#include "platform/FakeAppActivation.h"
#include "platform/LinuxLocalNotifications.h"
#include "support/StandInSystemctl.h"
#include "support/TestNotificationServer.h"
#include "support/TestSessionBus.h"
#include "utilities/Console.h"
#include "utilities/NotificationHelper.h"

#include <QCoroTask>
#include <QDBusArgument>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString title = QStringLiteral("Jetzt Heizzähler ablesen!");
const QString body = QStringLiteral("Vergessen Sie nicht Ihre monatliche Zähler Ablesung durchzuführen!");
const QString serverSilent = QStringLiteral("Der Benachrichtigungsdienst des Systems antwortet nicht");

// The app's side of the bus: the notification client with its unit and id folders, as
// one process of the app has it. Two of them on the same folders are two processes.
class AppProcess
{
public:
    AppProcess(const QByteArray &busAddress, const QString &folder, const QString &systemctl, const QString &name)
        : m_name(name),
          m_notifications(places(folder, systemctl), QDBusConnection::connectToBus(QString::fromUtf8(busAddress), name))
    {
    }
    ~AppProcess() { QDBusConnection::disconnectFromBus(m_name); }

    LinuxLocalNotifications &notifications() { return m_notifications; }

    static LinuxLocalNotifications::Places places(const QString &folder, const QString &systemctl)
    {
        LinuxLocalNotifications::Places places;
        places.unitFolder = folder + QStringLiteral("/systemd/user");
        places.shownFolder = folder + QStringLiteral("/runtime/tessaria-notifications");
        places.systemctl = systemctl;
        places.reminderCommand = {QStringLiteral("/opt/tessaria"), QStringLiteral("--show-reminder")};
        return places;
    }

private:
    QString m_name;
    LinuxLocalNotifications m_notifications;
};

} // namespace

class TestLinuxLocalNotifications : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestSessionBus> m_bus;
    std::unique_ptr<TestNotificationServer> m_server;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<StandInSystemctl> m_systemctl;
    std::unique_ptr<AppProcess> m_app;
    FakeAppActivation m_activation;

    LinuxLocalNotifications &app() { return m_app->notifications(); }

    uint showExample(LinuxLocalNotifications &notifications)
    {
        const int before = m_server->notified.size();
        if (!QCoro::waitFor(notificationHelper::showNotification(notifications)).succeeded() ||
            m_server->notified.size() != before + 1)
            return 0;
        return m_server->notified.constLast().id;
    }

private Q_SLOTS:
    void init()
    {
        m_bus = std::make_unique<TestSessionBus>();
        QVERIFY2(m_bus->isReady(), qPrintable(m_bus->error()));
        m_server = std::make_unique<TestNotificationServer>(m_bus->address());
        QVERIFY(m_server->isReady());
        m_folder = std::make_unique<QTemporaryDir>();
        m_systemctl = std::make_unique<StandInSystemctl>();
        QVERIFY(m_systemctl->isReady());
        m_app = std::make_unique<AppProcess>(m_bus->address(), m_folder->path(), m_systemctl->program(), "app");
        m_activation.broughtToFront = 0;
        AppActivation::setCurrent(&m_activation);
        QVERIFY(QCoro::waitFor(notificationHelper::initNotifications(app())).succeeded());
    }

    void cleanup()
    {
        AppActivation::setCurrent(nullptr);
        m_app.reset();
        m_server.reset();
        m_bus.reset();
    }

    void theServerReceivesTheReminder()
    {
        const uint id = showExample(app());
        QVERIFY(id != 0);

        const TestNotificationServer::Notification &shown = m_server->notified.constLast();
        QCOMPARE(shown.summary, title);
        QCOMPARE(shown.body, body);
        QCOMPARE(shown.appName, QString("Tessaria"));
        QCOMPARE(shown.actions.mid(0, 1), QStringList{"default"});
        // The installed desktop entry, so that the desktop files it under the app.
        QCOMPARE(shown.hints.value("desktop-entry").toString(), QString("de.tessaria.Tessaria"));
        QCOMPARE(shown.replacesId, 0u);
        // The app's icon travels as pixels: width, height, row stride, alpha, bits, channels, data.
        const QDBusArgument icon = shown.hints.value("image-data").value<QDBusArgument>();
        int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray pixels;
        icon.beginStructure();
        icon >> width >> height >> stride >> alpha >> bits >> channels >> pixels;
        icon.endStructure();
        QCOMPARE(width, 64);
        QCOMPARE(pixels.size(), stride * height);
        QVERIFY(app().showsNotifications());
    }

    // A tap on the reminder opens the app and hands over its (empty) payload.
    void aTapOpensTheApp()
    {
        const uint id = showExample(app());
        QVERIFY(id != 0);
        QSignalSpy allClosed(&app(), &LinuxLocalNotifications::allClosed);
        console::Capture console;

        m_server->tap(id);

        QVERIFY(allClosed.wait());
        QCOMPARE(m_activation.broughtToFront, 1);
        QCOMPARE(console.lines(), QStringList{"notification payload: "});
        QVERIFY(!app().showsNotifications());
    }

    // Taps and closings of other apps' notifications are not the app's business.
    void otherNotificationsAreLeftAlone()
    {
        const uint id = showExample(app());
        QVERIFY(id != 0);
        const uint foreign = m_server->Notify("Other", 0, {}, "Other", "Other", {"default", "Open"}, {}, -1);
        console::Capture console;

        m_server->tap(foreign);
        // The app's own closing comes after the foreign one on the same bus.
        QSignalSpy allClosed(&app(), &LinuxLocalNotifications::allClosed);
        m_server->dismiss(id);
        QVERIFY(allClosed.wait());

        QCOMPARE(m_activation.broughtToFront, 0);
        QVERIFY(console.lines().isEmpty());
    }

    // The reminder replaces the app's notification of the same id on show: examples do not
    // pile up, within a process and across processes (the timer's reminder, then an example).
    void theReminderReplacesTheOneOnShow()
    {
        AppProcess timerProcess(m_bus->address(), m_folder->path(), m_systemctl->program(), "timer");
        const uint fromTimer = showExample(timerProcess.notifications());
        QVERIFY(fromTimer != 0);
        QSignalSpy timerDone(&timerProcess.notifications(), &LinuxLocalNotifications::allClosed);

        for (int example = 0; example < 2; ++example) {
            QCOMPARE(showExample(app()), fromTimer);
            QCOMPARE(m_server->notified.constLast().replacesId, fromTimer);
        }
        QCOMPARE(m_server->open, QList<uint>{fromTimer});

        // One tap, answered once: by the process whose notification is on show.
        console::Capture console;
        QSignalSpy allClosed(&app(), &LinuxLocalNotifications::allClosed);
        m_server->tap(fromTimer);
        QVERIFY(allClosed.wait());
        QTRY_COMPARE(timerDone.size(), 1);
        QCOMPARE(m_activation.broughtToFront, 1);
        QCOMPARE(console.lines(), QStringList{"notification payload: "});
        QVERIFY(QDir(m_folder->path() + "/runtime/tessaria-notifications").isEmpty());

        // Once closed, the next one is new.
        QVERIFY(showExample(app()) != 0);
        QCOMPARE(m_server->notified.constLast().replacesId, 0u);
    }

    // Switching off removes the timer and closes the reminders on show, also one that
    // another process of the app (the timer's) showed.
    void switchingOffClosesWhatIsShown()
    {
        QVERIFY(QCoro::waitFor(notificationHelper::scheduleMonthlyNotification(app())).succeeded());
        QVERIFY(QCoro::waitFor(app().isMonthlyScheduled()));
        AppProcess timerProcess(m_bus->address(), m_folder->path(), m_systemctl->program(), "timer");
        const uint fromTimer = showExample(timerProcess.notifications());
        QVERIFY(fromTimer != 0);
        QSignalSpy timerDone(&timerProcess.notifications(), &LinuxLocalNotifications::allClosed);

        QCOMPARE(QCoro::waitFor(notificationHelper::turnOffNotification(app())), NotificationOutcome::done());

        QCOMPARE(m_server->closeRequests, QList<uint>{fromTimer});
        QVERIFY(m_server->open.isEmpty());
        QVERIFY(!QFile::exists(m_folder->path() + "/systemd/user/tessaria-reminder.timer"));
        QVERIFY(!QCoro::waitFor(app().isMonthlyScheduled()));
        // The timer's process hears that its reminder is gone and can end.
        QTRY_COMPARE(timerDone.size(), 1);
        QVERIFY(QDir(m_folder->path() + "/runtime/tessaria-notifications").isEmpty());
    }

    // Without a notification service nothing is shown or scheduled, and each says so.
    void withoutANotificationServiceEveryRequestFails()
    {
        m_server.reset();

        const NotificationOutcome shown = QCoro::waitFor(notificationHelper::showNotification(app()));
        const NotificationOutcome scheduled = QCoro::waitFor(notificationHelper::scheduleMonthlyNotification(app()));

        QVERIFY(shown.failure.startsWith(serverSilent));
        QVERIFY(scheduled.failure.startsWith(serverSilent));
        QVERIFY(!QFile::exists(m_folder->path() + "/systemd/user/tessaria-reminder.timer"));
        QVERIFY(m_systemctl->calls().isEmpty());
        // Nothing to close and nothing scheduled: switching off is done.
        QCOMPARE(QCoro::waitFor(notificationHelper::turnOffNotification(app())), NotificationOutcome::done());
    }
};

QTEST_GUILESS_MAIN(TestLinuxLocalNotifications)
#include "tst_LinuxLocalNotifications.moc"
