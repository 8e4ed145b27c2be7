#pragma once

#include <QCoroTask>
#include <QJsonValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QUrl;

// Whether the service still accepts the installed version of the app, and the
// way to the update when it does not (QML: VersionCheck, made by the login screen).
class VersionCheck : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Set when the last check found the installed version too old; the update dialog shows.
    Q_PROPERTY(bool updateRequired READ updateRequired NOTIFY updateRequiredChanged)
    Q_PROPERTY(QString installedVersion READ installedVersion CONSTANT)

public:
    explicit VersionCheck(QObject *parent = nullptr);

    bool updateRequired() const { return m_updateRequired; }
    QString installedVersion() const { return m_installedVersion; }

    // Asks the service for the lowest version it accepts. A failed request changes nothing.
    Q_INVOKABLE void check();
    // "Updaten": closes the dialog and opens the app's store page (Android, iOS) or
    // the maker's web site (Windows), after which the app ends.
    Q_INVOKABLE void update();

    // The version text without its dots, read as a number: "1.2.3" gives 123.
    // Nothing when that is not a number.
    static std::optional<qint64> versionNumber(const QString &version);
    // The service's "MinVersion" as a number (also when it came as a text); 0 when it is neither.
    static qint64 minimumVersion(const QJsonValue &value);
    // Where "Updaten" leads on this platform; nothing where it only closes the dialog.
    static std::optional<QUrl> updateAddress();

Q_SIGNALS:
    void updateRequiredChanged();
    // A check has finished, whatever it found.
    void checked();

private:
    QCoro::Task<> runCheck();
    void setUpdateRequired(bool required);

    QString m_installedVersion;
    bool m_updateRequired = false;
};
