// The app frame's switch between the login screen and the start screen on the
// session state's announcements: a stored session at start, logout from the home
// screen, and a session that the service ends while the app works or is away.
#include "api/Repository.h"
#include "session/AuthBloc.h"
#include "support/LoginUi.h"

#include <QTest>

#include <memory>

class TestSessionSwitch : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginUi> app;

    UiHarness &ui() { return app->ui(); }
    void logInWithPin()
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("12345"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }

private Q_SLOTS:
    void init()
    {
        app.reset();
        app = std::make_unique<LoginUi>();
        QVERIFY2(app->error().isEmpty(), qPrintable(app->error()));
    }
    void cleanup() { app.reset(); }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void theStoredSessionDecidesTheFirstScreen_data()
    {
        QTest::addColumn<QString>("token"); // "-": none stored
        QTest::addColumn<bool>("open");
        QTest::newRow("none") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("one character") << "x" << true;
    }
    void theStoredSessionDecidesTheFirstScreen()
    {
        QFETCH(QString, token);
        QFETCH(bool, open);
        QVERIFY(app->start());
        if (token != u'-')
            app->fixture().setSetting(QStringLiteral("token"), token);
        // Offline, so that the start screen's own calls cannot end the session.
        app->fixture().probe().setOnline(false);

        QVERIFY(app->start());
        QVERIFY(open ? ui().find(QStringLiteral("startScreen")) : ui().find(QStringLiteral("loginScreen")));
        QTest::qWait(100);
        QCOMPARE(app->startScreenShown(), open);
        QCOMPARE(app->loginScreenShown(), !open);
        // No service call decides it.
        QCOMPARE(app->service().requests(QStringLiteral("/Session/CheckSession")).size(), 0);
    }

    void logoutShowsAFreshLoginScreen()
    {
        QVERIFY(app->start());
        logInWithPin();

        QVERIFY(ui().click(QStringLiteral("cardAbmelden")));

        QVERIFY(ui().find(QStringLiteral("loginScreen")));
        QTRY_VERIFY(!ui().object(QStringLiteral("startScreen")));
        ui().screenshot(QStringLiteral("after-logout"));
        QCOMPARE(app->text(QStringLiteral("nameField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QCOMPARE(app->service().requests(QStringLiteral("/Session/DeleteSession")).size(), 1);
    }

    void aSessionTheServiceEndedEndsOnTheLoginScreenWithItsMessage()
    {
        QVERIFY(app->start());
        logInWithPin();
        // The start screen's own account call is done.
        QVERIFY(ui().find(QStringLiteral("homeScreen")));
        app->takeMessages();
        app->service().expireAllSessions();

        // Any call of the app meets the expired session first.
        Repository repository;
        try {
            await(repository.getAccountInfo());
        } catch (const std::exception &) {
            // the call itself may fail after the session is gone
        }

        QVERIFY(ui().find(QStringLiteral("loginScreen")));
        QCOMPARE(app->takeMessages(), QStringList{"Sitzung ist abgelaufen. Sie wurden abgemeldet."});
        QVERIFY(ui().find(QStringLiteral("toast")));
        ui().screenshot(QStringLiteral("session-expired"));
        QVERIFY(!app->fixture().setting(QStringLiteral("token")));
        QCOMPARE(app->fixture().setting(QStringLiteral("sessionId")), QString());
    }

    // The next start restores the session; the start screen's account call meets its end.
    void aSessionThatEndedWhileAwayEndsOnTheLoginScreenAtTheNextStart()
    {
        QVERIFY(app->start());
        logInWithPin();
        QVERIFY(ui().find(QStringLiteral("homeScreen")));
        app->service().expireAllSessions();
        app->takeMessages();
        QList<bool> announced;
        const int listening =
            authBloc().isSessionValid.listen([&announced](const bool &valid) { announced.append(valid); });

        QVERIFY(app->start());
        QCOMPARE(app->waitForMessages(), QStringList{"Sitzung ist abgelaufen. Sie wurden abgemeldet."});
        // Restored first, then ended by the account call of the start screen.
        QTRY_COMPARE(announced, (QList<bool>{true, false}));
        authBloc().isSessionValid.unlisten(listening);
        QVERIFY(ui().find(QStringLiteral("loginScreen")));
        QTRY_VERIFY(!ui().object(QStringLiteral("startScreen")));
        QVERIFY(ui().find(QStringLiteral("toast")));
        ui().screenshot(QStringLiteral("session-ended-while-away"));
        QVERIFY(!app->fixture().setting(QStringLiteral("token")));
        QVERIFY(!app->fixture().setting(QStringLiteral("userData")));
    }
};

QTEST_MAIN(TestSessionSwitch)
#include "tst_SessionSwitch.moc"
