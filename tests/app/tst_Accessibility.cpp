// Every control of the session screens carries an objectName and an accessible name,
// shows its label as written (no capitals of Material's), and on desktops the Tab key
// reaches each one: the login screen in its steps and
// kinds of device, the update dialog, the home screens of each role, the settings
// screen and the help sheet, each as a user gets there.
#include "support/ControlAudit.h"
#include "support/LoginUi.h"
#include "support/StartScreenFixture.h"
#include "support/WebViewSupport.h"
#include "utilities/Globals.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>
#include <memory>

using Options = StartScreenFixture::Options;

namespace {

// Brings the app to the screen under test; false when it cannot.
using LoginSteps = std::function<bool(LoginUi &)>;
using StartSteps = std::function<bool(StartScreenFixture &)>;

// Leaves the login screen as it started, at its first step.
bool asIs(LoginUi &)
{
    return true;
}

// Enters the user name and presses Return; this succeeds only once the password field exists, that
// is, at the second step.
bool secondStep(LoginUi &app)
{
    app.enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
    app.ui().pressKey(Qt::Key_Return);
    return app.ui().find(QStringLiteral("passwordField"));
}

bool home(StartScreenFixture &)
{
    return true;
}

bool settings(StartScreenFixture &app)
{
    // Each && stops at the first failed step, so the row fails where the path breaks instead of
    // auditing the wrong screen.
    return app.ui().click(QStringLiteral("cardEinstellungen")) && app.ui().find(QStringLiteral("settingScreen")) &&
           app.settle();
}

bool helpSheet(StartScreenFixture &app)
{
    // The sheet's item can exist while it is closed, so this waits for its opened property.
    return app.ui().click(QStringLiteral("helpButton")) && QTest::qWaitFor([&app] {
               const QObject *sheet = app.ui().object(QStringLiteral("helpSheet"));
               return sheet && sheet->property("opened").toBool();
           });
}

bool statistics(StartScreenFixture &app)
{
    // The consumption tab leads to the statistics screen.
    return app.ui().click(QStringLiteral("tabVerbrauch")) && app.ui().find(QStringLiteral("statisticsScreen"));
}

// The reading tab from the property list down, a tap on the first row at each step.
bool propertyList(StartScreenFixture &app)
{
    return app.ui().click(QStringLiteral("tabAblesen")) && app.ui().find(QStringLiteral("lsRow0")) && app.settle();
}

bool apartmentList(StartScreenFixture &app)
{
    // apartmentList builds on propertyList, meterList on apartmentList, and readingScreen on
    // meterList. Each step taps the first row of the list before it.
    return propertyList(app) && app.ui().click(QStringLiteral("lsRow0")) &&
           app.ui().find(QStringLiteral("wohnungRow0")) && app.settle();
}

bool meterList(StartScreenFixture &app)
{
    return apartmentList(app) && app.ui().click(QStringLiteral("wohnungRow0")) &&
           app.ui().find(QStringLiteral("zaehlerCard0")) && app.settle();
}

bool readingScreen(StartScreenFixture &app)
{
    return meterList(app) && app.ui().click(QStringLiteral("zaehlerCard0")) &&
           app.ui().find(QStringLiteral("wertScreen")) && app.settle();
}

// A reading saved: "Nächster Zähler" is offered.
bool readingSaved(StartScreenFixture &app)
{
    if (!readingScreen(app) || !app.ui().click(QStringLiteral("wertField")))
        return false;
    // After Return, the button for the next meter appearing is the sign that the value was saved.
    app.ui().typeText(QStringLiteral("321"));
    app.ui().pressKey(Qt::Key_Return);
    return app.ui().find(QStringLiteral("nextUnreadButton")) && app.settle();
}

// A value far above the meter's history: the question before it is saved.
bool consumptionQuestion(StartScreenFixture &app)
{
    if (!readingScreen(app) || !app.ui().click(QStringLiteral("wertField")))
        return false;
    // Here the test waits for the opened property of the high-consumption dialog instead of a
    // saved state.
    app.ui().typeText(QStringLiteral("400"));
    app.ui().pressKey(Qt::Key_Return);
    return QTest::qWaitFor([&app] {
        const QObject *dialog = app.ui().object(QStringLiteral("highConsumptionDialog"));
        return dialog && dialog->property("opened").toBool();
    });
}

QString list(const QStringList &names)
{
    // Joins the control names for a failure message, e.g. {"a", "b"} becomes "a, b".
    return names.join(QStringLiteral(", "));
}

} // namespace

// These declarations let the std::function types serve as QTest data columns.
Q_DECLARE_METATYPE(LoginSteps)
Q_DECLARE_METATYPE(StartSteps)

class TestAccessibility : public QObject
{
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before the application object is created.
    static void initMain() { prepareWebView(); }

private Q_SLOTS:
    // isTest is process-wide, so it is reset after each row and the next row starts from false.
    void cleanup() { Globals::instance().setIsTest(false); }

    void loginScreensNameEveryControl_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<int>("minimumVersion");
        QTest::addColumn<LoginSteps>("steps");
        QTest::newRow("phone, first step") << FormFactor::Phone << false << 0 << LoginSteps(asIs);
        QTest::newRow("phone, second step") << FormFactor::Phone << false << 0 << LoginSteps(secondStep);
        QTest::newRow("tablet, test build") << FormFactor::Tablet << true << 0 << LoginSteps(asIs);
        QTest::newRow("desktop, second step") << FormFactor::Desktop << false << 0 << LoginSteps(secondStep);
        QTest::newRow("windows, title bar") << FormFactor::Windows << false << 0 << LoginSteps(asIs);
        // With any positive minimum version, the test below waits for the update dialog to be open
        // before it audits.
        QTest::newRow("update dialog") << FormFactor::Phone << false << 9999999 << LoginSteps(asIs);
    }
    void loginScreensNameEveryControl()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(bool, isTest);
        QFETCH(int, minimumVersion);
        QFETCH(LoginSteps, steps);
        Globals::instance().setIsTest(isTest);
        LoginUi app(formFactor);
        QVERIFY2(app.error().isEmpty(), qPrintable(app.error()));
        // The minimum version is set on the service before start, so the version check made at
        // start sees it.
        app.service().setMinVersion(minimumVersion);
        QVERIFY(app.start());
        QVERIFY(steps(app));
        if (minimumVersion > 0)
            QTRY_VERIFY(app.ui().object(QStringLiteral("updateDialog")) &&
                        app.ui().object(QStringLiteral("updateDialog"))->property("opened").toBool());

        const QList<QQuickItem *> controls = controlaudit::operableControls(app.ui().window());
        // An empty list would make the audits below pass for nothing.
        QVERIFY(!controls.isEmpty());
        // The audit runs a second time only to build the message when the check fails.
        QVERIFY2(controlaudit::unnamedControls(app.ui().window()).isEmpty(),
                 qPrintable(list(controlaudit::unnamedControls(app.ui().window()))));
        QVERIFY2(controlaudit::capitalisedControls(app.ui().window()).isEmpty(),
                 qPrintable(list(controlaudit::capitalisedControls(app.ui().window()))));
    }

    void startScreensNameEveryControl_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QString>("login");
        QTest::addColumn<bool>("isTest");
        QTest::addColumn<StartSteps>("steps");
        QTest::newRow("tenant on a phone") << FormFactor::Phone << "mieter" << false << StartSteps(home);
        QTest::newRow("statistics page") << FormFactor::Phone << "mieter" << false << StartSteps(statistics);
        QTest::newRow("reader on a desktop, test build")
            << FormFactor::Desktop << "ableser" << true << StartSteps(home);
        QTest::newRow("help sheet") << FormFactor::Phone << "ableser" << true << StartSteps(helpSheet);
        QTest::newRow("settings on a phone, test build")
            << FormFactor::Phone << "ableser" << true << StartSteps(settings);
        QTest::newRow("settings on a desktop") << FormFactor::Desktop << "ableser" << false << StartSteps(settings);
        QTest::newRow("property list") << FormFactor::Phone << "ableser" << false << StartSteps(propertyList);
        QTest::newRow("apartment list") << FormFactor::Phone << "ableser" << false << StartSteps(apartmentList);
        QTest::newRow("meter list") << FormFactor::Phone << "ableser" << false << StartSteps(meterList);
        QTest::newRow("reading screen") << FormFactor::Phone << "ableser" << false << StartSteps(readingScreen);
        QTest::newRow("reading screen on a desktop")
            << FormFactor::Desktop << "ableser" << false << StartSteps(readingScreen);
        QTest::newRow("reading saved") << FormFactor::Phone << "ableser" << false << StartSteps(readingSaved);
        QTest::newRow("consumption question")
            << FormFactor::Phone << "ableser" << false << StartSteps(consumptionQuestion);
    }
    void startScreensNameEveryControl()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QString, login);
        QFETCH(bool, isTest);
        QFETCH(StartSteps, steps);
        // The options are the form factor, the login name (which picks the role) and the
        // test-build flag.
        StartScreenFixture app({formFactor, login, isTest});
        QVERIFY(app.start());
        QVERIFY(steps(app));

        QVERIFY(!controlaudit::operableControls(app.ui().window()).isEmpty());
        QVERIFY2(controlaudit::unnamedControls(app.ui().window()).isEmpty(),
                 qPrintable(list(controlaudit::unnamedControls(app.ui().window()))));
        QVERIFY2(controlaudit::capitalisedControls(app.ui().window()).isEmpty(),
                 qPrintable(list(controlaudit::capitalisedControls(app.ui().window()))));
    }

    // Desktops: the Tab key goes round every control of the screen.
    void desktopScreensReachEveryControlByTab_data()
    {
        QTest::addColumn<bool>("loginScreen");
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<LoginSteps>("loginSteps");
        QTest::addColumn<StartSteps>("startSteps");
        // Login rows carry an empty StartSteps, and start rows an empty LoginSteps. Only the
        // functor of the chosen branch is ever called.
        QTest::newRow("login, first step") << true << FormFactor::Desktop << LoginSteps(asIs) << StartSteps();
        QTest::newRow("login, second step") << true << FormFactor::Desktop << LoginSteps(secondStep) << StartSteps();
        QTest::newRow("login on windows") << true << FormFactor::Windows << LoginSteps(asIs) << StartSteps();
        QTest::newRow("home") << false << FormFactor::Desktop << LoginSteps() << StartSteps(home);
        QTest::newRow("settings") << false << FormFactor::Desktop << LoginSteps() << StartSteps(settings);
        QTest::newRow("settings on windows") << false << FormFactor::Windows << LoginSteps() << StartSteps(settings);
        QTest::newRow("property list") << false << FormFactor::Desktop << LoginSteps() << StartSteps(propertyList);
        QTest::newRow("apartment list") << false << FormFactor::Desktop << LoginSteps() << StartSteps(apartmentList);
        QTest::newRow("meter list") << false << FormFactor::Desktop << LoginSteps() << StartSteps(meterList);
        QTest::newRow("reading screen") << false << FormFactor::Desktop << LoginSteps() << StartSteps(readingScreen);
        QTest::newRow("reading saved") << false << FormFactor::Desktop << LoginSteps() << StartSteps(readingSaved);
    }
    void desktopScreensReachEveryControlByTab()
    {
        QFETCH(bool, loginScreen);
        QFETCH(FormFactor, formFactor);
        QFETCH(LoginSteps, loginSteps);
        QFETCH(StartSteps, startSteps);
        // The help buttons of test builds too.
        Globals::instance().setIsTest(!loginScreen);
        // Only one fixture is built. Both are held until the end of the function, so window stays
        // valid through the audit.
        QQuickWindow *window = nullptr;
        std::unique_ptr<LoginUi> login;
        std::unique_ptr<StartScreenFixture> start;
        if (loginScreen) {
            login = std::make_unique<LoginUi>(formFactor);
            QVERIFY(login->start());
            QVERIFY(loginSteps(*login));
            window = login->ui().window();
        } else {
            // Start screens always run as a test build here, matching the isTest set above.
            start = std::make_unique<StartScreenFixture>(Options{formFactor, QStringLiteral("ableser"), true});
            QVERIFY(start->start());
            QVERIFY(startSteps(*start));
            window = start->ui().window();
        }
        // The audit reports the controls that Tab does not reach; the names go into the failure
        // message.
        QVERIFY2(controlaudit::unreachableByTab(window).isEmpty(),
                 qPrintable(list(controlaudit::unreachableByTab(window))));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_Accessibility.moc"
