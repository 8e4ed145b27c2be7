import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// A floating message in the yellow accent with rounded corners and the action
// "Ok", which hides it; it stays 10 seconds unless dismissed.
Rectangle {
    id: bar

    property alias text: message.text

    function show(text) {
        message.text = text
        visible = true
        hideTimer.restart()
    }

    objectName: "customSnackBar"
    visible: false
    z: 100
    anchors.left: parent.left
    anchors.right: parent.right
    anchors.bottom: parent.bottom
    anchors.margins: 12
    height: Math.max(56, layout.implicitHeight + 16)
    radius: 10
    color: Globals.yellowColor
    Accessible.role: Accessible.AlertMessage
    Accessible.name: text

    Timer {
        id: hideTimer

        interval: 10003 // 10 s, 3 ms (and 3 µs)
        onTriggered: bar.visible = false
    }

    RowLayout {
        id: layout

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8

        Label {
            id: message

            objectName: "customSnackBarText"
            Layout.fillWidth: true
            font.pixelSize: 18
            color: Globals.blackColor
            wrapMode: Text.Wrap
        }
        Button {
            objectName: "customSnackBarOk"
            text: "Ok"
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: "Ok"
            onClicked: {
                hideTimer.stop()
                bar.visible = false
            }
        }
    }
}
