#include "views/menu/bloc/SettingScreenState.h"

#include "state/HolderRegistry.h"
#include "state/ThemeBloc.h"
#include "platform/ReminderScheduler.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "utilities/SettingsKeys.h"

#include <QPointer>

namespace {
ZWDialogCubit *zwDialogCubit()
{
    return HolderRegistry::current()->get<ZWDialogCubit>();
}
} // namespace

SettingScreenState::SettingScreenState(QObject *parent) : QObject(parent)
{
    readStoredTheme();
    connect(zwDialogCubit(), &StateNotifier::stateChanged, this, &SettingScreenState::takeOverMessageOnChanged);
}

bool SettingScreenState::takeOverMessageOn() const
{
    return !zwDialogCubit()->dialogOff();
}

void SettingScreenState::readStoredTheme()
{
    m_lightTheme = SharedPref().getTheme() == AppTheme::lightTheme;
}

void SettingScreenState::switchTheme(bool light)
{
    const AppTheme theme = light ? AppTheme::lightTheme : AppTheme::darkTheme;
    HolderRegistry::current()->get<ThemeBloc>()->selectTheme(theme);
    SharedPref().saveTheme(theme);
    Globals::instance().setThemelight(light);
    const bool before = m_lightTheme;
    readStoredTheme();
    if (m_lightTheme != before)
        Q_EMIT themeChanged();
}

void SettingScreenState::switchTakeOverMessage(bool on)
{
    zwDialogCubit()->updateZWDialogState(!on);
    SharedPref().addBoolToSF(settingskeys::zwDialog, !on);
}

void SettingScreenState::switchReminder(bool on)
{
    runSwitchReminder(on);
}

QCoro::Task<> SettingScreenState::runSwitchReminder(bool on)
{
    QPointer<SettingScreenState> alive(this);
    try {
        if (on) {
            showSuccessToast(QStringLiteral("Benachrichtigung zum 25. jeden Monats aktiviert."));
            co_await ReminderScheduler::current().scheduleMonthlyNotification();
        } else {
            showInfoToast(QStringLiteral("Benachrichtigung deaktiviert."));
            ReminderScheduler::current().turnOffNotification(); // not awaited
        }
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception switchReminder: %1").arg(QString::fromUtf8(error.what())));
    }
    if (!alive || m_reminderOn == on)
        co_return;
    m_reminderOn = on;
    Q_EMIT reminderOnChanged();
}

void SettingScreenState::showExampleNotification()
{
    ReminderScheduler::current().showNotification(); // not awaited
}
