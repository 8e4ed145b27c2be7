#pragma once

#include "state/StateHolder.h"

#include <optional>

struct ZWDialogCubitState {
    bool dialogOff = false; // the user does not want the take-over info dialog
    bool operator==(const ZWDialogCubitState &) const = default;
};

// Whether the take-over info dialog of the reading screen is switched off. Starts
// from the setting "zwDialog" (absent: not switched off); lives for the whole run.
class ZWDialogCubit : public StateNotifier, public Cubit<ZWDialogCubitState>
{
    Q_OBJECT
    Q_PROPERTY(bool dialogOff READ dialogOff NOTIFY stateChanged)
public:
    explicit ZWDialogCubit(QObject *parent);

    bool dialogOff() const { return state().dialogOff; }
    // A missing flag keeps the current one.
    void updateZWDialogState(std::optional<bool> flag);
    Q_INVOKABLE void setDialogOff(bool flag) { updateZWDialogState(flag); }
};
