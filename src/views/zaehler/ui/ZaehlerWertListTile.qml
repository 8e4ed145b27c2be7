import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// One reading of the history: its date and its value rounded to three decimals,
// in the shortest form with a decimal comma (a whole number keeps one decimal: 12,0).
Rectangle {
    id: tile

    property string date
    property real value

    function valueText(number) {
        let text = String(Globals.toPrecision(number))
        if (!text.includes(".") && !text.includes("e"))
            text += ".0"
        return text.replace(".", ",")
    }

    implicitHeight: 40
    color: ThemeBloc.surface

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item { Layout.fillWidth: true }
        Label {
            text: tile.date
            font.pixelSize: 15
            Layout.preferredWidth: tile.width / 3
            horizontalAlignment: Text.AlignHCenter
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "zwValue_" + tile.date
            text: tile.valueText(tile.value)
            font.pixelSize: 15
            Layout.preferredWidth: tile.width / 3
            horizontalAlignment: Text.AlignHCenter
        }
        Item { Layout.fillWidth: true }
    }
}
