#include "app/UserInterface.h"

#include "app/IconFonts.h"

#include <QLocale>
#include <QQuickStyle>

void prepareUserInterface()
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Decimal comma and German dates everywhere, also in Qt.locale() of QML.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    IconFonts::load();
}
