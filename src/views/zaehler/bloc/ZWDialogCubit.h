#pragma once

#include "state/StateHolder.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

struct ZWDialogCubitState {
    bool dialogOff = false; // the user does not want the take-over info dialog
    bool operator==(const ZWDialogCubitState &) const = default;
};

// Whether the take-over info dialog of the reading screen is switched off. Starts
// from the setting "zwDialog" (absent: not switched off); lives for the whole run.
class ZWDialogCubit : public StateNotifier, public Cubit<ZWDialogCubitState>
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dialogOff READ dialogOff NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of calling create().
    explicit ZWDialogCubit(QObject *parent);
    static ZWDialogCubit *create(QQmlEngine *, QJSEngine *);

    bool dialogOff() const { return state().dialogOff; }
    // A missing flag keeps the current one.
    void updateZWDialogState(std::optional<bool> flag);
    Q_INVOKABLE void setDialogOff(bool flag) { updateZWDialogState(flag); }
};
