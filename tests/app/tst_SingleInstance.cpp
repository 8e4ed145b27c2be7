#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The socket name of a profile of its own.
QString freshName()
{
    return SingleInstance::nameFor(QStringLiteral("/profiles/") + QUuid::createUuid().toString(QUuid::Id128) +
                                   QStringLiteral("/settings.ini"));
}

struct Owner {
    uint user = 0;
    QFile::Permissions permissions;
};

Owner ownerOf(const QString &path)
{
    struct stat status {
    };
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {uint(-1), {}};
    return {status.st_uid, QFileInfo(path).permissions()};
}

constexpr auto othersMay =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
// Who the tests make the owner of a socket that is not the user's: "nobody".
constexpr uid_t anotherUser = 65534;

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

    QTemporaryDir m_runtime;

private Q_SLOTS:
    void initTestCase()
    {
        // The user's runtime folder, as the login session makes it: the user's, closed to others.
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // The socket lies in the runtime folder, the user's own and closed to everyone else.
    void theSocketLivesInTheUsersRuntimeFolder()
    {
        const QString name = freshName();
        QCOMPARE(QFileInfo(name).path(), m_runtime.path());

        SingleInstance running(name);
        QVERIFY(running.listen());

        const Owner socket = ownerOf(name);
        QCOMPARE(socket.user, uint(::geteuid()));
        QCOMPARE(socket.permissions & othersMay, QFile::Permissions());
    }

    // Where the runtime folder is missing or open to others, the socket goes to an owner-only
    // folder of the user's (or nowhere), never to a folder others may enter.
    void anUnfitRuntimeFolderIsNotUsed_data()
    {
        QTest::addColumn<bool>("set");
        QTest::addColumn<int>("permissions");
        QTest::newRow("unset") << false << 0;
        QTest::newRow("open to everyone") << true << 0777;
        QTest::newRow("readable by the group") << true << 0750;
    }

    void anUnfitRuntimeFolderIsNotUsed()
    {
        QFETCH(bool, set);
        QFETCH(int, permissions);
        QTemporaryDir unfit;
        QVERIFY(::chmod(QFile::encodeName(unfit.path()).constData(), mode_t(permissions)) == 0);
        if (set)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(unfit.path()));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        const QString name = freshName();
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));

        if (name.isEmpty())
            return; // no socket at all: every start runs on its own
        const Owner folder = ownerOf(QFileInfo(name).path());
        QCOMPARE(folder.user, uint(::geteuid()));
        QCOMPARE(folder.permissions & othersMay, QFile::Permissions());
    }

    // A socket under the app's name that belongs to someone else is neither told the
    // files nor taken over.
    void aSocketOfAnotherUserIsRefused()
    {
        if (::geteuid() != 0)
            QSKIP("Only root can make a socket of another user.");
        const QString name = freshName();
        QLocalServer foreign;
        QVERIFY(foreign.listen(name));
        QVERIFY(::chown(QFile::encodeName(name).constData(), anotherUser, anotherUser) == 0);

        QVERIFY(!SingleInstance::handOver(name, {QStringLiteral("/tmp/a.csv")}));
        QVERIFY(!foreign.hasPendingConnections());
        QVERIFY(!foreign.waitForNewConnection(200));

        SingleInstance running(name);
        QVERIFY(!running.listen());
        QCOMPARE(ownerOf(name).user, uint(anotherUser));
    }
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
        QFile leftOver(name);
        QVERIFY(leftOver.open(QIODevice::WriteOnly));
        leftOver.close();

        SingleInstance running(name);
        QVERIFY(running.listen());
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
