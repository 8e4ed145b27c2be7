import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// The question about the SFTP server's key, asked before the password is sent. On first
// contact it shows the key's fingerprint and lets the user trust it; on a changed key it
// shows the recorded and the new fingerprint, warns, and refuses unless the user
// explicitly trusts the new key.
Dialog {
    id: dialog

    property real screenWidth: 360
    property string question // "new" or "changed"
    property string serverName
    property string presentedFingerprint
    property string recordedFingerprint
    readonly property bool changedKey: question === "changed"

    objectName: "hostKeyDialog"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 520)
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    title: changedKey ? "Achtung: Schlüssel des Servers geändert!" : "Unbekannter Server"
    // The warning's title is long for a phone: it wraps instead of losing its end.
    header: Label {
        objectName: "hostKeyTitle"
        text: dialog.title
        wrapMode: Text.Wrap
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
    }
    onOpened: refuseButton.forceActiveFocus()

    Column {
        width: Math.min(dialog.screenWidth - 32, 520) - dialog.leftPadding - dialog.rightPadding
        spacing: 12

        Label {
            objectName: "hostKeyText"
            width: parent.width
            text: dialog.changedKey
                  ? "Der Server " + dialog.serverName + " zeigt einen anderen Schlüssel als bei der letzten Verbindung. Das kann bedeuten, dass sich jemand als dieser Server ausgibt, um das Passwort abzufangen. Vertrauen Sie dem neuen Schlüssel nur, wenn der Betreiber des Servers Ihnen den neuen Fingerabdruck bestätigt hat."
                  : "Mit dem Server " + dialog.serverName + " wurde noch keine Verbindung aufgebaut. Prüfen Sie den Fingerabdruck seines Schlüssels, bevor das Passwort gesendet wird."
            wrapMode: Text.Wrap
            color: dialog.changedKey ? "#D32F2F" : dialog.Material.foreground
        }
        Label {
            objectName: "hostKeyRecordedFingerprint"
            visible: dialog.changedKey
            width: parent.width
            text: "Bisheriger Schlüssel: " + dialog.recordedFingerprint
            wrapMode: Text.WrapAnywhere
            font.family: "monospace"
        }
        Label {
            objectName: "hostKeyPresentedFingerprint"
            width: parent.width
            text: (dialog.changedKey ? "Neuer Schlüssel: " : "Schlüssel: ") + dialog.presentedFingerprint
            wrapMode: Text.WrapAnywhere
            font.family: "monospace"
        }
    }

    footer: DialogButtonBox {
        Button {
            id: refuseButton

            objectName: "hostKeyRefuse"
            text: "Abbrechen"
            flat: true
            Accessible.name: "Verbindung abbrechen"
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        Button {
            objectName: "hostKeyTrust"
            text: dialog.changedKey ? "Neuem Schlüssel vertrauen" : "Vertrauen und hochladen"
            flat: true
            Material.foreground: dialog.changedKey ? "#D32F2F" : dialog.Material.accent
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }
}
