import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// Tells why a property's data point cannot be reached: "Upload nicht möglich!" with the
// service's answer; "Ok" closes it.
Dialog {
    id: dialog

    property string message
    property real screenWidth: 360

    objectName: "uploadInfoDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 480)
    modal: true
    // Drawn with plain rectangles, the same on every renderer.
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    title: "Upload nicht möglich!"

    Label {
        objectName: "uploadInfoText"
        width: dialog.availableWidth
        text: dialog.message
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }

    footer: DialogButtonBox {
        Button {
            objectName: "uploadInfoOk"
            text: "Ok"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }
}
