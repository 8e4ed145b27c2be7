import QtQuick
import QtQuick.Controls
import Tessaria

// Tells the user that the installed version is too old. Only "Updaten" closes it.
Dialog {
    id: dialog

    property string installedVersion

    signal updateChosen()

    objectName: "updateDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 420)
    modal: true
    closePolicy: Popup.NoAutoClose
    title: "Neues Update Verfügbar"

    Label {
        objectName: "updateDialogText"
        width: dialog.availableWidth
        text: "Die installierte Version " + dialog.installedVersion
              + " der App ist veraltet. Bitte führen Sie ein Update durch!"
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            id: updateButton

            objectName: "updateButton"
            text: "Updaten"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }

    onAccepted: updateChosen()
    onOpened: updateButton.forceActiveFocus()
}
