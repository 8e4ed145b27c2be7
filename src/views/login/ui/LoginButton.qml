import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// A coloured button of the login card, with an optional icon before its text.
// Enter and Space press it.
Button {
    id: button

    property color backgroundColor
    property color textColor
    property int iconCodePoint: 0

    Material.foreground: textColor
    opacity: enabled ? 1 : 0.6
    background: RaisedBackground {
        implicitWidth: 64
        implicitHeight: 40
        y: (button.height - height) / 2
        height: 40
        width: button.width
        color: button.down ? Qt.darker(button.backgroundColor, 1.15) : button.backgroundColor
        elevation: button.down ? 3 : 2

        // The keyboard focus.
        Rectangle {
            anchors.fill: parent
            anchors.margins: -3
            radius: 6
            color: "transparent"
            border.width: 2
            border.color: Theme.primary // Material blue, the primary colour
            visible: button.visualFocus
        }
    }
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 8

        FontIcon {
            visible: button.iconCodePoint !== 0
            anchors.verticalCenter: parent.verticalCenter
            codePoint: button.iconCodePoint
            size: 20
            color: button.textColor
        }

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            font.pixelSize: 15
            font.weight: Font.Medium
            color: button.textColor
        }
    }
}
