/*
 * Maps the box's two-character meter-type codes to display names and chart colours, each from a
 * fixed table built on first use.
 */
#include "records/ZaehlerTypCodes.h"

#include <QHash>

namespace {

QColor fromArgb(quint32 argb)
{
    // QColor::fromRgba reads the value as 0xAARRGGBB, so the top byte is the alpha.
    return QColor::fromRgba(argb);
}

} // namespace

QString shortTypToLongTyp(const QString &code)
{
    static const QHash<QString, QString> names{
        {QStringLiteral("00"), QStringLiteral("Wartend")},   {QStringLiteral("01"), QStringLiteral("WWZ")},
        {QStringLiteral("02"), QStringLiteral("KWZ")},       {QStringLiteral("10"), QStringLiteral("WMZ (KWh)")},
        {QStringLiteral("11"), QStringLiteral("WMZ (MWh)")}, {QStringLiteral("20"), QStringLiteral("HKV-E-E")},
        {QStringLiteral("21"), QStringLiteral("HKV-E-E-R")}, {QStringLiteral("22"), QStringLiteral("HKV-E-P")},
        {QStringLiteral("23"), QStringLiteral("HKV-E-P-R")}, {QStringLiteral("50"), QStringLiteral("Rauchmelder")},
    };
    // A code missing from the table, including "04" and "05", gives an empty string through
    // QHash::value.
    return names.value(code);
}

QColor getColor(const QString &code)
{
    // This table and the names table hold different code sets: "04" and "05" have a colour but no
    // name, and "50" has a name but no colour.
    static const QHash<QString, quint32> colours{
        {QStringLiteral("00"), 0xFFBDBDBD}, {QStringLiteral("01"), 0xFFEF9A9A}, {QStringLiteral("02"), 0xFFEF5350},
        {QStringLiteral("04"), 0xFF90CAF9}, {QStringLiteral("05"), 0xFF9C27B0}, {QStringLiteral("10"), 0xFFFF5722},
        {QStringLiteral("11"), 0xFFFF6E40}, {QStringLiteral("20"), 0xFFFFF59D}, {QStringLiteral("21"), 0xFFFFFF00},
        {QStringLiteral("22"), 0xFFF9A825}, {QStringLiteral("23"), 0xFFCE93D8},
    };
    // Any code not in the table, such as "50", falls back to opaque white.
    return fromArgb(colours.value(code, 0xFFFFFFFF));
}
