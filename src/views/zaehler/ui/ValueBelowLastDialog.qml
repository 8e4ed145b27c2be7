import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// Asks before a value below the meter's last reading is saved: the meter may have
// been exchanged, or the value may be mistyped.
Dialog {
    id: dialog

    property real screenWidth: 360

    objectName: "valueBelowLastDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 420)
    modal: true
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    title: "Wert prüfen"

    Label {
        objectName: "valueBelowLastText"
        // From the screen's width, not from the dialog's own layout, which would loop
        // when the window is resized.
        width: Math.min(dialog.screenWidth - 32, 420) - dialog.leftPadding - dialog.rightPadding
        text: "Der Wert ist kleiner als der letzte Zählerwert. Wurde der Zähler getauscht? Wert trotzdem speichern?"
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button {
            objectName: "valueBelowLastCancel"
            text: "Abbrechen"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        Button {
            objectName: "valueBelowLastSave"
            text: "Speichern"
            flat: true
            Accessible.name: "Trotzdem speichern"
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }
}
