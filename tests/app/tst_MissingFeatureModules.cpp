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
#include "views/upload/bloc/VBoxDetailedState.h"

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
        QVERIFY(withoutModuleFolder(app.ui().engine()));
        QVERIFY(app.start());

        // The statistics tab shows the message where the page would be.
        QVERIFY(tabSaysItsModuleIsMissing(app, QStringLiteral("tabVerbrauch"), FeatureModules::Statistics));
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

    // In a test build, the box tab says that the box area cannot be opened; the tab bar works.
    void withoutTheBluetoothModuleTheBoxTabSaysSo()
    {
        StartScreenFixture app({.isTest = true});
        QVERIFY(withoutModuleFolder(app.ui().engine()));
        QVERIFY(app.start());

        QVERIFY(tabSaysItsModuleIsMissing(app, QStringLiteral("tabBox"), FeatureModules::Bluetooth));
        QVERIFY(!app.ui().object(QStringLiteral("bleAdapterScreen")));
        QVERIFY(!isMapped(QStringLiteral("libQt6Bluetooth")));

        QVERIFY(app.ui().click(QStringLiteral("tabStart")));
        QVERIFY(app.ui().find(QStringLiteral("homeScreen")));
    }

private:
    // Taps the tab; its screen's place shows the German message of the feature's missing module.
    static bool tabSaysItsModuleIsMissing(StartScreenFixture &app, const QString &tab, FeatureModules::Feature feature)
    {
        if (!app.ui().click(tab))
            return false;
        auto *message = qobject_cast<QQuickItem *>(app.ui().find(QStringLiteral("featureUnavailableText")));
        return message && QTest::qWaitFor([message] { return message->isVisible(); }) &&
               message->property("text").toString() == FeatureModules::unavailableText(feature);
    }

    // Takes the feature modules' folder off the engine's import path, as if it were missing.
    static bool withoutModuleFolder(QQmlApplicationEngine &engine)
    {
        const QDir moduleFolder(FeatureModules::moduleFolder());
        QStringList paths = engine.importPathList();
        paths.removeIf([&](const QString &path) { return QDir(path) == moduleFolder; });
        engine.setImportPathList(paths);
        return moduleFolder.exists();
    }
};

QTEST_MAIN(TestMissingFeatureModules)
#include "tst_MissingFeatureModules.moc"
