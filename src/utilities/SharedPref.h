#pragma once

#include "utilities/AppTheme.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A handle on the app's one settings store, an INI file readable by its owner
// only. Handles are free to make; all of them share the store opened by init().
//
// Writes named "wait" are on disk when they return; removeValueSF() and
// saveTheme() leave the writing to the store, which does it shortly after on
// the event loop.
class SharedPref
{
public:
    // Opens the store at `path` (closing any open one). When the file cannot be
    // read and written, leaves it untouched and answers the reason, naming the file.
    static std::optional<QString> init(const QString &path = defaultPath());
    struct Opened {
        std::optional<QString> failure; // the store could not be opened at all
        QString notice;                 // German, for the user: a damaged file was set aside
    };
    // Opens the store like init(); a file that is there but cannot be parsed is kept beside
    // it under a dated name (one console line) and the store starts empty, with a notice.
    static Opened initOrSetAside(const QString &path, const QDateTime &now);
    // "settings.ini" in the app's configuration folder.
    static QString defaultPath();
    // Writes what is pending and closes the store.
    static void close();
    static bool isOpen();

    // These answer whether the value reached the file (a failure is also printed).
    bool addStringValueToSF(const QString &key, const QString &value) const;
    bool addBoolToSF(const QString &key, bool value) const;
    // Several texts in one write of the file: on disk all of them, or none.
    bool addStringValuesToSF(const QList<std::pair<QString, QString>> &values) const;
    // Nothing when the key is absent (a removed key is absent; "" is a value).
    std::optional<QString> getStringValueSF(const QString &key) const;
    // Nothing when the key is absent or holds no boolean.
    std::optional<bool> getBoolValueSF(const QString &key) const;
    void removeValueSF(const QString &key) const;
    // Removes the keys and waits until the file is written.
    bool removeValuesNowSF(const QStringList &keys) const;

    // "userData": the account object as JSON text.
    bool addJsonToSF(const QJsonObject &map) const;
    // Nothing when "userData" is absent; throws std::runtime_error when it holds
    // no JSON object.
    std::optional<QJsonObject> getJsonSF() const;

    // "key_selected_theme": the theme's text form as a JSON string.
    // Dark when nothing usable is stored, nothing when the text names neither theme.
    std::optional<AppTheme> getTheme() const;
    void saveTheme(AppTheme theme) const;
};
