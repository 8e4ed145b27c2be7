import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The app bar of the box screens: back chevron, title (size 14), the connection
// control for `device`, the help button, and below them the tabs "Montage" and
// "Geräte-Liste" (the dashboard names its own tabs, help topic and title size).
ColumnLayout {
    id: bleBar

    property string title
    property var device
    property T.StackView navigator
    // Made with `device` set; it shows and changes the box connection.
    property Component connectionControl
    property alias currentTab: tabs.currentIndex
    property string helpTopic: "BLE-Geräte"
    property var tabNames: ["Montage", "Geräte-Liste"]
    property int titleSize: 14
    readonly property color orangeAccent: "#FFAB40"

    objectName: "nestedBleAppBar"
    spacing: 0

    ScreenAppBar {
        id: bar

        Layout.fillWidth: true
        title: bleBar.title
        titleSize: bleBar.titleSize
        helpTopic: bleBar.helpTopic
        Material.elevation: 0
        leading: BackButton {}

        Binding {
            target: bar.leadingItem
            property: "navigator"
            value: bleBar.navigator
        }

        Loader {
            height: bar.height
            sourceComponent: bleBar.connectionControl
            onLoaded: item.device = Qt.binding(() => bleBar.device)
        }
    }

    TabBar {
        id: tabs

        Layout.fillWidth: true
        Material.background: bar.Material.background
        Material.accent: bleBar.orangeAccent
        Material.foreground: Qt.rgba(1, 0.671, 0.251, 0.7)

        contentItem: ListView {
            model: tabs.contentModel
            currentIndex: tabs.currentIndex
            orientation: ListView.Horizontal
            boundsBehavior: Flickable.StopAtBounds
            interactive: false
            highlightMoveDuration: 250
            highlightResizeDuration: 0
            highlightFollowsCurrentItem: true
            highlight: Item {
                z: 2

                Rectangle {
                    objectName: "tabIndicator"
                    width: parent.width
                    height: 1
                    y: parent.height - height
                    // The tab bar's accent, which the highlight (made in a component of
                    // its own) inherits.
                    color: Material.accent
                }
            }
        }

        Repeater {
            model: bleBar.tabNames

            TabButton {
                required property string modelData

                objectName: "tab" + modelData
                text: modelData
                font.pixelSize: 18
                Accessible.name: modelData
            }
        }
    }
}
