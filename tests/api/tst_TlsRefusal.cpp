/*
 * Runs a login against a loopback TLS listener that records what clients send and never answers,
 * under three setups of certificate trust and dialled host. The base URL reaches the Repository
 * through TESSARIA_BASE_URL, and the transfer timeout is cut to one second so that every row ends
 * in a failed login. The rows then differ only in whether the password bytes reached the listener.
 * init and cleanup save and restore the process-wide default TLS configuration and the HttpClient
 * timeout, because the test changes both.
 */
#include "api/HttpClient.h"
#include "api/Repository.h"
#include "support/ServiceClientFixture.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// A loopback HTTPS server with the test certificate (for 127.0.0.1 and localhost, signed by
// itself) that keeps every byte a client sends once the TLS handshake is done, and never
// answers.
class TlsListener : public QObject
{
public:
    bool listen(const QHostAddress &address)
    {
        QFile certificateFile(TestReadingService::dataPath(QStringLiteral("reading-service-tls.crt")));
        QFile keyFile(TestReadingService::dataPath(QStringLiteral("reading-service-tls.key")));
        // If either file cannot be opened, listen returns false and the QVERIFY in the test fails.
        if (!certificateFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly))
            return false;
        const QByteArray keyBytes = keyFile.readAll();
        // The key is parsed as RSA first and then as EC, so either kind of test key works.
        QSslKey key(keyBytes, QSsl::Rsa);
        if (key.isNull())
            key = QSslKey(keyBytes, QSsl::Ec);
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&certificateFile));
        configuration.setPrivateKey(key);
        m_server.setSslConfiguration(configuration);
        // Each accepted socket appends whatever it reads to received. Nothing is ever written
        // back, so the client can only time out.
        connect(&m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { received += socket->readAll(); });
        });
        // Counting handshakes lets the test tell a refused login, where a handshake started, apart
        // from one that never reached the listener.
        connect(&m_server, &QSslServer::startedEncryptionHandshake, this, [this] { ++handshakes; });
        // If neither algorithm parsed the key, the && short-circuits and the server is never
        // started.
        return !key.isNull() && m_server.listen(address);
    }

    QString url(const QString &host) const
    {
        return QStringLiteral("https://%1:%2").arg(host).arg(m_server.serverPort());
    }

    QByteArray received;
    int handshakes = 0;

private:
    QSslServer m_server;
};

} // namespace

// The login's password crosses the network only to a server whose certificate the
// system trusts for the very host it was asked for.
class TestTlsRefusal : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_defaultTls = QSslConfiguration::defaultConfiguration(); }
    void cleanup()
    {
        QSslConfiguration::setDefaultConfiguration(m_defaultTls);
        HttpClient::setTransferTimeout(30s);
    }

    void aLoginGoesOnlyToACertificateTrustedForItsHost_data()
    {
        QTest::addColumn<bool>("certificateTrusted");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("passwordSent");
        QTest::newRow("self-signed") << false << "127.0.0.1" << false;
        QTest::newRow("trusted, but for another host") << true << "127.0.0.2" << false;
        QTest::newRow("trusted for the host (the listener hears a login)") << true << "127.0.0.1" << true;
    }

    void aLoginGoesOnlyToACertificateTrustedForItsHost()
    {
        QFETCH(bool, certificateTrusted);
        QFETCH(QString, host);
        QFETCH(bool, passwordSent);
        ServiceClientFixture fixture;
        QVERIFY2(fixture.error().isEmpty(), qPrintable(fixture.error()));
        TlsListener listener;
        QVERIFY(listener.listen(QHostAddress(host)));
        if (certificateTrusted) {
            // This copies the default saved in init and adds the test certificate as a CA; cleanup
            // puts the saved default back.
            QSslConfiguration trusting = m_defaultTls;
            trusting.addCaCertificates(TestReadingService::dataPath(QStringLiteral("reading-service-tls.crt")));
            QSslConfiguration::setDefaultConfiguration(trusting);
        }
        // The environment variable is set before the Repository is built, so the login goes to the
        // listener's port.
        qputenv("TESSARIA_BASE_URL", listener.url(host).toUtf8());
        HttpClient::setTransferTimeout(1s); // the listener never answers
        const QString password = QStringLiteral("Tls-Geheim-4711");

        Repository repository(fixture.context());
        bool failed = false;
        try {
            await(repository.login(QStringLiteral("ableser"), password, true));
        } catch (const std::exception &) {
            failed = true;
        }

        // Every row must fail: either TLS refuses the server, or the silent listener runs past the
        // one-second timeout.
        QVERIFY(failed);
        QVERIFY(listener.handshakes > 0);
        QCOMPARE(listener.received.contains(password.toUtf8()), passwordSent);
        // In the refused rows, not a single application byte may arrive, not only the password.
        if (!passwordSent)
            QVERIFY(listener.received.isEmpty());
    }

private:
    QSslConfiguration m_defaultTls;
};

QTEST_MAIN(TestTlsRefusal)
#include "tst_TlsRefusal.moc"
