/*
 * Drives the take-over button. press() checks the connection, then either runs the take-over at
 * once or asks QML for the info dialog. The take-over calls the repository and, on success,
 * removes the property's waiting marker from the store. m_checking and m_running keep out a second
 * press while one is under way. The dialog choice is kept in three places: the setting,
 * ZWDialogCubit and this object's dialogOff.
 */
#include "views/zaehler/bloc/UebernahmeState.h"

#include "api/DetermineState.h"
#include "api/Repository.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/ZWDialogCubit.h"
#include "views/zaehler/bloc/ZWUebernahmeCubit.h"

#include <QPointer>

namespace {

template <typename Holder> Holder *appHolder()
{
    return HolderRegistry::current()->get<Holder>();
}

} // namespace

UebernahmeState::UebernahmeState(QObject *parent) : UebernahmeState(ServiceContext::app(), parent)
{
}

// The marker is read from the store once, here; without a store it starts false.
UebernahmeState::UebernahmeState(ServiceContext context, QObject *parent)
    : QObject(parent), m_context(context), m_marker(context.store && checkZWUebernahmeBtn(*context.store)),
      m_dialogOff(SharedPref().getBoolValueSF(settingskeys::zwDialog).value_or(false))
{
}

// These setters emit only on a real change, so QML bindings are not woken for equal values.
void UebernahmeState::setMarker(bool marker)
{
    if (m_marker == marker)
        return;
    m_marker = marker;
    Q_EMIT markerChanged();
}

void UebernahmeState::setDialogOff(bool off)
{
    if (m_dialogOff == off)
        return;
    m_dialogOff = off;
    Q_EMIT dialogOffChanged();
}

void UebernahmeState::setRunning(bool running)
{
    if (m_running == running)
        return;
    m_running = running;
    Q_EMIT runningChanged();
}

void UebernahmeState::setDialogOffChoice(bool off)
{
    // Writes the setting first so the next run starts from it, then updates the app-wide cubit and
    // this screen's property.
    SharedPref().addBoolToSF(settingskeys::zwDialog, off);
    appHolder<ZWDialogCubit>()->updateZWDialogState(off);
    setDialogOff(off);
}

void UebernahmeState::press()
{
    // Ignores presses while a connection check or a take-over is pending, so a double tap cannot
    // start two runs.
    if (m_checking || m_running)
        return;
    runPress();
}

void UebernahmeState::takeOver()
{
    runTakeOver();
}

QCoro::Task<> UebernahmeState::runPress()
{
    if (!m_context.network)
        co_return;
    // Takes the choice from the app-wide cubit, which may have changed since this screen read the
    // setting in its constructor.
    setDialogOff(appHolder<ZWDialogCubit>()->dialogOff());
    m_checking = true;
    // If the screen is destroyed during the await, alive turns null and no member may be touched
    // after it.
    QPointer<UebernahmeState> alive(this);
    Repository repository(m_context);
    const bool online = co_await repository.checkConnection();
    if (!alive)
        co_return;
    // Reset only when the object survived; a destroyed object has no later press to block.
    m_checking = false;
    if (!online)
        showInfoToast(QStringLiteral("Prüfen Sie Ihre Internetverbindung under versuchen Sie es erneut."));
    else if (m_dialogOff)
        takeOver();
    else
        Q_EMIT dialogRequested();
}

QCoro::Task<> UebernahmeState::runTakeOver()
{
    if (!m_context.network || !m_context.store)
        co_return;
    QPointer<UebernahmeState> alive(this);
    // The holders and the store are app-wide: the take-over completes even when the screen closes.
    QPointer<ZWUebernahmeCubit> button = appHolder<ZWUebernahmeCubit>();
    LocalStore *store = m_context.store;
    // Hides the button while the take-over runs. It comes back only when the take-over does not
    // report success.
    button->updateZWBtnState(false);
    setRunning(true);
    // Read before the await, so the marker removed belongs to the property chosen when the
    // take-over started.
    const QString lsNr = SharedPref().getStringValueSF(settingskeys::lsNr).value_or(QString());
    Repository repository(m_context);
    const std::optional<bool> takenOver = co_await repository.uebernahmeZaehlerwerte();
    // Only true counts as success; false and no answer both show the button again. The store is
    // cleaned even when the screen has closed.
    if (takenOver == true)
        removeZWUebernahmeLS(*store, lsNr);
    else if (button)
        button->updateZWBtnState(true);
    if (!alive)
        co_return;
    // The marker is cleared only on success, while running is reset in every case for a surviving
    // object.
    if (takenOver == true)
        setMarker(false);
    setRunning(false);
}
