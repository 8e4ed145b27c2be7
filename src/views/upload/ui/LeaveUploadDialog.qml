import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// "Upload abbrechen?": asked when step 2 is to be left while its upload runs. Staying is
// the default; "Upload abbrechen" stops the upload and leaves.
Dialog {
    id: dialog

    property real screenWidth: 360
    // The whole file went out already: the service may keep it.
    property bool afterLastByte: false

    objectName: "leaveUploadDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 420)
    modal: true
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    title: "Upload abbrechen?"
    onOpened: stayButton.forceActiveFocus()

    Label {
        objectName: "leaveUploadText"
        width: Math.min(dialog.screenWidth - 32, 420) - dialog.leftPadding - dialog.rightPadding
        text: dialog.afterLastByte
              ? "Die Datei ist schon übertragen; der Dienst verarbeitet sie gerade. Wenn Sie jetzt gehen, erfahren Sie nicht, ob er sie angenommen hat."
              : "Der Upload läuft noch. Wenn Sie die Seite verlassen, wird er abgebrochen und auf dem Server bleibt alles, wie es war."
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            id: stayButton

            objectName: "leaveUploadStay"
            text: "Weiter hochladen"
            flat: true
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        Button {
            objectName: "leaveUploadCancel"
            text: "Upload abbrechen"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }
}
