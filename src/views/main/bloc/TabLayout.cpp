/*
 * Builds a user's tab layout from three flags. Tenants get the tabs Start, Ablesen and Verbrauch;
 * everyone else gets Start, Ablesen, Hochladen and Box. The navigator and bar lists are built
 * separately and take Box only for non-tenants in test builds, so a non-tenant's tab list always
 * holds Box even when those two lists do not.
 */
#include "views/main/bloc/TabLayout.h"

TabLayout TabLayout::forUser(bool isMieter, bool isDesktop, bool isTest)
{
    const QString start = QStringLiteral("Start");
    const QString ablesen = QStringLiteral("Ablesen");
    const QString verbrauch = QStringLiteral("Verbrauch");
    const QString hochladen = QStringLiteral("Hochladen");
    const QString box = QStringLiteral("Box");

    TabLayout layout;
    layout.tabList = isMieter ? QStringList{start, ablesen, verbrauch} : QStringList{start, ablesen, hochladen, box};
    layout.navigators = {start, ablesen, (!isMieter || isDesktop) ? hochladen : verbrauch};
    layout.barItems = {start, ablesen};
    if (!isMieter)
        layout.barItems.append(hochladen);
    else if (!isDesktop)
        layout.barItems.append(verbrauch);
    // The box tab exists only in test builds, as the fourth tab of non-tenants.
    if (!isMieter && isTest) {
        layout.navigators.append(box);
        layout.barItems.append(box);
    }
    return layout;
}
