#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// A data point of a property: the target of a meter file upload. The upload
// credentials live only in memory: never stored, never printed.
struct DatenpunktModel {
    std::optional<QString> adapter; // file format name shown to the user
    std::optional<QString> ftpPass;
    std::optional<QString> ftpPfad; // target directory on the upload server
    std::optional<QString> ftpUser;
    std::optional<QString> filter; // accepted file pattern, e.g. "*.csv"
    std::optional<QString> host;
    std::optional<QString> ident;
    std::optional<QString> port; // decimal text

    DatenpunktModel() = default;
    DatenpunktModel(std::optional<QString> adapter, std::optional<QString> ftpPass, std::optional<QString> ftpPfad,
                    std::optional<QString> ftpUser, std::optional<QString> filter, std::optional<QString> host,
                    std::optional<QString> ident, std::optional<QString> port);

    static DatenpunktModel fromJson(const QJsonObject &json);

    bool operator==(const DatenpunktModel &) const = default;
};
