/*
 * Tests the libssh SFTP client against a local test server. It covers uploads of several sizes and
 * names, host-key pinning, a refused password, a transfer broken midway, failures that happen
 * before any login, and the pure join of folder and file name. Each upload is awaited with
 * QCoro::waitFor, which keeps an event loop running, so progress signals and timers are delivered
 * meanwhile. The SftpResult carries a failure code and the server's host key. sftpFailureMessage
 * turns the failure into the user's text, which is checked for its wording and for leaving out the
 * user and password. All local files live in one temporary folder owned by the test object.
 */
#include "platform/LibsshSftpClient.h"
#include "support/TestSftpServer.h"

#include <QCoroTask>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Registering SftpFailure lets it be a column in the data-driven test below.
Q_DECLARE_METATYPE(SftpFailure)

namespace {

// The generator is seeded with the size, so the same size always gives the same bytes.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xFF);
    return bytes;
}

// Returns an empty path when the file cannot be opened or fewer bytes than given were written;
// callers check for emptiness.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// Any log line with "auth " counts, including a refused attempt such as "auth password … refused".
// So false means the client never reached authentication at all.
bool loggedIn(const TestSftpServer &server)
{
    return server.authLog().filter(QStringLiteral("auth ")).size() > 0;
}

} // namespace

class TestLibsshSftpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The temporary folder is made once with the test object; each test only checks that it
    // exists.
    void init() { QVERIFY(m_files.isValid()); }

    void uploadsTheFileUnderItsNameIntoTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("remotePath");

        // Even a zero-byte upload must create the remote file and report progress that ends at
        // 100.
        QTest::newRow("empty file") << "leer.csv" << qsizetype(0) << "/upload/1001"
                                    << "/upload/1001/leer.csv";
        // Spaces, umlauts and ß must arrive unchanged, and the folder's trailing slash must not
        // double the separator.
        QTest::newRow("spaces and umlauts") << "Zähler Übersicht März ß.csv" << qsizetype(5000) << "/upload/1001/"
                                            << "/upload/1001/Zähler Übersicht März ß.csv";
        // 50 MB is far larger than one write, so progress is reported across many steps.
        QTest::newRow("50 MB") << "export.bin" << qsizetype(50 * 1024 * 1024) << "/upload/1003"
                               << "/upload/1003/export.bin";
    }

    void uploadsTheFileUnderItsNameIntoTheFolder()
    {
        QFETCH(QString, name);
        QFETCH(qsizetype, size);
        QFETCH(QString, folder);
        QFETCH(QString, remotePath);
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QByteArray bytes = randomBytes(size);
        const QString path = writeFile(m_files, name, bytes);
        QVERIFY(!path.isEmpty());

        LibsshSftpClient client(server.account());
        QSignalSpy progress(&client, &SftpClient::progress);
        // The event loop keeps running while the worker transfers.
        bool loopRan = false;
        QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
        // The empty third argument means no host key has been recorded yet, so any key is accepted
        // and returned.
        const SftpResult result = QCoro::waitFor(client.upload(path, folder, QString()));

        QVERIFY2(result.done(), qPrintable(sftpFailureMessage(result.failure, server.account())));
        QVERIFY(loopRan);
        QCOMPARE(result.remotePath, remotePath);
        // The result hands back the server's key so that it can be recorded for later uploads.
        QCOMPARE(result.hostKey, server.hostKey());
        const std::optional<QByteArray> onServer = server.fileContent(remotePath);
        QVERIFY(onServer);
        QVERIFY(*onServer == bytes);
        QVERIFY(!progress.isEmpty());
        // The last report is 100 and every report lies between 0 and 100.
        QCOMPARE(progress.last().at(0).toInt(), 100);
        for (const QList<QVariant> &report : progress)
            QVERIFY(report.at(0).toInt() >= 0 && report.at(0).toInt() <= 100);
    }

    // The first server lives only inside the block. Its end frees the port so the second server
    // can take the same host and port.
    void aRecordedKeyLetsTheSameServerInAndStopsAnotherBeforeTheLogin()
    {
        const QString path = writeFile(m_files, QStringLiteral("a.csv"), "1;2;3\n");
        QString recorded;
        int port = 0;
        {
            TestSftpServer first;
            QVERIFY2(first.isReady(), qPrintable(first.error()));
            port = first.port();
            LibsshSftpClient client(first.account());
            const SftpResult seen = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));
            QVERIFY(seen.done());
            recorded = seen.hostKey;
            // Passing the recorded key back to the same server must succeed.
            const SftpResult again = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), recorded));
            QVERIFY(again.done());
        }

        // Another server on the same host and port, with a key of its own.
        TestSftpServer::Options options;
        // The same port makes the second server indistinguishable by address; only its key
        // differs.
        options.port = port;
        TestSftpServer second(options);
        QVERIFY2(second.isReady(), qPrintable(second.error()));
        QVERIFY(second.hostKey() != recorded);
        LibsshSftpClient client(second.account());
        QSignalSpy progress(&client, &SftpClient::progress);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), recorded));

        // The failure is HostKeyChanged, and the result carries the new key so it can be shown.
        QCOMPARE(result.failure, SftpFailure::HostKeyChanged);
        QCOMPARE(result.hostKey, second.hostKey());
        // The client did connect, but it stopped before any authentication, so no password reached
        // the other server.
        QVERIFY(second.authLog().contains(QStringLiteral("connect 127.0.0.1")));
        QVERIFY2(!loggedIn(second), qPrintable(second.authLog().join(u'\n')));
        QVERIFY(!second.fileContent(QStringLiteral("/in/a.csv")));
        // No progress was reported because no transfer began.
        QVERIFY(progress.isEmpty());
        QVERIFY(sftpFailureMessage(result.failure, second.account()).contains(QStringLiteral("Schlüssel")));
    }

    void aWrongPasswordIsRefusedAndNothingIsWritten()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString path = writeFile(m_files, QStringLiteral("b.csv"), "x");
        SftpAccount account = server.account();
        // Only the password is changed, so the refusal comes from authentication and nothing else.
        account.password = QStringLiteral("falsch");

        LibsshSftpClient client(account);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));

        QCOMPARE(result.failure, SftpFailure::LoginRefused);
        QVERIFY(server.authLog().contains(QStringLiteral("auth password tessaria-upload refused")));
        QVERIFY(!server.fileContent(QStringLiteral("/in/b.csv")));
    }

    void aServerThatStopsMidTransferLeavesTheUploadUndone()
    {
        TestSftpServer::Options options;
        // The server stops after 1 MB of the 8 MB file. The 5-second timeout bounds how long the
        // client waits on the dead connection.
        options.stopAfter = 1024 * 1024;
        TestSftpServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString path = writeFile(m_files, QStringLiteral("gross.bin"), randomBytes(8 * 1024 * 1024));

        LibsshSftpClient client(server.account());
        client.setTimeoutSeconds(5);
        QSignalSpy progress(&client, &SftpClient::progress);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));

        // The server process must have ended before the result is judged.
        QVERIFY(server.waitForExit());
        QCOMPARE(result.failure, SftpFailure::TransferBroken);
        for (const QList<QVariant> &report : progress)
            QVERIFY(report.at(0).toInt() < 100);
        const QString message = sftpFailureMessage(result.failure, server.account());
        QVERIFY(message.contains(QStringLiteral("abgebrochen")));
    }

    void failuresBeforeAnyLoginAreToldApart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<SftpFailure>("expected");
        QTest::addColumn<QString>("wording");

        // Each row pairs a setup with the failure code it must produce and a phrase the message
        // must contain.
        QTest::newRow("local file deleted") << "deleted" << SftpFailure::LocalFileUnreadable << "gelesen";
        QTest::newRow("nobody listens") << "closed port" << SftpFailure::Unreachable << "nicht erreichbar";
        QTest::newRow("server never answers") << "silent" << SftpFailure::TimedOut << "Zeitüberschreitung";
        QTest::newRow("no host") << "no host" << SftpFailure::InvalidServer << "keinen gültigen Server";
    }

    void failuresBeforeAnyLoginAreToldApart()
    {
        QFETCH(QString, situation);
        QFETCH(SftpFailure, expected);
        QFETCH(QString, wording);
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        SftpAccount account = server.account();
        QString path = writeFile(m_files, QStringLiteral("c.csv"), "abc");

        // It is declared outside the branches so it keeps listening during the upload in the
        // "silent" case.
        QTcpServer silent; // accepts connections and never says a word
        if (situation == u"deleted") {
            QVERIFY(QFile::remove(path));
        } else if (situation == u"closed port") {
            // The probe is destroyed at the end of this branch, so nothing listens on the port it
            // took.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            account.port = probe.serverPort();
        } else if (situation == u"silent") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            account.port = silent.serverPort();
        } else if (situation == u"no host") {
            // An empty host must be rejected as an invalid server.
            account.host.clear();
        }

        LibsshSftpClient client(account);
        // One second keeps the "silent" case short while still ending in a timeout.
        client.setTimeoutSeconds(1);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));

        QCOMPARE(result.failure, expected);
        // In all four cases the fixture server never sees an authentication attempt.
        QVERIFY(!loggedIn(server));
        const QString message = sftpFailureMessage(result.failure, account);
        QVERIFY2(message.contains(wording), qPrintable(message));
        // The message must not reveal the password or the user name.
        QVERIFY(!message.contains(account.password));
        QVERIFY(!message.contains(account.user));
    }

    void theRemotePathJoinsFolderAndFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<QString>("expected");

        QTest::newRow("folder") << "/upload/1001"
                                << "/home/a/z.csv"
                                << "/upload/1001/z.csv";
        QTest::newRow("trailing slash") << "/upload/"
                                        << "/home/a/z.csv"
                                        << "/upload/z.csv";
        // With no folder, the remote path is just the file name, with no leading slash.
        QTest::newRow("no folder") << ""
                                   << "/home/a/z.csv"
                                   << "z.csv";
        // A file without an extension keeps its name as it is.
        QTest::newRow("no extension") << "/in"
                                      << "/tmp/README"
                                      << "/in/README";
    }

    void theRemotePathJoinsFolderAndFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, localPath);
        QFETCH(QString, expected);
        // sftpRemotePath needs no server: it combines the folder with the last part of the local
        // path.
        QCOMPARE(sftpRemotePath(folder, localPath), expected);
    }

private:
    // One folder serves every test and is removed together with the test object.
    QTemporaryDir m_files;
};

QTEST_GUILESS_MAIN(TestLibsshSftpClient)
#include "tst_LibsshSftpClient.moc"
