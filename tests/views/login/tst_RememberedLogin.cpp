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

namespace {
const QString password = QStringLiteral("geheim123");
const QString notRemembered =
    QStringLiteral("Das Passwort kann auf diesem Gerät nicht geschützt gespeichert werden und wird daher nicht gemerkt.");
} // namespace

class TestRememberedLogin : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestKeyring> keyring;
    std::unique_ptr<KeychainCredentialStore> realKeychain;
    FakeCredentialStore fakeKeychain;
    CredentialStore *keychain = nullptr;
    std::unique_ptr<LoginUi> app;

    UiHarness &ui() { return app->ui(); }

    // Logs in with user name and password in the second step, the box as given.
    void logInWithPassword(bool remember)
    {
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), password);
        if (remember)
            QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
    }
    void logOut()
    {
        QVERIFY(ui().click(QStringLiteral("cardAbmelden")));
        QVERIFY(ui().find(QStringLiteral("loginScreen")));
    }
    QByteArray settingsFile() const
    {
        SharedPref::close(); // everything written reaches the file
        QFile file(SharedPref::defaultPath());
        const QByteArray content = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
            keyring.reset();
            keychain = &fakeKeychain;
        }
    }
    void init()
    {
        QVERIFY(await(keychain->remove(QStringLiteral("password"))));
        app.reset();
        app = std::make_unique<LoginUi>(FormFactor::Phone, QSize(), keychain);
        QVERIFY2(app->error().isEmpty(), qPrintable(app->error()));
        QVERIFY(app->start());
    }
    void cleanup() { app.reset(); }
    void cleanupTestCase()
    {
        realKeychain.reset();
        keyring.reset();
        ServiceClientFixture::verifyNoSecretsLeaked();
    }

    void aRememberedLoginFillsTheFormAfterLogoutAndRestart()
    {
        logInWithPassword(true);
        QCOMPARE(await(keychain->read(QStringLiteral("password"))), std::optional<QString>(password));
        QVERIFY(!settingsFile().contains(password.toUtf8()));

        logOut();
        // Second step at once, with the password field focused.
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        QTRY_COMPARE(app->text(QStringLiteral("passwordField")), password);
        QCOMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("ableser"));
        QVERIFY(ui().object(QStringLiteral("rememberLoginBox"))->property("checked").toBool());
        ui().screenshot(QStringLiteral("remembered"));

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
        QTest::qWait(200);
        QCOMPARE(app->text(QStringLiteral("nameField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
        QVERIFY(!ui().object(QStringLiteral("rememberLoginBox"))->property("checked").toBool());
    }

    void aPinLeavesNoPasswordBehind()
    {
        QVERIFY(await(keychain->write(QStringLiteral("password"), password)));
        QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        app->enterText(QStringLiteral("nameField"), QStringLiteral("12345"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QTRY_COMPARE(await(keychain->read(QStringLiteral("password"))), std::optional<QString>());

        logOut();
        QTRY_COMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("12345"));
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
    }

    // Runs last: it ends the keyring.
    void withoutASecretStoreThePasswordIsNotRememberedAndTheUserToldOnce()
    {
        if (keyring)
            keyring->stopKeyring();
        else
            fakeKeychain.available = false;
        app->takeMessages();
        QVERIFY(ui().click(QStringLiteral("rememberLoginBox")));
        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), QStringLiteral("falsch12"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(app->waitForMessages().contains(notRemembered));

        app->enterText(QStringLiteral("nameField"), QStringLiteral("ableser"));
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("passwordField")));
        app->enterText(QStringLiteral("passwordField"), password);
        ui().pressKey(Qt::Key_Return);
        QVERIFY(ui().find(QStringLiteral("startScreen")));
        ServiceClientFixture::addSecret(*app->fixture().setting(QStringLiteral("sessionId")));
        QVERIFY(!app->takeMessages().contains(notRemembered));
        QVERIFY(!settingsFile().contains(password.toUtf8()));

        // The name is remembered, the password is not; reading the keychain fails quietly.
        logOut();
        QTRY_COMPARE(app->text(QStringLiteral("nameField")), QStringLiteral("ableser"));
        QTest::qWait(200);
        QCOMPARE(app->text(QStringLiteral("passwordField")), QString());
        QVERIFY(!ui().isShown(QStringLiteral("passwordField")));
    }
};

QTEST_MAIN(TestRememberedLogin)
#include "tst_RememberedLogin.moc"
