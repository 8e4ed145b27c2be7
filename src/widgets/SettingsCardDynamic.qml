import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// A menu card of the given height: an icon and a bold label centred in one row;
// with an empty label the icon stands alone. White in the light theme, dark in the dark one.
Button {
    id: card

    property string label
    property int iconCodePoint
    property string iconFamily: IconFonts.material
    property int cardHeight: 80
    property bool lightTheme: Globals.themelight

    objectName: "settingsCard"
    implicitHeight: cardHeight
    topInset: 0
    bottomInset: 0
    padding: 12
    Material.elevation: 1
    Material.background: lightTheme ? Globals.whiteColor : Globals.darkColor
    Material.foreground: lightTheme ? Globals.blackColor : Globals.whiteColor
    Accessible.name: label
    // Enter activates a card as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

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
            font.capitalization: Font.MixedCase
            color: card.Material.foreground
            elide: Text.ElideRight
            Layout.maximumWidth: card.availableWidth - 48
        }
        Item { Layout.fillWidth: true }
    }
}
