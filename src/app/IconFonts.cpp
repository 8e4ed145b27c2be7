/*
 * Loads the two icon fonts from the app's resources once and keeps the family names Qt reports for
 * them. Later material() and community() calls answer those registered names, or the built-in
 * default names when a file could not be added.
 */
#include "app/IconFonts.h"

#include "utilities/Console.h"

#include <QFile>
#include <QFontDatabase>

namespace {

const QString fontFolder = QStringLiteral(":/qt/qml/Tessaria/assets/fonts/");

struct Families {
    QString material = QStringLiteral("Material Icons");
    QString community = QStringLiteral("Material Design Icons");
};

Families &families()
{
    static Families value;
    return value;
}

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
    // A failed addApplicationFont gives id -1, whose family list is empty, so the fallback is
    // kept.
    return names.isEmpty() ? fallback : names.constFirst();
}

} // namespace

void IconFonts::load()
{
    static bool loaded = false;
    if (loaded)
        return;
    // Set before adding, so a second call does nothing even when the first fell back.
    loaded = true;
    families().material = addFont(QStringLiteral("MaterialIcons-Regular.ttf"), families().material);
    families().community = addFont(QStringLiteral("materialdesignicons-webfont.ttf"), families().community);
}

QString IconFonts::material()
{
    return families().material;
}

QString IconFonts::community()
{
    return families().community;
}
