/*
 * Keeps a singleton record of which optional QML modules are loaded into one engine. load()
 * imports a module through a throwaway component built from inline QML, which makes the engine
 * load its plugin. A success is recorded and announced through the loaded signal, so later calls
 * return true at once. Setting another engine forgets that record. moduleFolder finds the modules
 * on disk next to the executable.
 */
#include "platform/FeatureModules.h"

#include "BuildConfig.h"
#include "utilities/Console.h"

#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>

FeatureModules &FeatureModules::instance()
{
    static FeatureModules modules;
    return modules;
}

void FeatureModules::setEngine(QQmlEngine *engine)
{
    // A different engine has none of the modules yet. This includes a new engine set after the old
    // one was destroyed, when the QPointer has turned null.
    if (engine != m_engine)
        m_loaded.clear();
    m_engine = engine;
}

QString FeatureModules::moduleFolder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // The build tree's folder is tried before the installed one. A folder counts only if it holds
    // a Tessaria subfolder.
    for (const char *relative : {buildconfig::buildModuleDir, buildconfig::installedModuleDir}) {
        const QString folder = QDir::cleanPath(programFolder.filePath(QString::fromUtf8(relative)));
        if (QDir(folder).exists(QStringLiteral("Tessaria")))
            return folder;
    }
    return {};
}

QString FeatureModules::moduleName(Feature feature)
{
    switch (feature) {
    case Camera:
        return QStringLiteral("Tessaria.Camera");
    case Statistics:
        return QStringLiteral("Tessaria.Statistics");
    case Sftp:
        return QStringLiteral("Tessaria.Sftp");
    case Bluetooth:
        return QStringLiteral("Tessaria.Bluetooth");
    }
    // Every enumerator returns above, so this is reached only with a value outside the enum.
    Q_UNREACHABLE();
}

QString FeatureModules::unavailableText(Feature feature)
{
    switch (feature) {
    case Camera:
        return QStringLiteral(
            "Die Kamera kann nicht geöffnet werden: Ein Teil der App fehlt oder lässt sich nicht laden.");
    case Statistics:
        return QStringLiteral(
            "Die Verbrauchsstatistik kann nicht gezeigt werden: Ein Teil der App fehlt oder lässt sich nicht laden.");
    case Sftp:
        return QStringLiteral(
            "Der Upload kann nicht vorbereitet werden: Ein Teil der App fehlt oder lässt sich nicht laden.");
    case Bluetooth:
        return QStringLiteral(
            "Der Box-Bereich kann nicht geöffnet werden: Ein Teil der App fehlt oder lässt sich nicht laden.");
    }
    Q_UNREACHABLE();
}

bool FeatureModules::load(Feature feature)
{
    if (m_loaded.contains(feature))
        return true;
    if (!m_engine) {
        console::print(QStringLiteral("The module %1 cannot be loaded: no QML engine.").arg(moduleName(feature)));
        return false;
    }
    // Importing the module loads its plugin, and with it its library.
    QQmlComponent importer(m_engine);
    // The URL only gives the inline text a location, which the engine uses for resolving and for
    // error messages.
    importer.setData(QStringLiteral("import %1\nimport QtQml\nQtObject {}\n").arg(moduleName(feature)).toUtf8(),
                     QUrl(QStringLiteral("qrc:/qt/qml/Tessaria/app/FeatureImport.qml")));
    // Not ready when the import fails, for example when the module is not found or its plugin does
    // not load. errorString then gives the engine's reasons.
    if (!importer.isReady()) {
        console::print(QStringLiteral("The module %1 cannot be loaded: %2")
                           .arg(moduleName(feature), importer.errorString().trimmed()));
        return false;
    }
    // Recorded only after a successful import, so a failed load is tried again on the next call.
    m_loaded.insert(feature);
    Q_EMIT loaded(feature);
    return true;
}
