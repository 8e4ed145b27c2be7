/*
 * Hands the reading screen's choices to the settings store: the meter ident of the current page,
 * and a date plus value text for a save or a delete. A delete is a save whose value is "-1".
 */
#include "views/zaehler/bloc/WertScreenState.h"

#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"

void WertScreenState::selectMeter(const QString &ident) const
{
    m_prefs.addStringValueToSF(settingskeys::zaehlerIdent, ident);
}

void WertScreenState::changePage(int position, const QString &ident) const
{
    console::print(QStringLiteral("Changed ") + QString::number(position));
    // The position is only logged; the ident alone is stored.
    selectMeter(ident);
}

void WertScreenState::prepareSave(const QString &date, const QString &valueText) const
{
    m_prefs.addStringValueToSF(settingskeys::zwSaveDate, date);
    m_prefs.addStringValueToSF(settingskeys::zwSaveWert, valueText);
}

void WertScreenState::prepareDelete(const QString &date) const
{
    console::print(date);
    // The value "-1" marks the entry as a deletion for whoever reads "zwSaveWert".
    prepareSave(date, QStringLiteral("-1"));
}

bool WertScreenState::checkValue(const QString &valueText)
{
    // Only an empty text is rejected; a text of spaces or letters passes.
    if (!valueText.isEmpty())
        return true;
    showInfoToast(QStringLiteral("Speichern nicht möglich! Wert Eingeben"));
    return false;
}
