/*
 * Keeps one process-wide QSettings INI store behind a static pointer. init() checks and opens the
 * file and limits it to its owner; every SharedPref object then reads and writes through that same
 * pointer. Most writers sync at once and report whether the data reached the file. Reads answer
 * nothing when the store is closed or the key is absent. initOrSetAside() renames a file that can
 * be read and written but does not parse, then starts over with an empty one. The theme and the
 * user data are stored as JSON text.
 */
#include "utilities/SharedPref.h"

#include "store/StoreRecovery.h"
#include "utilities/Console.h"
#include "utilities/SettingsKeys.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Owner, group and others; the "user" bits only repeat the owner's for whoever runs the app.
constexpr QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// The one store shared by all SharedPref objects: empty until init() succeeds, and empty again
// after close().
std::unique_ptr<QSettings> &store()
{
    static std::unique_ptr<QSettings> settings;
    return settings;
}

// The file holds the session, so nobody but its owner may read it.
bool restrictToOwner(const QString &path)
{
    QFile file(path);
    // A file whose bits are already exactly owner read and write is left alone; otherwise the
    // permissions are reset, and the answer is whether that worked.
    return (file.permissions() & everyone) == ownerOnly || file.setPermissions(ownerOnly);
}

// Why the settings file cannot be read and written, or nothing when it can.
// Creates a missing file (owner only) but never changes an existing one.
std::optional<QString> unusableBecause(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("it is a folder");
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a regular file");
    if (!info.exists()) {
        // Every missing parent folder is created first.
        if (!QDir().mkpath(info.absolutePath()))
            return QStringLiteral("its folder cannot be created");
        QFile file(path);
        // NewOnly fails if something appeared at the path since the check, instead of truncating
        // it.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly))
            return QStringLiteral("it cannot be created (%1)").arg(file.errorString());
        return std::nullopt;
    }
    QFile file(path);
    // Opening is tried as well, because the permission bits alone do not prove that a read
    // succeeds.
    if (!info.isReadable() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("it cannot be read");
    file.close();
    if (!info.isWritable())
        return QStringLiteral("it cannot be written");
    // Saving replaces the file by a new one written beside it.
    if (!QFileInfo(info.absolutePath()).isWritable())
        return QStringLiteral("its folder cannot be written");
    return std::nullopt;
}

QSettings *openStore(const QString &key)
{
    QSettings *settings = store().get();
    // Writers learn here that the store is closed, and the message names the key that was not
    // saved.
    if (!settings)
        console::print(QStringLiteral("The settings store is not open: \"%1\" was not saved.").arg(key));
    return settings;
}

// Writes what is pending and answers whether it reached the file.
bool writeThrough(QSettings &settings)
{
    settings.sync();
    // Owner-only access is applied again after each sync, because saving leaves a newly written
    // file.
    const bool written = settings.status() == QSettings::NoError && restrictToOwner(settings.fileName());
    if (!written)
        console::print(QStringLiteral("The settings file %1 could not be written.").arg(settings.fileName()));
    return written;
}

QString encodeJsonString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // The text is encoded as the only element of a compact array and the brackets are cut off;
    // a"b, for example, becomes "a\"b" including its quotes.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// The text that `json` encodes, or nothing when it is not one JSON string.
std::optional<QString> decodeJsonString(const QString &json)
{
    // QJsonDocument only parses arrays and objects; a lone value is read as the only element.
    const QJsonDocument document = QJsonDocument::fromJson(u'[' + json.toUtf8() + u']');
    // Anything else is refused, such as a bare number or two strings separated by a comma.
    if (!document.isArray() || document.array().size() != 1 || !document.array().first().isString())
        return std::nullopt;
    return document.array().first().toString();
}

} // namespace

std::optional<QString> SharedPref::init(const QString &path)
{
    // Any open store is written and dropped first, so a failed init leaves the store closed.
    close();
    if (const auto reason = unusableBecause(path))
        return QStringLiteral("The settings file %1 cannot be used: %2.").arg(path, *reason);
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // QSettings reports a format error for a file it cannot parse.
    if (settings->status() != QSettings::NoError)
        return QStringLiteral("The settings file %1 cannot be used: it is not a settings file.").arg(path);
    // Checked here as well, even for a file that was just created.
    if (!restrictToOwner(path))
        return QStringLiteral("The settings file %1 cannot be used: its access cannot be limited to its owner.")
            .arg(path);
    // Only now does the new store become the shared one.
    store() = std::move(settings);
    return std::nullopt;
}

SharedPref::Opened SharedPref::initOrSetAside(const QString &path, const QDateTime &now)
{
    const std::optional<QString> failure = init(path);
    // Success gives an empty result: neither a failure nor a notice.
    if (!failure)
        return {};
    // Only a file that can be read and written but does not parse is set aside; a folder,
    // or a file that cannot be read or written, is not the app's to move.
    if (!QFileInfo(path).isFile() || unusableBecause(path))
        return {failure, {}};
    // The damaged file is moved, not deleted, to the path StoreRecovery picks for this moment.
    const QString kept = StoreRecovery::keptPath(path, now);
    // If the rename fails, the first failure is returned and the file stays where it is.
    if (!QFile::rename(path, kept))
        return {failure, {}};
    console::print(QStringLiteral("The damaged settings file was kept as \"%1\"; the app starts with default settings.")
                       .arg(kept));
    // A second failure on the now empty path is reported as it is, without the notice.
    if (const std::optional<QString> again = init(path))
        return {again, {}};
    // After setting the file aside, success carries no failure but a notice for the user that
    // names where the old file is kept.
    return {std::nullopt,
            QStringLiteral("Die Einstellungen waren beschädigt und wurden zurückgesetzt; bitte melden Sie "
                           "sich erneut an. Offline gespeicherte Werte bleiben erhalten. Die alte Datei "
                           "liegt unter %1.")
                .arg(QDir::toNativeSeparators(kept))};
}

QString SharedPref::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/settings.ini");
}

void SharedPref::close()
{
    // Pending writes are flushed before the store is dropped; a flush error is only printed.
    if (store())
        writeThrough(*store());
    store().reset();
}

bool SharedPref::isOpen()
{
    return store() != nullptr;
}

bool SharedPref::addStringValueToSF(const QString &key, const QString &value) const
{
    QSettings *settings = openStore(key);
    if (!settings)
        return false;
    settings->setValue(key, value);
    return writeThrough(*settings);
}

bool SharedPref::addStringValuesToSF(const QList<std::pair<QString, QString>> &values) const
{
    // The first key names the whole batch in the closed-store message, and an empty list names
    // none; all pairs then go out in one sync.
    QSettings *settings = openStore(values.isEmpty() ? QString() : values.first().first);
    if (!settings)
        return false;
    for (const auto &[key, value] : values)
        settings->setValue(key, value);
    return writeThrough(*settings);
}

bool SharedPref::addBoolToSF(const QString &key, bool value) const
{
    QSettings *settings = openStore(key);
    if (!settings)
        return false;
    settings->setValue(key, value);
    return writeThrough(*settings);
}

std::optional<QString> SharedPref::getStringValueSF(const QString &key) const
{
    const QSettings *settings = store().get();
    // To callers, a closed store and an absent key look the same: nothing.
    if (!settings || !settings->contains(key))
        return std::nullopt;
    return settings->value(key).toString();
}

std::optional<bool> SharedPref::getBoolValueSF(const QString &key) const
{
    // Only the exact texts true and false count, as QSettings writes a bool; "1" or "True" give
    // nothing.
    const auto text = getStringValueSF(key);
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return std::nullopt;
}

void SharedPref::removeValueSF(const QString &key) const
{
    // Unlike most writers, this does not sync, so the removal reaches the file only with a later
    // sync.
    if (QSettings *settings = openStore(key))
        settings->remove(key);
}

bool SharedPref::removeValuesNowSF(const QStringList &keys) const
{
    // The keys joined by commas name the batch in the closed-store message.
    QSettings *settings = openStore(keys.join(u','));
    if (!settings)
        return false;
    for (const QString &key : keys)
        settings->remove(key);
    return writeThrough(*settings);
}

bool SharedPref::addJsonToSF(const QJsonObject &map) const
{
    // The whole object replaces the stored userData text.
    return addStringValueToSF(settingskeys::userData,
                              QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact)));
}

std::optional<QJsonObject> SharedPref::getJsonSF() const
{
    const auto stored = getStringValueSF(settingskeys::userData);
    if (!stored)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored->toUtf8(), &error);
    // Stored but broken data throws instead of answering nothing, so callers can tell it apart
    // from absent data.
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error("userData is not valid JSON: " + error.errorString().toStdString());
    if (!document.isObject())
        throw std::runtime_error("userData is not a JSON object");
    return document.object();
}

std::optional<AppTheme> SharedPref::getTheme() const
{
    const auto stored = getStringValueSF(settingskeys::selectedTheme);
    // No saved choice means the dark theme.
    if (!stored)
        return AppTheme::darkTheme;
    const auto text = decodeJsonString(*stored);
    // Something that is not a JSON text was never written by saveTheme(): no choice was made.
    if (!text)
        return AppTheme::darkTheme;
    // A well-formed text is passed to fromText, and its answer is returned as it is.
    return AppThemeChoice::fromText(*text);
}

void SharedPref::saveTheme(AppTheme theme) const
{
    // Stored as a JSON string, the form getTheme() decodes; it is not synced here, so it reaches
    // the file with the next sync.
    if (QSettings *settings = openStore(settingskeys::selectedTheme))
        settings->setValue(settingskeys::selectedTheme, encodeJsonString(AppThemeChoice::text(theme)));
}
