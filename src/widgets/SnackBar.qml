import QtQuick
import QtQuick.Controls

// A message bar across the bottom of the window.
Rectangle {
    id: snackBar

    property alias text: message.text
    property alias textColor: message.color

    objectName: "snackBar"
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    height: Math.max(48, message.implicitHeight)
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Label {
        id: message

        objectName: "snackBarText"
        anchors.fill: parent
        leftPadding: 16
        rightPadding: 16
        topPadding: 14
        bottomPadding: 14
        font.pixelSize: 14
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }
}
