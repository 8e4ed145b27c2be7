import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// A device connected now, on the completed colour: its name and id, and while
// it is connected a button "Trennen". Tapping the row opens the box's dashboard.
AbstractButton {
    id: row

    property string deviceId
    property string name
    property int connectionState: BleLink.connectionState(deviceId)

    signal openRequested()

    objectName: "connectedDevice_" + deviceId
    implicitHeight: 64
    padding: 8
    leftPadding: 16
    Accessible.name: name
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: openRequested()

    Connections {
        target: BleLink

        function onConnectionStateChanged(deviceId, state) {
            if (deviceId === row.deviceId)
                row.connectionState = state
        }
    }

    background: Rectangle {
        radius: 4
        color: Globals.stateColorGreen
        border.width: row.visualFocus ? 2 : 0
        border.color: ThemeBloc.accent
    }

    contentItem: RowLayout {
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.name
                font.pixelSize: 16
                font.bold: true
                color: Globals.blackColor
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.deviceId
                font.pixelSize: 12
                color: Globals.blackColor
                elide: Text.ElideRight
            }
        }
        Button {
            objectName: "disconnectButton_" + row.deviceId
            visible: BleLink.connectionStateName(row.connectionState) === "connected"
            text: "Trennen"
            font.capitalization: Font.MixedCase
            Accessible.name: "Trennen"
            onClicked: BleLink.disconnectDevice(row.deviceId)
        }
    }
}
