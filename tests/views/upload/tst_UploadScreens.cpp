/*
 * End-to-end tests that drive the real QML upload screens through StartScreenFixture, started as
 * phone or desktop with the login name "ableser". Each test puts a file into the app's FileCubit
 * (shared, dropped or via the UI), moves through the tabs and pages by object name, and checks the
 * visible items together with what happened behind them: faults set on the fake service, files and
 * auth lines on a TestSftpServer, and stored settings. The private helpers supply the shared
 * steps: files() reaches the cubit the screens read, openStepTwo walks from sharing a file to an
 * enabled upload button, text() reads an item's text and writeFile creates the test files.
 * Screenshots are taken at each screen state worth seeing.
 */
#include "state/FileCubit.h"
#include "support/ControlAudit.h"
#include "support/ReadingScreen.h"
#include "support/StartScreenFixture.h"
#include "support/TestSftpServer.h"
#include "views/upload/bloc/VBoxDetailedState.h"
#include "views/upload/bloc/VBoxLSState.h"

#include "platform/SftpClient.h"

#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The upload tab as a user meets it: a file from outside, the property list, step 2
// with its compatibility, the SFTP upload to the real server and the way back.
class TestUploadScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSharedFileWaitsAndIsUploadedBySftpOnAPhone()
    {
        StartScreenFixture app({FormFactor::Phone, QStringLiteral("ableser")});
        QVERIFY(app.start());
        TestSftpServer server;
        // A server that did not start ends the test here with its error text.
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        const SftpAccount account = server.account();
        // Points the upload account at the local test server, so the upload really goes over SFTP
        // to it.
        app.service().service().setUploadAccount({account.host, account.port, account.user, account.password});
        // Registers the password so that the verifyNoSecretsLeaked check at the end of this test
        // covers it.
        ServiceClientFixture::addSecret(account.password);

        // Shared while the home screen shows: no tab switch, the file simply waits.
        const QByteArray bytes = "Zaehler;Wert\n1;12,5\n";
        // The space and the umlaut must survive up to the server: the file is expected later at
        // "/upload/100/Ablesung März.csv".
        const QString path = writeFile(QStringLiteral("Ablesung März.csv"), bytes);
        files(app).receiveSharedFiles({path});
        QCOMPARE(app.currentTab(), QStringLiteral("Start"));

        QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
        QVERIFY(app.ui().find(QStringLiteral("chosenFileCard")));
        // With a file chosen, step 1 shows the file card and its check mark in place of the pick
        // button.
        QVERIFY(app.ui().isShown(QStringLiteral("fileChosenCheck")));
        QVERIFY(!app.ui().isShown(QStringLiteral("pickFileButton")));
        // Up to 10 s for the property list to load before property 100's button appears.
        QQuickItem *uploadButton = app.ui().find(QStringLiteral("hochladenButton100"), 10000);
        QVERIFY(uploadButton);
        QVERIFY(uploadButton->isEnabled());
        app.ui().screenshot(QStringLiteral("step1-file-chosen"));

        QVERIFY(app.ui().click(QStringLiteral("hochladenButton100")));
        QVERIFY(app.ui().find(QStringLiteral("vBoxDetailed")));
        // The compatibility check runs asynchronously; "Testadapter" is the data point format the
        // test service reports.
        QVERIFY(app.ui().find(QStringLiteral("compatibleIcon"), 10000));
        QCOMPARE(text(app, QStringLiteral("dataPointFormat")), QStringLiteral("Dateiformat: Testadapter"));
        app.ui().screenshot(QStringLiteral("step2-compatible"));

        QVERIFY(app.ui().click(QStringLiteral("uploadNowButton")));
        // The step-2 state is reached by object name so the test can poll its properties directly.
        auto *step = qobject_cast<VBoxDetailedState *>(app.ui().object(QStringLiteral("vBoxDetailedState")));
        QVERIFY(step);
        // First contact: the key's fingerprint, asked about before the password goes out.
        QVERIFY(QTest::qWaitFor([step] { return !step->hostKeyQuestion().isEmpty(); }, 60000));
        QVERIFY(dialogOpens(app, QStringLiteral("hostKeyDialog")));
        QCOMPARE(text(app, QStringLiteral("hostKeyPresentedFingerprint")),
                 QStringLiteral("Schlüssel: ") + sshFingerprint(server.hostKey()));
        QVERIFY(!app.ui().isShown(QStringLiteral("hostKeyRecordedFingerprint")));
        QVERIFY(server.authLog().filter(QStringLiteral("auth")).isEmpty());
        app.ui().screenshot(QStringLiteral("step2-host-key-new"));
        QVERIFY(app.ui().click(QStringLiteral("hostKeyTrust")));
        // Waiting for either done or an error ends early on failure, and QVERIFY2 then shows the
        // upload error.
        QVERIFY(QTest::qWaitFor([step] { return step->done() || !step->uploadError().isEmpty(); }, 60000));
        QVERIFY2(step->done(), qPrintable(step->uploadError()));
        QVERIFY(dialogOpens(app, QStringLiteral("uploadSuccessDialog")));
        // The server must hold exactly the bytes written, under property 100's upload folder.
        QVERIFY(server.fileContent(QStringLiteral("/upload/100/Ablesung März.csv")) ==
                std::optional<QByteArray>(bytes));
        app.ui().screenshot(QStringLiteral("step2-success"));

        // "Ok": back to step 1 without a file; nothing to upload to.
        QVERIFY(app.ui().click(QStringLiteral("uploadSuccessOk")));
        QVERIFY(app.ui().find(QStringLiteral("pickFileButton")));
        // After the page stack settles only step 1 is left, and the cubit is back at its default
        // state, so no file stays selected.
        QVERIFY(app.settle());
        QCOMPARE(app.depthOf(QStringLiteral("Hochladen")), 1);
        QVERIFY(!app.ui().isShown(QStringLiteral("chosenFileCard")));
        QVERIFY(!app.ui().isShown(QStringLiteral("fileChosenCheck")));
        QVERIFY(!app.ui().isShown(QStringLiteral("boxPropertyArea")));
        QCOMPARE(files(app).state(), FileState{});
        // Checked here, after the whole flow, because the password has been in use for the SFTP
        // login.
        ServiceClientFixture::verifyNoSecretsLeaked();
    }

    // A changed key: both fingerprints and a warning; "Abbrechen" (the default) sends
    // nothing, trusting the new key uploads and records it.
    void aChangedHostKeyIsShownAndRefusedUnlessTrusted()
    {
        StartScreenFixture app({FormFactor::Phone, QStringLiteral("ableser")});
        QVERIFY(app.start());
        TestSftpServer server;
        QVERIFY2(server.isReady(), qPrintable(server.error()));
        // The second server exists only to provide a different host key, stored below under the
        // first server's host and port as if recorded earlier.
        TestSftpServer other;
        QVERIFY2(other.isReady(), qPrintable(other.error()));
        const SftpAccount account = server.account();
        app.service().service().setUploadAccount({account.host, account.port, account.user, account.password});
        ServiceClientFixture::addSecret(account.password);
        // The setting's key is derived from host and port, so the recorded key belongs to exactly
        // this address.
        const QString keySetting = VBoxDetailedState::hostKeySetting(account.host, account.port);
        app.service().setSetting(keySetting, other.hostKey());
        VBoxDetailedState *step = openStepTwo(app, writeFile(QStringLiteral("werte.csv"), "1;2"));
        QVERIFY(step);

        QVERIFY(app.ui().click(QStringLiteral("uploadNowButton")));
        QVERIFY(QTest::qWaitFor([step] { return !step->hostKeyQuestion().isEmpty(); }, 60000));
        QVERIFY(dialogOpens(app, QStringLiteral("hostKeyDialog")));
        QCOMPARE(text(app, QStringLiteral("hostKeyRecordedFingerprint")),
                 QStringLiteral("Bisheriger Schlüssel: ") + sshFingerprint(other.hostKey()));
        QCOMPARE(text(app, QStringLiteral("hostKeyPresentedFingerprint")),
                 QStringLiteral("Neuer Schlüssel: ") + sshFingerprint(server.hostKey()));
        QCOMPARE(app.ui().object(QStringLiteral("hostKeyTrust"))->property("text").toString(),
                 QStringLiteral("Neuem Schlüssel vertrauen"));
        QCOMPARE(text(app, QStringLiteral("hostKeyTitle")), QStringLiteral("Achtung: Schlüssel des Servers geändert!"));
        // The long warning title must be shown in full on a phone, not cut off.
        QVERIFY(!app.ui().object(QStringLiteral("hostKeyTitle"))->property("truncated").toBool());
        app.ui().screenshot(QStringLiteral("step2-host-key-changed"));
        app.ui().pressKey(Qt::Key_Return); // the default answer refuses
        QVERIFY(dialogCloses(app, QStringLiteral("hostKeyDialog")));
        // Refusing ends the upload with an error that mentions the key; no login was tried and the
        // recorded key stays the old one.
        QVERIFY(QTest::qWaitFor([step] { return !step->uploading(); }));
        QVERIFY(text(app, QStringLiteral("uploadErrorText")).contains(QStringLiteral("Schlüssel")));
        QVERIFY(server.authLog().filter(QStringLiteral("auth")).isEmpty());
        QCOMPARE(app.service().setting(keySetting), std::optional<QString>(other.hostKey()));

        // The refusal stored nothing, so a second attempt asks about the key again.
        QVERIFY(app.ui().click(QStringLiteral("uploadNowButton")));
        QVERIFY(QTest::qWaitFor([step] { return !step->hostKeyQuestion().isEmpty(); }, 60000));
        QVERIFY(dialogOpens(app, QStringLiteral("hostKeyDialog")));
        QVERIFY(app.ui().click(QStringLiteral("hostKeyTrust")));
        QVERIFY(QTest::qWaitFor([step] { return !step->uploading(); }, 60000));
        QVERIFY(dialogOpens(app, QStringLiteral("uploadSuccessDialog")));
        // Trusting replaces the recorded key with the server's current key.
        QCOMPARE(app.service().setting(keySetting), std::optional<QString>(server.hostKey()));
    }

    // Leaving step 2 while the upload runs asks first; staying keeps it running,
    // agreeing stops it and goes back. "Abbrechen" stops it in place.
    void leavingARunningUploadAsksFirst()
    {
        StartScreenFixture app({FormFactor::Desktop, QStringLiteral("ableser")});
        QVERIFY(app.start());
        // The hanging fault keeps /vBox/Upload from answering, so the upload stays running long
        // enough to cancel it and to try leaving.
        app.service().service().setFault(Fault::hanging(), QStringLiteral("/vBox/Upload"));
        VBoxDetailedState *step = openStepTwo(app, writeFile(QStringLiteral("werte.csv"), "1;2"));
        QVERIFY(step);

        QVERIFY(app.ui().click(QStringLiteral("uploadNowButton")));
        QVERIFY(QTest::qWaitFor([step] { return step->processing(); }, 10000));
        QVERIFY(app.ui().isShown(QStringLiteral("uploadProcessingText")));
        app.ui().screenshot(QStringLiteral("step2-processing"));
        QVERIFY(app.ui().click(QStringLiteral("cancelUploadButton")));
        // Cancelling ends the upload in place with an error text starting "Der Upload wurde
        // abgebrochen."; the page stays open for a new attempt.
        QVERIFY(QTest::qWaitFor([step] { return !step->uploading(); }));
        QVERIFY(
            text(app, QStringLiteral("uploadErrorText")).startsWith(QStringLiteral("Der Upload wurde abgebrochen.")));

        QVERIFY(app.ui().click(QStringLiteral("uploadNowButton")));
        QVERIFY(QTest::qWaitFor([step] { return step->uploading(); }));
        QVERIFY(app.ui().click(QStringLiteral("backButton")));
        QVERIFY(dialogOpens(app, QStringLiteral("leaveUploadDialog")));
        app.ui().screenshot(QStringLiteral("step2-leave-question"));
        QVERIFY(app.ui().click(QStringLiteral("leaveUploadStay")));
        QVERIFY(dialogCloses(app, QStringLiteral("leaveUploadDialog")));
        // Staying keeps the upload running and step 2 on the stack (depth 2).
        QVERIFY(step->uploading());
        QCOMPARE(app.depthOf(QStringLiteral("Hochladen")), 2);

        app.ui().pressKey(Qt::Key_Escape); // the system's back asks as well
        QVERIFY(dialogOpens(app, QStringLiteral("leaveUploadDialog")));
        // Agreeing stops the upload and returns to step 1; unlike a successful upload, the chosen
        // file is kept, with its flag still true.
        QVERIFY(app.ui().click(QStringLiteral("leaveUploadCancel")));
        QVERIFY(app.settle());
        QCOMPARE(app.depthOf(QStringLiteral("Hochladen")), 1);
        QVERIFY(app.ui().find(QStringLiteral("chosenFileCard")));
        QCOMPARE(files(app).state().ready, true);
    }

    void anIncompatibleFileCannotBeUploaded()
    {
        StartScreenFixture app({FormFactor::Desktop, QStringLiteral("ableser")});
        QVERIFY(app.start());
        // A PDF against a property whose filter, per the text below, is "*.csv".
        files(app).receiveSharedFiles({writeFile(QStringLiteral("BERICHT.PDF"), "%PDF")});

        QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
        QVERIFY(app.ui().click(QStringLiteral("hochladenButton100")));
        QVERIFY(app.ui().find(QStringLiteral("incompatibleIcon"), 10000));
        QCOMPARE(text(app, QStringLiteral("incompatibleText")),
                 QStringLiteral("Dateiformat .PDF nicht kompatibel mit *.csv."));
        // With the file incompatible, the upload button exists but is disabled.
        QVERIFY(!app.ui().find(QStringLiteral("uploadNowButton"))->isEnabled());
        app.ui().screenshot(QStringLiteral("step2-incompatible"));
    }

    void aPropertyWithoutReachableDataPointIsExplained_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("dialogText");

        // Two causes: offline must open the info dialog with the text "offline"; a session that
        // has expired at /LS/GUID must open no dialog, marked by an empty dialogText.
        QTest::newRow("offline") << "offline"
                                 << "offline";
        QTest::newRow("session gone") << "no session"
                                      << "";
    }

    void aPropertyWithoutReachableDataPointIsExplained()
    {
        QFETCH(QString, situation);
        QFETCH(QString, dialogText);
        StartScreenFixture app({FormFactor::Phone, QStringLiteral("ableser")});
        QVERIFY(app.start());
        files(app).receiveSharedFiles({writeFile(QStringLiteral("werte.csv"), "1")});
        QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
        QVERIFY(app.ui().find(QStringLiteral("hochladenButton100"), 10000));

        // Offline comes from the connectivity probe; the other row makes the service answer
        // /LS/GUID with an expired session.
        if (situation == u"offline")
            app.service().probe().setOnline(false);
        else
            app.service().service().setFault(Fault::sessionExpired(), QStringLiteral("/LS/GUID"));
        QVERIFY(app.ui().click(QStringLiteral("hochladenButton100")));
        auto *state = qobject_cast<VBoxLSState *>(app.ui().object(QStringLiteral("vBoxLSState")));
        QVERIFY(state);
        // The step-1 state first finishes its check (busy false) before the dialog's state is
        // judged.
        QVERIFY(QTest::qWaitFor([state] { return !state->busy(); }));

        if (dialogText.isEmpty()) {
            // The expired-session row ends here; only the offline row goes on to the dialog.
            QVERIFY(!app.ui().object(QStringLiteral("uploadInfoDialog"))->property("opened").toBool());
            return;
        }
        QVERIFY(dialogOpens(app, QStringLiteral("uploadInfoDialog")));
        QCOMPARE(text(app, QStringLiteral("uploadInfoText")), dialogText);
        app.ui().screenshot(QStringLiteral("upload-impossible"));
        QVERIFY(app.ui().click(QStringLiteral("uploadInfoOk")));
        QVERIFY(dialogCloses(app, QStringLiteral("uploadInfoDialog")));
        // After "Ok" the app stays on step 1: step 2 never opened.
        QVERIFY(!app.ui().isShown(QStringLiteral("vBoxDetailed")));
    }

    void aFileDroppedOnTheWindowIsChosen()
    {
        StartScreenFixture app({FormFactor::Desktop, QStringLiteral("ableser")});
        QVERIFY(app.start());
        const QString path = writeFile(QStringLiteral("gezogen.xml"), "<a/>");
        console::Capture console;

        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QQuickWindow *window = app.ui().window();
        // The events go to the window centre in the order a real drag delivers them: enter, move,
        // then drop.
        const QPointF centre(window->width() / 2.0, window->height() / 2.0);
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &enter);
        QDragMoveEvent move(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QDropEvent drop(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &drop);

        // A dropped file is handled like a shared one: chosen at once, logged with "Shared:", and
        // the Start tab stays in front.
        QCOMPARE(files(app).state(), (FileState{QStringLiteral("gezogen.xml"), path, true}));
        QVERIFY(console.lines().contains(QStringLiteral("Shared:") + path));
        QCOMPARE(app.currentTab(), QStringLiteral("Start"));
        QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
        QVERIFY(app.ui().find(QStringLiteral("chosenFileCard")));
    }

    // The audit runs at three stages, empty step 1, step 1 with a file and loaded properties, and
    // settled step 2, because each stage shows different controls.
    void everyControlIsNamedAndReachableByTab()
    {
        StartScreenFixture app({FormFactor::Desktop, QStringLiteral("ableser")});
        QVERIFY(app.start());
        QVERIFY(app.ui().click(QStringLiteral("tabHochladen")));
        QVERIFY(app.ui().find(QStringLiteral("pickFileButton")));
        QCOMPARE(controlaudit::unnamedControls(app.ui().window()), QStringList());
        QCOMPARE(controlaudit::unreachableByTab(app.ui().window()), QStringList());

        files(app).receiveSharedFiles({writeFile(QStringLiteral("werte.csv"), "1")});
        QVERIFY(app.ui().find(QStringLiteral("hochladenButton100"), 10000));
        QCOMPARE(controlaudit::unnamedControls(app.ui().window()), QStringList());
        QCOMPARE(controlaudit::unreachableByTab(app.ui().window()), QStringList());

        QVERIFY(app.ui().click(QStringLiteral("hochladenButton100")));
        QVERIFY(app.ui().find(QStringLiteral("compatibleIcon"), 10000));
        QVERIFY(app.settle());
        QCOMPARE(controlaudit::unnamedControls(app.ui().window()), QStringList());
        QCOMPARE(controlaudit::unreachableByTab(app.ui().window()), QStringList());
    }

private:
    // The cubit from the app's own registry, the one the upload screens read and write.
    static FileCubit &files(StartScreenFixture &app) { return *app.ui().registry().get<FileCubit>(); }

    // Shares the file and opens step 2 for property 100; its state once the file's fit shows.
    static VBoxDetailedState *openStepTwo(StartScreenFixture &app, const QString &path)
    {
        files(app).receiveSharedFiles({path});
        if (!app.ui().click(QStringLiteral("tabHochladen")))
            return nullptr;
        // The property's button is there once the property list has loaded.
        QQuickItem *propertyButton = app.ui().find(QStringLiteral("hochladenButton100"), 10000);
        // The conditions short-circuit, so each step runs only after the previous one succeeded;
        // the property button may exist before it is enabled, and qWaitFor waits for that with its
        // default timeout.
        if (!propertyButton || !QTest::qWaitFor([propertyButton] { return propertyButton->isEnabled(); }) ||
            !app.ui().click(QStringLiteral("hochladenButton100")) || !app.ui().find(QStringLiteral("vBoxDetailed")) ||
            !app.ui().find(QStringLiteral("compatibleIcon"), 10000))
            return nullptr;
        QQuickItem *uploadButton = app.ui().find(QStringLiteral("uploadNowButton"), 10000);
        // The upload button likewise becomes usable only after the compatibility check; a null
        // return makes the calling test's QVERIFY(step) fail.
        if (!uploadButton || !QTest::qWaitFor([uploadButton] { return uploadButton->isEnabled(); }))
            return nullptr;
        // A page still sliding in takes no taps.
        if (!app.settle())
            return nullptr;
        // qobject_cast returns null if the named object is missing or of another type.
        return qobject_cast<VBoxDetailedState *>(app.ui().object(QStringLiteral("vBoxDetailedState")));
    }

    static QString text(StartScreenFixture &app, const QString &objectName)
    {
        QObject *item = app.ui().object(objectName);
        // A missing item gives an empty string, so comparisons fail instead of dereferencing null.
        return item ? item->property("text").toString() : QString();
    }

    // Unlike the file-choice tests, each test passes its own content, which the SFTP test compares
    // byte for byte.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // One directory for the whole run; "werte.csv" is rewritten by several tests, each with its
    // own content.
    QTemporaryDir m_dir;
};

// QTEST_MAIN, unlike the GUI-less form used for the logic tests, creates a GUI application, which
// the QML window needs.
QTEST_MAIN(TestUploadScreens)
#include "tst_UploadScreens.moc"
