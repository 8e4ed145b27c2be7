import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// Explains before a take-over that it is meant to happen once, at the end of the
// property's reading. The confirm button starts the take-over and closes at once.
Dialog {
    id: dialog

    property UebernahmeState uebernahme
    property real screenWidth: 360
    readonly property int buttonSize: Platform.isMobile ? 14 : 16

    objectName: "uebernahmeDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 480)
    modal: true
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }

    Column {
        width: dialog.availableWidth
        spacing: 12

        Label {
            objectName: "uebernahmeDialogText"
            width: parent.width
            text: "Die Ablesewerte können einmalig am Ende der Ablesung der Liegenschaft übernommen werden."
            wrapMode: Text.Wrap
            font.pixelSize: 16
        }

        CheckBox {
            objectName: "infoNichtMehrAnzeigen"
            text: "Info nicht mehr anzeigen"
            checked: dialog.uebernahme ? dialog.uebernahme.dialogOff : false
            Accessible.name: text
            onToggled: {
                const off = checked
                checked = Qt.binding(() => dialog.uebernahme.dialogOff)
                dialog.uebernahme.setDialogOffChoice(off)
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "uebernahmeAbbrechen"
            text: "Abbrechen"
            flat: true
            font.pixelSize: dialog.buttonSize
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        Button {
            objectName: "uebernahmeBestaetigen"
            text: Platform.isDesktop ? "Jetzt Zählerwerte übernehmen" : "Übernehmen"
            flat: true
            font.pixelSize: dialog.buttonSize
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }

    onAccepted: uebernahme.takeOver()
}
