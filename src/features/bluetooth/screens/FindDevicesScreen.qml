import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The search for boxes: the devices connected now (asked every 2 seconds), the
// boxes a scan found, and the floating button that starts or stops a scan.
Page {
    id: screen

    property T.StackView navigator
    property bool closable: false
    property var connectedDevices: []
    readonly property var namedResults: Array.from(BleLink.scanResults).filter(result => result.name !== "")

    signal closeRequested()

    function nameOf(deviceId) {
        for (const result of BleLink.scanResults) {
            if (result.deviceId === deviceId)
                return result.name
        }
        return deviceId
    }

    function openDashboard(deviceId) {
        if (navigator)
            navigator.push(dashboard, {deviceId: deviceId, boxName: nameOf(deviceId)})
    }

    objectName: "findDevicesScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: BoxSearchAppBar {
        closable: screen.closable
        onCloseRequested: screen.closeRequested()
    }

    Timer {
        interval: 2000
        repeat: true
        running: true
        triggeredOnStart: true
        onTriggered: screen.connectedDevices = BleLink.connectedDevices()
    }

    Component {
        id: dashboard

        BoxDashboardScreen {}
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: content.height + 96
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        // Pulled down past its top: a scan of 4 seconds.
        onDragEnded: {
            if (verticalOvershoot <= -70)
                BleLink.startScan(4000)
        }

        ColumnLayout {
            id: content

            x: (parent.width - width) / 2
            width: Math.min(scroller.width - 16, 800)
            spacing: 8

            Item { Layout.preferredHeight: 4 }

            Repeater {
                model: screen.connectedDevices

                ConnectedDeviceRow {
                    required property string modelData

                    Layout.fillWidth: true
                    deviceId: modelData
                }
                // The rows are made in a component of their own, which sees nothing of
                // the screen: what they take from it is bound to them here.
                onItemAdded: (index, item) => {
                    const row = item as ConnectedDeviceRow
                    row.name = Qt.binding(() => screen.nameOf(row.deviceId))
                    row.openRequested.connect(() => screen.openDashboard(row.deviceId))
                }
            }

            ListCard {
                Layout.fillWidth: true
                Layout.preferredHeight: table.implicitHeight

                BleDataTableView {
                    id: table

                    anchors.fill: parent
                    results: screen.namedResults
                    onDeviceChosen: deviceId => {
                        BleLink.connectDevice(deviceId)
                        screen.openDashboard(deviceId)
                    }
                }
            }
        }
    }

    RoundButton {
        id: scanButton

        objectName: BleLink.scanning ? "stopScanButton" : "startScanButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: BleLink.scanning ? 56 : 140
        height: 56
        radius: 28
        Accessible.name: BleLink.scanning ? "Suche beenden" : "Suchen"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: BleLink.scanning ? BleLink.stopScan() : BleLink.startScan(4000)
        background: Rectangle {
            radius: 28
            color: BleLink.scanning ? "#F44336" : ThemeBloc.accent
            border.width: scanButton.visualFocus ? 2 : 0
            border.color: ThemeBloc.text
        }
        contentItem: RowLayout {
            spacing: 8

            Item { Layout.fillWidth: true }
            FontIcon {
                codePoint: BleLink.scanning ? 0xe047 : 0xe8b6 // stop, search
                color: Globals.whiteColor
            }
            Label {
                visible: !BleLink.scanning
                text: "Suchen"
                font.pixelSize: 16
                font.bold: true
                font.capitalization: Font.MixedCase
                color: Globals.whiteColor
            }
            Item { Layout.fillWidth: true }
        }
    }
}
