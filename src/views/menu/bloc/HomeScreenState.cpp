/*
 * Backs the QML home screen. Construction reads the saved login name once and hands today's date,
 * as dd.MM.yyyy, to the registry's TapCubit. The screen then calls in for the greeting, the
 * statistics page and logout, which goes through the screen's own MenuBloc.
 */
#include "views/menu/bloc/HomeScreenState.h"

#include "state/HolderRegistry.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "utilities/StatisticsAddress.h"
#include "views/zaehler/bloc/TapCubit.h"

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent), m_loginName(SharedPref().getStringValueSF(settingskeys::loginname).value_or(QString()))
{
    // Without a current registry the date is not sent, and the screen still opens.
    if (HolderRegistry *registry = HolderRegistry::current())
        registry->get<TapCubit>()->sendData(Clock::now().date().toString(QStringLiteral("dd.MM.yyyy")));
}

QString HomeScreenState::greeting(const QString &vorname, const QString &name)
{
    // A name part the service sends blank counts as missing; the greeting never
    // shows two spaces or a trailing one.
    const QString shown = vorname.trimmed().isEmpty() ? name.trimmed() : vorname.trimmed();
    return shown.isEmpty() ? QStringLiteral("Willkommen") : QStringLiteral("Willkommen ") + shown;
}

void HomeScreenState::openStatisticsInBrowser() const
{
    const QUrl page = statisticsaddress::address(statisticsaddress::builtInPortal(), m_loginName);
    Globals::instance().launchURL(QString::fromUtf8(page.toEncoded()));
}

void HomeScreenState::logout()
{
    console::print(QStringLiteral("Logout"));
    m_menu.logoutUser();
    // Only the role flags are removed, right after logout starts and without waiting; the saved
    // login name stays.
    const SharedPref prefs;
    prefs.removeValueSF(settingskeys::isMieter);
    prefs.removeValueSF(settingskeys::isAbleser);
}
