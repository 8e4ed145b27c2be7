import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The chosen file in one row, 55 high: its kind icon (community Material Design
// Icons, none for unknown kinds), its name cut at the edge and, when `removable`,
// the red delete button.
ListCard {
    id: card

    property string fileName
    property int iconCodePoint
    property bool removable: false
    readonly property color textColor: ThemeBloc.text

    signal removeRequested()

    implicitHeight: 55
    Accessible.role: Accessible.Grouping
    Accessible.name: "Datei " + fileName

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 12

        FontIcon {
            objectName: "fileKindIcon"
            Layout.preferredWidth: 32
            visible: card.iconCodePoint !== 0
            family: IconFonts.community
            codePoint: card.iconCodePoint
            size: 30
            color: ThemeBloc.accent
        }

        Label {
            objectName: "fileNameText"
            Layout.fillWidth: true
            text: card.fileName
            elide: Text.ElideMiddle
            font.pixelSize: 16
            color: card.textColor
        }

        ToolButton {
            objectName: "removeFileButton"
            visible: card.removable
            Accessible.name: "Datei entfernen"
            contentItem: FontIcon {
                codePoint: 0xe872 // delete
                color: "#D32F2F" // red
            }
            onClicked: card.removeRequested()
        }
    }
}
