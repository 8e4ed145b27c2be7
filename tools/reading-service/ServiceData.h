#pragma once

#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The service's whole data set in memory: users, properties with their apartments,
// meters, readings, validity periods and data points. Loaded by ServiceDataLoader;
// saves change it in place so that later list queries show them.

struct ValidityPeriod {
    QDate from;
    QDate to;
    bool contains(QDate date) const { return date >= from && date <= to; }
};

struct ReadingRecord {
    QDate date;
    double value = 0.0;
};

struct MeterRecord {
    QString ident;
    QJsonObject fields;                     // the meter's own answer keys ("Nr", "ZNr", "Typ", ...)
    std::optional<ValidityPeriod> validity; // overrides the property's period
    QList<ReadingRecord> readings;          // newest first

    // The meter as the lists answer it; the latest reading gives "LetzterZaehlerWert",
    // "AblesungLetzte" and (with the one before it) "Alt".
    QJsonObject toJson(const QString &apartmentIdent) const;
    QJsonArray readingsJson() const;
    // Stores the reading of that date (replacing one of the same date); keeps the order.
    void putReading(const ReadingRecord &reading);
    void removeReading(QDate date);
};

struct ApartmentRecord {
    QString ident;
    QJsonObject fields; // "Nr", "Lage", "NutzerAktuell", address
    QList<MeterRecord> meters;
};

struct DataPointRecord {
    QString ident;
    QString adapter;
    QString filter;
    QString path;
};

struct PropertyRecord {
    QString nr;
    QString guid;       // key of the property's data points
    QJsonObject fields; // "Ident", "Strasse", "PLZ", "Ort", "AbrVon", "AbrBis"
    ValidityPeriod validity;
    QList<DataPointRecord> dataPoints;
    QList<MeterRecord> meters; // the property's own meters
    QList<ApartmentRecord> apartments;

    QJsonObject toJson() const;
    QJsonObject apartmentJson(const ApartmentRecord &apartment) const;
    ApartmentRecord *apartment(const QString &ident);
    // A meter of the property itself or of one of its apartments.
    MeterRecord *meter(const QString &ident);
};

struct UserRecord {
    QString login;
    QString password;
    QString pin;
    QString qrCode;
    QStringList properties; // the property numbers the user may see
    QJsonObject account;    // the "Login" object of the account call
    bool canRead() const { return account.value(QStringLiteral("KannAblesen")).toBool(); }
};

struct UploadAccount {
    QString host;
    int port = 22;
    QString user;
    QString password;
};

struct ServiceData {
    int minVersion = 0;
    UploadAccount upload;
    QList<UserRecord> users;
    QList<PropertyRecord> properties;

    // By user name and password, or by PIN or QR-code text with an empty password.
    const UserRecord *authenticate(const QString &login, const QString &password) const;
    const UserRecord *userByLogin(const QString &login) const;
    PropertyRecord *property(const QString &nr);
    const PropertyRecord *property(const QString &nr) const;
    const PropertyRecord *propertyByGuid(const QString &guid) const;
};

inline QString formatDate(QDate date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}
