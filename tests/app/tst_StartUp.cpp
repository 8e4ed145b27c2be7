/*
 * Launches the built app as a separate process and checks how it starts: on an empty home, when
 * the store or settings path is a folder, with a damaged store or settings file, and with an
 * unknown form factor. runApp points the process's data and config folders below a temporary home,
 * so storePath and settingsPath name the files the app uses there. Each test makes its own
 * QTemporaryDir, prepares files in it and runs the app once. It then compares the exit code, the
 * printed lines and the files left behind, using SHA-256 fingerprints to show that a file was left
 * unchanged.
 */
#include "store/LocalStore.h"
#include "store/RecordLayouts.h"
#include "utilities/Globals.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Runs the real app executable with its data and settings folders below `home`.
struct AppRun {
    // Stays -1, with no lines, when the process did not finish in time, so any exit-code
    // comparison then fails.
    int exitCode = -1;
    QStringList lines;
};

AppRun runApp(const QString &home, const QStringList &arguments)
{
    QProcess app;
    // Starts from the test's own environment and overrides only the folders, the display platform
    // and the service address, so the app's data and settings land below home.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No service answers here: the login screen's version check stays on this machine.
    environment.insert(QStringLiteral("TESSARIA_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
    app.setProcessEnvironment(environment);
    // stderr joins stdout, so the compared lines include warnings and errors in the order they
    // were printed.
    app.setProcessChannelMode(QProcess::MergedChannels);
    // The executable path comes from the TESSARIA_APP variable, which the test run must set.
    app.start(qEnvironmentVariable("TESSARIA_APP"), arguments);
    // Sixty seconds at most; a hang gives the default AppRun instead of blocking the test.
    if (!app.waitForFinished(60000))
        return {};
    // Empty lines are dropped, so output ending in a newline adds no empty last entry.
    QStringList lines = QString::fromUtf8(app.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // The platform's own notice about a missing runtime folder is not the app's; the failed
    // version check is printed only when it fails before the app quits.
    lines.removeIf([](const QString &line) {
        return line.startsWith(u"QStandardPaths:") || line.startsWith(u"Exception getMinVersion!!! : ");
    });
    return {app.exitCode(), lines};
}

QString storePath(const QString &home)
{
    return home + QStringLiteral("/data/Tessaria/Tessaria/tessaria.db");
}

QString settingsPath(const QString &home)
{
    return home + QStringLiteral("/config/Tessaria/Tessaria/settings.ini");
}

// Gives an empty array when the file cannot be opened, so two calls on a path that cannot be
// opened compare equal.
QByteArray fingerprint(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates missing parent folders first; a failed open records a test failure and returns from
    // this helper only, so the caller carries on.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsOnAFreshMachineAndKeepsItsFilesPrivate()
    {
        QTemporaryDir home;
        const AppRun run = runApp(home.path(), {QStringLiteral("--self-test")});
        QCOMPARE(run.exitCode, 0);
        // The app frame marks each build of its tree; nothing else is printed.
        QCOMPARE(run.lines,
                 (QStringList{"@@@@-----------build widget tree-------@@@@", "Self-test: first frame drawn."}));
        // Every group and other bit; both files must have none of them set, which leaves access to
        // the owner alone.
        const auto othersMayAccess = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(storePath(home.path())) & othersMayAccess, QFileDevice::Permissions());
        QCOMPARE(QFile::permissions(settingsPath(home.path())) & othersMayAccess, QFileDevice::Permissions());
    }

    void anUnusableFileEndsStartUpAndStaysUntouched_data()
    {
        // store picks which of the two paths is blocked; empty content makes that path a folder,
        // while non-empty content would be written there as a file.
        QTest::addColumn<bool>("store");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("store path is a folder") << true << QByteArray();
        QTest::newRow("settings path is a folder") << false << QByteArray();
    }
    void anUnusableFileEndsStartUpAndStaysUntouched()
    {
        QFETCH(bool, store);
        QFETCH(QByteArray, content);
        QTemporaryDir home;
        const QString path = store ? storePath(home.path()) : settingsPath(home.path());
        // Both rows take this branch, so a folder sits where the app expects a file.
        if (content.isEmpty())
            QVERIFY(QDir().mkpath(path));
        else
            writeFile(path, content);
        // Taken before the run so the test can show that the app left the path as it was.
        const QByteArray before = fingerprint(path);

        const AppRun run = runApp(home.path(), {QStringLiteral("--self-test")});

        QVERIFY(run.exitCode != 0);
        // Exactly one printed line, and it must name the blocked path.
        QCOMPARE(run.lines.size(), 1);
        QVERIFY2(run.lines.first().contains(path), qPrintable(run.lines.first()));
        QCOMPARE(fingerprint(path), before);
        QCOMPARE(QFileInfo(path).isDir(), content.isEmpty());
    }

    // A store file that a crash cut short is kept aside and the app starts on a fresh one.
    void aDamagedStoreIsKeptAsideAndTheAppStarts()
    {
        QTemporaryDir home;
        const QString path = storePath(home.path());
        // The length is given explicitly so that the two trailing control bytes are part of the
        // 16-byte content.
        const QByteArray damaged("not a database\x01\x02", 16);
        writeFile(path, damaged);

        const AppRun run = runApp(home.path(), {QStringLiteral("--self-test")});

        QCOMPARE(run.exitCode, 0);
        // The damaged file is renamed with this prefix and a suffix the test does not fix, so it
        // is found by pattern and must be the only match.
        const QStringList kept =
            QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("tessaria.db.beschaedigt-*")});
        QCOMPARE(kept.size(), 1);
        const QString keptPath = QFileInfo(path).absolutePath() + u'/' + kept.first();
        QCOMPARE(fingerprint(keptPath), QCryptographicHash::hash(damaged, QCryptographicHash::Sha256));
        // The app reports where it kept the file and that no queued entries were carried over from
        // it.
        QVERIFY(run.lines.contains(
            QStringLiteral("The damaged local store was kept as \"%1\"; 0 queued entries were carried over.")
                .arg(keptPath)));
        QVERIFY(run.lines.contains(QStringLiteral("Self-test: first frame drawn.")));
    }

    // A settings file that cannot be parsed is kept aside like a damaged store: the app
    // starts with default settings, and the offline queue in the store is kept.
    void aDamagedSettingsFileIsKeptAsideAndTheQueueSurvives()
    {
        QTemporaryDir home;
        const QString path = settingsPath(home.path());
        const QByteArray damaged("[broken\nkey=\"unterminated\n");
        writeFile(path, damaged);
        {
            // The block closes the store before the app runs, because the unique_ptr is destroyed
            // at its end; the one entry in the offline queue lets the test check that the queue
            // survives.
            QDir().mkpath(QFileInfo(storePath(home.path())).absolutePath());
            std::unique_ptr<LocalStore> store = LocalStore::open(storePath(home.path()));
            registerRecordLayouts(*store);
            store->collection(globals::offlineQueueCollection).add(QVariantMap{{"Loginname", "ableser"}});
        }

        const AppRun run = runApp(home.path(), {QStringLiteral("--self-test")});

        QCOMPARE(run.exitCode, 0);
        const QStringList kept =
            QDir(QFileInfo(path).absolutePath()).entryList({QStringLiteral("settings.ini.beschaedigt-*")});
        QCOMPARE(kept.size(), 1);
        const QString keptPath = QFileInfo(path).absolutePath() + u'/' + kept.first();
        QCOMPARE(fingerprint(keptPath), QCryptographicHash::hash(damaged, QCryptographicHash::Sha256));
        // Only one printed line mentions settings: the notice checked below.
        QCOMPARE(run.lines.filter(QStringLiteral("settings")).size(), 1);
        QVERIFY(run.lines.contains(
            QStringLiteral("The damaged settings file was kept as \"%1\"; the app starts with default settings.")
                .arg(keptPath)));
        QVERIFY(run.lines.contains(QStringLiteral("Self-test: first frame drawn.")));
        // Reopened after the run; one queued entry shows that the store was kept while the
        // settings were replaced.
        std::unique_ptr<LocalStore> store = LocalStore::open(storePath(home.path()));
        registerRecordLayouts(*store);
        QCOMPARE(store->collection(globals::offlineQueueCollection).count(), 1);
    }

    void anUnknownFormFactorIsRefused()
    {
        QTemporaryDir home;
        const AppRun run = runApp(home.path(), {QStringLiteral("--form-factor"), QStringLiteral("watch")});
        // Exit code 2 and a single line that lists the accepted values.
        QCOMPARE(run.exitCode, 2);
        QCOMPARE(run.lines, QStringList{"Unknown form factor \"watch\": use phone, tablet, desktop or windows."});
    }
};

QTEST_GUILESS_MAIN(TestStartUp)
#include "tst_StartUp.moc"
