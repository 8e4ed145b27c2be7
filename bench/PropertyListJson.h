/*
 * Builds the indented JSON text of a successful property-list answer, with `bSuccess` true and
 * `count` generated properties under `LS`, for the benchmarks that parse, decode or store it.
 */
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The answer of the property list for a user with `count` properties.
inline QByteArray propertyListJson(int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i) {
        // Each property differs by its index: for i = 15, Ident is "5f2c81a0-000015", Nr "100015",
        // the street number 16, and both flags are true, since 15 is divisible by 3 and by 5.
        list.append(QJsonObject{
            {QStringLiteral("AbrBis"), QStringLiteral("31.12.2024")},
            {QStringLiteral("AbrVon"), QStringLiteral("01.01.2024")},
            {QStringLiteral("Ident"), QStringLiteral("5f2c81a0-%1").arg(i, 6, 10, QLatin1Char('0'))},
            {QStringLiteral("Nr"), QString::number(100000 + i)},
            {QStringLiteral("Ort"), QStringLiteral("Mönchengladbach")},
            {QStringLiteral("PLZ"), QStringLiteral("41061")},
            {QStringLiteral("Strasse"), QStringLiteral("Bismarckstraße %1").arg(i % 200 + 1)},
            {QStringLiteral("HatBoxDP"), i % 3 == 0},
            {QStringLiteral("HatZaehlerLS"), i % 5 == 0},
        });
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("bSuccess"), true}, {QStringLiteral("LS"), list}}).toJson();
}
