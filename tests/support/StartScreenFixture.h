#pragma once

#include "ServiceClientFixture.h"
#include "UiHarness.h"
#include "platform/FakeLocalNotifications.h"
#include "platform/FakeUrlLauncher.h"

#include <QString>

#include <memory>

class QQuickItem;
class StartScreenState;

// The app with an open session of one of the users of tests/data/reading-service.json,
// run offscreen against the reading service on loopback, as the given kind of device.
// The session is restored at start as the app does it and is the app's own, so a logout
// or an expired session ends on the login screen.
// Starts from an empty settings store (or, with keepSettings, from the one a former
// fixture left: a restart). The system browser and the reminders are fakes that record.
class StartScreenFixture
{
public:
    struct Options {
        FormFactor formFactor = FormFactor::Phone;
        QString login = QStringLiteral("ableser");
        bool isTest = false;
        bool keepSettings = false;
    };

    explicit StartScreenFixture(Options options);
    ~StartScreenFixture();

    // Loads the app, opens the session and waits for the start screen's tabs; false when they never show.
    bool start();
    // Loads the app with the session open, without waiting for anything on screen.
    bool open();

    UiHarness &ui() { return *m_ui; }
    ServiceClientFixture &service() { return m_service; }
    FakeUrlLauncher &browser() { return m_browser; }
    FakeLocalNotifications &reminders() { return m_reminders; }
    StartScreenState *startState() const;
    QString currentTab() const;
    // The number of screens on the navigator of a tab.
    int depthOf(const QString &tabName) const;
    // Waits until no navigator is moving screens; false after the time-out.
    bool settle();
    // Opens a screen on top of the tab's navigator, as a list opens the next list.
    void pushScreen(const QString &tabName, const QString &objectName);

private:
    Options m_options;
    ServiceClientFixture m_service;
    FakeUrlLauncher m_browser;
    FakeLocalNotifications m_reminders;
    std::unique_ptr<UiHarness> m_ui;
};
