import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// A menu card of the given height: an icon and a bold label centred in one row;
// with an empty label the icon stands alone. White in the light theme, dark in the dark
// one, lifted by a slight shadow (drawn plainly, so that every renderer shows it).
AbstractButton {
    id: card

    property string label
    property int iconCodePoint
    property string iconFamily: IconFonts.material
    property int cardHeight: 80

    objectName: "settingsCard"
    implicitWidth: contentItem.implicitWidth + leftPadding + rightPadding
    implicitHeight: cardHeight
    padding: 12
    Material.foreground: ThemeBloc.text
    Accessible.name: label
    // Enter activates a card as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        readonly property color cardColor: ThemeBloc.surface

        radius: 4
        color: card.down ? Qt.darker(cardColor, 1.15) : cardColor
        // The keyboard focus shows as a border in the accent colour.
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? ThemeBloc.accent : ThemeBloc.divider

        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: parent.radius
            color: "#33000000"
        }
    }

    contentItem: RowLayout {
        spacing: 12

        Item { Layout.fillWidth: true }
        FontIcon {
            codePoint: card.iconCodePoint
            family: card.iconFamily
            color: card.Material.foreground
        }
        Label {
            visible: card.label !== ""
            text: card.label
            font.pixelSize: 16
            font.bold: true
            color: card.Material.foreground
            elide: Text.ElideRight
            Layout.maximumWidth: card.availableWidth - 48
        }
        Item { Layout.fillWidth: true }
    }
}
