// A reading reaches the service exactly once, whenever the app dies during its save. A
// child process (this executable in its child role, with the real reading holder, store,
// settings and sender) saves a reading as "Speichern" does and is killed with SIGKILL at
// one step of the save: right after the tap, during the session check, during the send
// (the service has the reading, its answer is held back; or the request hangs unread),
// after the service's answer before the app could read it. The next start sends what is
// left; the service's receipt counts show that the reading arrived once, and a further run
// sends nothing again.
#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "api/Repository.h"
#include "platform/FakeConnectivityProbe.h"
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "support/ServiceClientFixture.h"
#include "utilities/Globals.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/GetZWBloc.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <signal.h>

namespace {

const char *childRole = "--save-child";
const QString meter = QStringLiteral("Z-100-1-1");
const QString saveEndpoint = QStringLiteral("/Verbrauch/SpeichernZaehlerwert");
const QString checkEndpoint = QStringLiteral("/Session/CheckSession");
constexpr double value = 512.75;

// The child: the settings and the store given, online unless told otherwise; saves one
// reading through the reading screen's holder, prints "queued" once it is safe, and
// runs until it is killed.
int runSaveChild(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || SharedPref::init(args.at(2)))
        return 2;
    std::unique_ptr<LocalStore> store = LocalStore::open(args.at(3));
    registerRecordLayouts(*store);
    QNetworkAccessManager network;
    FakeConnectivityProbe probe(args.at(4) == u"online");
    ServiceContext context{&network, &probe, store.get(), {}};
    QueueSender sender(context);
    context.sender = &sender;
    Globals::instance().setIsZaehlerView(true);
    GetZWBloc bloc(context, nullptr);
    Repository repository(context);
    if (args.value(5) == u"resend")
        repository.checkForConnectionAndTrySubmit({}); // what the store holds, as a start does
    else if (!bloc.saveZW())
        return 3;
    std::printf("queued\n");
    std::fflush(stdout);
    return app.exec();
}
const QString otherMeter = QStringLiteral("Z-100-1-2");

// The child's command line: the fixture's settings, the child's store file and what it does.
QStringList childArguments(ServiceClientFixture &f, const QString &storePath, const QStringList &role)
{
    return QStringList{QString::fromLatin1(childRole),
                       QFileInfo(f.storePath()).absolutePath() + QStringLiteral("/settings.ini"), storePath} +
           role;
}

// The app's next start on the store the child left: its store, sender and service client.
struct NextStart {
    std::unique_ptr<LocalStore> store;
    ServiceContext context;
    std::unique_ptr<QueueSender> sender;

    NextStart(ServiceClientFixture &f, const QString &storePath)
        : store(LocalStore::open(storePath)), context(f.context())
    {
        registerRecordLayouts(*store);
        context.store = store.get();
        sender = std::make_unique<QueueSender>(context);
        context.sender = sender.get();
    }
    // Sends what the queue holds, as a start does.
    QueueRunResult sendQueue() { return await(Repository(context).checkForConnectionAndTrySubmit({})); }
};

} // namespace

class TestQueueCrash : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aReadingArrivesOnceWhereverTheAppDies_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("receivedBeforeRestart");
        QTest::newRow("after the tap") << "tap" << 0;
        QTest::newRow("during the session check") << "check" << 0;
        QTest::newRow("during the send, the service has it") << "sendHeld" << 1;
        QTest::newRow("during the send, unread") << "sendHanging" << 0;
        QTest::newRow("after the answer, before the removal") << "answered" << 1;
    }
    void aReadingArrivesOnceWhereverTheAppDies()
    {
        QFETCH(QString, step);
        QFETCH(int, receivedBeforeRestart);
        ServiceClientFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        f.logInAtFirstMeter();
        f.setSetting(QStringLiteral("zwSaveDate"), daysAgo(0));
        f.setSetting(QStringLiteral("zwSaveWert"), QStringLiteral("512,75"));
        if (step == u"check")
            f.service().setFault(Fault::hanging(), checkEndpoint);
        if (step == u"sendHeld")
            f.service().setFault(Fault::delayed(60000), saveEndpoint);
        if (step == u"sendHanging")
            f.service().setFault(Fault::hanging(), saveEndpoint);

        // The child's own store file: the store holds its file exclusively, as the app does.
        QTemporaryDir folder;
        const QString storePath = folder.filePath(QStringLiteral("store.sqlite"));
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const auto killChild = [&child] { ::kill(pid_t(child.processId()), SIGKILL); };
        // Where the step is a request, the child dies as the service receives it; "answered"
        // stops the child first, so that the service's answer reaches it unread.
        const QString killAt = step == u"check" ? checkEndpoint : step == u"tap" ? QString() : saveEndpoint;
        bool killed = false;
        QObject::connect(&f.service(), &ReadingService::requestReceived, this, [&](const QString &path) {
            if (killed || path != killAt)
                return;
            killed = true;
            ::kill(pid_t(child.processId()), step == u"answered" ? SIGSTOP : SIGKILL);
        });
        child.start(
            QCoreApplication::applicationFilePath(),
            childArguments(f, storePath, {step == u"tap" ? QStringLiteral("offline") : QStringLiteral("online")}));
        QVERIFY(child.waitForStarted());
        // The child's console lines come first; "queued" says the tap has returned.
        QByteArray printed;
        QTRY_VERIFY_WITH_TIMEOUT((printed += child.readAllStandardOutput()).contains("queued\n") ||
                                     child.state() != QProcess::Running,
                                 60000);
        QVERIFY2(printed.contains("queued\n"), printed.constData());
        if (step == u"tap")
            killChild();
        else
            QTRY_VERIFY_WITH_TIMEOUT(killed, 60000);
        if (step == u"answered") {
            QTest::qWait(200); // the answer leaves the service
            killChild();
        }
        QVERIFY(child.state() == QProcess::NotRunning || child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(f.service().receipts(meter, daysAgo(0), value), receivedBeforeRestart);

        // The next start finds the reading queued and sends what is left.
        f.service().clearFaults();
        NextStart next(f, storePath);
        QCOMPARE(OfflineQueue(*next.store).entries().size(), 1);
        QCOMPARE(next.sendQueue().sent, 1);
        QVERIFY(OfflineQueue(*next.store).entries().isEmpty());
        QCOMPARE(f.serviceReading(meter, daysAgo(0)), value);
        QCOMPARE(f.service().receipts(meter, daysAgo(0), value), 1);

        // A confirmed reading is never sent again.
        next.sendQueue();
        QCOMPARE(f.service().receiptsInAll(), 1);
    }

    // A re-send run confirms an entry while the next one is already on its way: killed as the
    // service receives the second reading, the app must neither lose the first confirmation
    // nor send either reading again after a restart.
    void aReSendRunKilledDuringItsSecondSendSendsEachOnce()
    {
        ServiceClientFixture f;
        QVERIFY2(f.error().isEmpty(), qPrintable(f.error()));
        const QString sessionId = f.logInAtFirstMeter();
        QTemporaryDir folder;
        const QString storePath = folder.filePath(QStringLiteral("store.sqlite"));
        {
            std::unique_ptr<LocalStore> store = LocalStore::open(storePath);
            registerRecordLayouts(*store);
            for (const QString &ident : {meter, otherMeter})
                OfflineQueue(*store).enqueue(ReadingChange{QStringLiteral("ableser"), sessionId, QStringLiteral("100"),
                                                           ident, daysAgo(0), value, true});
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        int saves = 0;
        QObject::connect(&f.service(), &ReadingService::requestReceived, this, [&](const QString &path) {
            if (path == saveEndpoint && ++saves == 2)
                ::kill(pid_t(child.processId()), SIGKILL);
        });
        child.start(QCoreApplication::applicationFilePath(),
                    childArguments(f, storePath, {QStringLiteral("online"), QStringLiteral("resend")}));
        QVERIFY(child.waitForStarted());
        // The service answers on this event loop while the child runs.
        QTRY_VERIFY_WITH_TIMEOUT(child.state() == QProcess::NotRunning, 60000);
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(saves, 2);

        NextStart next(f, storePath);
        next.sendQueue();
        next.sendQueue();

        QVERIFY(OfflineQueue(*next.store).entries().isEmpty());
        for (const QString &ident : {meter, otherMeter}) {
            QCOMPARE(f.serviceReading(ident, daysAgo(0)), value);
            QCOMPARE(f.service().receipts(ident, daysAgo(0), value), 1);
        }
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
