import QtQuick
import QtQuick.Controls
import Tessaria

// One item of the bottom bar: the icon above the label, in the accent colour when selected.
AbstractButton {
    id: item

    property string label
    property int iconCodePoint
    property string iconFamily: IconFonts.material
    property bool selected: false
    readonly property color tint: selected ? ThemeBloc.accent : ThemeBloc.inactive

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.PageTab
    Accessible.name: label
    Accessible.selected: selected
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        color: item.visualFocus ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
    }

    contentItem: Column {
        spacing: 2
        topPadding: 6

        FontIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: item.iconCodePoint
            family: item.iconFamily
            color: item.tint
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: item.label
            font.pixelSize: 12
            color: item.tint
        }
    }
}
