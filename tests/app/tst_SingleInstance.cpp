#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <thread>

namespace {

QString freshName()
{
    return QStringLiteral("tessaria-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The real app with its folders below `home`, offscreen, as a desktop.
void startApp(QProcess &app, const QString &home, const QStringList &files)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TESSARIA_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::MergedChannels);
    app.start(qEnvironmentVariable("TESSARIA_APP"),
              QStringList{QStringLiteral("--form-factor"), QStringLiteral("desktop")} + files);
}

} // namespace

// One app per user: later starts hand their files to the running one over a local socket.
class TestSingleInstance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void handedOverPathsArriveInOrder_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one") << QStringList{"/tmp/a.csv"};
        QTest::newRow("several, with spaces, umlauts and commas")
            << QStringList{"/tmp/Zähler Liste.csv", "/tmp/b,c.xml", "/tmp/\"quoted\".pdf"};
    }

    void handedOverPathsArriveInOrder()
    {
        QFETCH(QStringList, paths);
        const QString name = freshName();
        SingleInstance running(name);
        QVERIFY(running.listen());
        QSignalSpy received(&running, &SingleInstance::filesReceived);

        bool handed = false;
        std::thread later([&] { handed = SingleInstance::handOver(name, paths); });
        QVERIFY(received.wait(10000));
        later.join();

        QVERIFY(handed);
        QCOMPARE(received.constFirst().at(0).toStringList(), paths);
    }

    void withoutARunningAppNothingIsHandedOver()
    {
        QVERIFY(!SingleInstance::handOver(freshName(), {QStringLiteral("/tmp/a.csv")}));
    }

    void aSocketLeftByAnEndedAppDoesNotBlockTheNextOne()
    {
        const QString name = freshName();
        // What an app that was killed leaves behind: the socket file, nobody listening.
        QFile leftOver(QDir::tempPath() + u'/' + name);
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();

        SingleInstance running(name);
        QVERIFY(running.listen());
        QFile::remove(leftOver.fileName());
    }

    void aSecondStartHandsItsFileToTheRunningApp()
    {
        QTemporaryDir home;
        QTemporaryDir files;
        const QString first = files.filePath(QStringLiteral("erste.csv"));
        const QString second = files.filePath(QStringLiteral("Zweite Datei.xml"));
        for (const QString &path : {first, second}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        const QString name =
            SingleInstance::nameFor(home.path() + QStringLiteral("/config/Tessaria/Tessaria/settings.ini"));

        QProcess running;
        startApp(running, home.path(), {first});
        QString output;
        const auto runningSaid = [&](const QString &line) {
            output += QString::fromUtf8(running.readAll());
            return output.split(u'\n').contains(line);
        };
        // The file named on the command line waits in the upload area.
        QVERIFY2(QTest::qWaitFor([&] { return runningSaid(QStringLiteral("Shared:") + first); }, 60000),
                 qPrintable(output));
        QVERIFY(QTest::qWaitFor(
            [&name] {
                QLocalSocket probe;
                probe.connectToServer(name);
                return probe.waitForConnected(100);
            },
            30000));

        QProcess later;
        startApp(later, home.path(), {second});
        QVERIFY(later.waitForFinished(60000));
        QCOMPARE(later.exitCode(), 0);
        QVERIFY(QString::fromUtf8(later.readAll()).contains(QStringLiteral("Handed to the running app: ") + second));
        QVERIFY2(QTest::qWaitFor([&] { return runningSaid(QStringLiteral("Shared:") + second); }, 30000),
                 qPrintable(output));
        QCOMPARE(running.state(), QProcess::Running);

        running.kill();
        running.waitForFinished(10000);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_SingleInstance.moc"
