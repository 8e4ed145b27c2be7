import QtQuick
import QtQuick.Controls
import Tessaria

// The title bar of the frameless window on Windows: "Tessaria", a drag area that
// moves the window (a double click maximises or restores it) and the window buttons.
Rectangle {
    id: titleBar

    objectName: "windowTitleBar"
    implicitHeight: 32
    color: ThemeBloc.appBar

    MouseArea {
        id: dragArea

        // Where the window and the pointer were at the press, when the platform
        // cannot move the window itself.
        property point windowAtPress
        property point pointerAtPress
        property bool movingByHand: false

        objectName: "windowDragArea"
        anchors.left: parent.left
        anchors.right: buttons.left
        height: parent.height
        Accessible.ignored: true

        onPressed: mouse => {
            const window = titleBar.Window.window
            movingByHand = !window.startSystemMove()
            windowAtPress = Qt.point(window.x, window.y)
            pointerAtPress = mapToGlobal(mouse.x, mouse.y)
        }
        onPositionChanged: mouse => {
            if (!movingByHand)
                return
            const window = titleBar.Window.window
            const pointer = mapToGlobal(mouse.x, mouse.y)
            window.x = windowAtPress.x + pointer.x - pointerAtPress.x
            window.y = windowAtPress.y + pointer.y - pointerAtPress.y
        }
        onDoubleClicked: buttons.toggleMaximized()
    }

    Label {
        objectName: "windowTitle"
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        text: "Tessaria"
        font.pixelSize: 14
        font.weight: Font.Normal
        color: ThemeBloc.text
    }

    WindowButtons {
        id: buttons

        anchors.right: parent.right
        height: parent.height
    }
}
