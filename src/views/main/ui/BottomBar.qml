import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The start screen's bottom bar: one item per tab of the bar, the current tab in the
// accent colour; white or dark by theme with a thin white line on top.
Rectangle {
    id: bar

    property StartScreenState startState

    // Icon of each tab: [code point, font].
    function iconOf(tabName) {
        switch (tabName) {
        case "Start":
            return [0xF2DC, IconFonts.community]
        case "Ablesen":
            return [0xE73A, IconFonts.material] // real estate agent
        case "Hochladen":
            return [0xFB5A, IconFonts.community]
        case "Verbrauch":
            return [0xF238, IconFonts.community]
        default:
            return [0xE1A7, IconFonts.material] // bluetooth
        }
    }

    objectName: "bottomBar"
    implicitHeight: 60
    color: ThemeBloc.surface
    Accessible.role: Accessible.PageTabList
    Accessible.name: "Navigation"

    Rectangle {
        width: parent.width
        height: 0.5
        color: Globals.whiteColor
    }

    RowLayout {
        anchors.fill: parent
        anchors.topMargin: 1
        spacing: 0

        Repeater {
            model: bar.startState ? bar.startState.barItems : []

            BottomBarItem {
                required property string modelData
                required property int index
                // The items lie in the bar's row.
                readonly property BottomBar bar: parent.parent as BottomBar

                // Equal shares of the width.
                Layout.preferredWidth: bar.width / Math.max(1, bar.startState.barItems.length)
                Layout.fillHeight: true
                objectName: "tab" + modelData
                label: modelData
                iconCodePoint: bar.iconOf(modelData)[0]
                iconFamily: bar.iconOf(modelData)[1]
                selected: bar.startState.currentTabIndex === index
                onClicked: bar.startState.selectTab(bar.startState.tabList[index], index)
            }
        }
    }
}
