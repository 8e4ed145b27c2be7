import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tessaria

// The app bar of the box screens: back chevron, title (size 14), the connection
// control for `device`, the help button, and below them the tabs "Montage" and "Geräte-Liste".
ColumnLayout {
    id: bleBar

    property string title
    property var device
    property T.StackView navigator
    // Made with `device` set; it shows and changes the box connection.
    property Component connectionControl
    property alias currentTab: tabs.currentIndex

    objectName: "nestedBleAppBar"
    spacing: 0

    ScreenAppBar {
        id: bar

        Layout.fillWidth: true
        title: bleBar.title
        titleSize: 14
        helpTopic: "BLE-Geräte"
        Material.elevation: 0
        leading: BackButton {
            navigator: bleBar.navigator
            color: Theme.accent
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
        Material.accent: Theme.bleAccent
        Material.foreground: Theme.bleForeground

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
                    color: Theme.bleAccent
                }
            }
        }

        Repeater {
            model: ["Montage", "Geräte-Liste"]

            TabButton {
                required property string modelData

                objectName: "tab" + modelData
                text: modelData
                font.pixelSize: 18
                font.capitalization: Font.MixedCase
                Accessible.name: modelData
            }
        }
    }
}
