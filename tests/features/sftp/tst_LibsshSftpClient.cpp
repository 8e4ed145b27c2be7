/*
 * Tests the SFTP upload client against a test server started by each test. Local files are written
 * into one temporary folder that lasts for the whole case. Each test writes a file, starts a
 * server with the options it needs and makes a client for that server's account. It runs upload to
 * its end with QCoro::waitFor. It then checks the failure kind, whether the client logged in, the
 * host key it saw, what the server holds and what the server logged. The cases cover the plain
 * upload, replacing a file through a part file, broken and cancelled transfers, host key checks
 * before login, a refused login, failures before any login, and the fingerprint and remote-path
 * helpers.
 */
#include "features/sftp/LibsshSftpClient.h"
#include "support/TestSftpServer.h"

#include <QCoroTask>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// Lets SftpFailure serve as a test data column type.
Q_DECLARE_METATYPE(SftpFailure)

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Seeded with the size, so a given size always gives the same bytes and a failing run repeats
    // exactly.
    QRandomGenerator generator(size);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(generator.generate() & 0xFF);
    return bytes;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // Returns an empty path when the file cannot be opened or is not written whole; callers check
    // for that with isEmpty.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

bool loggedIn(const TestSftpServer &server)
{
    // True once the server has logged any line containing "auth ", refused attempts included.
    // False therefore means the client never reached authentication.
    return server.authLog().filter(QStringLiteral("auth ")).size() > 0;
}

} // namespace

class TestLibsshSftpClient : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // m_files is made once with the test object and shared by every test.
    void init() { QVERIFY(m_files.isValid()); }

    void uploadsTheFileUnderItsNameIntoTheFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("remotePath");

        // An empty file, in a folder given without a trailing slash.
        QTest::newRow("empty file") << "leer.csv" << qsizetype(0) << "/upload/1001"
                                    << "/upload/1001/leer.csv";
        // Spaces, umlauts and ß in the name. The folder's trailing slash must not give a double
        // slash.
        QTest::newRow("spaces and umlauts") << "Zähler Übersicht März ß.csv" << qsizetype(5000) << "/upload/1001/"
                                            << "/upload/1001/Zähler Übersicht März ß.csv";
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
        // A zero-delay timer only fires if the event loop runs, so this shows that waitFor kept
        // the loop going during the upload.
        QTimer::singleShot(0, this, [&loopRan] { loopRan = true; });
        // The server's own key is passed, so the key check passes.
        const SftpResult result = QCoro::waitFor(client.upload(path, folder, server.hostKey()));

        QVERIFY2(result.done(), qPrintable(sftpFailureMessage(result.failure, server.account())));
        QVERIFY(result.loggedIn);
        QVERIFY(loopRan);
        QCOMPARE(result.remotePath, remotePath);
        QCOMPARE(result.hostKey, server.hostKey());
        const std::optional<QByteArray> onServer = server.fileContent(remotePath);
        QVERIFY(onServer);
        // The server's copy matches the random bytes byte for byte.
        QVERIFY(*onServer == bytes);
        QVERIFY(!progress.isEmpty());
        // The last report is 100, and every report lies between 0 and 100.
        QCOMPARE(progress.last().at(0).toInt(), 100);
        for (const QList<QVariant> &report : progress)
            QVERIFY(report.at(0).toInt() >= 0 && report.at(0).toInt() <= 100);
        // Only the file itself is left in the folder.
        const QString folderPath = remotePath.left(remotePath.lastIndexOf(u'/'));
        QCOMPARE(server.folderEntries(folderPath), QStringList{name});
    }

    // An existing file keeps its old bytes until the new one is whole, and is then
    // replaced in one step where the server offers it, else removed and replaced.
    void anExistingFileIsReplacedOnlyByTheWholeNewOne_data()
    {
        QTest::addColumn<bool>("posixRename");
        QTest::addColumn<QStringList>("logged");
        // The part file is the name with a leading dot and ".part" added, so z.csv becomes
        // .z.csv.part.
        QTest::newRow("posix-rename offered") << true << QStringList{"posix-rename /in/.z.csv.part /in/z.csv"};
        QTest::newRow("plain rename only")
            << false << QStringList{"remove /in/z.csv", "rename /in/.z.csv.part /in/z.csv"};
    }

    void anExistingFileIsReplacedOnlyByTheWholeNewOne()
    {
        QFETCH(bool, posixRename);
        QFETCH(QStringList, logged);
        TestSftpServer::Options options;
        options.posixRename = posixRename;
        TestSftpServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // A three-byte old file already sits at the target path.
        QVERIFY(server.putFile(QStringLiteral("/in/z.csv"), "alt"));
        const QByteArray bytes = randomBytes(300 * 1024);
        const QString path = writeFile(m_files, QStringLiteral("z.csv"), bytes);

        LibsshSftpClient client(server.account());
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), server.hostKey()));

        QVERIFY2(result.done(), qPrintable(sftpFailureMessage(result.failure, server.account())));
        QVERIFY(server.fileContent(QStringLiteral("/in/z.csv")) == std::optional<QByteArray>(bytes));
        QCOMPARE(server.folderEntries(QStringLiteral("/in")), QStringList{QStringLiteral("z.csv")});
        // Only the rename, posix-rename and remove lines are compared, in the order the server
        // logged them.
        const QStringList renames =
            server.authLog().filter(QRegularExpression(QStringLiteral("^(rename|posix-rename|remove) ")));
        QCOMPARE(renames, logged);
    }

    // A server going down in the middle, or a cancel: the folder keeps the old file as it
    // was, and the real name never holds part of the new one.
    void aBrokenOrCancelledUploadLeavesTheOldFileIntact_data()
    {
        QTest::addColumn<bool>("serverDies");
        QTest::addColumn<SftpFailure>("expected");
        QTest::newRow("server dies") << true << SftpFailure::TransferBroken;
        QTest::newRow("cancelled") << false << SftpFailure::Cancelled;
    }

    void aBrokenOrCancelledUploadLeavesTheOldFileIntact()
    {
        QFETCH(bool, serverDies);
        QFETCH(SftpFailure, expected);
        TestSftpServer::Options options;
        // Only the dying server gets stopAfter, set to 1024 × 1024.
        if (serverDies)
            options.stopAfter = 1024 * 1024;
        TestSftpServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QByteArray old = "Zaehler;Wert\n1;10\n";
        QVERIFY(server.putFile(QStringLiteral("/in/gross.bin"), old));
        // 32 MiB, far more than the 1024 × 1024 of the dying case.
        const QString path = writeFile(m_files, QStringLiteral("gross.bin"), randomBytes(32 * 1024 * 1024));

        LibsshSftpClient client(server.account());
        // A 5-second timeout bounds the wait once the server is gone.
        client.setTimeoutSeconds(5);
        QSignalSpy progress(&client, &SftpClient::progress);
        if (!serverDies)
            connect(&client, &SftpClient::progress, &client, &SftpClient::cancel);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), server.hostKey()));

        QCOMPARE(result.failure, expected);
        if (serverDies)
            QVERIFY(server.waitForExit());
        for (const QList<QVariant> &report : progress)
            QVERIFY(report.at(0).toInt() < 100);
        QVERIFY(server.fileContent(QStringLiteral("/in/gross.bin")) == std::optional<QByteArray>(old));
        // A cancel removes the part file; a server that is gone cannot be asked to.
        const QStringList left = server.folderEntries(QStringLiteral("/in"));
        QCOMPARE(left, serverDies ? QStringList({".gross.bin.part", "gross.bin"}) : QStringList({"gross.bin"}));
        if (serverDies)
            QVERIFY(sftpFailureMessage(result.failure, server.account()).contains(QStringLiteral("unverändert")));
        else
            QVERIFY(sftpFailureMessage(result.failure, server.account()).isEmpty());
    }

    void aRecordedKeyLetsTheSameServerInAndStopsAnotherBeforeTheLogin()
    {
        const QString path = writeFile(m_files, QStringLiteral("a.csv"), "1;2;3\n");
        QString recorded;
        // The port is kept so the second server can listen on the same one.
        int port = 0;
        {
            TestSftpServer first;
            QVERIFY2(first.isReady(), qPrintable(first.error()));
            port = first.port();
            LibsshSftpClient client(first.account());
            // First contact: the key is shown to the caller before any login.
            const SftpResult seen = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));
            QCOMPARE(seen.failure, SftpFailure::HostKeyUnknown);
            // Neither the result nor the server's log shows a login.
            QVERIFY(!seen.loggedIn);
            QVERIFY(!loggedIn(first));
            QVERIFY(!first.fileContent(QStringLiteral("/in/a.csv")));
            // An unknown key gets no message for the user, since the caller is to show the key.
            QVERIFY(sftpFailureMessage(seen.failure, first.account()).isEmpty());
            // The key in the result is the one to record; passed back, it lets the same server in.
            recorded = seen.hostKey;
            QCOMPARE(recorded, first.hostKey());
            const SftpResult again = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), recorded));
            QVERIFY(again.done());
        }

        // Another server on the same host and port, with a key of its own.
        TestSftpServer::Options options;
        options.port = port;
        TestSftpServer second(options);
        QVERIFY2(second.isReady(), qPrintable(second.error()));
        QVERIFY(second.hostKey() != recorded);
        LibsshSftpClient client(second.account());
        QSignalSpy progress(&client, &SftpClient::progress);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), recorded));

        QCOMPARE(result.failure, SftpFailure::HostKeyChanged);
        QVERIFY(!result.loggedIn);
        QCOMPARE(result.hostKey, second.hostKey());
        // The client did reach the second server, since the connection is logged, but there is no
        // auth line.
        QVERIFY(second.authLog().contains(QStringLiteral("connect 127.0.0.1")));
        QVERIFY2(!loggedIn(second), qPrintable(second.authLog().join(u'\n')));
        QVERIFY(!second.fileContent(QStringLiteral("/in/a.csv")));
        // No progress was reported, so nothing was sent.
        QVERIFY(progress.isEmpty());
        QVERIFY(sftpFailureMessage(result.failure, second.account()).contains(QStringLiteral("Schlüssel")));
    }

    void aWrongPasswordIsRefusedAndNothingIsWritten()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const QString path = writeFile(m_files, QStringLiteral("b.csv"), "x");
        SftpAccount account = server.account();
        // Only the password is wrong; the user and the host key are right.
        account.password = QStringLiteral("falsch");

        LibsshSftpClient client(account);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), server.hostKey()));

        QCOMPARE(result.failure, SftpFailure::LoginRefused);
        QVERIFY(!result.loggedIn);
        // The server logs the refused password attempt for the account's user.
        QVERIFY(server.authLog().contains(QStringLiteral("auth password tessaria-upload refused")));
        QVERIFY(!server.fileContent(QStringLiteral("/in/b.csv")));
    }

    // A server that offers a newer key type besides the recorded one is asked for the
    // recorded type and let in; only a first contact sees the newer key.
    void aServerWithANewerKeyTypeIsNotTakenForAChangedOne()
    {
        const QString path = writeFile(m_files, QStringLiteral("k.csv"), "1");
        TestSftpServer::Options options;
        // The first server has only the ECDSA key from this file.
        options.hostKeyFile = m_files.filePath(QStringLiteral("ecdsa-key"));
        QString recorded;
        {
            TestSftpServer ecdsaOnly(options);
            QVERIFY2(ecdsaOnly.isReady(), qPrintable(ecdsaOnly.error()));
            // The port is kept so the second server can listen on the same one.
            options.port = ecdsaOnly.port();
            LibsshSftpClient client(ecdsaOnly.account());
            // A first contact with no recorded key returns the key the client saw.
            recorded = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString())).hostKey;
            QVERIFY(recorded.startsWith(QStringLiteral("ecdsa-sha2-nistp256 ")));
        }
        // The second server keeps the ECDSA key file and adds an ed25519 key.
        options.ed25519KeyFile = m_files.filePath(QStringLiteral("ed25519-key"));
        TestSftpServer both(options);
        QVERIFY2(both.isReady(), qPrintable(both.error()));
        QCOMPARE(both.hostKeys().size(), 2);
        // The recorded ECDSA key is listed first.
        QCOMPARE(both.hostKeys().constFirst(), recorded);

        LibsshSftpClient client(both.account());
        const SftpResult fresh = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), QString()));
        QCOMPARE(fresh.failure, SftpFailure::HostKeyUnknown);
        // With no key recorded, the client is shown the ed25519 key.
        QVERIFY(fresh.hostKey.startsWith(QStringLiteral("ssh-ed25519 ")));

        const SftpResult known = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), recorded));
        QVERIFY2(known.done(), qPrintable(sftpFailureMessage(known.failure, both.account())));
        // Given the recorded ECDSA key, the client uses that type and reports that key back.
        QCOMPARE(known.hostKey, recorded);
    }

    // The fingerprint reads as OpenSSH's own for the same key.
    void theFingerprintIsOpenSshs()
    {
        TestSftpServer::Options options;
        options.ed25519KeyFile = m_files.filePath(QStringLiteral("fp-ed25519"));
        TestSftpServer server(options);
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // Each of the server's public keys is written to a file and fingerprinted by ssh-keygen
        // with SHA256.
        for (const QString &key : server.hostKeys()) {
            const QString publicFile = m_files.filePath(QStringLiteral("fp.pub"));
            QFile file(publicFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(key.toLatin1() + "\n");
            file.close();
            QProcess keygen;
            keygen.start(QStringLiteral("ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-E"),
                                                        QStringLiteral("sha256"), QStringLiteral("-f"), publicFile});
            QVERIFY(keygen.waitForFinished(10'000));
            // ssh-keygen -l prints space-separated fields, and field 1 is the fingerprint.
            const QString shown = QString::fromLatin1(keygen.readAllStandardOutput()).section(u' ', 1, 1);
            QVERIFY2(shown.startsWith(QStringLiteral("SHA256:")), qPrintable(shown));
            QCOMPARE(sshFingerprint(key), shown);
        }
        // An empty key gives an empty fingerprint.
        QCOMPARE(sshFingerprint(QString()), QString());
    }

    void failuresBeforeAnyLoginAreToldApart_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<SftpFailure>("expected");
        QTest::addColumn<QString>("wording");

        // wording is a word that the user message must contain.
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

        // Declared outside the branches so it still listens during the upload.
        QTcpServer silent; // accepts connections and never says a word
        if (situation == u"deleted") {
            QVERIFY(QFile::remove(path));
        } else if (situation == u"closed port") {
            // The probe takes a free port and closes when the block ends, which leaves a port
            // nobody listens on.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            account.port = probe.serverPort();
        } else if (situation == u"silent") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            account.port = silent.serverPort();
        } else if (situation == u"no host") {
            account.host.clear();
        }

        LibsshSftpClient client(account);
        // A one-second timeout keeps the silent case short.
        client.setTimeoutSeconds(1);
        const SftpResult result = QCoro::waitFor(client.upload(path, QStringLiteral("/in"), server.hostKey()));

        QCOMPARE(result.failure, expected);
        // None of these cases reaches authentication on the real server.
        QVERIFY(!loggedIn(server));
        const QString message = sftpFailureMessage(result.failure, account);
        QVERIFY2(message.contains(wording), qPrintable(message));
        // The message names neither the password nor the user.
        QVERIFY(!message.contains(account.password));
        QVERIFY(!message.contains(account.user));
    }

    void theRemotePathJoinsFolderAndFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<QString>("expected");

        // A folder's trailing slash is not doubled, and an empty folder gives the bare file name.
        // Only the file name of the local path is used; its directories are dropped.
        QTest::newRow("folder") << "/upload/1001"
                                << "/home/a/z.csv"
                                << "/upload/1001/z.csv";
        QTest::newRow("trailing slash") << "/upload/"
                                        << "/home/a/z.csv"
                                        << "/upload/z.csv";
        QTest::newRow("no folder") << ""
                                   << "/home/a/z.csv"
                                   << "z.csv";
        QTest::newRow("no extension") << "/in"
                                      << "/tmp/README"
                                      << "/in/README";
    }

    void theRemotePathJoinsFolderAndFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QString, localPath);
        QFETCH(QString, expected);
        QCOMPARE(sftpRemotePath(folder, localPath), expected);
    }

private:
    // One temporary folder for the whole test object, removed with it when the object is
    // destroyed.
    QTemporaryDir m_files;
};

QTEST_GUILESS_MAIN(TestLibsshSftpClient)
#include "tst_LibsshSftpClient.moc"
