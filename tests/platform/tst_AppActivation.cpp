// A tap on a reminder brings the app to the front: the running app's window when the bus
// asks it to (org.freedesktop.Application.Activate), or a new app where none answers.
#include "platform/AppActivationService.h"
#include "platform/DesktopAppActivation.h"
#include "support/TestSessionBus.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

class TestAppActivation : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theRunningAppRaisesItsWindowWhenAsked()
    {
        TestSessionBus bus;
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        QDBusConnection appBus = QDBusConnection::connectToBus(QString::fromUtf8(bus.address()), "app");
        QDBusConnection tapBus = QDBusConnection::connectToBus(QString::fromUtf8(bus.address()), "tap");
        {
            QWindow window;
            window.show();
            window.setWindowStates(Qt::WindowMinimized);
            AppActivationService service(appBus);
            QTRY_VERIFY(tapBus.interface()->isServiceRegistered(AppActivationService::busName));

            // As the timer's process does it after a tap: it has no window of its own.
            QDBusMessage activate =
                QDBusMessage::createMethodCall(AppActivationService::busName, AppActivationService::objectPath,
                                               "org.freedesktop.Application", "Activate");
            activate << QVariantMap();
            const QDBusPendingCall call = tapBus.asyncCall(activate);

            QTRY_VERIFY(call.isFinished());
            QVERIFY(!call.isError());
            QTRY_VERIFY(!(window.windowStates() & Qt::WindowMinimized));
            QVERIFY(window.isVisible());
        }
        QDBusConnection::disconnectFromBus("app");
        QDBusConnection::disconnectFromBus("tap");
    }

    // No app holds the name: the app's command is started.
    void withoutARunningAppTheAppStarts()
    {
        TestSessionBus bus;
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        QTemporaryDir folder;
        const QString started = folder.filePath("started");
        DesktopAppActivation activation(QDBusConnection::connectToBus(QString::fromUtf8(bus.address()), "timer"),
                                        {"/bin/sh", "-c", "touch \"$0\"", started});
        // A process without a window, as the timer's is.
        const QWindowList windows = QGuiApplication::topLevelWindows();
        QVERIFY(windows.isEmpty());

        QCoro::waitFor(activation.bringToFront());

        QTRY_VERIFY(QFile::exists(started));
        QDBusConnection::disconnectFromBus("timer");
    }
};

QTEST_MAIN(TestAppActivation)
#include "tst_AppActivation.moc"
