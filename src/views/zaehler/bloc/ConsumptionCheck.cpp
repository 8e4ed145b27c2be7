#include "views/zaehler/bloc/ConsumptionCheck.h"

#include "api/DetermineState.h"
#include "records/ConsumptionRate.h"
#include "utilities/DecimalText.h"
#include "utilities/Extensions.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QVariantMap>

namespace {

// A number as the history rows show it.
QString shownNumber(double value)
{
    return decimalText(toPrecision(value));
}

// The loaded history of the current meter; empty while none is loaded.
QList<DatedReading> loadedHistory(const GetZWBloc &bloc)
{
    QList<DatedReading> history;
    for (const QVariant &reading : bloc.readings()) {
        const QVariantMap fields = reading.toMap();
        if (const std::optional<QDate> day = recordDay(fields.value(QStringLiteral("date")).toString()))
            history.append({*day, fields.value(QStringLiteral("zWert")).toDouble()});
    }
    return history;
}

} // namespace

QString ConsumptionCheck::question(const QString &date, const QString &valueText) const
{
    // The holder answers a last value only from the history of the meter that is current
    // now: without one there is nothing to compare with.
    if (!isOn() || !m_bloc || !m_bloc->lastValueBefore(date))
        return {};
    const std::optional<QDate> day = recordDay(date);
    const std::optional<double> value = decimalValue(valueText);
    if (!day || !value)
        return {};
    const std::optional<double> ceiling = consumptionrate::questionedCeiling(loadedHistory(*m_bloc), {*day, *value});
    if (!ceiling)
        return {};
    return QStringLiteral("Erwartet bis etwa %1 (nach den bisherigen Ablesungen). Eingegeben: %2.")
        .arg(shownNumber(*ceiling), shownNumber(*value));
}

bool ConsumptionCheck::isOn()
{
    return SharedPref().getBoolValueSF(settingskeys::checkConsumption).value_or(true);
}

void ConsumptionCheck::switchOn(bool on)
{
    SharedPref().addBoolToSF(settingskeys::checkConsumption, on);
}
