#include "widgets/IconFonts.h"

#include "utilities/Console.h"

#include <QFile>
#include <QFontDatabase>

namespace {

const QString fontFolder = QStringLiteral(":/qt/qml/Tessaria/assets/fonts/");

// Adds one font file; answers its family, or `fallback` when the file is absent or unreadable.
QString addFont(const QString &fileName, const QString &fallback)
{
    const QString path = fontFolder + fileName;
    if (!QFile::exists(path)) {
        console::print(QStringLiteral("Icon font %1 is missing; run scripts/setup.").arg(fileName));
        return fallback;
    }
    const int id = QFontDatabase::addApplicationFont(path);
    const QStringList names = QFontDatabase::applicationFontFamilies(id);
    return names.isEmpty() ? fallback : names.constFirst();
}

} // namespace

QString IconFonts::material()
{
    // Added at the first use: the login screen needs only this one.
    static const QString family =
        addFont(QStringLiteral("MaterialIcons-Regular.ttf"), QStringLiteral("Material Icons"));
    return family;
}

QString IconFonts::community()
{
    // The larger font, added when the first screen that shows its icons is made.
    static const QString family =
        addFont(QStringLiteral("materialdesignicons-webfont.ttf"), QStringLiteral("Material Design Icons"));
    return family;
}
