// The upload's second screen state; on phones with the SFTP module's client, handed to the
// core as the module does when it loads, against the demo SFTP server.
#include "api/HttpClient.h"
#include "api/RequestLimits.h"
#include "features/sftp/LibsshSftpClient.h"
#include "platform/Platform.h"
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "support/ServiceClientFixture.h"
#include "support/TestSftpServer.h"
#include "utilities/SharedPref.h"
#include "views/upload/bloc/VBoxDetailedState.h"

#include <QFile>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Runs VBoxDetailedState, the second upload step, against a ServiceClientFixture and, for SFTP
// cases, a local TestSftpServer, and checks file fit, data-point loading, host-key questions,
// upload results and what reached the server or the service. Before each test, init builds a fresh
// logged-in fixture and FileCubit, clears the message history and sets the phone form factor, so
// upload() takes the SFTP path unless a test switches to Desktop. Each test writes a file into the
// temporary directory, hands it to the FileCubit, loads data point guid-100 and only then drives
// upload, the host-key answers or cancel. Q_DECLARE_METATYPE lets FormFactor values travel in
// QVariant.
Q_DECLARE_METATYPE(FormFactor)

// Step 2 of the upload against the real reading service and the real SFTP server:
// loading the data point, the fit of the file, and the upload by SFTP (phones and
// tablets) and through the service (desktops).
class TestVBoxDetailedState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once, before any test, so every step built later finds the libssh client in the core,
    // as it would after the module loads.
    void initTestCase() { LibsshSftpClient::provideToCore(); }
    void init()
    {
        // A fresh fixture for each test keeps faults, upload accounts, recorded settings and
        // received uploads from leaking into the next test; an empty error() means it started.
        m_fixture = std::make_unique<ServiceClientFixture>();
        QVERIFY2(m_fixture->error().isEmpty(), qPrintable(m_fixture->error()));
        m_fixture->logIn(QStringLiteral("ableser"));
        m_files = std::make_unique<FileCubit>(nullptr);
        Messages::instance().clearHistory();
        // Phone is the default so upload() goes over SFTP; the service path is tested by
        // overriding this to Desktop.
        platform::overrideFormFactor(FormFactor::Phone);
    }
    void cleanup()
    {
        // Tears down in the reverse order of init: the FileCubit first, then the fixture.
        m_files.reset();
        m_fixture.reset();
    }
    // Neither the upload password nor the account of the service reached the console or a message.
    void cleanupTestCase() { ServiceClientFixture::verifyNoSecretsLeaked(); }

    // Only an exact lowercase ".csv" matches the "*.csv" filter. The extension is reported as
    // written, so "WERTE.CSV" gives ".CSV" and does not fit, and "werte" gives an empty extension.
    void theFileFitsOnlyByItsExactExtension_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("compatible");
        QTest::addColumn<QString>("extension");

        QTest::newRow("csv") << "werte.csv" << true << ".csv";
        QTest::newRow("CSV in capitals") << "WERTE.CSV" << false << ".CSV";
        QTest::newRow("no extension") << "werte" << false << "";
        QTest::newRow("xml") << "werte.xml" << false << ".xml";
    }

    void theFileFitsOnlyByItsExactExtension()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, compatible);
        QFETCH(QString, extension);
        // writeFile returns the path even if the write failed, so a bad temp dir shows up later as
        // a failed check.
        m_files->sendFileData(fileName, writeFile(fileName, "1"), true);

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        // Adapter and filter come from the data point the fixture serves for guid-100, not from
        // the file.
        QCOMPARE(step.adapter(), QStringLiteral("Testadapter"));
        QCOMPARE(step.filter(), QStringLiteral("*.csv"));
        QCOMPARE(step.compatible(), compatible);
        QCOMPARE(step.extension(), extension);
    }

    // A file dropped or shared while step 2 is open is checked again: one that does not
    // fit cannot go to the data point, whatever fitted before.
    void theFitIsCheckedAgainWhenTheFileChanges()
    {
        // Desktop so that a wrongly started upload would reach the service, whose uploads() list
        // can then be checked.
        platform::overrideFormFactor(FormFactor::Desktop);
        m_files->sendFileData(QStringLiteral("a.csv"), writeFile(QStringLiteral("a.csv"), "1"), true);
        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        QVERIFY(step.compatible());

        // The new file replaces the old one in the cubit, and the step re-checks the fit without
        // another load().
        m_files->sendFileData(QStringLiteral("b.PDF"), writeFile(QStringLiteral("b.PDF"), "1"), true);
        QVERIFY(!step.compatible());
        QCOMPARE(step.extension(), QStringLiteral(".PDF"));
        // With an unfit file, upload() returns without starting. The 100 ms wait gives any stray
        // request time to arrive before the service is checked for received uploads.
        step.upload();
        QVERIFY(!step.uploading());
        QTest::qWait(100);
        QVERIFY(m_fixture->service().uploads().isEmpty());

        m_files->sendFileData(QStringLiteral("c.csv"), writeFile(QStringLiteral("c.csv"), "1"), true);
        QVERIFY(step.compatible());
    }

    void aDataPointThatCannotBeLoadedIsExplained_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");

        // Each row pairs a cause with a fragment of the German message that load() must put in
        // loadError().
        QTest::newRow("offline") << "offline"
                                 << "Keine Internetverbindung";
        QTest::newRow("unknown identifier") << "refused"
                                            << "konnte nicht geladen werden";
        QTest::newRow("no data point") << "empty"
                                       << "kein Datenpunkt eingerichtet";
    }

    void aDataPointThatCannotBeLoadedIsExplained()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        QString id = QStringLiteral("guid-100");
        // "offline" cuts the probe, "refused" asks for an identifier the service does not know,
        // and "empty" makes /box/datenpunkt answer with an empty array of the wrong type.
        if (situation == u"offline")
            m_fixture->probe().setOnline(false);
        else if (situation == u"refused")
            id = QStringLiteral("unbekannt");
        else
            m_fixture->service().setFault(Fault::wrongType(QStringLiteral("Datenpunkte"), QJsonArray()),
                                          QStringLiteral("/box/datenpunkt"));

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        step.setDataPointId(id);
        QSignalSpy changed(&step, &VBoxDetailedState::changed);
        step.load();
        // Uses qWaitFor's default five-second timeout; loading must end with an error and no data
        // point.
        QVERIFY(QTest::qWaitFor([&step] { return !step.loading(); }));
        QVERIFY2(step.loadError().contains(message), qPrintable(step.loadError()));
        QVERIFY(!step.dataPoint());

        // Trying again once the cause is gone brings the data point.
        m_fixture->probe().setOnline(true);
        // An empty Fault clears the fault on that path, and the identifier is reset because the
        // "refused" row changed it.
        m_fixture->service().setFault(Fault{}, QStringLiteral("/box/datenpunkt"));
        step.setDataPointId(QStringLiteral("guid-100"));
        step.load();
        QVERIFY(QTest::qWaitFor([&step] { return step.dataPoint().has_value(); }));
        QVERIFY(step.loadError().isEmpty());
    }

    void sftpUploadWritesTheFileRecordsTheKeyAndReportsDone()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        useSftpServer(server);
        // 300 KiB of 'z', compared byte for byte with what the server stored.
        const QByteArray bytes(300 * 1024, 'z');
        // The name has an umlaut and a space, and the remote path must keep both:
        // /upload/100/Zähler 1.csv.
        m_files->sendFileData(QStringLiteral("Zähler 1.csv"), writeFile(QStringLiteral("Zähler 1.csv"), bytes), true);

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        // Collects console lines during the upload so the progress line can be checked afterwards.
        console::Capture console;
        step.upload();
        QVERIFY(step.uploading());
        // The single "auth password" entry checked later shows that this second press did not open
        // a second session.
        step.upload(); // a second press while it runs starts nothing

        // First contact: the key's fingerprint is asked about before any password goes out.
        const QString keySetting = VBoxDetailedState::hostKeySetting(QStringLiteral("127.0.0.1"), server.port());
        // The long timeout covers connecting to and exchanging keys with the real server.
        QVERIFY(QTest::qWaitFor([&step] { return !step.hostKeyQuestion().isEmpty(); }, 60'000));
        QCOMPARE(step.hostKeyQuestion(), QStringLiteral("new"));
        QCOMPARE(step.presentedFingerprint(), sshFingerprint(server.hostKey()));
        QCOMPARE(step.serverName(), QStringLiteral("127.0.0.1:%1").arg(server.port()));
        QVERIFY(step.uploading());
        // No auth entry and no recorded setting yet: the password stays back and the key stays
        // unrecorded until the user answers.
        QVERIFY(server.authLog().filter(QStringLiteral("auth")).isEmpty());
        QCOMPARE(m_fixture->setting(keySetting), std::nullopt);

        // Trusting continues the same pending upload rather than starting a new one.
        step.trustHostKey();
        QVERIFY(QTest::qWaitFor([&step] { return !step.uploading(); }, 60'000));

        QVERIFY2(step.done(), qPrintable(step.uploadError()));
        QCOMPARE(step.progress(), 100);
        QVERIFY(server.fileContent(QStringLiteral("/upload/100/Zähler 1.csv")) == std::optional<QByteArray>(bytes));
        QCOMPARE(server.authLog().filter(QStringLiteral("auth password")).size(), 1);
        QVERIFY(console.lines().contains(QStringLiteral("Upload: 100 %")));
        // The presented key is stored under hostKeySetting only after the login and transfer
        // succeeded.
        QCOMPARE(m_fixture->setting(keySetting), std::optional<QString>(server.hostKey()));

        // finish() resets the FileCubit to a default FileState.
        step.finish();
        QCOMPARE(m_files->state(), FileState{});
    }

    // A changed key shows both fingerprints and is refused unless the user trusts the
    // new one; only then, after the login, the new key replaces the recorded one.
    void aChangedHostKeyIsRefusedUnlessTheUserTrustsTheNewKey()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        useSftpServer(server);
        const QString keySetting = VBoxDetailedState::hostKeySetting(QStringLiteral("127.0.0.1"), server.port());
        // Used only for its key, which has the same type as the real server's but is a different
        // key.
        TestSftpServer other; // a key of the same type that the host does not have
        QVERIFY2(other.isReady(), qPrintable(other.error()));
        const QString otherKey = other.hostKey();
        m_fixture->setSetting(keySetting, otherKey);
        m_files->sendFileData(QStringLiteral("a.csv"), writeFile(QStringLiteral("a.csv"), "1;2"), true);

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        // The same step runs twice, first refusing and then trusting. Refusing must leave the
        // stored key, the ready file and a clean auth log, so the second pass is asked "changed"
        // again.
        for (const bool trust : {false, true}) {
            step.upload();
            QVERIFY(QTest::qWaitFor([&step] { return !step.hostKeyQuestion().isEmpty(); }, 60'000));
            QCOMPARE(step.hostKeyQuestion(), QStringLiteral("changed"));
            QCOMPARE(step.recordedFingerprint(), sshFingerprint(otherKey));
            QCOMPARE(step.presentedFingerprint(), sshFingerprint(server.hostKey()));
            QVERIFY(server.authLog().filter(QStringLiteral("auth")).isEmpty());
            if (trust)
                step.trustHostKey();
            else
                step.refuseHostKey();
            QVERIFY(QTest::qWaitFor([&step] { return !step.uploading(); }, 60'000));
            QCOMPARE(step.done(), trust);
            if (!trust) {
                QVERIFY(step.uploadError().contains(QStringLiteral("Schlüssel")));
                QVERIFY(server.authLog().filter(QStringLiteral("auth")).isEmpty());
                QCOMPARE(m_fixture->setting(keySetting), std::optional<QString>(otherKey));
                QCOMPARE(m_files->state().ready, true);
            }
        }
        // The file exists only because of the trusted second pass.
        QVERIFY(server.fileContent(QStringLiteral("/upload/100/a.csv")) == std::optional<QByteArray>("1;2"));
        QCOMPARE(m_fixture->setting(keySetting), std::optional<QString>(server.hostKey()));
    }

    // A key the user agreed to is recorded only once a login succeeded with it.
    void aWrongUploadPasswordIsToldAndCanBeRetried()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // The service hands out a wrong password while the server keeps its real one, so the login
        // fails after the key was trusted.
        useSftpServer(server, QStringLiteral("falsch"));
        m_files->sendFileData(QStringLiteral("a.csv"), writeFile(QStringLiteral("a.csv"), "1;2"), true);

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        step.upload();
        QVERIFY(QTest::qWaitFor([&step] { return !step.hostKeyQuestion().isEmpty(); }, 60'000));
        step.trustHostKey();
        QVERIFY(QTest::qWaitFor([&step] { return !step.uploading(); }, 60'000));
        QVERIFY(!step.done());
        QVERIFY(step.uploadError().contains(QStringLiteral("Anmeldung")));
        const QString keySetting = VBoxDetailedState::hostKeySetting(QStringLiteral("127.0.0.1"), server.port());
        // Nothing is stored because the login failed, even though the user had agreed to the key.
        QCOMPARE(m_fixture->setting(keySetting), std::nullopt);

        step.upload(); // the button works again, and asks again
        QVERIFY(step.uploading());
        // Asked as "new" again because no key was stored.
        QVERIFY(QTest::qWaitFor([&step] { return step.hostKeyQuestion() == u"new"; }, 60'000));
        // Cancelling while the question is open ends the upload at once, with no wait before
        // uploading() is false.
        step.cancelUpload();
        QVERIFY(!step.uploading());
        QVERIFY(step.uploadError().contains(QStringLiteral("abgebrochen")));
    }

    // "Abbrechen" while the file goes out: the upload ends as cancelled and the server
    // keeps its old file.
    void aCancelledSftpUploadLeavesTheServerAsItWas()
    {
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        useSftpServer(server);
        const QString keySetting = VBoxDetailedState::hostKeySetting(QStringLiteral("127.0.0.1"), server.port());
        // Storing the server's key beforehand skips the question, so the upload goes straight to
        // the transfer.
        m_fixture->setSetting(keySetting, server.hostKey());
        // The old remote content "alt" must survive the cancelled overwrite.
        QVERIFY(server.putFile(QStringLiteral("/upload/100/gross.csv"), "alt"));
        m_files->sendFileData(QStringLiteral("gross.csv"),
                              writeFile(QStringLiteral("gross.csv"), QByteArray(32 * 1024 * 1024, 'g')), true);

        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));
        step.upload();
        // Waits until progress() reaches zero or more, meaning the transfer has begun, so the
        // cancel hits mid-transfer.
        QVERIFY(QTest::qWaitFor([&step] { return step.progress() >= 0; }, 60'000));
        step.cancelUpload();
        QVERIFY(QTest::qWaitFor([&step] { return !step.uploading(); }, 60'000));

        QVERIFY(!step.done());
        QCOMPARE(step.uploadError(),
                 QStringLiteral("Der Upload wurde abgebrochen; auf dem Server wurde nichts geändert."));
        QVERIFY(server.fileContent(QStringLiteral("/upload/100/gross.csv")) == std::optional<QByteArray>("alt"));
        // Exactly one entry, the old file, must remain. The wait allows for leftover partial data
        // being removed after uploading() turns false.
        QVERIFY(QTest::qWaitFor([&server] { return server.folderEntries(QStringLiteral("/upload/100")).size() == 1; }));
    }

    void desktopsUploadThroughTheService_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("done");
        QTest::addColumn<QString>("toast");

        // Each row gives the expected outcome and the start of the last shown message. The 600 ms
        // "slow answer" still succeeds because only a 1 s stall ends the upload.
        QTest::newRow("accepted") << "accepted" << true << "Upload erfolgreich";
        QTest::newRow("accepted after a long wait") << "slow answer" << true << "Upload erfolgreich";
        QTest::newRow("refused") << "refused" << false << "Upload Fehlgeschlagen: Upload-Zugang ungültig.";
        QTest::newRow("offline") << "offline" << false << "Keine Internetverbindung";
        QTest::newRow("no answer") << "no answer" << false
                                   << "Der Dienst hat nach der Übertragung 1 Sekunde lang nicht geantwortet";
        QTest::newRow("connection dropped") << "dropped" << false << "Die Verbindung zum Dienst ist";
        QTest::newRow("file gone") << "file gone" << false << "Die gewählte Datei kann nicht gelesen werden";
    }

    void desktopsUploadThroughTheService()
    {
        QFETCH(QString, situation);
        QFETCH(bool, done);
        QFETCH(QString, toast);
        platform::overrideFormFactor(FormFactor::Desktop);
        const QByteArray bytes(2 * 1024 * 1024, 'd');
        m_files->sendFileData(QStringLiteral("werte.csv"), writeFile(QStringLiteral("werte.csv"), bytes), true);
        VBoxDetailedState step(m_files.get(), m_fixture->context(), nullptr);
        QVERIFY(loadDataPoint(step));

        // The answers' overall deadline is far shorter than the upload takes; only a
        // stall of a second ends it.
        requestlimits::setDeadline(std::chrono::milliseconds(200));
        HttpClient::setTransferTimeout(std::chrono::milliseconds(1000));
        const QString upload = QStringLiteral("/vBox/Upload");
        if (situation == u"refused") {
            // The service no longer takes the account the data point names.
            UploadAccount changed = m_fixture->service().data().upload;
            changed.password += QStringLiteral("-neu");
            m_fixture->service().setUploadAccount(changed);
        } else if (situation == u"offline") {
            m_fixture->probe().setOnline(false);
        } else if (situation == u"slow answer") {
            m_fixture->service().setFault(Fault::delayed(600), upload);
        } else if (situation == u"no answer") {
            m_fixture->service().setFault(Fault::hanging(), upload);
        } else if (situation == u"dropped") {
            m_fixture->service().setFault(Fault::droppedConnection(), upload);
        } else if (situation == u"file gone") {
            // The file is removed after the cubit took its path but before upload(), so the read
            // fails during the upload.
            QVERIFY(QFile::remove(m_files->filePath()));
        }
        bool sawProcessing = false;
        // processing() may be true only briefly between transfer and answer, so every changed
        // signal is sampled and any true value is kept.
        connect(&step, &VBoxDetailedState::changed, this,
                [&step, &sawProcessing] { sawProcessing = sawProcessing || step.processing(); });
        step.upload();
        QVERIFY(QTest::qWaitFor([&step] { return !step.uploading(); }, 60'000));
        // Resets the global limits so later tests run with the normal deadline and a 30 s transfer
        // timeout.
        requestlimits::restoreDefaults();
        HttpClient::setTransferTimeout(std::chrono::seconds(30));

        QCOMPARE(step.done(), done);
        // On failure the error text and the last shown message must match exactly, and no error
        // may blame the file's contents.
        QVERIFY2(shown().last().text.startsWith(toast), qPrintable(shown().last().text));
        if (!done)
            QCOMPARE(step.uploadError(), shown().last().text);
        QVERIFY(!step.uploadError().contains(QStringLiteral("prüfen Sie die Datei")));
        if (situation == u"slow answer" || situation == u"no answer")
            QVERIFY(sawProcessing);
        const auto uploads = m_fixture->service().uploads();
        if (done) {
            QCOMPARE(uploads.size(), 1);
            QVERIFY(uploads.constFirst().bytes == bytes);
            QCOMPARE(step.progress(), 100);
        } else if (situation != u"no answer") {
            QVERIFY(uploads.isEmpty());
        }
    }

private:
    // Writes into the test's temporary directory, replacing any earlier file of the same name, and
    // returns the path whether or not the write worked.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // True only if loading ended within qWaitFor's default timeout and produced a data point for
    // guid-100.
    bool loadDataPoint(VBoxDetailedState &step)
    {
        step.setDataPointId(QStringLiteral("guid-100"));
        step.load();
        return QTest::qWaitFor([&step] { return !step.loading(); }) && step.dataPoint().has_value();
    }

    // The data points of the reading service name this SFTP server.
    void useSftpServer(const TestSftpServer &server, const QString &password = {})
    {
        const SftpAccount account = server.account();
        m_fixture->service().setUploadAccount(
            {account.host, account.port, account.user, password.isEmpty() ? account.password : password});
        ServiceClientFixture::addSecret(account.password);
    }

    // Lives as long as the test object, so files from earlier tests stay in it until the run ends.
    QTemporaryDir m_dir;
    std::unique_ptr<ServiceClientFixture> m_fixture;
    std::unique_ptr<FileCubit> m_files;
};

QTEST_MAIN(TestVBoxDetailedState)
#include "tst_VBoxDetailedState.moc"
