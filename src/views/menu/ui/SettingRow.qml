import QtQuick
import QtQuick.Controls
import Tessaria

// A settings row: the label on the left, its switch on the right. A tap beside the
// switch is only logged.
Item {
    id: row

    property string label
    property string labelObjectName
    default property alias control: controlSlot.data

    implicitHeight: Math.max(48, text.implicitHeight, controlSlot.implicitHeight)

    MouseArea {
        objectName: "besideSwitch"
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: AppConsole.print("Tapped")
    }

    Label {
        id: text

        objectName: row.labelObjectName
        anchors.left: parent.left
        anchors.right: controlSlot.left
        anchors.verticalCenter: parent.verticalCenter
        text: row.label
        font.pixelSize: 16
        wrapMode: Text.Wrap
    }

    Item {
        id: controlSlot

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
        width: implicitWidth
        height: implicitHeight
    }
}
