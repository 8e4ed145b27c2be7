// The session state: restoring, opening and closing the session against the
// reading service on loopback.
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "views/login/bloc/AuthBloc.h"

#include <QTest>

#include <memory>

class TestAuthBloc : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // Holds every value isSessionValid emits, in order, so a test can compare the exact sequence
    // of announcements, not just the last one.
    QList<bool> announced;

private Q_SLOTS:
    void init()
    {
        // A new fixture per test function, so stored settings and recorded service requests never
        // carry over; cleanup destroys it.
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        announced.clear();
        // Registered after clearing, so only this test's announcements are recorded; the lambda
        // captures this, which outlives the fixture reset in cleanup.
        f->authBloc().isSessionValid.listen([this](bool valid) { announced << valid; });
    }
    void cleanup() { f.reset(); }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void anyStoredTokenRestoresTheSession_data()
    {
        QTest::addColumn<QString>("token"); // null: none stored
        QTest::addColumn<bool>("open");
        // Any non-empty token counts, even one character; an empty string stored counts the same
        // as none stored, so "x" gives {true} and both other rows {false}.
        QTest::newRow("one character") << "x" << true;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("none") << QString() << false;
    }
    void anyStoredTokenRestoresTheSession()
    {
        QFETCH(QString, token);
        QFETCH(bool, open);
        if (!token.isNull())
            f->setSetting(QStringLiteral("token"), token);
        await(f->authBloc().restoreSession());
        QCOMPARE(announced, QList<bool>{open});
        // Restoring asks the service nothing: the decision rests on the stored token alone.
        QVERIFY(f->service().requests().isEmpty());
    }

    void openingStoresTheSessionBeforeItIsAnnounced()
    {
        QStringList seenAtAnnouncement;
        // This second listener reads the settings at the moment of announcement, which proves
        // sessionId and loginname are written before isSessionValid emits.
        f->authBloc().isSessionValid.listen([this, &seenAtAnnouncement](bool) {
            seenAtAnnouncement << f->setting(QStringLiteral("sessionId")).value_or(QString())
                               << f->setting(QStringLiteral("loginname")).value_or(QString());
        });
        await(f->authBloc().openSession(QStringLiteral("ableser"), QStringLiteral("s-1")));

        QCOMPARE(announced, QList<bool>{true});
        QCOMPARE(seenAtAnnouncement, QStringList({"s-1", "ableser"}));
        QCOMPARE(f->setting(QStringLiteral("token")), QStringLiteral("s-1"));
        QCOMPARE(Globals::instance().loginname(), QStringLiteral("ableser"));
    }

    void closingEndsTheSessionAtTheServiceAndHere_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::newRow("service reachable") << true;
        QTest::newRow("service unreachable") << false;
    }
    void closingEndsTheSessionAtTheServiceAndHere()
    {
        QFETCH(bool, reachable);
        const QString sessionId = f->logIn();
        f->setSetting(QStringLiteral("userData"), QStringLiteral("{}"));
        // Two dropped connections cover the first send and its one resend, so the service is never
        // reached in this row.
        if (!reachable)
            f->service().setFault(Fault::droppedConnection().forTimes(2));

        await(f->authBloc().closeSession());

        const auto requests = f->service().requests(QStringLiteral("/Session/DeleteSession"));
        QCOMPARE(requests.size(), reachable ? 1 : 2); // the network resends once after a dropped connection
        QCOMPARE(requests.first().json().value(QStringLiteral("SessionId")).toString(), sessionId);
        // Even when the service cannot be reached, the session ends locally and false is
        // announced.
        QCOMPARE(announced, QList<bool>{false});
        QVERIFY(!f->setting(QStringLiteral("token")));
        QVERIFY(!f->setting(QStringLiteral("userData")));
        // The session id is blanked, not removed, while token and userData have no value at all;
        // the loginname is kept.
        QCOMPARE(f->setting(QStringLiteral("sessionId")), QStringLiteral(""));
        QCOMPARE(f->setting(QStringLiteral("loginname")), QStringLiteral("ableser"));
    }
};

QTEST_GUILESS_MAIN(TestAuthBloc)
#include "tst_authbloc.moc"
