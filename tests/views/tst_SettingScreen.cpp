#include "support/StartScreenFixture.h"
#include "state/ThemeBloc.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include <QColor>
#include <QQuickItem>
#include <QTest>

using Options = StartScreenFixture::Options;

namespace {

bool openSettings(StartScreenFixture &app)
{
    return app.start() && app.ui().click("cardEinstellungen") && app.ui().find("settingScreen") && app.settle();
}

bool isChecked(StartScreenFixture &app, const char *objectName)
{
    return app.ui().object(objectName)->property("checked").toBool();
}

QString themeLabel(StartScreenFixture &app)
{
    return app.ui().object("themeLabel")->property("text").toString();
}

QColor bottomBarColour(StartScreenFixture &app)
{
    return app.ui().object("bottomBar")->property("color").value<QColor>();
}

} // namespace

class TestSettingScreen : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void theThemeSwitchRedrawsAndSurvivesARestart()
    {
        {
            StartScreenFixture app({FormFactor::Phone, "ableser"});
            QVERIFY(openSettings(app));
            // Nothing chosen yet: dark.
            QCOMPARE(themeLabel(app), QString("Darstellung: Dunkel"));
            QVERIFY(!isChecked(app, "themeSwitch"));
            QCOMPARE(bottomBarColour(app), Globals::instance().darkColor());
            app.ui().screenshot("settings");

            QVERIFY(app.ui().click("themeSwitch"));
            QCOMPARE(themeLabel(app), QString("Darstellung: Hell"));
            QVERIFY(isChecked(app, "themeSwitch"));
            QVERIFY(!app.ui().registry().get<ThemeBloc>()->dark());
            QVERIFY(Globals::instance().themelight());
            QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::lightTheme));
            // The screens below redraw too.
            QCOMPARE(bottomBarColour(app), Globals::instance().whiteColor());
            app.ui().screenshot("settings");
        }
        {
            StartScreenFixture restarted({FormFactor::Phone, "ableser", false, true});
            QVERIFY(openSettings(restarted));
            QCOMPARE(themeLabel(restarted), QString("Darstellung: Hell"));
            QVERIFY(isChecked(restarted, "themeSwitch"));
            QVERIFY(!restarted.ui().registry().get<ThemeBloc>()->dark());
            QCOMPARE(bottomBarColour(restarted), Globals::instance().whiteColor());

            QVERIFY(restarted.ui().click("themeSwitch"));
            QCOMPARE(themeLabel(restarted), QString("Darstellung: Dunkel"));
            QVERIFY(restarted.ui().registry().get<ThemeBloc>()->dark());
            QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::darkTheme));
        }
    }

    void theTakeOverMessageSwitchKeepsZwDialog()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));
        auto *cubit = app.ui().registry().get<ZWDialogCubit>();
        // Absent "zwDialog": the message is on.
        QVERIFY(isChecked(app, "takeOverMessageSwitch"));

        QVERIFY(app.ui().click("takeOverMessageSwitch"));
        QVERIFY(!isChecked(app, "takeOverMessageSwitch"));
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

        QVERIFY(app.ui().tabTo("themeSwitch"));
        app.ui().pressKey(Qt::Key_Space);
        QCOMPARE(themeLabel(app), QString("Darstellung: Hell"));
        QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::lightTheme));
        app.ui().screenshot("settings-keyboard");

        QVERIFY(app.ui().tabTo("takeOverMessageSwitch"));
        app.ui().pressKey(Qt::Key_Space);
        QCOMPARE(SharedPref().getBoolValueSF("zwDialog"), std::optional(true));
        QVERIFY(!isChecked(app, "takeOverMessageSwitch"));
    }

    void aTapBesideASwitchIsOnlyLogged()
    {
        StartScreenFixture app({FormFactor::Desktop, "ableser"});
        QVERIFY(openSettings(app));
        console::Capture console;
        QVERIFY(app.ui().click("themeLabel"));
        QCOMPARE(console.lines(), QStringList{"Tapped"});
        QVERIFY(!isChecked(app, "themeSwitch"));
        QCOMPARE(SharedPref().getTheme(), std::optional(AppTheme::darkTheme));
    }

    // The reminder rows exist only in test builds on phones and tablets.
    void theReminderRowsFollowTheTestFlag_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<bool>("shown");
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
        StartScreenFixture app({formFactor, "ableser", isTest});
        QVERIFY(openSettings(app));
        for (const char *name : {"notificationsHeading", "reminderSwitch", "exampleNotificationButton"})
            QCOMPARE(app.ui().isShown(name), shown);
        for (const char *name : {"themeSwitch", "takeOverMessageSwitch", "versionNumberWidget"})
            QVERIFY(app.ui().isShown(name));
        app.ui().screenshot(isTest ? "settings-test-build" : "settings-plain");
    }

    void theReminderRowsCallTheScheduler()
    {
        StartScreenFixture app({FormFactor::Phone, "ableser", true});
        QVERIFY(openSettings(app));
        Messages::instance().clearHistory();
        // The switch shows on whenever the screen opens.
        QVERIFY(isChecked(app, "reminderSwitch"));

        // Off, although nothing was scheduled.
        QVERIFY(app.ui().click("reminderSwitch"));
        QTRY_VERIFY(!isChecked(app, "reminderSwitch"));
        QCOMPARE(app.reminders().calls, QStringList{"turnOffNotification"});

        QVERIFY(app.ui().click("reminderSwitch"));
        QTRY_VERIFY(isChecked(app, "reminderSwitch"));
        QCOMPARE(app.reminders().calls, (QStringList{"turnOffNotification", "scheduleMonthlyNotification"}));

        QVERIFY(app.ui().click("exampleNotificationButton"));
        QCOMPARE(app.reminders().calls.last(), QString("showNotification"));

        const QList<Messages::Message> told{
            {Messages::Info, "Benachrichtigung deaktiviert."},
            {Messages::Success, "Benachrichtigung zum 25. jeden Monats aktiviert."},
        };
        QCOMPARE(Messages::instance().history(), told);
    }
};

QTEST_MAIN(TestSettingScreen)
#include "tst_SettingScreen.moc"
