#pragma once

// The QML names of the box link's C++ types, registered by the module Tessaria.Bluetooth:
// each app-wide holder by one line, shared with C++.

#include "features/bluetooth/holders/BLEConnectedCubit.h"
#include "features/bluetooth/holders/BLERequestRunningCubit.h"
#include "features/bluetooth/holders/BLERequestedMTUCubit.h"
#include "features/bluetooth/holders/BLEisZaehlerScanningCubit.h"
#include "features/bluetooth/holders/BleLink.h"
#include "features/bluetooth/holders/BluetoothHolders.h"
#include "features/bluetooth/holders/BoxData.h"
#include "features/bluetooth/holders/BoxRequestSender.h"
#include "features/bluetooth/holders/HinweisCubit.h"
#include "features/bluetooth/holders/LinkFlagCubit.h"
#include "features/bluetooth/link/BleCentral.h"
#include "features/bluetooth/link/ZaehlerBoxListModel.h"
#include "views/QmlForeign.h"

#include <QObject>

#define TESSARIA_QML_BLUETOOTH_HOLDER(Type) TESSARIA_QML_SINGLETON(Type, bluetoothHolder<Type>())

TESSARIA_QML_BLUETOOTH_HOLDER(BLEConnectedCubit)
TESSARIA_QML_BLUETOOTH_HOLDER(BLERequestRunningCubit)
TESSARIA_QML_BLUETOOTH_HOLDER(BLERequestedMTUCubit)
TESSARIA_QML_BLUETOOTH_HOLDER(BLEisZaehlerScanningCubit)
TESSARIA_QML_BLUETOOTH_HOLDER(HinweisCubit)
TESSARIA_QML_BLUETOOTH_HOLDER(BleLink)
TESSARIA_QML_BLUETOOTH_HOLDER(BoxData)

// The flag holders' base, so that QML's tools know their parent type.
struct LinkFlagCubitForQml {
    Q_GADGET
    QML_FOREIGN(LinkFlagCubit)
    QML_ANONYMOUS
};

namespace BleForQml {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(ble)
QML_NAMED_ELEMENT(Ble)
} // namespace BleForQml

struct ZaehlerBoxListModelForQml {
    Q_GADGET
    QML_FOREIGN(ZaehlerBoxListModel)
    QML_NAMED_ELEMENT(ZaehlerBoxListModel)
    QML_UNCREATABLE("Box lists come from the box link")
};

struct BoxRequestSenderForQml {
    Q_GADGET
    QML_FOREIGN(BoxRequestSender)
    QML_NAMED_ELEMENT(BoxRequestSender)
};
