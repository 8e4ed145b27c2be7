/*
 * Finds the next unread meter for the reading screen. nextUnread() combines the read states from
 * the owner's cached list with the status field of the screen's meter maps and walks round the
 * list from a given position. movesOnByItself() reads the user setting, and reportAllRead() shows
 * the closing toast for the current scope.
 */
#include "views/zaehler/bloc/NextMeterState.h"

#include "api/ReadingProgress.h"
#include "api/ServiceContext.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QHash>

int NextMeterState::nextUnread(int from) const
{
    const auto progress = ReadingProgress::current(ServiceContext::app().store);
    const SharedPref prefs;
    const QString owner =
        prefs.getStringValueSF(m_propertyMeters ? settingskeys::lsNr : settingskeys::wohnungIdent).value_or(QString());
    // The cached list follows each save; a meter missing there is taken as shown.
    QHash<QString, bool> readByIdent;
    // Without a progress store, every meter falls back to its status field.
    if (progress) {
        const auto cached = m_propertyMeters ? progress->propertyMeters(owner) : progress->apartmentMeters(owner);
        for (const ZaehlerModel &meter : cached.value_or(QList<ZaehlerModel>()))
            readByIdent.insert(meter.ident.value_or(QString()), progress->isRead(meter, m_propertyMeters));
    }
    const int count = int(m_meters.size());
    // Starts one past `from` and stops before reaching it again, so `from` is never returned:
    // count 4 and from 2 test positions 3, 0, 1; an empty or single-meter list gives -1.
    for (int step = 1; step < count; ++step) {
        const int position = (from + step) % count;
        const QVariantMap meter = m_meters.at(position).toMap();
        const QString ident = meter.value(QStringLiteral("ident")).toString();
        // A status of 1 counts as read only when the cached list has no entry for that ident.
        if (!readByIdent.value(ident, meter.value(QStringLiteral("status")).toInt() == 1))
            return position;
    }
    return -1;
}

bool NextMeterState::movesOnByItself()
{
    return SharedPref().getBoolValueSF(settingskeys::autoNextMeter).value_or(false);
}

void NextMeterState::reportAllRead() const
{
    showSuccessToast(m_propertyMeters ? QStringLiteral("Alle Liegenschaftszähler sind gelesen.")
                                      : QStringLiteral("Alle Zähler dieser Wohnung sind gelesen."));
}
