import QtQuick
import QtQuick.Controls
import Tessaria

// One button of the title bar, coloured by `colors` (a WindowButtonColors) per state.
AbstractButton {
    id: button

    property int codePoint
    property var colors

    implicitWidth: 46
    implicitHeight: 32
    hoverEnabled: true
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        color: button.down ? button.colors.mouseDown : button.hovered ? button.colors.mouseOver : "transparent"
    }
    contentItem: FontIcon {
        codePoint: button.codePoint
        size: 16
        color: button.down ? button.colors.iconMouseDown
             : button.hovered ? button.colors.iconMouseOver : button.colors.iconNormal
    }
}
