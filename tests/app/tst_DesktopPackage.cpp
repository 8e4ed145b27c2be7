// The Debian package as scripts/package makes it (the CTest fixture desktop_package makes
// it first): its dependencies, the desktop files it installs, and the installed program,
// unpacked into a temporary root, starting.
#include "BuildConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Base name of the desktop entry, the icon files and the metainfo file checked below.
const QString appId = QStringLiteral("de.tessaria.Tessaria");

// An exitCode of -1 stands for a timeout, a crash or a process that could not start; output holds
// stdout and stderr together.
struct Run {
    int exitCode = -1;
    QString output;
};

// Waits up to 120000 ms (two minutes); a crash or a timeout gives -1, so only a normal exit
// reports the program's own code.
Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Merging the channels puts error text into output, where the failure messages below print it.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {-1, QStringLiteral("%1 did not finish: %2").arg(program, process.errorString())};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// The keys of a desktop entry file (one group), as written: QSettings would take the
// ';' of a list for the start of a comment.
QMap<QString, QString> desktopEntryKeys(const QString &path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    // An unreadable file gives an empty map, so the comparisons that follow fail on empty values
    // instead of crashing.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // A position above 0 skips lines with no '=' (such as the group header) and lines that
        // start with '='; a repeated key keeps its last value.
        if (equals > 0 && !line.startsWith(u'#'))
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return keys;
}

} // namespace

class TestDesktopPackage : public QObject
{
    Q_OBJECT
private:
    QString m_package;
    // Holds the unpacked package tree and is removed with the test object.
    QTemporaryDir m_root;

    // Maps a path in the package to the unpacked root, e.g. "usr/bin/tessaria" to
    // "<root>/usr/bin/tessaria".
    QString installed(const QString &path) const { return m_root.filePath(path); }

private Q_SLOTS:
    void initTestCase()
    {
        const QDir folder(qEnvironmentVariable("TESSARIA_PACKAGE_DIR"));
        // The pattern tessaria_<version>_*.deb matches this build's version with any suffix; zero
        // or several matches fail with the folder's listing.
        const QStringList packages =
            folder.entryList({QStringLiteral("tessaria_%1_*.deb").arg(QLatin1String(buildconfig::appVersion))});
        QVERIFY2(packages.size() == 1, qPrintable(folder.path() + ": " + packages.join(u' ')));
        m_package = folder.filePath(packages.constFirst());
        QVERIFY(m_root.isValid());
        // dpkg-deb -x only extracts the files into the root; nothing is installed on the system.
        const Run unpack = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_package, m_root.path()});
        QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    }

    // The libraries from dpkg-shlibdeps, the QML modules the QML imports, the window plugins.
    void itDependsOnWhatTheAppLoads_data()
    {
        QTest::addColumn<QString>("package");
        for (const char *package :
             {"libqt6core6", "libqt6quick6", "libqcoro6core0", "libssh-4", "libsqlite3-0", "qml6-module-qtquick",
              "qml6-module-qtquick-controls", "qml6-module-qtquick-layouts", "qml6-module-qtquick-dialogs",
              "qml6-module-qtquick-shapes", "qml6-module-qtmultimedia", "qt6-qpa-plugins"})
            QTest::newRow(package) << QString::fromLatin1(package);
    }
    void itDependsOnWhatTheAppLoads()
    {
        QFETCH(QString, package);
        const Run depends =
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_package, QStringLiteral("Depends")});
        QCOMPARE(depends.exitCode, 0);
        QStringList names;
        for (const QString &entry : depends.output.split(u',', Qt::SkipEmptyParts))
            names.append(entry.trimmed().section(u' ', 0, 0));
        QVERIFY2(names.contains(package), qPrintable(depends.output));
    }

    // The core library and the feature modules lie in the app's library folder, where the
    // executable's run path and its import path find them.
    void itHoldsTheCoreAndTheFeatureModules_data()
    {
        QTest::addColumn<QString>("file");
        // The leading "../" puts the core library one folder above the module folder.
        QTest::newRow("core") << "../libtessaria_core.so";
        for (const char *module : {"Camera", "Statistics"}) {
            const QString folder = QStringLiteral("Tessaria/%1/").arg(QLatin1String(module));
            const QString library = QStringLiteral("libtessaria_%1").arg(QString::fromLatin1(module).toLower());
            QTest::addRow("%s: qmldir", module) << folder + "qmldir";
            QTest::addRow("%s: library", module) << folder + library + ".so";
            // For Camera this adds Tessaria/Camera/qmldir, Tessaria/Camera/libtessaria_camera.so
            // and Tessaria/Camera/libtessaria_cameraplugin.so.
            QTest::addRow("%s: plugin", module) << folder + library + "plugin.so";
        }
    }
    void itHoldsTheCoreAndTheFeatureModules()
    {
        QFETCH(QString, file);
        // installedModuleDir is resolved relative to usr/bin in the unpacked root, the same way
        // the executable finds it.
        const QDir moduleFolder(
            QDir(installed(QStringLiteral("usr/bin"))).filePath(QString::fromUtf8(buildconfig::installedModuleDir)));
        QVERIFY2(QFileInfo(moduleFolder.filePath(file)).isFile(), qPrintable(moduleFolder.filePath(file)));
    }

    // "Open with" hands the upload's file types to the app, and the desktop finds its icon.
    void theDesktopEntryOpensUploadFiles()
    {
        const QString entry = installed(QStringLiteral("usr/share/applications/%1.desktop").arg(appId));
        QVERIFY(QFileInfo(entry).isFile());
        const Run validation = run(QStringLiteral("desktop-file-validate"), {entry});
        // Warnings fail the test as well: the validator must exit with 0 and print nothing.
        QVERIFY2(validation.exitCode == 0 && validation.output.trimmed().isEmpty(), qPrintable(validation.output));

        const QMap<QString, QString> keys = desktopEntryKeys(entry);
        // %F lets the desktop pass several files at once to the program.
        QCOMPARE(keys.value("Exec"), QStringLiteral("tessaria %F"));
        QCOMPARE(keys.value("Icon"), appId);
        // The list ends with ';', and skipping empty parts keeps that trailing empty entry out of
        // the list.
        const QStringList types = keys.value("MimeType").split(u';', Qt::SkipEmptyParts);
        for (const char *type :
             {"text/csv", "application/xml", "application/pdf", "image/png", "image/jpeg", "video/mp4"})
            QVERIFY2(types.contains(QLatin1String(type)), type);
        QVERIFY(QFileInfo(installed(QStringLiteral("usr/bin/tessaria"))).isExecutable());
    }

    void theIconComesInTheThemeSizes_data()
    {
        QTest::addColumn<int>("side");
        for (const int side : {16, 24, 32, 48, 64, 128, 256, 512})
            QTest::addRow("%dx%d", side, side) << side;
    }
    void theIconComesInTheThemeSizes()
    {
        QFETCH(int, side);
        // Both %1 are replaced by the side, then %2 by appId; a missing file gives a null image
        // that fails the size comparison.
        const QImage icon(installed(QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(side).arg(appId)));
        QCOMPARE(icon.size(), QSize(side, side));
        // Drawn, not empty: the centre of the icon is opaque.
        QCOMPARE(icon.pixelColor(side / 2, side / 2).alpha(), 255);
    }

    void theMetainfoIsValid()
    {
        const QString metainfo = installed(QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(appId));
        QVERIFY(QFileInfo(metainfo).isFile());
        const Run validation =
            run(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo});
        QVERIFY2(validation.exitCode == 0, qPrintable(validation.output));
        QFile file(metainfo);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The metainfo must list a release entry for exactly this build's version.
        QVERIFY(file.readAll().contains(
            QStringLiteral("<release version=\"%1\"").arg(QLatin1String(buildconfig::appVersion)).toUtf8()));
    }

    // The installed program loads its interface and draws a frame, with the QML import
    // path pointing into the unpacked root and its settings and data below a folder of its own.
    void theInstalledProgramStarts()
    {
        // A fresh home keeps the run from reading or writing the user's real settings and data.
        QTemporaryDir home;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The QML modules come from the unpacked root, because the package is not installed on the
        // system.
        environment.insert(QStringLiteral("QML_IMPORT_PATH"),
                           installed(QStringLiteral("usr/lib/x86_64-linux-gnu/qt6/qml")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // The offscreen platform lets the program draw without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Points the service at the local machine, so the start sends no request elsewhere.
        environment.insert(QStringLiteral("TESSARIA_BASE_URL"), QStringLiteral("http://127.0.0.1:1"));
        const Run start =
            run(installed(QStringLiteral("usr/bin/tessaria")), {QStringLiteral("--self-test")}, environment);
        QVERIFY2(start.exitCode == 0, qPrintable(start.output));
        // The exit code alone is not enough: the output must also contain this marker.
        QVERIFY2(start.output.contains(QStringLiteral("@@@@-----------build widget tree-------@@@@")),
                 qPrintable(start.output));
    }
};

QTEST_GUILESS_MAIN(TestDesktopPackage)
#include "tst_DesktopPackage.moc"
