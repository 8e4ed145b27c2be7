/*
 * Drives the settings screen through StartScreenFixture and checks what each control changes.
 * Every test builds a fixture from a form factor, the user "ableser" and optional flags, then
 * opens settings from the start screen card with openSettings. It works the switches by tap, Tab
 * plus Space, or screen-reader actions, and checks labels, SharedPref values, bloc and cubit
 * state, on-screen geometry and Messages history. The reminder tests seed and read the fixture's
 * fake through app.reminders(). The last test swaps in LinuxLocalNotifications on a private
 * session bus instead.
 */
#include "platform/LinuxLocalNotifications.h"
#include "state/ThemeBloc.h"
#include "support/StartScreenFixture.h"
#include "support/TestNotificationServer.h"
#include "support/TestSessionBus.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/NotificationHelper.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include <QAccessible>
#include <QColor>
#include <QFile>
#include <QQuickItem>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QtQuickTest/quicktest.h>

using Options = StartScreenFixture::Options;

namespace {

// Stops at the first step that fails and returns false, so the QVERIFY at the call site reports
// one failure. settle() runs last so the screen has finished drawing before any check reads it.
bool openSettings(StartScreenFixture &app)
{
    return app.start() && app.ui().click("cardEinstellungen") && app.ui().find("settingScreen") && app.settle();
}

// Reads the QML "checked" property by objectName; if the property is missing, the invalid QVariant
// gives false from toBool().
bool isChecked(StartScreenFixture &app, const char *objectName)
{
    return app.ui().object(objectName)->property("checked").toBool();
}

// The label text carries the theme name, e.g. "Darstellung: Dunkel" or "Darstellung: Hell".
QString themeLabel(StartScreenFixture &app)
{
    return app.ui().object("themeLabel")->property("text").toString();
}

// Where the item stands in the window now.
QRectF placed(StartScreenFixture &app, const char *objectName)
{
    const auto *item = qobject_cast<QQuickItem *>(app.ui().object(objectName));
    // Maps the item's own 0,0,width,height box into scene coordinates so items on different
    // parents can be compared. A missing or non-item object gives an empty rect, which
    // everySwitchIsInSight catches with its width > 0 check.
    return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
}

QColor bottomBarColour(StartScreenFixture &app)
{
    // The bottom bar lies outside the settings screen, so its colour shows whether the theme
    // change reached other screens.
    return app.ui().object("bottomBar")->property("color").value<QColor>();
}

} // namespace

class TestSettingScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs two fixtures one after the other in separate blocks so the second one starts after the
    // first has been destroyed.
    void theThemeSwitchRedrawsAndSurvivesARestart()
    {
        {
            StartScreenFixture app({FormFactor::Phone, "ableser"});
            QVERIFY(openSettings(app));
            // Nothing chosen yet: dark.
            QCOMPARE(themeLabel(app), QString("Darstellung: Dunkel"));
            QVERIFY(!isChecked(app, "themeSwitch"));
            QCOMPARE(bottomBarColour(app), Globals::instance().darkColor());
            // Named screenshot taken before the switch, for visual checks of the dark theme.
            app.ui().screenshot("settings");

            QVERIFY(app.ui().click("themeSwitch"));
            QCOMPARE(themeLabel(app), QString("Darstellung: Hell"));
            QVERIFY(isChecked(app, "themeSwitch"));
            QVERIFY(!app.ui().registry().get<ThemeBloc>()->dark());
            // The choice must be stored as well as shown, because the restart below depends on it.
            QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::lightTheme));
            // The screens below redraw too.
            QCOMPARE(bottomBarColour(app), Globals::instance().whiteColor());
            app.ui().screenshot("settings");
        }
        {
            // The checks in this block need the preference stored by the first fixture to reach
            // this one, so the extra flags must leave SharedPref in place.
            StartScreenFixture restarted({FormFactor::Phone, "ableser", false, true});
            QVERIFY(openSettings(restarted));
            QCOMPARE(themeLabel(restarted), QString("Darstellung: Hell"));
            QVERIFY(isChecked(restarted, "themeSwitch"));
            QVERIFY(!restarted.ui().registry().get<ThemeBloc>()->dark());
            QCOMPARE(bottomBarColour(restarted), Globals::instance().whiteColor());

            QVERIFY(restarted.ui().click("themeSwitch"));
            QCOMPARE(themeLabel(restarted), QString("Darstellung: Dunkel"));
            QVERIFY(restarted.ui().registry().get<ThemeBloc>()->dark());
            // Switching back stores darkTheme explicitly; the stored value is no longer merely
            // absent.
            QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::darkTheme));
        }
    }

    // The stored "zwDialog" value is the inverse of the switch. Turning the message off stores
    // true and sets dialogOff on the cubit; turning it on stores false.
    void theTakeOverMessageSwitchKeepsZwDialog()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));
        // The cubit is taken from the same registry the screen uses, so its state shows what the
        // switch changed.
        auto *cubit = app.ui().registry().get<ZWDialogCubit>();
        // Absent "zwDialog": the message is on.
        QVERIFY(isChecked(app, "takeOverMessageSwitch"));

        QVERIFY(app.ui().click("takeOverMessageSwitch"));
        QVERIFY(!isChecked(app, "takeOverMessageSwitch"));
        // Switch off means "zwDialog" is true.
        QCOMPARE(SharedPref().getBoolValueSF("zwDialog"), std::optional(true));
        QVERIFY(cubit->dialogOff());

        QVERIFY(app.ui().click("takeOverMessageSwitch"));
        QVERIFY(isChecked(app, "takeOverMessageSwitch"));
        QCOMPARE(SharedPref().getBoolValueSF("zwDialog"), std::optional(false));
        QVERIFY(!cubit->dialogOff());
    }

    // On a desktop the Tab key reaches both switches and Space turns them.
    void theKeyboardTurnsTheSwitches()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));

        // tabTo returns false if Tab never gives focus to the named control, so the Space press
        // below cannot go to the wrong item unnoticed.
        QVERIFY(app.ui().tabTo("themeSwitch"));
        app.ui().pressKey(Qt::Key_Space);
        QCOMPARE(themeLabel(app), QString("Darstellung: Hell"));
        QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::lightTheme));
        app.ui().screenshot("settings-keyboard");

        QVERIFY(app.ui().tabTo("takeOverMessageSwitch"));
        app.ui().pressKey(Qt::Key_Space);
        // Space on the message switch stores true, the same as a tap turning it off.
        QCOMPARE(SharedPref().getBoolValueSF("zwDialog"), std::optional(true));
        QVERIFY(!isChecked(app, "takeOverMessageSwitch"));
    }

    // Every switch stands in sight at the right edge of the screen, for the eye and for a
    // screen reader.
    void everySwitchIsInSight_data()
    {
        // Builds 4 controls × 2 form factors = 8 rows, named like "themeSwitch, phone".
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QString>("control");
        for (const auto &[formFactor, device] :
             {std::pair(FormFactor::Phone, "phone"), std::pair(FormFactor::Desktop, "desktop")}) {
            for (const char *control :
                 {"themeSwitch", "takeOverMessageSwitch", "autoNextMeterSwitch", "consumptionCheckSwitch"})
                QTest::addRow("%s, %s", control, device) << formFactor << QString(control);
        }
    }

    void everySwitchIsInSight()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QString, control);
        StartScreenFixture app({formFactor, "ableser"});
        QVERIFY(openSettings(app));
        // Waits for layout polishing to finish so the geometry read next is final and not from a
        // half-laid-out frame.
        QQuickTest::qWaitForPolish(app.ui().window());
        // The byte array has to outlive every constData() use below, so it is held in a named
        // local.
        const QByteArray name = control.toUtf8();
        const QRectF screen = placed(app, "settingScreen");
        // Both rects are in scene coordinates, so containment is a direct comparison.
        const QRectF placedSwitch = placed(app, name.constData());

        QVERIFY2(placedSwitch.width() > 0 && screen.contains(placedSwitch),
                 qPrintable(QString("%1 at %2,%3").arg(control).arg(placedSwitch.x()).arg(placedSwitch.y())));
        // Every switch shares the theme switch's right edge; in the themeSwitch row this compares
        // the item with itself.
        QCOMPARE(placedSwitch.right(), placed(app, "themeSwitch").right());
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(app.ui().object(control));
        QVERIFY(accessible);
        // A screen reader skips items that are flagged invisible or offscreen, so both flags must
        // be clear and the name must be non-empty.
        QVERIFY(!accessible->state().invisible && !accessible->state().offscreen);
        QVERIFY(!accessible->text(QAccessible::Name).isEmpty());
        app.ui().screenshot("settings-switches");
    }

    // Each stored switch turns by a tap, by the keyboard and by a screen reader, and keeps
    // its setting ("Verbrauch prüfen" starts on, the next-meter switch off).
    void aSwitchTurnsAndKeepsItsSetting_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("onAtFirst");
        // Each row gives the objectName, the SharedPref key it writes, and its default when
        // nothing is stored.
        QTest::newRow("next meter") << "autoNextMeterSwitch"
                                    << "autoNextMeter" << false;
        QTest::newRow("consumption check") << "consumptionCheckSwitch"
                                           << "checkConsumption" << true;
    }

    void aSwitchTurnsAndKeepsItsSetting()
    {
        QFETCH(QString, control);
        QFETCH(QString, key);
        QFETCH(bool, onAtFirst);
        const QByteArray name = control.toUtf8();
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));
        // Shows the default with nothing stored: on for the consumption check, off for the
        // next-meter switch.
        QCOMPARE(isChecked(app, name.constData()), onAtFirst);

        QVERIFY(app.ui().click(name.constData()));
        QCOMPARE(isChecked(app, name.constData()), !onAtFirst);
        QCOMPARE(SharedPref().getBoolValueSF(key), std::optional(!onAtFirst));

        // Tab and Space flip the switch back, so the key returns to its default value, but now
        // stored explicitly.
        QVERIFY(app.ui().tabTo(name.constData()));
        app.ui().pressKey(Qt::Key_Space);
        QCOMPARE(isChecked(app, name.constData()), onAtFirst);
        QCOMPARE(SharedPref().getBoolValueSF(key), std::optional(onAtFirst));

        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(app.ui().object(name.constData()));
        // Both a tap and a screen-reader action need the action interface; without it the loop
        // below would dereference nothing.
        QVERIFY(accessible && accessible->actionInterface());
        // Whichever action the screen reader offers, each turns it and keeps the setting.
        for (const QString &action :
             {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction()}) {
            // Toggle flips from the default, then press flips it back. Trace with onAtFirst false:
            // false→true, then true→false, with the stored value following each flip.
            const bool before = isChecked(app, name.constData());
            accessible->actionInterface()->doAction(action);
            // Polls until the timeout, because the action may take effect only after the event
            // loop has run.
            QTRY_COMPARE(isChecked(app, name.constData()), !before);
            QCOMPARE(SharedPref().getBoolValueSF(key), std::optional(!before));
        }
        app.ui().screenshot("settings-" + control);
    }

    void aTapBesideASwitchIsOnlyLogged()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));
        // Captures console output from this point on, so only lines caused by the tap below are
        // compared.
        console::Capture console;
        QVERIFY(app.ui().click("themeLabel"));
        // A tap on the label only writes "Tapped" to the console; the switch and the stored theme
        // stay dark.
        QCOMPARE(console.lines(), QStringList{"Tapped"});
        QVERIFY(!isChecked(app, "themeSwitch"));
        QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::darkTheme));
    }

    // The version stands at the bottom of the screen, and a desktop's snack bar
    // lifts the screen instead of covering it.
    void theVersionStandsAtTheBottomUncovered_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::newRow("phone") << FormFactor::Phone;
        QTest::newRow("desktop") << FormFactor::Desktop;
    }

    void theVersionStandsAtTheBottomUncovered()
    {
        QFETCH(FormFactor, formFactor);
        // Tolerance in scene pixels between the screen's bottom edge and the version text's bottom
        // edge.
        constexpr qreal nearBy = 24;
        StartScreenFixture app({formFactor, "ableser"});
        QVERIFY(openSettings(app));
        QVERIFY(app.ui().find("versionNumberText"));
        QQuickTest::qWaitForPolish(app.ui().window());
        // Example: screen bottom 800 and version bottom 790 give 10, which passes. A negative
        // value means the text reaches below the screen.
        const qreal below = placed(app, "settingScreen").bottom() - placed(app, "versionNumberText").bottom();
        QVERIFY2(below >= 0 && below <= nearBy, qPrintable(QString("%1 below the version").arg(below)));
        // The snack-bar part is run only for desktop.
        if (formFactor != FormFactor::Desktop)
            return;

        // Raises the snack bar the same way the app reports a message; the layout is awaited again
        // before measuring.
        showInfoToast("Benachrichtigung deaktiviert.");
        QVERIFY(app.ui().find("snackBar"));
        QQuickTest::qWaitForPolish(app.ui().window());
        const QRectF snackBar = placed(app, "snackBar");
        const QRectF version = placed(app, "versionNumberText");
        QVERIFY(!version.intersects(snackBar));
        // The version must end above the snack bar, not just avoid overlapping it from some other
        // side.
        QVERIFY(version.bottom() <= snackBar.top());
        // Lifted with the screen, still at its bottom.
        const qreal lifted = placed(app, "settingScreen").bottom() - version.bottom();
        QVERIFY2(lifted >= 0 && lifted <= nearBy, qPrintable(QString("%1 below the version").arg(lifted)));
        app.ui().screenshot("settings-snack-bar");
    }

    // The reminder rows exist only in test builds on phones and tablets.
    void theReminderRowsFollowTheTestFlag_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<bool>("shown");
        // The rows show only when the build is a test build and the device is a phone or tablet; a
        // desktop test build hides them.
        QTest::newRow("phone, test build") << FormFactor::Phone << true << true;
        QTest::newRow("tablet, test build") << FormFactor::Tablet << true << true;
        QTest::newRow("phone") << FormFactor::Phone << false << false;
        QTest::newRow("desktop, test build") << FormFactor::Desktop << true << false;
    }

    void theReminderRowsFollowTheTestFlag()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(bool, isTest);
        QFETCH(bool, shown);
        // The third option is the test-build flag taken from the row.
        StartScreenFixture app({formFactor, "ableser", isTest});
        QVERIFY(openSettings(app));
        for (const char *name : {"notificationsHeading", "reminderSwitch", "exampleNotificationButton"})
            QCOMPARE(app.ui().isShown(name), shown);
        // These rows appear in every combination, so the reminder rows are the only ones that
        // vary.
        for (const char *name : {"themeSwitch", "takeOverMessageSwitch", "versionNumberWidget"})
            QVERIFY(app.ui().isShown(name));
        app.ui().screenshot(isTest ? "settings-test-build" : "settings-plain");
    }

    // The switch shows what the device holds when the screen opens.
    void theReminderSwitchShowsWhatIsScheduled_data()
    {
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("scheduled") << true;
        QTest::newRow("not scheduled") << false;
    }

    void theReminderSwitchShowsWhatIsScheduled()
    {
        QFETCH(bool, scheduled);
        StartScreenFixture app({FormFactor::Phone, "ableser", true});
        // Seeded before the screen opens, so the switch has to read the existing schedule when it
        // opens.
        if (scheduled)
            app.reminders().scheduled = FakeLocalNotifications::Schedule{};
        QVERIFY(openSettings(app));
        QTRY_COMPARE(isChecked(app, "reminderSwitch"), scheduled);
        // The fake's calls list stays empty: opening the screen only reads the state.
        QVERIFY(app.reminders().calls.isEmpty());
    }

    void theReminderRowsCallTheService()
    {
        // The clock is fixed at 10 June 09:00 Berlin time, and TZ matches it so local-time
        // conversions agree with the expected values.
        const QTimeZone berlin("Europe/Berlin");
        qputenv("TZ", "Europe/Berlin");
        Clock::setNow(QDateTime(QDate(2026, 6, 10), QTime(9, 0), berlin));
        StartScreenFixture app({FormFactor::Phone, "ableser", true});
        QVERIFY(openSettings(app));
        // Cleared after opening so the history holds only messages from the clicks below.
        Messages::instance().clearHistory();
        QVERIFY(!isChecked(app, "reminderSwitch"));

        QVERIFY(app.ui().click("reminderSwitch"));
        QTRY_VERIFY(isChecked(app, "reminderSwitch"));
        QVERIFY(app.reminders().scheduled);
        // From 10 June, the monthly reminder on the 25th first falls on 25 June at 12:45 Berlin
        // time, as the success message states.
        QCOMPARE(app.reminders().scheduled->firstTime, QDateTime(QDate(2026, 6, 25), QTime(12, 45), berlin));
        // The scheduled reminder uses content built with "0"; the example below uses "1".
        QCOMPARE(app.reminders().scheduled->content, notificationHelper::reminderContent("0"));

        QVERIFY(app.ui().click("reminderSwitch"));
        QTRY_VERIFY(!isChecked(app, "reminderSwitch"));
        QVERIFY(!app.reminders().scheduled);

        // The example is recorded in the fake's shown list and leaves the schedule untouched.
        QVERIFY(app.ui().click("exampleNotificationButton"));
        QTRY_COMPARE(app.reminders().shown, QList<NotificationContent>{notificationHelper::reminderContent("1")});

        const QList<Messages::Message> told{
            {Messages::Success, "Benachrichtigung zum 25. jeden Monats aktiviert."},
            {Messages::Info, "Benachrichtigung deaktiviert."},
        };
        // Exactly two messages: success on switching on, info on switching off; the example adds
        // none.
        QCOMPARE(Messages::instance().history(), told);
        // Restores the real clock and time zone so later tests are not affected.
        Clock::reset();
        qunsetenv("TZ");
    }

    // A request the device refuses is reported as refused, and the switch keeps what the device holds.
    void aRefusedRequestIsReportedAsRefused_data()
    {
        QTest::addColumn<bool>("scheduledBefore");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("told");
        // Each row gives the starting schedule, the control to tap, and the expected error text,
        // which is a fixed prefix followed by the fake's failure text.
        QTest::newRow("switching on") << false << "reminderSwitch"
                                      << "Benachrichtigung nicht aktiviert: Der Dienst fehlt.";
        QTest::newRow("switching off") << true << "reminderSwitch"
                                       << "Benachrichtigung nicht deaktiviert: Der Dienst fehlt.";
        QTest::newRow("example") << false << "exampleNotificationButton"
                                 << "Beispiel Benachrichtigung nicht gezeigt: Der Dienst fehlt.";
    }

    void aRefusedRequestIsReportedAsRefused()
    {
        QFETCH(bool, scheduledBefore);
        QFETCH(QString, control);
        QFETCH(QString, told);
        StartScreenFixture app({FormFactor::Phone, "ableser", true});
        if (scheduledBefore)
            app.reminders().scheduled = FakeLocalNotifications::Schedule{};
        // Any request to the fake now fails with this text, which ends each expected message.
        app.reminders().failure = "Der Dienst fehlt.";
        QVERIFY(openSettings(app));
        // Waits for the initial state to be read before history is cleared, so no message from
        // opening is counted.
        QTRY_COMPARE(isChecked(app, "reminderSwitch"), scheduledBefore);
        Messages::instance().clearHistory();

        QVERIFY(app.ui().click(control));

        QTRY_COMPARE(Messages::instance().history(), (QList<Messages::Message>{{Messages::Error, told}}));
        // Waits until the switch is enabled again, then checks that it still shows the schedule
        // from before the failed request.
        QTRY_VERIFY(app.ui().object("reminderSwitch")->property("enabled").toBool());
        QCOMPARE(isChecked(app, "reminderSwitch"), scheduledBefore);
    }

    // The desktop's service where a notification server answers but no systemd user
    // manager does: the example shows, and switching on fails and says so.
    void withoutAServiceManagerSwitchingOnFails()
    {
        // Sets up a private session bus with a notification server on it, so the example can be
        // shown without the desktop's own bus.
        TestSessionBus bus;
        QVERIFY2(bus.isReady(), qPrintable(bus.error()));
        TestNotificationServer server(bus.address());
        QVERIFY(server.isReady());
        const QString systemctl = QStandardPaths::findExecutable("systemctl");
        // The real service calls systemctl, so the test fails early if it is absent.
        QVERIFY2(!systemctl.isEmpty(), "systemctl is not installed");
        QTemporaryDir folder;
        // No manager's socket in the runtime folder and no session bus to find one on.
        qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        LinuxLocalNotifications::Places places;
        // The unit and shown-notification folders are kept inside the temporary directory, so
        // nothing is written outside it.
        places.unitFolder = folder.filePath("systemd/user");
        places.shownFolder = folder.filePath("tessaria-notifications");
        places.systemctl = systemctl;
        places.reminderCommand = {"/opt/tessaria", "--show-reminder"};
        // The named connection "settings" reaches the private bus; it is closed by that name once
        // the fixture's block has ended.
        LinuxLocalNotifications desktop(places,
                                        QDBusConnection::connectToBus(QString::fromUtf8(bus.address()), "settings"));
        {
            StartScreenFixture app({FormFactor::Phone, "ableser", true});
            // Installed after the fixture is built; the checks below expect answers from this real
            // service, e.g. the server recording the example.
            LocalNotifications::setCurrent(&desktop);
            QVERIFY(openSettings(app));
            QTRY_VERIFY(app.ui().object("reminderSwitch")->property("enabled").toBool());
            QVERIFY(!isChecked(app, "reminderSwitch"));
            Messages::instance().clearHistory();

            QVERIFY(app.ui().click("reminderSwitch"));
            const QString noScheduler = "Benachrichtigung nicht aktiviert: Die Zeitplanung des Systems "
                                        "(systemd-Benutzerdienst) antwortet nicht.";
            const QList<Messages::Message> told{{Messages::Error, noScheduler}};
            // Waits up to 30 seconds because systemctl's attempt to reach a missing manager can
            // take a while to fail.
            QTRY_COMPARE_WITH_TIMEOUT(Messages::instance().history(), told, 30000);
            QTRY_VERIFY(app.ui().object("reminderSwitch")->property("enabled").toBool());
            QVERIFY(!isChecked(app, "reminderSwitch"));
            // A failed switch-on must leave no timer unit behind in the unit folder.
            QVERIFY(!QFile::exists(folder.filePath("systemd/user/tessaria-reminder.timer")));
            app.ui().screenshot("settings-reminder-failed");

            QVERIFY(app.ui().click("exampleNotificationButton"));
            // The server counts notifications it received; exactly one means the example reached
            // the bus and was not repeated.
            QTRY_COMPARE(server.notified.size(), 1);
            QCOMPARE(server.notified.constFirst().summary, QString("Jetzt Heizzähler ablesen!"));
        }
        // Disconnects only after the fixture's block has closed, so the connection is gone only
        // once the fixture no longer exists.
        QDBusConnection::disconnectFromBus("settings");
    }
};

// Generates main(), which creates the application object and runs every private slot, each _data
// slot feeding the test of the same name.
QTEST_MAIN(TestSettingScreen)
#include "tst_SettingScreen.moc"
