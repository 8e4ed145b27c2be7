#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// A meter (Zaehler) of an apartment or of the property itself.
struct ZaehlerModel {
    std::optional<double> alt{};      // previous reading value
    std::optional<qint64> eichjahr{}; // calibration year
    std::optional<QString> ident{};   // sent as "IdentZaehler", key suffix of the cached readings
    std::optional<QString> identTyp{};
    std::optional<QString> identWohnung{};
    std::optional<bool> zaehlerImport{}; // readings come in by import
    std::optional<double> kWert{};       // the meter's factor
    std::optional<double> neu{};         // latest reading value
    std::optional<qint64> nr{};
    std::optional<QString> raum{}; // "---" when the service sends none
    std::optional<QString> typ{};
    std::optional<QString> zNr{};   // number printed on the device
    std::optional<QString> datum{}; // date of the latest reading, "dd.MM.yyyy" or "---"
    std::optional<qint64> status{}; // 1 when read in the last five days; not sent by the service

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&ZaehlerModel::alt, "alt", "Alt").orElse(0.0),
            field(&ZaehlerModel::eichjahr, "eichjahr", "Eichjahr"),
            field(&ZaehlerModel::ident, "ident", "Ident"),
            field(&ZaehlerModel::identTyp, "identTyp", "IdentTyp"),
            field(&ZaehlerModel::identWohnung, "identWohnung", "IdentWohnung"),
            field(&ZaehlerModel::zaehlerImport, "zaehlerImport", "Import"),
            field(&ZaehlerModel::kWert, "kWert", "kWert").orElse(0.0),
            field(&ZaehlerModel::neu, "neu", "LetzterZaehlerWert").orElse(0.0),
            field(&ZaehlerModel::nr, "nr", "Nr"),
            field(&ZaehlerModel::raum, "raum", "Raum").orElse(QStringLiteral("---")),
            field(&ZaehlerModel::typ, "typ", "Typ"),
            field(&ZaehlerModel::zNr, "zNr", "ZNr"),
            field(&ZaehlerModel::datum, "datum", "AblesungLetzte").orElse(QStringLiteral("---")),
            unsentField(&ZaehlerModel::status, "status", 0),
        };
    }

    static ZaehlerModel fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerModel &) const = default;
};
