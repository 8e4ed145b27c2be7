/*
 * Backs the QML settings screen by reading and writing settings that live elsewhere: the take-over
 * message in the registry's ZWDialogCubit plus a saved flag, the theme in ThemeBloc, auto-next in
 * SharedPref, the consumption check in ConsumptionCheck and the reminder in the device's
 * LocalNotifications. Only the theme and the reminder are cached here. The theme follows
 * ThemeBloc's stateChanged; the reminder is refreshed by asking the platform. Each reminder call
 * is a coroutine that is started and not awaited, and it checks a QPointer after each await.
 */
#include "views/menu/bloc/SettingScreenState.h"

#include "platform/LocalNotifications.h"
#include "state/HolderRegistry.h"
#include "state/ThemeBloc.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/NotificationHelper.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ConsumptionCheck.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include <QPointer>

namespace {
// Assumes a current HolderRegistry, as does the constructor: the result of current() is used
// without a null check.
ZWDialogCubit *zwDialogCubit()
{
    return HolderRegistry::current()->get<ZWDialogCubit>();
}
} // namespace

SettingScreenState::SettingScreenState(QObject *parent) : QObject(parent)
{
    // takeOverMessageOn is read from the cubit on demand, so only a change signal is forwarded; it
    // fires on every state change of the cubit, not just the dialog flag.
    connect(zwDialogCubit(), &StateNotifier::stateChanged, this, &SettingScreenState::takeOverMessageOnChanged);
    // The label and the switch show the theme the app is drawn in, also when it
    // changes while the screen is open.
    ThemeBloc *themeBloc = HolderRegistry::current()->get<ThemeBloc>();
    m_lightTheme = !themeBloc->dark();
    connect(themeBloc, &StateNotifier::stateChanged, this, [this, themeBloc] { setLightTheme(!themeBloc->dark()); });
}

void SettingScreenState::setLightTheme(bool light)
{
    // Skipping equal values keeps themeChanged quiet on ThemeBloc changes that leave the
    // light/dark choice as it was.
    if (m_lightTheme == light)
        return;
    m_lightTheme = light;
    Q_EMIT themeChanged();
}

bool SettingScreenState::takeOverMessageOn() const
{
    return !zwDialogCubit()->dialogOff();
}

bool SettingScreenState::autoNextMeterOn() const
{
    return SharedPref().getBoolValueSF(settingskeys::autoNextMeter).value_or(false);
}

void SettingScreenState::switchAutoNextMeter(bool on)
{
    // Reading the saved value first means a repeated switch neither rewrites the setting nor
    // emits.
    if (on == autoNextMeterOn())
        return;
    SharedPref().addBoolToSF(settingskeys::autoNextMeter, on);
    Q_EMIT autoNextMeterOnChanged();
}

bool SettingScreenState::consumptionCheckOn() const
{
    return ConsumptionCheck::isOn();
}

void SettingScreenState::switchConsumptionCheck(bool on)
{
    ConsumptionCheck::switchOn(on);
    // Emits on every call, changed or not; the switch then re-reads ConsumptionCheck::isOn().
    Q_EMIT consumptionCheckOnChanged();
}

void SettingScreenState::switchTheme(bool light)
{
    // No emit here: the theme properties change only when ThemeBloc reports its new state through
    // the connection made in the constructor.
    HolderRegistry::current()->get<ThemeBloc>()->chooseTheme(light ? AppTheme::lightTheme : AppTheme::darkTheme);
}

void SettingScreenState::switchTakeOverMessage(bool on)
{
    // The cubit and the saved setting both hold the inverse, "dialog off", so on = true stores
    // false; the change signal comes from the cubit.
    zwDialogCubit()->updateZWDialogState(!on);
    SharedPref().addBoolToSF(settingskeys::zwDialog, !on);
}

void SettingScreenState::setReminderBusy(bool busy)
{
    if (m_reminderBusy == busy)
        return;
    m_reminderBusy = busy;
    Q_EMIT reminderBusyChanged();
}

QCoro::Task<> SettingScreenState::takeScheduledState()
{
    // The QPointer turns null if the screen is destroyed during the await, so no member is touched
    // afterwards.
    QPointer<SettingScreenState> alive(this);
    const bool scheduled = co_await LocalNotifications::current().isMonthlyScheduled();
    if (!alive || m_reminderOn == scheduled)
        co_return;
    m_reminderOn = scheduled;
    Q_EMIT reminderOnChanged();
}

void SettingScreenState::readReminder()
{
    // The returned task is dropped; the coroutine runs on and reports only through the reminder
    // properties.
    runReadReminder();
}

QCoro::Task<> SettingScreenState::runReadReminder()
{
    QPointer<SettingScreenState> alive(this);
    setReminderBusy(true);
    try {
        co_await takeScheduledState();
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception readReminder: %1").arg(QString::fromUtf8(error.what())));
    }
    // Busy is cleared after success and after a caught exception alike, unless the object is gone.
    if (alive)
        setReminderBusy(false);
}

void SettingScreenState::switchReminder(bool on)
{
    runSwitchReminder(on);
}

QCoro::Task<> SettingScreenState::runSwitchReminder(bool on)
{
    QPointer<SettingScreenState> alive(this);
    setReminderBusy(true);
    try {
        LocalNotifications &notifications = LocalNotifications::current();
        NotificationOutcome outcome;
        if (on)
            outcome = co_await notificationHelper::scheduleMonthlyNotification(notifications);
        else
            outcome = co_await notificationHelper::turnOffNotification(notifications);
        // Success with on shows the activated toast, success with off the deactivated one; any
        // failure appends outcome.failure to the matching "nicht" text.
        if (outcome.succeeded() && on)
            showSuccessToast(QStringLiteral("Benachrichtigung zum 25. jeden Monats aktiviert."));
        else if (outcome.succeeded())
            showInfoToast(QStringLiteral("Benachrichtigung deaktiviert."));
        else
            showErrorToast((on ? QStringLiteral("Benachrichtigung nicht aktiviert: ")
                               : QStringLiteral("Benachrichtigung nicht deaktiviert: ")) +
                           outcome.failure);
        // The switch shows what the device holds now, also after a failure half-way.
        if (alive)
            co_await takeScheduledState();
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception switchReminder: %1").arg(QString::fromUtf8(error.what())));
    }
    if (alive)
        setReminderBusy(false);
}

void SettingScreenState::showExampleNotification()
{
    runShowExampleNotification();
}

QCoro::Task<> SettingScreenState::runShowExampleNotification()
{
    try {
        const NotificationOutcome outcome =
            co_await notificationHelper::showNotification(LocalNotifications::current());
        // Only a failure is reported, and this call sets no busy flag.
        if (!outcome.succeeded())
            showErrorToast(QStringLiteral("Beispiel Benachrichtigung nicht gezeigt: ") + outcome.failure);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception showNotification: %1").arg(QString::fromUtf8(error.what())));
    }
}
