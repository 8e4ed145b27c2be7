// "Login speichern" on the real QML with the real keychain store, kept by a
// GNOME keyring on a private session bus (on a machine without one, the same
// cases run against the in-memory store): the form is filled at the next start,
// the password never lands in the settings file, and without a secret store the
// user is told once that it is not remembered.
#include "platform/KeychainCredentialStore.h"
#include "support/LoginUi.h"
#include "support/TestKeyring.h"
#include "utilities/SharedPref.h"

#include <QFile>
#include <QTest>

#include <memory>
#include <optional>

// Registers std::optional<QString> with Qt's meta-type system, which QTest::addColumn, QFETCH and
// QCOMPARE need for the storedAfter column of the data-driven case below.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {
// The password the test service accepts for "ableser". The settings-file checks search for its
// UTF-8 bytes, so it must not reach the file by any route.
const QString password = QStringLiteral("geheim123");
// Compared by full text against the collected messages, so a change to the app's wording has to be
// made here as well.
const QString notRemembered = QStringLiteral(
    "Das Passwort kann auf diesem Gerät nicht geschützt gespeichert werden und wird daher nicht gemerkt.");
} // namespace

// initTestCase picks the store once per run, and init builds a fresh LoginUi on that store for
// each case. Apart from that store's content, cases share no state, and init clears the "password"
// entry before each one.
class TestRememberedLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestKeyring> keyring;
    // Set only when the private keyring came up; empty otherwise.
    std::unique_ptr<KeychainCredentialStore> realKeychain;
    // Used when no keyring is ready. Its available flag is switched off only by the last case.
    FakeCredentialStore fakeKeychain;
    // Non-owning. Every case reads and writes through it, so the cases run unchanged on either
    // store.
    CredentialStore *keychain = nullptr;
    // Built in init and dropped in cleanup, so each case begins on a fresh login screen.
    std::unique_ptr<LoginUi> app;

    UiHarness &ui() { return app->ui(); }

    // Logs in with user name and password in the second step, the box as given.
    void logInWithPassword(bool remember)
    {
        // Step one takes only the name. Return leads to the password step for this name, while the
        // PIN case below shows that another name logs in at step one.
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), password);
        if (remember)
            QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        // Dereferences the stored sessionId, so a login that left none would fail here. The id
        // goes on the fixture's secret list, which cleanupTestCase checks.
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }
    void logOut()
    {
        // Uses the logout card of the start screen and waits until the login screen is back.
        QVERIFY(ui().click(QStringLiteral("cardAbmelden")));
        QVERIFY(ui().find(QStringLiteral("loginScreen")));
    }
    QByteArray settingsFile() const
    {
        SharedPref::close(); // everything written reaches the file
        QFile file(SharedPref::defaultPath());
        // A missing or unreadable file gives an empty array, and the callers' "does not contain"
        // checks accept that.
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Reopens the store, so the app and later reads in the same case keep working after the
        // forced close.
        SharedPref::init();
        return content;
    }

private Q_SLOTS:
    void initTestCase()
    {
        keyring = std::make_unique<TestKeyring>();
        if (keyring->isReady()) {
            realKeychain = std::make_unique<KeychainCredentialStore>(QStringLiteral("Tessaria-Test"));
            keychain = realKeychain.get();
        } else {
            qInfo().noquote() << "No keyring here, the in-memory store stands in:" << keyring->error();
            // Leaving keyring null on failure is what the last case tests to choose between
            // stopping the daemon and marking the in-memory store unavailable.
            keyring.reset();
            keychain = &fakeKeychain;
        }
    }
    void init()
    {
        // Runs before the app is built, so no case starts with a password from an earlier one.
        // Because of QVERIFY, removing an entry that is not there must also report success.
        QVERIFY(await(keychain->remove(QStringLiteral("password"))));
        // Destroys the previous app before the next is constructed, so two LoginUi never exist at
        // once.
        app.reset();
        app = std::make_unique<LoginUi>(FormFactor::Phone, QSize(), keychain);
        QVERIFY2(app->error().isEmpty(), qPrintable(app->error()));
        // The first start of a case; some cases call start() again on the same app to act as a
        // restart.
        QVERIFY(app->start());
    }
    void cleanup() { app.reset(); }
    void cleanupTestCase()
    {
        // The store is released before the keyring that backs it.
        realKeychain.reset();
        keyring.reset();
        ServiceClientFixture::verifyNoSecretsLeaked();
    }

    void aRememberedLoginFillsTheFormAfterLogoutAndRestart()
    {
        logInWithPassword(true);
        // A plain QCOMPARE, not QTRY, so the write must be done by the time the start screen
        // shows.
        QCOMPARE(await(keychain->read(QStringLiteral("password"))), std::optional<QString>(password));
        QVERIFY(!settingsFile().contains(password.toUtf8()));

        logOut();
        // Second step at once, with the password field focused.
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        // QTRY because the form is filled from the keychain asynchronously after logout.
        QTRY_COMPARE(app->text(QStringLiteral("passwordField")), password);
        QCOMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("ableser"));
        // The box stays ticked, so a later login keeps the password stored.
        QVERIFY(ui().object(QStringLiteral("rememberLoginBox"))->property("checked").toBool());
        ui().screenshot(QStringLiteral("remembered"));

        // A second start() on the same app acts as the restart. The form must fill again from the
        // keychain, and the button logs in with those filled values.
        QVERIFY(app->start());
        QTRY_COMPARE(app->text(QStringLiteral("passwordField")), password);
        QVERIFY(ui().click(QStringLiteral("anmeldenButton")));
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }

    void withoutTheBoxTheFormStartsEmpty()
    {
        logInWithPassword(false);
        logOut();
        // Fixed wait, so a late fill from the keychain would already have shown before the
        // negative checks below.
        QTest::qWait(200);
        QCOMPARE(app->text(QStringLiteral("nameField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QVERIFY(!ui().object(QStringLiteral("rememberLoginBox"))->property("checked").toBool());
    }

    // The keychain gets a password only when the box is ticked and the service accepted
    // it; an unticked login removes one kept before, whether or not it succeeds.
    void thePasswordIsKeptOnlyWhenTickedAndAccepted_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("storedBefore");
        QTest::addColumn<std::optional<QString>>("storedAfter");
        const std::optional<QString> nothing;
        const QString wrong = QStringLiteral("falsch123");
        QTest::newRow("ticked, accepted") << true << password << false << std::optional<QString>(password);
        QTest::newRow("ticked, refused") << true << wrong << false << nothing;
        // storedBefore writes "vorher-gemerkt" ahead of the login. A ticked login that is refused
        // leaves it in place, while rows 139 and 140 show an unticked login removing it either
        // way.
        QTest::newRow("ticked, refused, older one stays")
            << true << wrong << true << std::optional<QString>(QStringLiteral("vorher-gemerkt"));
        QTest::newRow("unticked, accepted") << false << password << false << nothing;
        QTest::newRow("unticked, accepted, older one removed") << false << password << true << nothing;
        QTest::newRow("unticked, refused, older one removed") << false << wrong << true << nothing;
    }
    void thePasswordIsKeptOnlyWhenTickedAndAccepted()
    {
        QFETCH(bool, remember);
        QFETCH(QString, typed);
        QFETCH(bool, storedBefore);
        QFETCH(std::optional<QString>, storedAfter);
        if (storedBefore)
            QVERIFY(await(keychain->write(QStringLiteral("password"), QStringLiteral("vorher-gemerkt"))));

        // Here the box is ticked before the name is typed, unlike logInWithPassword, so the tick
        // must survive the change of step.
        if (remember)
            QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), typed);
        // Drops earlier messages, so waitForMessages sees only the reply to this login.
        app->takeMessages();
        ui().pressKey(Qt::Key_Return);
        if (typed == password) {
            QVERIFY(ui().find(QStringLiteral("startScreen")));
            ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        } else {
            QVERIFY(app->waitForMessages().contains(
                QStringLiteral("Login Fehlgeschlagen! Nutzername oder Passwort falsch.")));
        }

        // QTRY because the keychain write or removal may finish after the screen has changed.
        QTRY_COMPARE(await(keychain->read(QStringLiteral("password"))), storedAfter);
        // Checks the typed text, so a refused wrong password must not reach the settings file
        // either.
        QVERIFY(!settingsFile().contains(typed.toUtf8()));
    }

    void aPinLeavesNoPasswordBehind()
    {
        // A password is stored beforehand, so the check after the PIN login shows it was removed.
        QVERIFY(await(keychain->write(QStringLiteral("password"), password)));
        QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        // This name logs in at step one with no password field, even with the box ticked.
        app->enterText(QStringLiteral("nameField"), QStringLiteral("12345"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QTRY_COMPARE(await(keychain->read(QStringLiteral("password"))), std::optional<QString>());

        logOut();
        // After logout the name comes back while the password step stays hidden.
        QTRY_COMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("12345"));
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
    }

    // Runs last: it ends the keyring.
    void withoutASecretStoreThePasswordIsNotRememberedAndTheUserToldOnce()
    {
        // Both paths take the secret store away mid-run: the real daemon is stopped, or the
        // in-memory store is marked unavailable.
        if (keyring)
            keyring->stopKeyring();
        else
            fakeKeychain.available = false;
        // Clears old messages, so the check below counts only this login's notice.
        app->takeMessages();
        QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), password);
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QVERIFY(app->waitForMessages().contains(notRemembered));
        QVERIFY(!settingsFile().contains(password.toUtf8()));

        // Told once per run: the next accepted login with the box ticked stays quiet.
        logOut();
        // The name is still filled and the box still ticked, although the password could not be
        // kept.
        QTRY_COMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("ableser"));
        QVERIFY(ui().object(QStringLiteral("rememberLoginBox"))->property("checked").toBool());
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), password);
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        // takeMessages, with no wait, only collects what has arrived up to the start screen. The
        // notice must be absent because it was already shown once in this run.
        QVERIFY(!app->takeMessages().contains(notRemembered));
        QVERIFY(!settingsFile().contains(password.toUtf8()));

        // The name is remembered, the password is not; reading the keychain fails quietly.
        logOut();
        QTRY_COMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("ableser"));
        // Gives a failing keychain read time to act before checking that the password stays empty
        // and hidden.
        QTest::qWait(200);
        QCOMPARE(app->text(QStringLiteral("passwordField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
    }
};

// QTEST_MAIN creates the application and runs the private slots in declaration order, which keeps
// the keyring-ending case last.
QTEST_MAIN(TestRememberedLogin)
#include "tst_RememberedLogin.moc"
