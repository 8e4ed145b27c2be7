#pragma once

#include "support/UiHarness.h"

#include <QString>
#include <QStringList>

#include <memory>

class BoxSimulator;
class QQuickItem;

// The box screens in a navigator of their own, as the box tab holds them, driven
// through the app's real Qt Bluetooth code against the simulated box of the test.
class BoxScreens
{
public:
    BoxScreens(BoxSimulator &simulator, FormFactor formFactor = FormFactor::Phone);

    // Shows the search screen; false when it never shows.
    bool start();
    // Scans, taps the box in the table and waits until the dashboard shows it connected.
    bool openConnectedDashboard();
    // From the dashboard: the card "Geräte verwalten"; waits until the lists are shown.
    bool openDeviceScreen();
    // The simulator's commands received since the last call.
    QStringList newCommands();
    // Waits until the simulator has received `count` commands more than at the last call.
    bool waitForCommands(int count, int timeoutMs = 20000);
    // The text of the item's `text` property.
    QString textOf(const QString &objectName);
    bool back();
    // Waits until no box request runs and the charts are not loading.
    bool waitUntilIdle();
    // Waits until the navigator has finished moving screens.
    bool settle();

    UiHarness &ui() { return *m_ui; }
    static QString box();

private:
    BoxSimulator &m_simulator;
    std::unique_ptr<UiHarness> m_ui;
    int m_seenCommands = 0;
};
