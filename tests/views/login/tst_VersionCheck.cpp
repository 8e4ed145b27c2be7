// The version check of the login screen: how versions are read and compared,
// and the update dialog on the real QML against the reading service on loopback.
#include "BuildConfig.h"
#include "support/LoginUi.h"
#include "views/login/bloc/VersionCheck.h"

#include <QGuiApplication>
#include <QJsonValue>
#include <QQuickWindow>
#include <QTest>

#include <memory>

// Each case starts its own LoginUi through open(), and cleanup clears the application version
// again so no case sees the one before's.
class TestVersionCheck : public QObject
{
    Q_OBJECT
    std::unique_ptr<LoginUi> app;

    // Starts the app as version `installed` against a service that accepts `minimum` and up.
    bool open(const QString &installed, int minimum, FormFactor formFactor = FormFactor::Phone)
    {
        // Set before the LoginUi is built and started, so the check at start reads this version.
        QCoreApplication::setApplicationVersion(installed);
        app.reset();
        app = std::make_unique<LoginUi>(formFactor);
        if (!app->error().isEmpty())
            return false;
        // Set after construction but before start(), so the first request at start already gets
        // this minimum.
        app->service().setMinVersion(minimum);
        // True only when the start succeeded and the login screen is on show.
        return app->start() && app->loginScreenShown();
    }
    // Counts the requests to /app/MinVersion recorded by the test service.
    int versionRequests() { return int(app->service().requests(QStringLiteral("/app/MinVersion")).size()); }
    bool dialogOpen() const
    {
        const QObject *dialog = app->ui().object(QStringLiteral("updateDialog"));
        // A dialog that exists but is not opened counts as closed.
        return dialog && dialog->property("opened").toBool();
    }

private Q_SLOTS:
    void cleanup()
    {
        app.reset();
        QCoreApplication::setApplicationVersion({});
    }

    void versionNumbers_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<qint64>("number"); // -1: not a number
        // The expected numbers join the parts as digits: 1.2.3 gives 123 and 1.10.0 gives 1100, so
        // 1.10.0 compares above 1.2.3.
        QTest::newRow("1.2.3") << "1.2.3" << qint64(123);
        QTest::newRow("1.10.0") << "1.10.0" << qint64(1100);
        QTest::newRow("2") << "2" << qint64(2);
        // Empty or suffixed strings give no value, which value_or maps to the column's -1.
        QTest::newRow("empty") << "" << qint64(-1);
        QTest::newRow("with a suffix") << "1.2.3-beta" << qint64(-1);
    }
    void versionNumbers()
    {
        QFETCH(QString, version);
        QFETCH(qint64, number);
        QCOMPARE(VersionCheck::versionNumber(version).value_or(-1), number);
    }

    void minimumVersions_data()
    {
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<qint64>("minimum");
        QTest::newRow("number") << QJsonValue(124) << qint64(124);
        QTest::newRow("text") << QJsonValue(QStringLiteral("124")) << qint64(124);
        // A missing, null or non-numeric minimum reads as 0.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << qint64(0);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << qint64(0);
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("neu")) << qint64(0);
    }
    void minimumVersions()
    {
        QFETCH(QJsonValue, sent);
        QFETCH(qint64, minimum);
        QCOMPARE(VersionCheck::minimumVersion(sent), minimum);
    }

    void theDialogShowsOnlyForAnOutdatedVersion_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<bool>("outdated");
        // 123 is below 124, so the version is outdated. 123 against 123 is not. 1.10.0 gives 1100,
        // which is above 200, so it is not outdated either.
        QTest::newRow("1.2.3 below 124") << "1.2.3" << 124 << true;
        QTest::newRow("1.2.3 at 123") << "1.2.3" << 123 << false;
        QTest::newRow("1.10.0 above 200") << "1.10.0" << 200 << false;
    }
    void theDialogShowsOnlyForAnOutdatedVersion()
    {
        QFETCH(QString, installed);
        QFETCH(int, minimum);
        QFETCH(bool, outdated);
        QVERIFY(open(installed, minimum));

        // Exactly one request at start, whatever the outcome.
        QTRY_COMPARE(versionRequests(), 1);
        // The answer can take a while on a busy machine: wait for the dialog where one is due.
        if (outdated)
            QTRY_VERIFY(dialogOpen());
        // After the wait the count is still 1, so the check does not repeat on its own.
        QTest::qWait(200);
        QCOMPARE(versionRequests(), 1);
        QCOMPARE(dialogOpen(), outdated);
        if (!outdated)
            return;
        QCOMPARE(app->text(QStringLiteral("updateDialogText")),
                 QStringLiteral("Die installierte Version %1 der App ist veraltet. Bitte führen Sie ein Update durch!")
                     .arg(installed));
        QCOMPARE(app->ui().object(QStringLiteral("updateDialog"))->property("title").toString(),
                 QStringLiteral("Neues Update Verfügbar"));
        app->ui().screenshot(QStringLiteral("update-dialog"));

        // Neither a tap beside it nor Escape closes it.
        QTest::mouseClick(app->ui().window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        app->ui().pressKey(Qt::Key_Escape);
        QTest::qWait(100);
        QVERIFY(dialogOpen());
    }

    void updatenLeadsToTheUpdate_data()
    {
        QTest::addColumn<FormFactor>("formFactor");
        QTest::addColumn<QList<QUrl>>("opened");
        QTest::addColumn<QList<int>>("exitCodes");
        // On Windows, Enter opens the website once and exits with code 0. On a Linux desktop,
        // nothing opens and the process does not exit.
        QTest::newRow("windows") << FormFactor::Windows << QList<QUrl>{QUrl(QString::fromUtf8(buildconfig::websiteUrl))}
                                 << QList<int>{0};
        QTest::newRow("linux desktop") << FormFactor::Desktop << QList<QUrl>{} << QList<int>{};
    }
    void updatenLeadsToTheUpdate()
    {
        QFETCH(FormFactor, formFactor);
        QFETCH(QList<QUrl>, opened);
        QFETCH(QList<int>, exitCodes);
        QVERIFY(open(QStringLiteral("1.2.3"), 124, formFactor));
        QTRY_VERIFY(dialogOpen());
        app->ui().screenshot(QStringLiteral("update-dialog"));

        // The button has the focus: Enter presses it.
        app->ui().pressKey(Qt::Key_Return);

        QTRY_VERIFY(!dialogOpen());
        // launcher and processExit only record what the app asked for, so nothing really opens or
        // exits.
        QCOMPARE(app->launcher.opened, opened);
        QCOMPARE(app->processExit.codes, exitCodes);
    }

    void theCheckRunsAgainOnReturnToTheForeground()
    {
        QVERIFY(open(QStringLiteral("1.2.3"), 123));
        QTRY_COMPARE(versionRequests(), 1);
        // Raised after the first check, so only a new request can bring up the dialog.
        app->service().setMinVersion(124);

        // The platform reports the app going to the background and coming back.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationSuspended);
        // Going to the background alone sends no request; only the return to Active does.
        QTest::qWait(100);
        QCOMPARE(versionRequests(), 1);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);

        QTRY_COMPARE(versionRequests(), 2);
        QTRY_VERIFY(dialogOpen());
    }

    void noAnswerShowsNoDialog()
    {
        QVERIFY(open(QStringLiteral("1.2.3"), 124));
        QTRY_VERIFY(dialogOpen());
        app->ui().pressKey(Qt::Key_Return);
        QTRY_VERIFY(!dialogOpen());

        // Drops the connection for this path only, then restarts the same app, so the next check
        // gets no answer.
        app->service().setFault(Fault::droppedConnection(), QStringLiteral("/app/MinVersion"));
        QVERIFY(app->start());
        // At least two, since the first start's request is counted too.
        QTRY_VERIFY(versionRequests() >= 2);
        QTest::qWait(200);
        QVERIFY(!dialogOpen());
    }
};

QTEST_MAIN(TestVersionCheck)
#include "tst_VersionCheck.moc"
