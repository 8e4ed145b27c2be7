import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// Says that the Bluetooth adapter is not on. Each time it is shown it scans for
// 2 seconds, which on some platforms asks the user to turn the adapter on.
Page {
    id: screen

    // A Ble.AdapterState value (unknown by default).
    property int adapterState: 0
    property bool closable: false
    readonly property string stateWord: {
        switch (BleLink.adapterStateName(adapterState)) {
        case "off":
        case "turningOff":
            return "aus"
        case "on":
        case "turningOn":
            return "an"
        default:
            return ""
        }
    }

    signal closeRequested()

    objectName: "bluetoothOffScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: BoxSearchAppBar {
        closable: screen.closable
        onCloseRequested: screen.closeRequested()
    }
    Component.onCompleted: BleLink.startScan(2000)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 500)
        spacing: 16

        FontIcon {
            Layout.alignment: Qt.AlignHCenter
            size: 200
            codePoint: 0xe1a9 // bluetooth_disabled
            color: ThemeBloc.muted
        }
        Label {
            objectName: "adapterStateText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: 18
            text: "Bluetooth Adapter ist " + screen.stateWord + "."
            color: ThemeBloc.text
        }
    }
}
