#pragma once

#include <QStringList>

// Which tabs a user gets. Tab names: "Start", "Ablesen", "Verbrauch", "Hochladen", "Box".
struct TabLayout {
    // The tabs in order; selectTab() picks from it by index.
    QStringList tabList;
    // The tabs that have a navigator, in the order of the tab indexes.
    QStringList navigators;
    // The tabs in the bottom bar, in the same order.
    QStringList barItems;

    bool operator==(const TabLayout &) const = default;

    // Tenants read their consumption ("Verbrauch"), on desktops in the browser, so a
    // tenant's desktop bar has no third item. Everyone else uploads meter files
    // ("Hochladen"); with the test flag they also get the box tab ("Box").
    static TabLayout forUser(bool isMieter, bool isDesktop, bool isTest);
};
