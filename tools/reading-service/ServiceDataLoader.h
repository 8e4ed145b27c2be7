#pragma once

#include "FieldCheck.h"
#include "ServiceData.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

// Reads the service's data file. Dates may be written "dd.MM.yyyy" or relative to the
// day of loading ("heute", "heute-3", "heute+30"), so that demo data always has
// meters read within the last days. Every record is type-checked at loading, so that
// the answers built from it always have the types the app expects.
class ServiceDataLoader
{
public:
    explicit ServiceDataLoader(QDate today = QDate::currentDate());

    std::optional<ServiceData> load(const QString &path);
    std::optional<ServiceData> parse(const QByteArray &json);
    // A German description of what was wrong with the last load.
    QString error() const { return m_error; }

    // "heute", "heute-N", "heute+N" or "dd.MM.yyyy"; an invalid date otherwise.
    static QDate parseDate(const QString &text, QDate today);

private:
    ServiceData readData(const QJsonObject &json) const;
    UserRecord readUser(const QJsonObject &json, const QString &where) const;
    PropertyRecord readProperty(const QJsonObject &json, const QString &where) const;
    ApartmentRecord readApartment(const QJsonObject &json, const QString &where) const;
    MeterRecord readMeter(const QJsonObject &json, const QString &where) const;
    ValidityPeriod readPeriod(const QJsonObject &json, const QString &where) const;
    QDate readDate(const QJsonValue &value, const QString &where) const;
    QJsonObject readFields(const QJsonObject &json, const QList<FieldRule> &rules, const QString &where,
                           const QStringList &nested) const;

    QDate m_today;
    QString m_error;
};
