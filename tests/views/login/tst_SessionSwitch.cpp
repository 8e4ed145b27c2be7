// The app frame's switch between the login screen and the start screen on the
// session state's announcements: a stored session at start, logout, and a
// session that the service ends while the app works.
#include "api/Repository.h"
#include "support/LoginUi.h"
#include "views/menu/bloc/MenuBloc.h"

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
        if (open)
            app->fixture().logIn(); // a session the service knows, so the start screen stays
        if (token != u'-')
            app->fixture().setSetting(QStringLiteral("token"), token);
        const qsizetype checksBefore = app->service().requests(QStringLiteral("/Session/CheckSession")).size();

        QVERIFY(app->start());
        QCOMPARE(app->startScreenShown(), open);
        QCOMPARE(app->loginScreenShown(), !open);
        // No service call decides it: the login screen shows without asking the service.
        if (!open)
            QCOMPARE(app->service().requests(QStringLiteral("/Session/CheckSession")).size(), checksBefore);
    }

    void logoutShowsAFreshLoginScreen()
    {
        QVERIFY(app->start());
        logInWithPin();

        MenuBloc menu;
        menu.logoutUser();

        QVERIFY(ui().find(QStringLiteral("loginScreen")));
        QCOMPARE(app->text(QStringLiteral("nameField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QCOMPARE(app->service().requests(QStringLiteral("/Session/DeleteSession")).size(), 1);
    }

    void aSessionTheServiceEndedEndsOnTheLoginScreenWithItsMessage()
    {
        QVERIFY(app->start());
        logInWithPin();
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
};

QTEST_MAIN(TestSessionSwitch)
#include "tst_SessionSwitch.moc"
