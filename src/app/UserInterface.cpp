#include "app/UserInterface.h"

#include "app/IconFonts.h"

#include <QLocale>
#include <QQmlEngine>
#include <QQuickStyle>

void prepareUserInterface(QQmlEngine &engine)
{
    // Set once: a second engine in the same run (tests) finds the style in place.
    if (QQuickStyle::name() != u"Material")
        QQuickStyle::setStyle(QStringLiteral("Material"));
    // Decimal comma and German dates everywhere, also in Qt.locale() of QML.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IconFonts::load();
    // Qt 6.4 does not look for modules in the resources by itself.
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}
