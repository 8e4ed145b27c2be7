/*
 * Tells a file's extension, its icon and whether it fits a data point's filter from the name
 * alone, by plain string comparison.
 */
#include "views/upload/bloc/FileKind.h"

#include <QHash>

namespace filekind {

QString extensionOf(const QString &fileName)
{
    // The last dot counts: "archive.tar.gz" gives ".gz", and ".env" gives the whole name.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? QString() : fileName.mid(dot);
}

int iconFor(const QString &extension)
{
    static const QHash<QString, int> icons{
        {QStringLiteral(".pdf"), 0xF225},  {QStringLiteral(".PDF"), 0xF225}, // PDF file
        {QStringLiteral(".xml"), 0xF22E},  {QStringLiteral(".XML"), 0xF22E}, // XML file
        {QStringLiteral(".csv"), 0xF21B},  {QStringLiteral(".CSV"), 0xF21B}, // spreadsheet file
        {QStringLiteral(".png"), 0xF21F},  {QStringLiteral(".PNG"), 0xF21F}, // image file
        {QStringLiteral(".jpg"), 0xF21F},  {QStringLiteral(".JPG"), 0xF21F}, {QStringLiteral(".jpeg"), 0xF21F},
        {QStringLiteral(".JPEG"), 0xF21F}, {QStringLiteral(".mp4"), 0xF22B}, // video file
    };
    // Upper and lower case are listed separately, so ".Pdf" or ".jpG" give 0.
    return icons.value(extension, 0);
}

bool fitsFilter(const QString &fileName, const QString &filter)
{
    // Example: "zaehler.csv" fits "*.csv" but not "*.CSV"; a name without an extension fits only
    // "*".
    return QStringLiteral("*") + extensionOf(fileName) == filter;
}

} // namespace filekind
