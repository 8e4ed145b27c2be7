#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The state of the settings screen, made anew each time it opens: the theme
// choice, the monthly reminder switch and the take-over message switch.
class SettingScreenState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString themeLabel READ themeLabel NOTIFY themeChanged)
    Q_PROPERTY(bool lightTheme READ lightTheme NOTIFY themeChanged)
    Q_PROPERTY(bool reminderOn READ reminderOn NOTIFY reminderOnChanged)
    Q_PROPERTY(bool takeOverMessageOn READ takeOverMessageOn NOTIFY takeOverMessageOnChanged)

public:
    explicit SettingScreenState(QObject *parent = nullptr);

    // "Hell" when the stored theme is the light one, else "Dunkel".
    QString themeLabel() const { return m_lightTheme ? QStringLiteral("Hell") : QStringLiteral("Dunkel"); }
    bool lightTheme() const { return m_lightTheme; }
    // Shows on whenever the screen opens: nothing records whether a reminder is scheduled.
    bool reminderOn() const { return m_reminderOn; }
    bool takeOverMessageOn() const;

    // Draws the app in the light or dark theme and keeps the choice.
    Q_INVOKABLE void switchTheme(bool light);
    // Switches the take-over message of the reading screen on or off and keeps the choice.
    Q_INVOKABLE void switchTakeOverMessage(bool on);
    // Schedules or cancels the monthly reading reminder.
    Q_INVOKABLE void switchReminder(bool on);
    Q_INVOKABLE void showExampleNotification();

Q_SIGNALS:
    void themeChanged();
    void reminderOnChanged();
    void takeOverMessageOnChanged();

private:
    QCoro::Task<> runSwitchReminder(bool on);
    void readStoredTheme();

    bool m_lightTheme = false;
    bool m_reminderOn = true;
};
