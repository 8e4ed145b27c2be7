// A reading survives the app's death while its save is on the way: a child process
// (this executable in its child role, with the real service client and store) saves
// a reading while the service holds the request unanswered, and is killed (SIGKILL).
// The reading is found queued at the next start and then sent.
#include "api/OfflineQueue.h"
#include "api/Repository.h"
#include "platform/FakeConnectivityProbe.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "support/ServiceClientFixture.h"
#include "utilities/SharedPref.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <signal.h>

namespace {

const char *childRole = "--save-child";
const QString saveEndpoint = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");

// The child: opens the settings and the store given, saves one reading and waits for
// ever (the request hangs until the parent kills it).
int runSaveChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4 || SharedPref::init(args.at(2)))
        return 2;
    std::unique_ptr<LocalStore> store = LocalStore::open(args.at(3));
    registerRecordLayouts(*store);
    QNetworkAccessManager network;
    FakeConnectivityProbe probe(true);
    Repository repository(ServiceContext{&network, &probe, store.get(), {}});
    QCoro::Task<bool> save = repository.saveZW(QStringLiteral("Z-100-1-1"), daysAgo(0), 512.75);
    return app.exec();
}

} // namespace

class TestQueueCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReadingSurvivesAKillWhileItsSaveIsOnTheWay()
    {
        ServiceClientFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        f.logInAtFirstMeter();
        f.service().setFault(Fault::hanging(), saveEndpoint);
        QSignalSpy received(&f.service(), &ReadingService::requestReceived);

        // The child's own store file: the store holds its file exclusively, as the app does.
        QTemporaryDir folder;
        const QString storePath = folder.filePath(QStringLiteral("store.sqlite"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(childRole),
                     QFileInfo(f.storePath()).absolutePath() + QStringLiteral("/settings.ini"), storePath});
        QVERIFY(child.waitForStarted());
        // The save is on the way once the service holds its request.
        QTRY_VERIFY_WITH_TIMEOUT(
            std::any_of(received.cbegin(), received.cend(),
                        [](const QList<QVariant> &args) { return args.value(0).toString() == saveEndpoint; }),
            60000);
        ::kill(pid_t(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(f.serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), std::nullopt);

        // The next start finds the reading queued and sends it.
        std::unique_ptr<LocalStore> store = LocalStore::open(storePath);
        registerRecordLayouts(*store);
        const QList<QueueEntry> queued = OfflineQueue(*store).entries();
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().change.wertAsDouble(), 512.75);
        f.service().clearFaults();
        ServiceContext restarted = f.context();
        restarted.store = store.get();
        Repository repository(restarted);
        const QueueRunResult result = await(repository.checkForConnectionAndTrySubmit({}));
        QCOMPARE(result.sent, 1);
        QCOMPARE(f.serviceReading(QStringLiteral("Z-100-1-1"), daysAgo(0)), 512.75);
        QVERIFY(OfflineQueue(*store).entries().isEmpty());
    }
};

int main(int argc, char *argv[])
{
    if (argc > 1 && std::strcmp(argv[1], childRole) == 0)
        return runSaveChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestQueueCrash test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_QueueCrash.moc"
