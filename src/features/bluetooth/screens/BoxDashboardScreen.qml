import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The dashboard of one box: on the tab "Geräte" the way to its meter list, on
// the tab "Scan" its running radio scan; below, its meters by type and by
// manufacturer. Pull down to load the charts again.
Page {
    id: screen

    property string deviceId
    property string boxName
    property bool deviceScreenOpen: false
    readonly property bool connected: BLEConnectedCubit.isConnected

    function countOf(rows) {
        let sum = 0
        for (const row of rows || [])
            sum += row.anzahl
        return sum
    }

    objectName: "boxDashboardScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedBleAppBar {
        id: bar

        title: "Box: " + screen.boxName
        titleSize: Qt.platform.os === "ios" ? 14 : 16
        device: screen.deviceId
        navigator: screen.StackView.view
        helpTopic: "BLE-Dashboard"
        tabNames: ["Geräte", "Scan"]
        connectionControl: BleAppBarConnectionBtns {}
        onCurrentTabChanged: dashboard.selectTab(currentTab)
    }
    // Back from the device screen: the scan poll may run again.
    StackView.onActivated: {
        if (deviceScreenOpen) {
            deviceScreenOpen = false
            dashboard.deviceScreenClosed()
        }
    }

    BoxDashboardState {
        id: dashboard

        deviceId: screen.deviceId
        onProgressStep: (from, to) => {
            if (scanView.item)
                scanView.item.ring.step(from, to)
        }
    }

    Connections {
        target: Qt.application

        function onStateChanged(state) {
            dashboard.followApplication(state)
        }
    }

    Component {
        id: deviceScreen

        BleDeviceScreen {}
    }

    Flickable {
        id: scroller

        anchors.fill: parent
        contentHeight: content.height + 24
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}
        onDragEnded: {
            if (verticalOvershoot <= -70)
                dashboard.refresh()
        }

        ColumnLayout {
            id: content

            x: (parent.width - width) / 2
            y: 12
            width: Math.min(scroller.width - 24, 800)
            spacing: 12

            SettingsCardDynamic {
                objectName: "geraeteVerwaltenCard"
                Layout.fillWidth: true
                visible: dashboard.deviceTab
                label: "Geräte verwalten"
                iconCodePoint: 0xe869 // build
                onClicked: {
                    if (!dashboard.openDeviceScreen())
                        return
                    screen.deviceScreenOpen = true
                    screen.StackView.view.push(deviceScreen, {deviceId: screen.deviceId, boxName: screen.boxName})
                }
            }

            Loader {
                id: scanView

                Layout.fillWidth: true
                active: !dashboard.deviceTab
                visible: active
                sourceComponent: BoxScanView {}
                // The view is made in a component of its own, which sees nothing of the
                // screen: what it takes from the screen is bound to it once made.
                onLoaded: {
                    const view = item as BoxScanView
                    view.counterText = Qt.binding(() => dashboard.counterText)
                    view.connected = Qt.binding(() => screen.connected)
                }
            }

            BoxChartCard {
                objectName: "typeChartCard"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(200, screen.height * 0.3)
                title: "Geräte: " + screen.countOf(BoxData.chartData2)
                rows: BoxData.chartData2
                loading: BoxData.isLoading
            }

            BoxChartCard {
                objectName: "makerChartCard"
                Layout.fillWidth: true
                Layout.preferredHeight: Math.max(200, screen.height * 0.3)
                title: "Hersteller"
                rows: BoxData.chartData1
                loading: BoxData.isLoading
            }
        }
    }
}
