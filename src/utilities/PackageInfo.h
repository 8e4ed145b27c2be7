/*
 * A plain value type whose three fields Q_GADGET exposes as read-only properties, so QML can read
 * them from a returned copy.
 */
#pragma once

#include <QObject>
#include <QString>

// What the installed app says about itself.
struct PackageInfo {
    Q_GADGET
    Q_PROPERTY(QString appName MEMBER appName CONSTANT)
    Q_PROPERTY(QString version MEMBER version CONSTANT)
    Q_PROPERTY(QString buildNumber MEMBER buildNumber CONSTANT)
public:
    QString appName;
    QString version;     // "1.0.0"
    QString buildNumber; // "0"
};
