import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

ApplicationWindow {
    width: 600
    height: 800
    title: "Minimal"
    Material.theme: Material.Dark
    Material.primary: Material.Blue

    ColumnLayout {
        anchors.centerIn: parent
        width: 320
        spacing: 12

        Label {
            text: "Anmelden"
            font.pixelSize: 20
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Nutzername oder Pin"
        }
        TextField {
            Layout.fillWidth: true
            placeholderText: "Passwort"
            echoMode: TextInput.Password
        }
        CheckBox {
            text: "Login speichern"
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                text: "QR-Login"
            }
            Button {
                text: "Anmelden"
                highlighted: true
            }
        }
    }
}
