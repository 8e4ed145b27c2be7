// The login screen on the real QML, driven like a user against the reading
// service on loopback: both steps, the keyboard, the QR login, the messages.
#include "support/LoginUi.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <memory>

namespace {
// The refusal text that the screen shows as its message.
const QString loginFailed = QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.");
// The path whose requests the tests count and inspect.
const QString requestSession = QStringLiteral("/Session/RequestSession");
} // namespace

class TestLoginScreen : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginUi> app;

    // Any previous UI is dropped first. The result is true only when there was no setup error,
    // start succeeded and the login screen is shown; a setup error is also printed as a warning.
    bool open(FormFactor formFactor = FormFactor::Phone)
    {
        app.reset();
        app = std::make_unique<LoginUi>(formFactor);
        if (!app->error().isEmpty())
            qWarning().noquote() << app->error();
        return app->error().isEmpty() && app->start() && app->loginScreenShown();
    }
    UiHarness &ui() { return app->ui(); }
    // Returns an empty name when no item has the active focus.
    QString focusedName() const
    {
        QQuickItem *focused = app->ui().window()->activeFocusItem();
        return focused ? focused->objectName() : QString();
    }
    // The Login value from the body of the latest RequestSession request, or empty when none has
    // been sent.
    QString lastLoginName()
    {
        const auto requests = app->service().requests(requestSession);
        return requests.isEmpty() ? QString() : requests.last().json().value(QStringLiteral("Login")).toString();
    }

private Q_SLOTS:
    // Every test starts on a phone-sized login screen.
    void init() { QVERIFY(open()); }
    void cleanup() { app.reset(); }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void aPinLogsInAtOnceWithTheEnterKey()
    {
        ui().screenshot(QStringLiteral("first-step"));
        app->enterText(QStringLiteral("nameField"), QStringLiteral("12345"));
        ui().pressKey(Qt::Key_Return);

        QVERIFY(ui().find(QStringLiteral("startScreen")));
        // Five digits log in from the first step with a single request.
        QCOMPARE(app->loginRequests(), 1);
        QCOMPARE(app->fixture().setting(QStringLiteral("loginname")), QStringLiteral("12345"));
        // The session id is registered as a secret for the leak check at the end.
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QVERIFY(app->takeMessages().isEmpty());
    }

    void theBoxCardOpensTheBoxSearchInTestBuilds()
    {
        // The box card is hidden while the test flag is off.
        QVERIFY(!ui().isShown(QStringLiteral("boxCard")));
        Globals::instance().setIsTest(true);
        // The screen is opened again after setting the flag, and then the card is shown.
        QVERIFY(open());
        QVERIFY(ui().click(QStringLiteral("boxCard")));
        QVERIFY(ui().find(QStringLiteral("bleAdapterScreen")));
        ui().screenshot(QStringLiteral("box-search"));
        // Its back chevron leads back to the login.
        QVERIFY(ui().click(QStringLiteral("boxCloseButton")));
        QTRY_VERIFY(!ui().isShown(QStringLiteral("bleAdapterScreen")));
        QVERIFY(ui().isShown(QStringLiteral("nameField")));
        // The flag is turned off again so later tests see the card hidden.
        Globals::instance().setIsTest(false);
    }

    void aShortPinAsksForTheNameWithoutCallingTheService()
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("1234"));
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));

        // Four characters only bring up a message. No request is sent and the second step does not
        // appear.
        QCOMPARE(app->takeMessages(), QStringList{"Nutzernamen eingeben"});
        QCOMPARE(app->loginRequests(), 0);
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
    }

    void aRefusedNameLeadsToTheSecondStepWhereThePasswordLogsIn()
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));

        // The silent first try fails: no message, the password field takes the focus.
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        // QTRY_COMPARE is used because the focus moves to the password field only after the second
        // step appears.
        QTRY_COMPARE(focusedName(), QStringLiteral("passwordField"));
        QVERIFY(app->takeMessages().isEmpty());
        QCOMPARE(lastLoginName(), QStringLiteral("ableser"));
        // The progress indicator must be hidden before the password is typed.
        QTRY_VERIFY(!ui().object(QStringLiteral("loginProgress"))->property("visible").toBool());
        ui().screenshot(QStringLiteral("second-step"));

        // typeText types into whichever field has the focus, so the compare below also proves the
        // focus move.
        ui().typeText(QStringLiteral("geheim123"));
        QCOMPARE(app->text(QStringLiteral("passwordField")), QStringLiteral("geheim123"));
        ui().pressKey(Qt::Key_Return);

        QVERIFY(ui().find(QStringLiteral("startScreen")));
        // Two requests: the silent first try with the name alone, and the login with the password.
        QCOMPARE(app->loginRequests(), 2);
        QCOMPARE(app->fixture().setting(QStringLiteral("loginname")), QStringLiteral("ableser"));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QVERIFY(app->takeMessages().isEmpty());
    }

    void aRefusedPasswordIsToldOnceAndTheFormStartsOver()
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), QStringLiteral("falsch12"));
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));

        // Back in the first step at once, with both fields empty.
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        // Both fields are empty again, and the form is back in the first step.
        QCOMPARE(app->text(QStringLiteral("nameField")), QString());
        QCOMPARE(app->text(QStringLiteral("passwordField")), QString());
        QCOMPARE(app->waitForMessages(), QStringList{loginFailed});
        QVERIFY(ui().find(QStringLiteral("toast")));
        ui().screenshot(QStringLiteral("refused"));
        // After 100 ms no second copy of the message has come.
        QTest::qWait(100);
        QVERIFY(app->takeMessages().isEmpty());
        QVERIFY(app->loginScreenShown());
        // Still two requests: starting over sends nothing.
        QCOMPARE(app->loginRequests(), 2);
    }

    void theSecondStepChecksBothLengths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        // The second step rejects the input if either text is under five characters.
        QTest::newRow("short password") << "ableser"
                                        << "gehe";
        QTest::newRow("short name") << "able"
                                    << "geheim123";
    }
    void theSecondStepChecksBothLengths()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        // Enter on a name that is not a PIN leads to the second step, with one request.
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));

        // The name field is still there in the second step and is overwritten here.
        app->enterText(QStringLiteral("nameField"), name);
        app->enterText(QStringLiteral("passwordField"), password);
        ui().pressKey(Qt::Key_Return);

        QCOMPARE(app->takeMessages(), QStringList{"Nutzernamen und Passwort korrekt eingeben."});
        // The count stays at the one request from the first step: the check stops the login before
        // the service is called.
        QCOMPARE(app->loginRequests(), 1);
        QVERIFY(ui().isShown(QStringLiteral("passwordField")));
    }

    // The first step stays; the user reads one line that the service could not be reached.
    void aFirstStepWithoutAnswerStaysAndSaysTheServiceIsUnreachable()
    {
        // On this screen a 401 in the first step is reported as unreachable, and the form stays in
        // the first step.
        app->service().setFault(Fault::withStatus(401), requestSession);
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));

        QTRY_COMPARE(app->loginRequests(), 1);
        QTRY_VERIFY(!ui().object(QStringLiteral("loginProgress"))->property("visible").toBool());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QCOMPARE(app->takeMessages(), QStringList{"Der Dienst ist nicht erreichbar. Bitte prüfen Sie die Verbindung "
                                                  "und versuchen Sie es erneut."});
        // The button is enabled again, so the user can retry.
        QVERIFY(ui().object(QStringLiteral("anmeldenButton"))->property("enabled").toBool());
    }

    void eachFieldShowsTheErrorOfItsInput()
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("abc"));
        QVERIFY(ui().find(QStringLiteral("nameError")));
        // Three characters show the "too short" error under the field.
        QCOMPARE(app->text(QStringLiteral("nameError")), QStringLiteral("Mindestens 5 Zeichen"));
        ui().screenshot(QStringLiteral("name-error"));

        ui().pressKey(Qt::Key_Backspace);
        ui().pressKey(Qt::Key_Backspace);
        ui().pressKey(Qt::Key_Backspace);
        // The three backspaces empty the field, so the error switches to the "required" text.
        QCOMPARE(app->text(QStringLiteral("nameError")), QStringLiteral("EMail, Nutzername oder PIN erforderlich."));

        ui().typeText(QStringLiteral("abcde"));
        // Five characters remove the error element.
        QVERIFY(!ui().isShown(QStringLiteral("nameError")));
    }

    void tabGoesThroughTheControlsInReadingOrder_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QStringList>("order");
        // Phones have the QR button in the tab chain; on desktop it is not shown at all.
        QTest::newRow("phone") << FormFactor::Phone
                               << QStringList{"nameField", "rememberLoginBox", "qrLoginButton", "anmeldenButton"};
        QTest::newRow("desktop") << FormFactor::Desktop
                                 << QStringList{"nameField", "rememberLoginBox", "anmeldenButton"};
    }
    void tabGoesThroughTheControlsInReadingOrder()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QStringList, order);
        app.reset();
        QVERIFY(open(formFactor));
        QVERIFY(ui().click(QStringLiteral("nameField")));

        QStringList visited{focusedName()};
        // The first entry comes from the click, so order.size() − 1 Tab presses cover the rest of
        // the chain.
        for (qsizetype step = 1; step < order.size(); ++step) {
            ui().pressKey(Qt::Key_Tab);
            visited.append(focusedName());
        }
        QCOMPARE(visited, order);

        // Space on the focused "Anmelden" runs it.
        ui().pressKey(Qt::Key_Space);
        QCOMPARE(app->takeMessages(), QStringList{"Nutzernamen eingeben"});
    }

    void theDesktopStartsInTheNameField()
    {
        app.reset();
        QVERIFY(open(FormFactor::Desktop));
        // On desktop the name field gets the focus without a click.
        QTRY_COMPARE(focusedName(), QStringLiteral("nameField"));
        QVERIFY(!ui().isShown(QStringLiteral("qrLoginButton")));
        ui().typeText(QStringLiteral("12345"));
        // Key_Enter, not Key_Return, submits here too.
        ui().pressKey(Qt::Key_Enter);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }

    void qrLogin_data()
    {
        QTest::addColumn<std::optional<QString>>("scanned");
        QTest::addColumn<QString>("loginName"); // empty: nobody logs in
        // From a full address, the last path segment becomes the login name.
        QTest::newRow("address") << std::optional<QString>(QStringLiteral("https://www.tessaria.de/app/login/QRTEST42"))
                                 << "QRTEST42";
        QTest::newRow("bare code") << std::optional<QString>(QStringLiteral("QRTEST42")) << "QRTEST42";
        // An address that ends in a slash yields no code, so nobody logs in.
        QTest::newRow("ends in a slash") << std::optional<QString>(QStringLiteral("https://www.tessaria.de/app/login/"))
                                         << "";
        // No value stands for a scan the user cancelled.
        QTest::newRow("cancelled") << std::optional<QString>() << "";
    }
    void qrLogin()
    {
        QFETCH(std::optional<QString>, scanned);
        QFETCH(QString, loginName);
        // The scanner returns these results in turn, one per scan.
        app->scanner.results = {scanned};

        QVERIFY(ui().click(QStringLiteral("qrLoginButton")));

        // The scanner was opened once, with "Abbrechen" as its cancel label.
        QCOMPARE(app->scanner.cancelLabels, QStringList{"Abbrechen"});
        if (loginName.isEmpty()) {
            // The 100 ms wait gives a wrong login time to show; then the test checks that no
            // request was sent and no message was posted.
            QTest::qWait(100);
            QCOMPARE(app->loginRequests(), 0);
            QVERIFY(app->loginScreenShown());
            QVERIFY(app->takeMessages().isEmpty());
            return;
        }
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        QCOMPARE(lastLoginName(), loginName);
        // A QR login sends an empty password.
        QCOMPARE(app->service().requests(requestSession).last().json().value(QStringLiteral("Passwort")).toString(),
                 QString());
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }

    void aRefusedQrCodeIsToldOnlyInTheSecondStep_data()
    {
        QTest::addColumn<bool>("secondStep");
        QTest::newRow("first step") << false;
        QTest::newRow("second step") << true;
    }
    void aRefusedQrCodeIsToldOnlyInTheSecondStep()
    {
        QFETCH(bool, secondStep);
        if (secondStep) {
            app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
            ui().pressKey(Qt::Key_Return);
            QVERIFY(ui().find(QStringLiteral("passwordField")));
            // A password is typed first so the test can prove that it gets cleared.
            app->enterText(QStringLiteral("passwordField"), QStringLiteral("geheim"));
        }
        app->scanner.results = {QStringLiteral("https://www.tessaria.de/app/login/UNBEKANNT")};

        QVERIFY(ui().click(QStringLiteral("qrLoginButton")));

        QTRY_COMPARE(lastLoginName(), QStringLiteral("UNBEKANNT"));
        QTRY_VERIFY(!ui().object(QStringLiteral("loginProgress"))->property("visible").toBool());
        // The refusal is shown only in the second step. Both cases end in the first step with an
        // empty password field.
        QCOMPARE(app->takeMessages(), secondStep ? QStringList{loginFailed} : QStringList{});
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QCOMPARE(app->text(QStringLiteral("passwordField")), QString());
    }

    void theKeyboardMakesRoomOnPhones()
    {
        // Captures the console lines that the screen prints for each keyboard change.
        console::Capture out;
        QObject *screen = ui().object(QStringLiteral("loginScreen"));
        const qreal screenHeight = screen->property("height").toReal();

        QMetaObject::invokeMethod(screen, "followKeyboard", Q_ARG(QVariant, true));
        // With the keyboard shown, the logo height is 10 % of the screen height, for example 80 on
        // an 800 high screen. Without the keyboard it goes back to 20 %, which is 160.
        QCOMPARE(screen->property("logoHeight").toReal(), screenHeight * 0.1);
        QMetaObject::invokeMethod(screen, "followKeyboard", Q_ARG(QVariant, false));
        QCOMPARE(screen->property("logoHeight").toReal(), screenHeight * 0.2);
        QCOMPARE(out.lines(), (QStringList{"Keyboard: true", "Keyboard: false"}));
        // QTRY_COMPARE waits until the visible logo item has reached the 20 % height.
        QTRY_COMPARE(ui().object(QStringLiteral("loginLogo"))->property("height").toReal(), screenHeight * 0.2);
    }

    void screenshotsOfEachStep_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        for (const FormFactor formFactor : {FormFactor::Phone, FormFactor::Desktop, FormFactor::Windows})
            QTest::newRow(qPrintable(platform::formFactorName(formFactor))) << formFactor;
    }
    void screenshotsOfEachStep()
    {
        QFETCH(FormFactor, formFactor);
        app.reset();
        QVERIFY(open(formFactor));
        // A successful screenshot returns a non-empty result.
        QVERIFY(!ui().screenshot(QStringLiteral("login")).isEmpty());

        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), QStringLiteral("abc"));
        QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        // The 100 ms wait comes before the second-step screenshot.
        QTest::qWait(100);
        QVERIFY(!ui().screenshot(QStringLiteral("login-second-step")).isEmpty());
    }
};

QTEST_MAIN(TestLoginScreen)
#include "tst_LoginScreen.moc"
