/*
 * Holds the dialog-off flag, seeded from the "zwDialog" setting at construction.
 * updateZWDialogState changes only the state; it does not write the setting.
 */
#include "views/zaehler/bloc/ZWDialogCubit.h"

#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

ZWDialogCubit::ZWDialogCubit(QObject *parent)
    : StateNotifier(parent),
      StateHolder(this, ZWDialogCubitState{SharedPref().getBoolValueSF(settingskeys::zwDialog).value_or(false)})
{
}

void ZWDialogCubit::updateZWDialogState(std::optional<bool> flag)
{
    // An empty optional leaves the state as it is.
    if (flag)
        emitState({*flag});
}
