// The login form's state: validation of its inputs, submit, and the login with
// its loading signal and messages, against the reading service on loopback.
#include "api/HttpClient.h"
#include "api/RequestLimits.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Messages.h"
#include "views/login/bloc/LoginBloc.h"

#include <QTest>

#include <memory>

// Registering Fault as a metatype lets it be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Fault)

namespace {
// The refusal text that the tests expect in the message history.
const QString loginFailed = QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.");
// The service path on which faults are set and requests are counted.
const QString requestSession = QStringLiteral("/Session/RequestSession");
} // namespace

class TestLoginBloc : public QObject
{
    Q_OBJECT
    std::unique_ptr<ServiceClientFixture> f;
    // The form is built fresh in init() over the fixture's context and its AuthBloc.
    std::unique_ptr<LoginBloc> form;
    // Every value that the form's loading signal emits, in order.
    QList<bool> loading;
    // Every session announcement from the fixture's AuthBloc. Login reaches it because the form
    // was given that same AuthBloc.
    QList<bool> sessions;

private Q_SLOTS:
    void init()
    {
        f = std::make_unique<ServiceClientFixture>();
        QVERIFY2(f->error().isEmpty(), qPrintable(f->error()));
        form = std::make_unique<LoginBloc>(f->context(), &f->authBloc());
        loading.clear();
        sessions.clear();
        form->loadingSignal().listen([this](const bool &value) { loading.append(value); });
        f->authBloc().isSessionValid.listen([this](const bool &valid) { sessions.append(valid); });
    }
    void cleanup()
    {
        // The form goes first because it holds a pointer to the fixture's AuthBloc.
        form.reset();
        f.reset();
    }
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    void validators_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("usernameError");
        QTest::addColumn<QString>("passwordError");
        const QString tooShort = QStringLiteral("Mindestens 5 Zeichen");
        // Empty input gets the "required" message in each field. One to four characters get
        // "Mindestens 5 Zeichen", and five characters get no error.
        QTest::newRow("empty") << ""
                               << "EMail, Nutzername oder PIN erforderlich."
                               << "Passwort erforderlich";
        QTest::newRow("one character") << "a" << tooShort << tooShort;
        QTest::newRow("four characters") << "1234" << tooShort << tooShort;
        QTest::newRow("five characters") << "12345"
                                         << ""
                                         << "";
        // Characters, not bytes or UTF-16 units: four umlauts are eight bytes, four emoji eight units.
        QTest::newRow("four umlauts") << "äöüß" << tooShort << tooShort;
        QTest::newRow("four emoji") << "😀😀😀😀" << tooShort << tooShort;
        // Five characters pass even though they are ten bytes in UTF-8.
        QTest::newRow("five umlauts") << "äöüßé"
                                      << ""
                                      << "";
    }
    void validators()
    {
        QFETCH(QString, text);
        QFETCH(QString, usernameError);
        QFETCH(QString, passwordError);

        form->changeUsername(text);
        form->changePassword(text);

        // The username is exposed as a validated value that carries both text and error, while the
        // password only exposes its error string.
        QCOMPARE(form->username().latest()->error, usernameError);
        QCOMPARE(form->username().latest()->text, text);
        QCOMPARE(form->passwordError(), passwordError);
    }

    void aNewListenerGetsTheLatestValidatedValueFirst()
    {
        form->changeUsername(QStringLiteral("ab"));
        // Two changes happen before anyone listens, so only the latest of them can be delivered.
        form->changeUsername(QStringLiteral("abcdef"));
        QList<ValidatedText> seen;
        form->username().listen([&seen](const ValidatedText &value) { seen.append(value); });
        // The new listener gets just the latest value, once and at once. Its error is empty
        // because "abcdef" has six characters.
        QCOMPARE(seen, (QList<ValidatedText>{ValidatedText{QStringLiteral("abcdef"), {}}}));
    }

    void submitNeedsFiveCharactersInBoth_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("starts");
        // A submit starts only when both texts reach five characters: "able" has four, "gehe" has
        // four.
        QTest::newRow("four and five") << "able"
                                       << "geheim123" << false;
        QTest::newRow("five and four") << "ableser"
                                       << "gehe" << false;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("five and five") << "abcde"
                                       << "12345" << true;
    }
    void submitNeedsFiveCharactersInBoth()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(bool, starts);

        form->submit(name, password);
        // The 50 ms wait gives a rejected submit time to emit loading if it were going to.
        QTest::qWait(50);

        // Loading is emitted exactly when a login starts, and its first value is true.
        QCOMPARE(!loading.isEmpty(), starts);
        if (starts)
            QCOMPARE(loading.first(), true);
        // QTRY_COMPARE waits for the one request of a valid submit. For a rejected submit it must
        // stay at zero.
        QTRY_COMPARE(f->service().requests(requestSession).size(), starts ? 1 : 0);
        if (!starts)
            QVERIFY(Messages::instance().history().isEmpty());
    }

    void submitTakesMissingTextsFromTheInputs()
    {
        form->changeUsername(QStringLiteral("ableser"));
        form->changePassword(QStringLiteral("geheim123"));
        // Called without arguments, submit takes the texts last given to changeUsername and
        // changePassword.
        form->submit();
        QTRY_COMPARE(sessions, QList<bool>{true});
        QCOMPARE(f->setting(QStringLiteral("loginname")), QStringLiteral("ableser"));
    }

    void loginCompletesBeforeTheSessionIsAnnounced()
    {
        // login resolves to true as soon as the session is being opened, before the announcement.
        const bool opening = await(form->login(QStringLiteral("ableser"), QStringLiteral("geheim123"), true));
        QVERIFY(opening);
        QVERIFY(sessions.isEmpty());
        // Loading stays true after a successful login: nothing switches it back off.
        QCOMPARE(loading, QList<bool>{true}); // stays on until the screen goes away
        QTRY_COMPARE(sessions, QList<bool>{true});
        // The issued session id is registered as a secret, so the leak check at the end also looks
        // for it.
        ServiceClientFixture::addSecret(*f->setting(QStringLiteral("sessionId")));
        QVERIFY(Messages::instance().history().isEmpty());
    }

    void aRefusalIsShownOnceAndOnlyWhenAsked_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("showError");
        // A default Fault adds no fault. The refusal comes from the service turning down
        // "falsch12".
        QTest::newRow("wrong password, messages on") << Fault() << "falsch12" << true;
        QTest::newRow("wrong password, messages off") << Fault() << "falsch12" << false;
        // An empty session id in sValue is treated as a refusal.
        QTest::newRow("empty session id")
            << Fault::wrongType(QStringLiteral("sValue"), QString()) << "geheim123" << true;
        // A status 500 answer that still carries a session is treated as a refusal, not as
        // unreachable.
        QTest::newRow("status 500 with a session") << Fault::withStatus(500) << "geheim123" << true;
    }
    void aRefusalIsShownOnceAndOnlyWhenAsked()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, password);
        QFETCH(bool, showError);
        f->service().setFault(fault, requestSession);

        // A refusal makes login resolve to false; it does not throw, unlike the unusable answers
        // below.
        const bool opening = await(form->login(QStringLiteral("ableser"), password, showError));

        QVERIFY(!opening);
        // Loading goes on and back off again, exactly once each.
        QCOMPARE(loading, (QList<bool>{true, false}));
        const QList<Messages::Message> expected =
            showError ? QList<Messages::Message>{{Messages::Error, loginFailed}} : QList<Messages::Message>{};
        QCOMPARE(Messages::instance().history(), expected);
        // The 20 ms wait gives a late session announcement time to show up.
        QTest::qWait(20);
        QVERIFY(sessions.isEmpty());
        // Neither the token nor the login name has been written.
        QVERIFY(!f->setting(QStringLiteral("token")));
        QVERIFY(!f->setting(QStringLiteral("loginname")));
    }

    // No connection, a failed TLS handshake or a malformed answer: the user reads one line
    // that the service could not be reached, and nothing about why.
    void aLoginWithoutAUsableAnswerSaysSoInOneLine_data()
    {
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<bool>("tls"); // the service speaks TLS with a certificate the app does not trust
        QTest::newRow("dropped connection") << Fault::droppedConnection().forTimes(2) << false;
        QTest::newRow("not JSON") << Fault::notJsonBody() << false;
        QTest::newRow("bSuccess not a boolean") << Fault::wrongType(QStringLiteral("bSuccess")) << false;
        // The hanging answer and the body without end both fail because of the timeout and the
        // size cap set in the test.
        QTest::newRow("no answer in time") << Fault::hanging() << false;
        QTest::newRow("answer without end") << Fault::endlessBody() << false;
        // A 401 here counts as an unusable answer, not as a refusal.
        QTest::newRow("status 401") << Fault::withStatus(401) << false;
        QTest::newRow("untrusted certificate") << Fault() << true;
    }
    void aLoginWithoutAUsableAnswerSaysSoInOneLine()
    {
        QFETCH(Fault, fault);
        QFETCH(bool, tls);
        // A 300 ms transfer timeout keeps the hanging answer from stalling the test.
        HttpClient::setTransferTimeout(std::chrono::milliseconds(300));
        // The answer size is capped at 1024 × 1024 bytes, which is 1 MiB, so the body without end
        // ends in an error.
        requestlimits::setMaxAnswerBytes(1024 * 1024);
        f->service().setFault(fault, requestSession);
        // The TLS service is only set up and started for the TLS row.
        ReadingService untrusted;
        if (tls) {
            QString error;
            QVERIFY2(untrusted.setupTls(TestReadingService::dataPath(QStringLiteral("reading-service-tls.crt")),
                                        TestReadingService::dataPath(QStringLiteral("reading-service-tls.key")),
                                        &error),
                     qPrintable(error));
            QVERIFY(untrusted.listen());
            // The environment variable points the client at the TLS service's address.
            qputenv("TESSARIA_BASE_URL", untrusted.baseUrl().toString().toUtf8());
        }

        bool failed = false;
        // These failures surface as a thrown std::exception from login, and catching it marks the
        // row as failed.
        try {
            await(form->login(QStringLiteral("ableser"), QStringLiteral("geheim123"), true));
        } catch (const std::exception &) {
            failed = true;
        }

        QVERIFY(failed);
        QCOMPARE(loading, (QList<bool>{true, false}));
        // Every cause ends in the same single line, with nothing about why.
        QCOMPARE(Messages::instance().history(),
                 (QList<Messages::Message>{{Messages::Error, QStringLiteral("Der Dienst ist nicht erreichbar. Bitte "
                                                                            "prüfen Sie die Verbindung und versuchen "
                                                                            "Sie es erneut.")}}));
        QVERIFY(sessions.isEmpty());
    }

    void aDisposedFormIgnoresItsInputs()
    {
        form->changeUsername(QStringLiteral("abc"));
        form->dispose();
        form->changeUsername(QStringLiteral("abcdef"));
        // After dispose, the change to "abcdef" is ignored, so the latest value is still "abc".
        QCOMPARE(form->username().latest()->text, QStringLiteral("abc"));
    }
};

QTEST_MAIN(TestLoginBloc)
#include "tst_LoginBloc.moc"
