#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// A meter (Zaehler) of an apartment or of the property itself.
struct ZaehlerModel {
    std::optional<double> alt; // previous reading value
    std::optional<qint64> eichjahr; // calibration year
    std::optional<QString> ident; // sent as "IdentZaehler", key suffix of the cached readings
    std::optional<QString> identTyp;
    std::optional<QString> identWohnung;
    std::optional<bool> zaehlerImport; // readings come in by import
    std::optional<double> kWert; // the meter's factor
    std::optional<double> neu; // latest reading value
    std::optional<qint64> nr;
    std::optional<QString> raum; // "---" when the service sends none
    std::optional<QString> typ;
    std::optional<QString> zNr; // number printed on the device
    std::optional<QString> datum; // date of the latest reading, "dd.MM.yyyy" or "---"
    std::optional<qint64> status; // 1 when read in the last five days; not sent by the service

    ZaehlerModel() = default;
    ZaehlerModel(std::optional<double> alt, std::optional<qint64> eichjahr, std::optional<QString> ident,
                 std::optional<QString> identTyp, std::optional<QString> identWohnung,
                 std::optional<bool> zaehlerImport, std::optional<double> kWert, std::optional<double> neu,
                 std::optional<qint64> nr, std::optional<QString> raum, std::optional<QString> typ,
                 std::optional<QString> zNr, std::optional<QString> datum, std::optional<qint64> status);

    static ZaehlerModel fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerModel &) const = default;
};
