/*
 * Tests SharedPref, a key-value settings store opened once per process with SharedPref::init(path)
 * and closed with SharedPref::close(); SharedPref objects are made freely and all act on the store
 * that is currently open. init() gives every test a fresh temporary folder and file, and cleanup()
 * closes the store and deletes the folder. To see what is really on disk, the same binary is
 * started as a child process: with --read it prints one key, and with --write-and-die it writes
 * one key and exits without clean-up; main picks these modes before any test runs. The tests cover
 * round trips of awkward text, booleans, JSON user data and the theme, writes that are on disk
 * when they return versus writes that land later (checked with QTRY_COMPARE), owner-only file
 * modes, and how unusable or damaged files are refused or set aside.
 */
#include "utilities/Console.h"
#include "utilities/SharedPref.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

// Lets these optionals serve as test-data columns.
Q_DECLARE_METATYPE(std::optional<AppTheme>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Key under which the theme is stored; the theme tests read and write it as raw text.
const QString themeKey = QStringLiteral("key_selected_theme");
// Printed by the child when the key is absent, so absent stays distinguishable from an empty
// value.
const QString absentMark = QStringLiteral("<absent>");

// Run as a child process: reads one key from the settings file on disk and prints it.
int readInChildMode(const QString &path, const QString &key)
{
    // init returns an error message on failure and nothing on success; the message goes to stderr
    // so readInChild can show it.
    if (const auto failure = SharedPref::init(path)) {
        std::fputs(qPrintable(*failure), stderr);
        return 1;
    }
    const auto value = SharedPref().getStringValueSF(key);
    std::fputs(value ? value->toUtf8().constData() : absentMark.toUtf8().constData(), stdout);
    return 0;
}

// Run as a child process: writes one key and dies at once, without any clean-up.
int writeAndDieMode(const QString &path, const QString &key, const QString &value)
{
    if (SharedPref::init(path) || !SharedPref().addStringValueToSF(key, value))
        return 1;
    // _Exit skips destructors, atexit handlers and stream flushing, so only what
    // addStringValueToSF already put on disk survives.
    std::_Exit(0);
}

// What another process finds in the file.
QString readInChild(const QString &path, const QString &key)
{
    QProcess child;
    // A separate process sees only the file, never this process's in-memory state.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--read"), path, key});
    // A timeout (30 s) or a non-zero exit gives a "<failed: ...>" text with the child's stderr,
    // which no expected value matches.
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        return QStringLiteral("<failed: %1>").arg(QString::fromUtf8(child.readAllStandardError()));
    return QString::fromUtf8(child.readAllStandardOutput());
}

int fileMode(const QString &path)
{
    struct stat status {
    };
    // Returns -1 when the path cannot be stat-ed.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // 07777 keeps the permission bits and drops the file-type bits: a regular file with mode
    // 0100600 gives 0600.
    return int(status.st_mode & 07777);
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    // A marker instead of empty bytes, so an unreadable file never matches real content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace

class TestSharedPref : public QObject
{
    Q_OBJECT

private:
    // Recreated in init() and deleted in cleanup(), which removes the folder and everything in it.
    QTemporaryDir *m_dir = nullptr;
    QString m_path;

    // Opens the same path again and expects no failure message.
    void reopen() { QVERIFY(!SharedPref::init(m_path)); }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        m_dir = new QTemporaryDir;
        QVERIFY(m_dir->isValid());
        // The config subfolder does not exist yet, so init must create it.
        m_path = m_dir->filePath(QStringLiteral("config/settings.ini"));
        const auto failure = SharedPref::init(m_path);
        QVERIFY2(!failure, qPrintable(failure.value_or(QString())));
    }

    void cleanup()
    {
        // Closes the store before its folder is deleted.
        SharedPref::close();
        delete m_dir;
        m_dir = nullptr;
    }

    // Each value is text a settings file could misread: separators, quotes, escapes, list and
    // variant look-alikes, outer spaces, line breaks and comment or section characters.
    void textsComeBackAsWrittenAfterReopen_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QStringLiteral("ableser01");
        // A null QString must come back as a present empty value, not as nothing.
        QTest::newRow("empty is a value") << QString();
        QTest::newRow("umlauts") << QStringLiteral("Müller-Straße 5, Köln");
        QTest::newRow("comma looks like a list") << QStringLiteral("a,b,c");
        QTest::newRow("quotes and backslash") << QStringLiteral("\"x\" \\ 'y'");
        QTest::newRow("at sign like a variant") << QStringLiteral("@Variant(abc)");
        QTest::newRow("outer spaces") << QStringLiteral("  12,5  ");
        QTest::newRow("line breaks") << QStringLiteral("eins\nzwei\r\ndrei");
        QTest::newRow("semicolon and hash") << QStringLiteral("; # = [General]");
        QTest::newRow("boolean text") << QStringLiteral("true");
    }

    void textsComeBackAsWrittenAfterReopen()
    {
        QFETCH(QString, value);
        QVERIFY(SharedPref().addStringValueToSF(QStringLiteral("zwSaveWert"), value));
        // The value is checked in this process, after reopening, and from another process.
        QCOMPARE(SharedPref().getStringValueSF(QStringLiteral("zwSaveWert")), std::optional<QString>(value));

        SharedPref::close();
        reopen();
        QCOMPARE(SharedPref().getStringValueSF(QStringLiteral("zwSaveWert")), std::optional<QString>(value));
        // The child's raw stdout is compared, so line breaks and outer spaces must survive on
        // disk.
        QCOMPARE(readInChild(m_path, QStringLiteral("zwSaveWert")), value);
    }

    void removedOrAbsentKeyAnswersNothing()
    {
        const SharedPref prefs;
        QCOMPARE(prefs.getStringValueSF(QStringLiteral("token")), std::nullopt);

        QVERIFY(prefs.addStringValueToSF(QStringLiteral("token"), QStringLiteral("t-1")));
        // An empty value must stay distinguishable from a removed key.
        QVERIFY(prefs.addStringValueToSF(QStringLiteral("sessionId"), QString()));
        prefs.removeValueSF(QStringLiteral("token"));
        QCOMPARE(prefs.getStringValueSF(QStringLiteral("token")), std::nullopt);
        QCOMPARE(prefs.getStringValueSF(QStringLiteral("sessionId")), std::optional<QString>(QString()));

        // The removal reaches the file on its own, shortly after.
        QTRY_COMPARE(readInChild(m_path, QStringLiteral("token")), absentMark);
        SharedPref::close();
        reopen();
        // prefs was made before the reopen and still answers, since it reads whichever store is
        // open.
        QCOMPARE(prefs.getStringValueSF(QStringLiteral("token")), std::nullopt);
        QCOMPARE(prefs.getStringValueSF(QStringLiteral("sessionId")), std::optional<QString>(QString()));
    }

    void waitedWritesAreOnDiskWhenTheyReturn()
    {
        QVERIFY(SharedPref().addStringValueToSF(QStringLiteral("loginname"), QStringLiteral("mueller")));
        // No retry here: this write must already be on disk when addStringValueToSF returns.
        QCOMPARE(readInChild(m_path, QStringLiteral("loginname")), QStringLiteral("mueller"));

        // A process that dies right after the write still leaves it behind.
        SharedPref::close();
        // execute waits for the child and returns its exit code; the store is closed first so only
        // the child has the file open.
        const int exitCode = QProcess::execute(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--write-and-die"), m_path, QStringLiteral("lsNr"), QStringLiteral("4711")});
        QCOMPARE(exitCode, 0);
        reopen();
        // After the child's write both its key and the earlier key are present.
        QCOMPARE(SharedPref().getStringValueSF(QStringLiteral("lsNr")), std::optional<QString>(QStringLiteral("4711")));
        QCOMPARE(SharedPref().getStringValueSF(QStringLiteral("loginname")),
                 std::optional<QString>(QStringLiteral("mueller")));
    }

    void booleans_data()
    {
        // write calls addBoolToSF with expected's value, so the second row stores false;
        // storedText, when not null, is written as raw text under the same key.
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("storedText");
        QTest::addColumn<std::optional<bool>>("expected");
        QTest::newRow("true") << true << QString() << std::optional<bool>(true);
        QTest::newRow("false is a value") << true << QString() << std::optional<bool>(false);
        QTest::newRow("absent") << false << QString() << std::optional<bool>();
        // Text that is not a stored boolean gives nothing, not false.
        QTest::newRow("text that is no boolean") << false << QStringLiteral("ja") << std::optional<bool>();
    }

    void booleans()
    {
        QFETCH(bool, write);
        QFETCH(QString, storedText);
        QFETCH(std::optional<bool>, expected);
        const SharedPref prefs;
        if (write)
            QVERIFY(prefs.addBoolToSF(QStringLiteral("zwDialog"), *expected));
        if (!storedText.isNull())
            QVERIFY(prefs.addStringValueToSF(QStringLiteral("zwDialog"), storedText));

        QCOMPARE(prefs.getBoolValueSF(QStringLiteral("zwDialog")), expected);
        SharedPref::close();
        reopen();
        QCOMPARE(prefs.getBoolValueSF(QStringLiteral("zwDialog")), expected);
    }

    void userDataRoundTrip()
    {
        // Covers each JSON value kind: text with umlauts, boolean, fractional number, null, mixed
        // array and nested object.
        const QJsonObject account{
            {QStringLiteral("Loginname"), QStringLiteral("Jürgen Ä")},
            {QStringLiteral("IsMieter"), true},
            {QStringLiteral("Anzahl"), 3.25},
            {QStringLiteral("Leer"), QJsonValue::Null},
            {QStringLiteral("Rollen"), QJsonArray{QStringLiteral("a"), 2}},
            {QStringLiteral("Adresse"), QJsonObject{{QStringLiteral("Ort"), QStringLiteral("Köln")}}}};
        const SharedPref prefs;
        // With nothing stored the answer is empty, not an exception.
        QCOMPARE(prefs.getJsonSF(), std::nullopt);

        QVERIFY(prefs.addJsonToSF(account));
        SharedPref::close();
        reopen();
        QCOMPARE(prefs.getJsonSF(), std::optional<QJsonObject>(account));

        // The JSON lives under the key userData, so removing that key removes it.
        prefs.removeValueSF(QStringLiteral("userData"));
        QCOMPARE(prefs.getJsonSF(), std::nullopt);
    }

    void userDataThatIsNoJsonObjectFails_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("cut off") << QStringLiteral("{\"Loginname\":\"x\"");
        QTest::newRow("not json") << QStringLiteral("Loginname=x");
        // Empty text is present but is no JSON object, so it throws, unlike an absent key.
        QTest::newRow("empty") << QString();
        QTest::newRow("array") << QStringLiteral("[1,2]");
    }

    void userDataThatIsNoJsonObjectFails()
    {
        QFETCH(QString, stored);
        QVERIFY(SharedPref().addStringValueToSF(QStringLiteral("userData"), stored));
        // Unlike an absent key, stored text that is no JSON object makes getJsonSF throw.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, SharedPref().getJsonSF());
        // The stored text stays as it was.
        QCOMPARE(SharedPref().getStringValueSF(QStringLiteral("userData")), std::optional<QString>(stored));
    }

    void theme_data()
    {
        QTest::addColumn<QList<AppTheme>>("saved");             // in this order
        QTest::addColumn<std::optional<QString>>("storedText"); // written as it stands
        QTest::addColumn<std::optional<AppTheme>>("expected");
        const std::optional<QString> noText;
        const std::optional<AppTheme> none;
        const std::optional<AppTheme> light = AppTheme::lightTheme;
        const std::optional<AppTheme> dark = AppTheme::darkTheme;
        auto text = [](const char *json) { return std::optional<QString>(QString::fromUtf8(json)); };
        // With nothing stored the theme is dark.
        QTest::newRow("nothing stored") << QList<AppTheme>() << noText << dark;
        QTest::newRow("saved light") << QList<AppTheme>{*light} << noText << light;
        QTest::newRow("saved dark") << QList<AppTheme>{*dark} << noText << dark;
        QTest::newRow("light, then dark") << QList<AppTheme>{*light, *dark} << noText << dark;
        // A valid JSON text naming no known theme gives nothing, while text that is no single JSON
        // string falls back to dark.
        QTest::newRow("json text naming neither") << QList<AppTheme>() << text("\"AppTheme.blueTheme\"") << none;
        QTest::newRow("json text without prefix") << QList<AppTheme>() << text("\"lightTheme\"") << none;
        // Spaces around the JSON text are tolerated.
        QTest::newRow("json text with spaces") << QList<AppTheme>() << text(" \"AppTheme.lightTheme\" ") << light;
        QTest::newRow("unquoted: no json text") << QList<AppTheme>() << text("AppTheme.lightTheme") << dark;
        QTest::newRow("broken json") << QList<AppTheme>() << text("\"AppTheme.lightTheme") << dark;
        QTest::newRow("json number") << QList<AppTheme>() << text("1") << dark;
        QTest::newRow("two json texts") << QList<AppTheme>() << text("\"AppTheme.lightTheme\",\"x\"") << dark;
        QTest::newRow("empty") << QList<AppTheme>() << text("") << dark;
    }

    void theme()
    {
        QFETCH(QList<AppTheme>, saved);
        QFETCH(std::optional<QString>, storedText);
        QFETCH(std::optional<AppTheme>, expected);
        const SharedPref prefs;
        // Saved in order, so the last one wins.
        for (const AppTheme theme : saved)
            prefs.saveTheme(theme);
        if (storedText)
            QVERIFY(prefs.addStringValueToSF(themeKey, *storedText));

        QCOMPARE(prefs.getTheme(), expected);

        // The choice outlives the run, although saving does not wait for the disk.
        QTRY_COMPARE(readInChild(m_path, themeKey), prefs.getStringValueSF(themeKey).value_or(absentMark));
        SharedPref::close();
        reopen();
        QCOMPARE(prefs.getTheme(), expected);
    }

    void themeIsStoredAsJsonText()
    {
        SharedPref().saveTheme(AppTheme::lightTheme);
        // Stored with the quotes, as a JSON string literal.
        QCOMPARE(SharedPref().getStringValueSF(themeKey),
                 std::optional<QString>(QStringLiteral("\"AppTheme.lightTheme\"")));
        SharedPref().saveTheme(AppTheme::darkTheme);
        QCOMPARE(SharedPref().getStringValueSF(themeKey),
                 std::optional<QString>(QStringLiteral("\"AppTheme.darkTheme\"")));
    }

    void fileIsOwnerOnly_data()
    {
        QTest::addColumn<int>("modeBefore"); // -1: no file yet
        QTest::newRow("new file") << -1;
        QTest::newRow("file readable by all") << 0644;
        QTest::newRow("file writable by group") << 0660;
    }

    void fileIsOwnerOnly()
    {
        QFETCH(int, modeBefore);
        // Closes the per-test store so another path can be opened.
        SharedPref::close();
        const QString path = m_dir->filePath(QStringLiteral("other/settings.ini"));
        if (modeBefore >= 0) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[General]\nloginname=alt\n");
            file.close();
            // Loosens the mode before init, which must tighten it.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(modeBefore)), 0);
        }
        // init leaves the file at 0600, owner read and write, whether it was new or existing.
        QVERIFY(!SharedPref::init(path));
        QCOMPARE(fileMode(path), 0600);

        const SharedPref prefs;
        // The mode is checked again after each kind of write.
        QVERIFY(prefs.addStringValueToSF(QStringLiteral("sessionId"), QStringLiteral("geheim")));
        QCOMPARE(fileMode(path), 0600);
        QVERIFY(prefs.addBoolToSF(QStringLiteral("remember_me"), true));
        QCOMPARE(fileMode(path), 0600);
        // Writes that the store finishes on its own, later.
        prefs.saveTheme(AppTheme::lightTheme);
        prefs.removeValueSF(QStringLiteral("loginname"));
        // Waits until the later removal shows on disk before checking the mode.
        QTRY_COMPARE(readInChild(path, QStringLiteral("loginname")), absentMark);
        QCOMPARE(fileMode(path), 0600);
        SharedPref::close();
        // The mode still holds after close.
        QCOMPARE(fileMode(path), 0600);
    }

    void unusableFileIsLeftAlone_data()
    {
        QTest::addColumn<QString>("kind");
        // Rows that depend on file permissions are skipped when running as root.
        QTest::addColumn<bool>("needsPermissionChecks");
        QTest::newRow("folder") << QStringLiteral("folder") << false;
        QTest::newRow("below a file") << QStringLiteral("below a file") << false;
        QTest::newRow("broken section") << QStringLiteral("broken section") << false;
        QTest::newRow("read-only file") << QStringLiteral("read-only") << true;
        QTest::newRow("unreadable file") << QStringLiteral("unreadable") << true;
    }

    void unusableFileIsLeftAlone()
    {
        QFETCH(QString, kind);
        QFETCH(bool, needsPermissionChecks);
        // An effective user id of 0 bypasses permission bits, so these rows could not fail as
        // meant.
        if (needsPermissionChecks && ::geteuid() == 0)
            QSKIP("root may read and write any file");
        SharedPref::close();

        const QString content = QStringLiteral("[General]\nloginname=mueller\n");
        QString path = m_dir->filePath(QStringLiteral("settings.ini"));
        // For the folder row this becomes a file inside the folder.
        QString watched = path; // the file or folder that must stay as it is
        QFile file(path);
        if (kind == u"folder") {
            QVERIFY(QDir().mkpath(path));
            watched = path + QStringLiteral("/inside.txt");
            file.setFileName(watched);
        }
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The broken row leaves the section header without its closing bracket, so the file cannot
        // be parsed.
        file.write(kind == u"broken section" ? "[General\nloginname=mueller\n" : content.toUtf8());
        file.close();
        // The path now runs through a regular file as if it were a folder.
        if (kind == u"below a file")
            path += QStringLiteral("/settings.ini");
        // 0400 leaves only owner read; the next row's 0 removes all access.
        if (kind == u"read-only")
            QVERIFY(::chmod(QFile::encodeName(watched).constData(), 0400) == 0);
        if (kind == u"unreadable")
            QVERIFY(::chmod(QFile::encodeName(watched).constData(), 0) == 0);
        const int modeBefore = fileMode(watched);
        const QByteArray bytesBefore = contentOf(watched);

        const auto failure = SharedPref::init(path);
        QVERIFY(failure);
        // The message names the path and stays on one line.
        QVERIFY2(failure->contains(path), qPrintable(*failure));
        QVERIFY(!failure->contains(u'\n'));
        QVERIFY(!SharedPref::isOpen());

        console::Capture console;
        // With no open store the write is refused and the console says it is not open.
        QVERIFY(!SharedPref().addStringValueToSF(QStringLiteral("loginname"), QStringLiteral("x")));
        QVERIFY(console.text().contains(QStringLiteral("not open")));
        QCOMPARE(fileMode(watched), modeBefore);
        QCOMPARE(contentOf(watched), bytesBefore);
        // No copy or new file appears beside it; config comes from init().
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList({QStringLiteral("config"), QStringLiteral("settings.ini")}));
    }

    // At start-up a file that cannot be parsed is kept aside and the store starts empty;
    // a file the app cannot use for other reasons is still left alone.
    void aDamagedFileIsKeptAsideAtStart()
    {
        SharedPref::close();
        const QString path = m_dir->filePath(QStringLiteral("settings.ini"));
        const QByteArray broken("[General\nloginname=mueller\n");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(broken);
        file.close();
        // A fixed now makes the set-aside name predictable: the suffix is year-month-day, then
        // hours, minutes and seconds, so 9:30 gives 093000.
        const QDateTime now(QDate(2026, 3, 1), QTime(9, 30));

        console::Capture console;
        // Opened carries an optional failure and a notice text.
        const SharedPref::Opened opened = SharedPref::initOrSetAside(path, now);

        // The store opens empty in a new file while the broken one is renamed.
        QVERIFY(!opened.failure);
        QVERIFY(SharedPref::isOpen());
        const QString kept = path + QStringLiteral(".beschaedigt-2026-03-01-093000");
        // The kept copy holds exactly the original bytes.
        QCOMPARE(contentOf(kept), broken);
        QVERIFY(opened.notice.contains(QStringLiteral("Einstellungen")));
        // Exactly one console line, naming the kept copy.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().contains(kept));
        QVERIFY(SharedPref().addStringValueToSF(QStringLiteral("loginname"), QStringLiteral("x")));
        QCOMPARE(fileMode(path), 0600);

        SharedPref::close();
        const QString folder = m_dir->filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(folder));
        // A folder is not parsed and not set aside: it fails and stays a folder.
        QVERIFY(SharedPref::initOrSetAside(folder, now).failure);
        QVERIFY(QFileInfo(folder).isDir());
    }
};

// A custom main instead of QTEST_MAIN, so the binary can also run as the child process the tests
// start.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    // Argument counts include the program name: flag plus path and key, or path, key and value.
    if (arguments.size() == 4 && arguments.at(1) == u"--read")
        return readInChildMode(arguments.at(2), arguments.at(3));
    if (arguments.size() == 5 && arguments.at(1) == u"--write-and-die")
        return writeAndDieMode(arguments.at(2), arguments.at(3), arguments.at(4));
    TestSharedPref test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_SharedPref.moc"
