#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// A data point of a property: the target of a meter file upload. The upload
// credentials live only in memory: never stored, never printed.
struct DatenpunktModel {
    std::optional<QString> adapter{}; // file format name shown to the user
    std::optional<QString> ftpPass{};
    std::optional<QString> ftpPfad{}; // target directory on the upload server
    std::optional<QString> ftpUser{};
    std::optional<QString> filter{}; // accepted file pattern, e.g. "*.csv"
    std::optional<QString> host{};
    std::optional<QString> ident{};
    std::optional<QString> port{}; // decimal text

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&DatenpunktModel::adapter, "adapter", "Adapter"),
            field(&DatenpunktModel::ftpPass, "ftpPass", "FTPPass"),
            field(&DatenpunktModel::ftpPfad, "ftpPfad", "FTPPfad"),
            field(&DatenpunktModel::ftpUser, "ftpUser", "FTPUser"),
            field(&DatenpunktModel::filter, "filter", "Filter"),
            field(&DatenpunktModel::host, "host", "Host"),
            field(&DatenpunktModel::ident, "ident", "Ident"),
            field(&DatenpunktModel::port, "port", "Port"),
        };
    }

    static DatenpunktModel fromJson(const QJsonObject &json);

    bool operator==(const DatenpunktModel &) const = default;
};
