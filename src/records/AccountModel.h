#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson
#include "records/RecordField.h"

#include <QJsonObject>
#include <QString>

#include <optional>
#include <tuple>

// The logged-in user, from the "Login" object of the account answer.
struct AccountModel {
    std::optional<QString> name{};
    std::optional<QString> vorname{};
    std::optional<QString> strasse{};
    std::optional<QString> ort{};
    std::optional<QString> plz{};
    std::optional<bool> istMieter{};   // a tenant
    std::optional<bool> istAbleser{};  // a meter reader
    std::optional<bool> kannAblesen{}; // may enter readings

    // Every field, in stored field-number order, with its map name and JSON key.
    static auto fields()
    {
        return std::tuple{
            field(&AccountModel::name, "name", "Name"),
            field(&AccountModel::vorname, "vorname", "Vorname"),
            field(&AccountModel::strasse, "strasse", "Strasse"),
            field(&AccountModel::ort, "ort", "Ort"),
            field(&AccountModel::plz, "plz", "PLZ"),
            field(&AccountModel::istMieter, "istMieter", "IstMieter"),
            field(&AccountModel::istAbleser, "istAbleser", "IstAbleser"),
            field(&AccountModel::kannAblesen, "kannAblesen", "KannAblesen"),
        };
    }

    static AccountModel fromJson(const QJsonObject &json);

    bool operator==(const AccountModel &) const = default;
};
