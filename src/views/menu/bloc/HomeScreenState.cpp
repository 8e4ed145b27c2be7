#include "views/menu/bloc/HomeScreenState.h"

#include "state/HolderRegistry.h"
#include "utilities/Clock.h"
#include "utilities/Console.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/TapCubit.h"

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent), m_loginName(SharedPref().getStringValueSF(QStringLiteral("loginname")).value_or(QString()))
{
    if (HolderRegistry *registry = HolderRegistry::current())
        registry->get<TapCubit>()->sendData(Clock::now().date().toString(QStringLiteral("dd.MM.yyyy")));
}

QString HomeScreenState::greeting(const QString &vorname, const QString &name)
{
    return QStringLiteral("Willkommen  ") + (vorname.isEmpty() ? name : vorname);
}

void HomeScreenState::logout()
{
    console::print(QStringLiteral("Logout"));
    m_menu.logoutUser();
    const SharedPref prefs;
    prefs.removeValueSF(QStringLiteral("isMieter"));
    prefs.removeValueSF(QStringLiteral("isAbleser"));
}
