// The credential store on a real Secret Service (a GNOME keyring on a private
// session bus), and what it does when no secret store answers.
#include "platform/KeychainCredentialStore.h"
#include "support/ServiceClientFixture.h"
#include "support/TestKeyring.h"
#include "utilities/Console.h"

#include <QTest>

#include <memory>

namespace {
// The spaces and the non-ASCII character check that the secret comes back unchanged.
const QString secret = QStringLiteral("gehe im€ 123");

// True only when the read throws ReadError. A read that returns an empty optional counts as not
// failing, and any other exception passes through.
bool readFails(CredentialStore &store, const QString &key)
{
    try {
        await(store.read(key));
    } catch (const CredentialStore::ReadError &) {
        return true;
    }
    return false;
}
} // namespace

class TestKeychainCredentialStore : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestKeyring> keyring;

private Q_SLOTS:
    void initTestCase()
    {
        keyring = std::make_unique<TestKeyring>();
        // Without a running keyring, every test in the class is skipped.
        if (!keyring->isReady())
            QSKIP(qPrintable(QStringLiteral("No keyring for this test: ") + keyring->error()));
    }
    // Destroying the keyring at the end shuts down its private session.
    void cleanupTestCase() { keyring.reset(); }

    void aSecretIsKeptReplacedAndRemoved()
    {
        KeychainCredentialStore store(QStringLiteral("Tessaria-Test"));
        // A key that was never written reads as an empty optional, not as an error.
        QCOMPARE(await(store.read(QStringLiteral("password"))), std::optional<QString>());

        QVERIFY(await(store.write(QStringLiteral("password"), secret)));
        QCOMPARE(await(store.read(QStringLiteral("password"))), std::optional<QString>(secret));
        // Another instance, as after a restart, finds it too.
        QCOMPARE(await(KeychainCredentialStore(QStringLiteral("Tessaria-Test")).read(QStringLiteral("password"))),
                 std::optional<QString>(secret));

        QVERIFY(await(store.write(QStringLiteral("password"), QStringLiteral("neu12"))));
        QCOMPARE(await(store.read(QStringLiteral("password"))), std::optional<QString>(QStringLiteral("neu12")));

        QVERIFY(await(store.remove(QStringLiteral("password"))));
        QCOMPARE(await(store.read(QStringLiteral("password"))), std::optional<QString>());
        // Removing an entry that is already gone still reports success.
        QVERIFY(await(store.remove(QStringLiteral("password"))));
    }

    void servicesKeepTheirOwnEntries()
    {
        KeychainCredentialStore first(QStringLiteral("Tessaria-A"));
        KeychainCredentialStore second(QStringLiteral("Tessaria-B"));
        QVERIFY(await(first.write(QStringLiteral("password"), QStringLiteral("erstes"))));
        // Entries are kept per service name, so the second store does not see the first store's
        // password.
        QCOMPARE(await(second.read(QStringLiteral("password"))), std::optional<QString>());
        QVERIFY(await(first.remove(QStringLiteral("password"))));
    }

    // Runs last: it ends the keyring.
    void withoutASecretStoreNothingIsKept()
    {
        keyring->stopKeyring();
        console::Capture out;
        KeychainCredentialStore store(QStringLiteral("Tessaria-Test"));

        // With no secret store answering, the write reports failure instead of succeeding
        // silently.
        QVERIFY(!await(store.write(QStringLiteral("password"), secret)));
        // The read throws rather than returning empty, so an unreachable store is told apart from
        // a missing entry.
        QVERIFY(readFails(store, QStringLiteral("password")));

        // Exactly one console line is expected: the failed write logs, and the failed read adds
        // nothing.
        QCOMPARE(out.lines().size(), 1);
        QVERIFY(out.lines().first().startsWith(QStringLiteral("Keychain: \"password\" could not be stored: ")));
        // The log line names the key but must never contain the secret.
        QVERIFY(!out.text().contains(secret));
    }
};

QTEST_MAIN(TestKeychainCredentialStore)
#include "tst_KeychainCredentialStore.moc"
