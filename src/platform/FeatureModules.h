#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QQmlEngine;

// The parts of the app built as modules of their own (src/features/: a library with its
// QML module Tessaria.<Name>), loaded into the QML engine the first time a screen needs one,
// so that the app starts without their libraries. A module hands the core what its screens
// must reach through an interface of the core (the camera module: `Scanner::provideCamera`;
// the SFTP module: `SftpClient::provide`); the Bluetooth module's holders join the app's
// registry when its first screen asks for one.
class FeatureModules : public QObject
{
    Q_OBJECT

public:
    enum Feature { Camera, Statistics, Sftp, Bluetooth };
    Q_ENUM(Feature)

    static FeatureModules &instance();

    // The engine the modules are loaded into (the app's; a test's).
    void setEngine(QQmlEngine *engine);
    // The folder that holds the modules (Tessaria/<Name>/ in it), next to the executable:
    // the build tree's, or the installed app's; empty when neither exists.
    static QString moduleFolder();
    // The module's import name, "Tessaria.Camera".
    static QString moduleName(Feature feature);

    // Loads the feature's module into the engine unless it is there; false, with a console
    // line that says why, when it cannot be loaded.
    Q_INVOKABLE bool load(FeatureModules::Feature feature);
    Q_INVOKABLE bool isLoaded(FeatureModules::Feature feature) const { return m_loaded.contains(feature); }
    // What the screen that needed the module says when it cannot be loaded.
    Q_INVOKABLE static QString unavailableText(FeatureModules::Feature feature);

Q_SIGNALS:
    void loaded(FeatureModules::Feature feature);

private:
    FeatureModules() = default;

    QPointer<QQmlEngine> m_engine;
    QSet<Feature> m_loaded;
};
