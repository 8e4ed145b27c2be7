import QtQuick
import QtQuick.Controls
import Tessaria
import Tessaria.Bluetooth

// The entry of the box area: the search for boxes while the Bluetooth adapter is
// on, otherwise the screen that says the adapter's state.
Page {
    id: screen

    // The place the core shows the area in; none when a test makes the screen itself.
    readonly property FeatureLoader host: parent as FeatureLoader
    // Opened outside a tab (from the login screen): the app bar leads back.
    property bool closable: host ? host.closable : false
    readonly property bool adapterOn: BleLink.adapterStateName(BleLink.adapterState) === "on"

    signal closeRequested()

    onCloseRequested: host?.closeRequested()

    objectName: "bleAdapterScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }

    Loader {
        anchors.fill: parent
        sourceComponent: screen.adapterOn ? findDevices : bluetoothOff
        // The screens are made in components of their own, which see nothing of this
        // one: what they take from it is bound to them once made.
        onLoaded: {
            item.closable = Qt.binding(() => screen.closable)
            item.closeRequested.connect(screen.closeRequested)
            const finder = item as FindDevicesScreen
            if (finder)
                finder.navigator = Qt.binding(() => screen.host ? screen.host.navigator : screen.StackView.view)
        }
    }

    Component {
        id: findDevices

        FindDevicesScreen {}
    }

    Component {
        id: bluetoothOff

        BluetoothOffScreen {
            adapterState: BleLink.adapterState
        }
    }
}
