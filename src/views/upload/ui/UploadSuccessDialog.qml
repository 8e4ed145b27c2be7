import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// "Erfolg": the file is on the data point. A looping check mark, the text and a green
// "Ok", which the screen answers by leaving step 2.
Dialog {
    id: dialog

    property real screenWidth: 360

    objectName: "uploadSuccessDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 420)
    modal: true
    // Drawn with plain rectangles, the same on every renderer.
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    closePolicy: Popup.NoAutoClose
    title: "Erfolg"

    Column {
        width: dialog.availableWidth
        spacing: 16

        FontIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            codePoint: 0xe86c // check circle
            size: 64
            color: Globals.greenColor

            SequentialAnimation on scale {
                running: dialog.visible
                loops: Animation.Infinite
                NumberAnimation { from: 0.8; to: 1.0; duration: 600; easing.type: Easing.OutBack }
                NumberAnimation { from: 1.0; to: 0.8; duration: 600; easing.type: Easing.InOutQuad }
            }
        }
        Label {
            objectName: "uploadSuccessText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Zählerdatei erfolgreich hochgeladen!"
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }
    }

    footer: DialogButtonBox {
        Button {
            id: okButton

            objectName: "uploadSuccessOk"
            text: "Ok"
            Material.foreground: Globals.whiteColor
            background: Rectangle {
                implicitWidth: 88
                implicitHeight: 40
                radius: 4
                color: okButton.down ? Qt.darker(Globals.greenColor, 1.15) : Globals.greenColor
            }
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }
}
