import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// Asks before a value is saved that rises far above what the meter's history lets one
// expect: most likely a slip of a digit or of the comma. "Korrigieren", the choice
// that Return and Escape take, goes back to the value field.
Dialog {
    id: dialog

    property real screenWidth: 360
    // The question's text, with the expected and the entered value.
    property string question

    objectName: "highConsumptionDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 420)
    modal: true
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    title: "Ungewöhnlich hoher Verbrauch"

    onOpened: correctButton.forceActiveFocus()

    Label {
        objectName: "highConsumptionText"
        // From the screen's width, not from the dialog's own layout, which would loop
        // when the window is resized.
        width: Math.min(dialog.screenWidth - 32, 420) - dialog.leftPadding - dialog.rightPadding
        text: dialog.question
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            id: correctButton

            objectName: "highConsumptionCorrect"
            text: "Korrigieren"
            flat: true
            Accessible.name: "Korrigieren"
            Accessible.description: "Zurück zum Wert, ohne zu speichern"
            DialogButtonBox.buttonRole: DialogRole.Reject
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
        Button {
            objectName: "highConsumptionSave"
            text: "Trotzdem speichern"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
        }
    }
}
