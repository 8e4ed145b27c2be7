#include "app/UserInterface.h"

#include "platform/FeatureModules.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QTranslator>

namespace {

// Qt's own texts (standard buttons, context menus of text fields) in German, where
// the translations are installed.
void loadQtTranslations()
{
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const QString &catalogue : {QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")}) {
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QLocale(), catalogue, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
}

} // namespace

void prepareUserInterface(QQmlEngine &engine)
{
    // Set once: a second engine in the same run (tests) finds the style in place.
    if (QQuickStyle::name() != u"Material")
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // Decimal comma and German dates everywhere, also in Qt.locale() of QML.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    loadQtTranslations();
    // The feature modules are found in their folder next to the executable, the app's own
    // module (and a feature module once loaded) in the resources, which come first: Qt 6.4
    // does not look for modules there by itself.
    if (const QString folder = FeatureModules::moduleFolder(); !folder.isEmpty())
        engine.addImportPath(folder);
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    FeatureModules::instance().setEngine(&engine);
}
