import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// Tells the user that the installed version is too old. Only "Updaten" closes it.
Dialog {
    id: dialog

    property string installedVersion
    // The width of the screen that shows it.
    property real screenWidth: 360

    signal updateChosen()

    objectName: "updateDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 48, 420)
    modal: true
    closePolicy: Popup.NoAutoClose
    title: "Neues Update Verfügbar"
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }

    Label {
        objectName: "updateDialogText"
        width: dialog.availableWidth
        text: "Die installierte Version " + dialog.installedVersion
              + " der App ist veraltet. Bitte führen Sie ein Update durch!"
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: updateButton.implicitHeight + 16

        Button {
            id: updateButton

            objectName: "updateButton"
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "Updaten"
            flat: true
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: {
                dialog.close()
                dialog.updateChosen()
            }
        }
    }

    onOpened: updateButton.forceActiveFocus()
}
