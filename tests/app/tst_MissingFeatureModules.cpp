// A feature module that cannot be loaded (its folder is not on the import path): the
// screen that needed it says so in German, and the rest of the app works.
#include "platform/FeatureModules.h"
#include "platform/Scanner.h"
#include "platform/SftpClient.h"
#include "state/FileCubit.h"
#include "support/MappedLibraries.h"
#include "support/ServiceClientFixture.h"
#include "support/StartScreenFixture.h"
#include "utilities/Messages.h"
#include "views/box/bloc/VBoxDetailedState.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QTest>

class TestMissingFeatureModules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withoutTheModulesTheirScreensSaySoAndTheRestWorks()
    {
        StartScreenFixture app({FormFactor::Phone, QStringLiteral("mieter")});
        QQmlApplicationEngine &engine = app.ui().engine();
        QStringList paths = engine.importPathList();
        const QDir moduleFolder(FeatureModules::moduleFolder());
        QVERIFY(moduleFolder.exists());
        paths.removeIf([&](const QString &path) { return QDir(path) == moduleFolder; });
        engine.setImportPathList(paths);
        QVERIFY(app.start());

        // The statistics tab shows the message where the page would be.
        QVERIFY(app.ui().click(QStringLiteral("tabVerbrauch")));
        auto *message = qobject_cast<QQuickItem *>(app.ui().find(QStringLiteral("featureUnavailableText")));
        QVERIFY(message);
        QTRY_VERIFY(message->isVisible());
        QCOMPARE(message->property("text").toString(), FeatureModules::unavailableText(FeatureModules::Statistics));
        QVERIFY(!app.ui().object(QStringLiteral("statisticsScreen")));

        // A scan tells the user that the camera cannot be opened, and ends with nothing.
        Messages::instance().clearHistory();
        QCOMPARE(await(Scanner::current().scan(QStringLiteral("Abbrechen"))), std::nullopt);
        QCOMPARE(
            Messages::instance().history(),
            (QList<Messages::Message>{{Messages::Error, FeatureModules::unavailableText(FeatureModules::Camera)}}));

        // The phone upload gets no SFTP client: its second screen says so.
        QVERIFY(!FeatureModules::instance().load(FeatureModules::Sftp));
        QVERIFY(!SftpClient::make(SftpAccount{}));
        FileCubit files(nullptr);
        VBoxDetailedState upload(&files, app.service().context(), nullptr);
        upload.setDataPointId(QStringLiteral("guid-100"));
        upload.load();
        QTRY_VERIFY(!upload.loading());
        QCOMPARE(upload.loadError(), FeatureModules::unavailableText(FeatureModules::Sftp));

        // The rest goes on: the start tab and its home screen.
        QVERIFY(app.ui().click(QStringLiteral("tabStart")));
        QVERIFY(app.ui().find(QStringLiteral("homeScreen")));
        QVERIFY(app.ui().isShown(QStringLiteral("homeScreen")));
        for (const char *library :
             {"libtessaria_statistics", "libtessaria_camera", "libQt6Multimedia", "libtessaria_sftp", "libssh"})
            QVERIFY2(!isMapped(QString::fromLatin1(library)), library);
    }
};

QTEST_MAIN(TestMissingFeatureModules)
#include "tst_MissingFeatureModules.moc"
