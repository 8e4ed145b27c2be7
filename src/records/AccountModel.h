#pragma once

#include "records/JsonTypeError.h" // thrown by fromJson

#include <QJsonObject>
#include <QString>

#include <optional>

// The logged-in user, from the "Login" object of the account answer.
struct AccountModel {
    std::optional<QString> name;
    std::optional<QString> vorname;
    std::optional<QString> strasse;
    std::optional<QString> ort;
    std::optional<QString> plz;
    std::optional<bool> istMieter;   // a tenant
    std::optional<bool> istAbleser;  // a meter reader
    std::optional<bool> kannAblesen; // may enter readings

    AccountModel() = default;
    AccountModel(std::optional<QString> name, std::optional<QString> vorname, std::optional<QString> strasse,
                 std::optional<QString> ort, std::optional<QString> plz, std::optional<bool> istMieter,
                 std::optional<bool> istAbleser, std::optional<bool> kannAblesen);

    static AccountModel fromJson(const QJsonObject &json);

    bool operator==(const AccountModel &) const = default;
};
