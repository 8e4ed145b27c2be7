import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// A property with a box data point: "LS-Nr." with its number, a divider, the street,
// postcode and town; beside it "Hochladen", enabled only while a file is ready.
ListCard {
    id: card

    property string nr
    property string strasse
    property string plzOrt
    property bool uploadEnabled: false
    readonly property color textColor: ThemeBloc.text

    signal uploadRequested()

    implicitHeight: Math.max(texts.implicitHeight, uploadButton.implicitHeight) + 24
    Accessible.role: Accessible.Grouping
    Accessible.name: "Liegenschaft " + nr

    RowLayout {
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12

        Column {
            id: texts

            Layout.fillWidth: true
            spacing: 4

            Label {
                objectName: "boxPropertyNr"
                width: parent.width
                text: "LS-Nr. " + card.nr
                font.pixelSize: 16
                font.bold: true
                color: card.textColor
            }
            Rectangle {
                width: parent.width
                height: 1
                color: ThemeBloc.divider
            }
            CardText {
                width: parent.width
                text: card.strasse
                color: card.textColor
            }
            CardText {
                width: parent.width
                text: card.plzOrt
                color: card.textColor
            }
        }

        Button {
            id: uploadButton

            objectName: "hochladenButton" + card.nr
            enabled: card.uploadEnabled
            text: "Hochladen"
            Accessible.name: "Hochladen zu Liegenschaft " + card.nr
            contentItem: RowLayout {
                spacing: 6
                FontIcon {
                    family: IconFonts.community
                    codePoint: 0xFB8C // upload
                    color: uploadButton.enabled ? ThemeBloc.accent : Globals.borderDark
                }
                Label {
                    text: "Hochladen"
                    color: uploadButton.enabled ? ThemeBloc.accent : uploadButton.Material.hintTextColor
                }
            }
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: card.uploadRequested()
        }
    }
}
