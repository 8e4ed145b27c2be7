#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of the settings screen, made anew each time it opens: the theme
// choice, the monthly reminder switch, the take-over message switch and whether the
// reading screen moves on to the next unread meter by itself after a save, and whether
// it asks before saving a value far above the meter's history.
class SettingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY themeChanged)
    Q_PROPERTY(bool lightTheme READ lightTheme NOTIFY themeChanged)
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY reminderOnChanged)
    Q_PROPERTY(bool reminderBusy READ reminderBusy NOTIFY reminderBusyChanged)
    Q_PROPERTY(bool takeOverMessageOn READ takeOverMessageOn NOTIFY takeOverMessageOnChanged)
    Q_PROPERTY(bool autoNextMeterOn READ autoNextMeterOn NOTIFY autoNextMeterOnChanged)
    Q_PROPERTY(bool consumptionCheckOn READ consumptionCheckOn NOTIFY consumptionCheckOnChanged)

public:
    explicit SettingScreenState(QObject *parent = nullptr);

    // "Hell" when the app is drawn in the light theme, else "Dunkel".
    QString themeLabel() const { return m_lightTheme ? QStringLiteral("Hell") : QStringLiteral("Dunkel"); }
    bool lightTheme() const { return m_lightTheme; }
    // Whether the device holds the monthly reminder, as its platform last answered
    // (off until it has); the app keeps no record of its own.
    bool reminderOn() const { return m_reminderOn; }
    // While the reminder is being switched or asked about.
    bool reminderBusy() const { return m_reminderBusy; }
    bool takeOverMessageOn() const;
    bool autoNextMeterOn() const;
    bool consumptionCheckOn() const;

    // Draws the app in the light or dark theme and keeps the choice.
    Q_INVOKABLE void switchTheme(bool light);
    // Switches the take-over message of the reading screen on or off and keeps the choice.
    Q_INVOKABLE void switchTakeOverMessage(bool on);
    // After each save, on to the next unread meter by itself, or only when asked.
    Q_INVOKABLE void switchAutoNextMeter(bool on);
    // Asks, or not, before a value far above the meter's history is saved.
    Q_INVOKABLE void switchConsumptionCheck(bool on);
    // Asks the platform whether the monthly reminder is scheduled.
    Q_INVOKABLE void readReminder();
    // Schedules or cancels the monthly reading reminder and says what became of it.
    Q_INVOKABLE void switchReminder(bool on);
    Q_INVOKABLE void showExampleNotification();

Q_SIGNALS:
    void themeChanged();
    void reminderOnChanged();
    void reminderBusyChanged();
    void takeOverMessageOnChanged();
    void autoNextMeterOnChanged();
    void consumptionCheckOnChanged();

private:
    QCoro::Task<> runReadReminder();
    QCoro::Task<> runSwitchReminder(bool on);
    QCoro::Task<> runShowExampleNotification();
    // Takes the platform's answer whether the reminder is scheduled.
    QCoro::Task<> takeScheduledState();
    void setReminderBusy(bool busy);
    void setLightTheme(bool light);

    bool m_lightTheme = false;
    bool m_reminderOn = false;
    bool m_reminderBusy = false;
};
