// The session state: restoring, opening and closing a session against the
// reading service on loopback, and the order in which it writes and announces.
#include "session/AuthBloc.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"
#include "views/menu/bloc/MenuBloc.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// What the store held at the moment an announcement arrived.
struct Announcement {
    // valid is the value the announcement carried; the three optionals are what SharedPref
    // returned for each key at that moment, with an empty optional when the key was not stored at
    // all.
    bool valid;
    std::optional<QString> token;
    std::optional<QString> sessionId;
    std::optional<QString> loginname;
};

} // namespace

class TestAuthBloc : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Each entry is appended by the listener that listen() installs. init() clears the list, so
    // every test and data row starts with no announcements.
    QList<Announcement> announced;

    // The store is read inside the listener and not after the awaited call returns. This is what
    // lets a test tell whether the keys were already written when the session state was announced.
    void listen(AuthBloc &session)
    {
        session.isSessionValid.listen([this](const bool &valid) {
            // A fresh SharedPref is made for each event, so each read sees the store as it is at
            // that announcement.
            const SharedPref prefs;
            announced.append({valid, prefs.getStringValueSF(QStringLiteral("token")),
                              prefs.getStringValueSF(QStringLiteral("sessionId")),
                              prefs.getStringValueSF(QStringLiteral("loginname"))});
        });
    }

private Q_SLOTS:
    void init()
    {
        // Each test gets a new fixture. If the fixture reports a setup error, QVERIFY2 stops the
        // test and prints that error.
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        announced.clear();
    }
    void cleanup() { f.reset(); }
    // Runs once, after every test has finished and each fixture has been reset.
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void restoreSessionDecidesByTheStoredToken_data()
    {
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("open");
        // With no value, the test leaves the token key unset, so this row restores from an absent
        // key.
        QTest::newRow("no token") << std::optional<QString>() << false;
        // An empty string stored under token counts as no session, the same as an absent key. A
        // single character is already enough for the session to count as open.
        QTest::newRow("empty token") << std::optional<QString>(QString()) << false;
        QTest::newRow("one character") << std::optional<QString>(QStringLiteral("x")) << true;
        QTest::newRow("a session id") << std::optional<QString>(QStringLiteral("4711-abc")) << true;
    }
    void restoreSessionDecidesByTheStoredToken()
    {
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, open);
        // The key is written only when the row has a value. This keeps the "no token" row apart
        // from the "empty token" row.
        if (token)
            f->setSetting(QStringLiteral("token"), *token);
        listen(f->authBloc());

        await(f->authBloc().restoreSession());

        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().valid, open);
        // Restoring decides from the stored token alone: no CheckSession request reaches the
        // service.
        QVERIFY(f->service().requests(QStringLiteral("/Session/CheckSession")).isEmpty());
    }

    void openSessionAnnouncesOnlyAfterEveryKeyIsWritten()
    {
        listen(f->authBloc());
        // The login name is cleared first, so the last check proves that openSession set it.
        Globals::instance().setLoginname({});

        // The returned operation is held, not awaited, so the test can look at the state before it
        // runs.
        auto opening = f->authBloc().openSession(QStringLiteral("ableser"), QStringLiteral("sid-1"));
        // The caller goes on before anything happens.
        QVERIFY(announced.isEmpty());
        // The token is not written before the await either.
        QVERIFY(!f->setting(QStringLiteral("token")));
        await(std::move(opening));

        // Exactly one announcement, and by then the store already held the token, the session id
        // (both "sid-1") and the login name.
        QCOMPARE(announced.size(), 1);
        const Announcement &event = announced.first();
        QVERIFY(event.valid);
        QCOMPARE(event.token, QStringLiteral("sid-1"));
        QCOMPARE(event.sessionId, QStringLiteral("sid-1"));
        QCOMPARE(event.loginname, QStringLiteral("ableser"));
        QCOMPARE(Globals::instance().loginname(), QStringLiteral("ableser"));
    }

    void closeSessionAsksTheServiceFirstAndAnnouncesLast()
    {
        // logIn returns the session id that the service handed out. That id is what the
        // DeleteSession request must carry.
        const QString sessionId = f->logIn(QStringLiteral("ableser"));
        // userData is seeded so the test can prove that closing removes it.
        f->setSetting(QStringLiteral("userData"), QStringLiteral("{}"));
        listen(f->authBloc());

        await(f->authBloc().closeSession());

        const auto requests = f->service().requests(QStringLiteral("/Session/DeleteSession"));
        QCOMPARE(requests.size(), 1);
        // The delete request carries both the session id and the login name in its JSON body.
        QCOMPARE(requests.first().json().value(QStringLiteral("SessionId")).toString(), sessionId);
        QCOMPARE(requests.first().json().value(QStringLiteral("Login")).toString(), QStringLiteral("ableser"));
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().valid, false);
        // The store already held an empty session id when the false announcement arrived.
        QCOMPARE(announced.first().sessionId, QString());
        // After closing, token and userData are absent, sessionId is kept as an empty string, and
        // loginname survives, so the name is still known at the next login.
        QVERIFY(!f->setting(QStringLiteral("token")));
        QVERIFY(!f->setting(QStringLiteral("userData")));
        QCOMPARE(f->setting(QStringLiteral("sessionId")), QString());
        QCOMPARE(f->setting(QStringLiteral("loginname")), QStringLiteral("ableser"));
    }

    void closeSessionOfflineStillEndsTheLocalSession()
    {
        f->logIn();
        // The dropped connection applies only to DeleteSession. Closing must still clear the local
        // state and announce false.
        f->service().setFault(Fault::droppedConnection(), QStringLiteral("/Session/DeleteSession"));
        listen(f->authBloc());

        await(f->authBloc().closeSession());

        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().valid, false);
        QVERIFY(!f->setting(QStringLiteral("token")));
        QCOMPARE(f->setting(QStringLiteral("sessionId")), QString());
    }

    void aLateListenerGetsOnlyLaterAnnouncements()
    {
        f->setSetting(QStringLiteral("token"), QStringLiteral("x"));
        await(f->authBloc().restoreSession());
        // The listener is added only after the restore has been announced. It receives no replay
        // of that earlier value, only the later false.
        listen(f->authBloc());
        QVERIFY(announced.isEmpty());

        await(f->authBloc().closeSession());
        QCOMPARE(announced.size(), 1);
        QCOMPARE(announced.first().valid, false);
    }

    void logoutReturnsAtOnceAndTheAppSessionEndsLater()
    {
        // MenuBloc works on the app's session state, which follows the app's service context.
        ServiceContext context = f->context();
        // The app-wide context gets the fixture's settings plus the app session's closeOnExpiry
        // handler. setApp makes it the context that MenuBloc works on.
        context.sessionExpired = authBloc().closeOnExpiry();
        ServiceContext::setApp(context);
        f->logIn();
        QList<bool> appAnnounced;
        QObject guard;
        // The listener is registered on the app's session state, not on the fixture's, because
        // that is the state MenuBloc closes.
        authBloc().isSessionValid.listen([&appAnnounced](const bool &valid) { appAnnounced.append(valid); }, &guard);

        MenuBloc menu;
        menu.logoutUser();
        // logoutUser has returned, but no announcement has arrived, because the service has not
        // answered yet.
        QVERIFY(appAnnounced.isEmpty()); // the service has not answered yet
        // QTRY_COMPARE polls until exactly one false has arrived.
        QTRY_COMPARE(appAnnounced, QList<bool>{false});
        QCOMPARE(f->service().requests(QStringLiteral("/Session/DeleteSession")).size(), 1);
        // The app context is reset so later tests do not run against this one.
        ServiceContext::setApp({});
    }
};

QTEST_MAIN(TestAuthBloc)
#include "tst_AuthBloc.moc"
