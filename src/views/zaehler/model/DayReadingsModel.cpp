/*
 * Serves the day's logged readings to QML. setReadings replaces the whole list with a model reset,
 * and data() formats one row per role.
 */
#include "views/zaehler/model/DayReadingsModel.h"

#include "utilities/DecimalText.h"

void DayReadingsModel::setReadings(QList<LoggedReading> readings)
{
    // The old count is taken before the reset, so countChanged fires only when the number of rows
    // differs. Replacing 3 rows with 3 others resets the view without it.
    const int before = count();
    beginResetModel();
    m_readings = std::move(readings);
    endResetModel();
    if (before != count())
        Q_EMIT countChanged();
}

QVariant DayReadingsModel::data(const QModelIndex &index, int role) const
{
    // Answers nothing for rows past the end as well as for invalid indexes.
    if (!index.isValid() || index.row() >= count())
        return {};
    const LoggedReading &reading = m_readings.at(index.row());
    switch (role) {
    case TimeRole:
        return reading.time.toString(QStringLiteral("HH:mm"));
    case PropertyRole:
        return reading.place.property;
    case ApartmentRole:
        return reading.place.apartment;
    case MeterRole:
        return reading.place.meterNumber;
    case ValueRole:
        // The value is formatted by decimalText from the reading's double.
        return decimalText(reading.change.wertAsDouble());
    case StateRole:
        return logStateText(reading.state);
    case MessageRole:
        return reading.message;
    case RefusedRole:
        // A bool that is true only for refused readings; every other state gives false.
        return reading.state == LogState::Refused;
    default:
        return {};
    }
}

QHash<int, QByteArray> DayReadingsModel::roleNames() const
{
    return {{TimeRole, "time"},         {PropertyRole, "propertyName"}, {ApartmentRole, "apartmentName"},
            {MeterRole, "meterNumber"}, {ValueRole, "valueText"},       {StateRole, "stateText"},
            {MessageRole, "message"},   {RefusedRole, "refused"}};
}
