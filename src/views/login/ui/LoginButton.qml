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

    Material.background: backgroundColor
    Material.foreground: textColor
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
