import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The box connection button of the box screens' app bars, following the box's
// connection state: "Trennen" (green) disconnects a connected box, "Verbinden"
// (red) connects a disconnected one and then asks for the transfer unit, on the
// button's own queue; while the state changes the button shows it and is disabled.
ToolButton {
    id: button

    // The box's device id.
    property string device
    // A Ble.ConnectionState value; connecting until the platform reports the box's state.
    property int connectionState: 1
    readonly property string stateName: BleLink.connectionStateName(connectionState)
    readonly property bool connected: stateName === "connected"
    readonly property bool disconnected: stateName === "disconnected"
    readonly property color red: "#F44336"
    readonly property string label: connected ? "Trennen" : disconnected ? "Verbinden" : stateName.toUpperCase()
    readonly property color labelColor: connected ? Globals.greenColor : red

    function readState() {
        if (device !== "")
            connectionState = BleLink.connectionState(device)
    }

    objectName: "bleConnectionButton"
    enabled: connected || disconnected
    Accessible.name: label
    onDeviceChanged: readState()
    Component.onCompleted: readState()
    onClicked: {
        if (connected) {
            BleLink.disconnectDevice(device)
        } else if (disconnected) {
            queue.queueConnect()
            queue.queueTransferUnit()
        }
    }

    Connections {
        target: BleLink

        function onConnectionStateChanged(deviceId, state) {
            if (deviceId === button.device)
                button.connectionState = state
        }
    }

    BoxRequestSender {
        id: queue

        deviceId: button.device
    }

    contentItem: RowLayout {
        spacing: 4

        FontIcon {
            size: 20
            codePoint: button.connected ? 0xe1a8 : 0xe1a9 // bluetooth_connected, bluetooth_disabled
            color: button.labelColor
        }
        Label {
            objectName: "bleConnectionLabel"
            text: button.label
            font.pixelSize: 14
            font.bold: true
            font.capitalization: Font.MixedCase
            color: button.labelColor
            opacity: button.enabled ? 1 : 0.7
        }
    }
}
