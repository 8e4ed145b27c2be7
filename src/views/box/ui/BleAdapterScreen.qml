import QtQuick
import QtQuick.Controls
import Tessaria

// The entry of the box area: the search for boxes while the Bluetooth adapter is
// on, otherwise the screen that says the adapter's state.
Page {
    id: screen

    // Opened outside a tab (from the login screen): the app bar leads back.
    property bool closable: false
    readonly property bool adapterOn: BleLink.adapterStateName(BleLink.adapterState) === "on"

    signal closeRequested()

    objectName: "bleAdapterScreen"
    background: Rectangle {
        color: Globals.themelight ? Globals.greyColor : Globals.blackColor
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.adapterOn ? findDevices : bluetoothOff
    }

    Component {
        id: findDevices

        FindDevicesScreen {
            navigator: screen.StackView.view
            closable: screen.closable
            onCloseRequested: screen.closeRequested()
        }
    }

    Component {
        id: bluetoothOff

        BluetoothOffScreen {
            adapterState: BleLink.adapterState
            closable: screen.closable
            onCloseRequested: screen.closeRequested()
        }
    }
}
