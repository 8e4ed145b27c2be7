import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// One reading of the history: its date and its value rounded to three decimals,
// in the shortest form with a decimal comma (a whole number keeps one decimal: 12,0),
// and, while its change is not confirmed by the service, "wartet" or "abgelehnt" with
// the service's reason.
Rectangle {
    id: tile

    property string date
    property real value
    property string mark
    property string message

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

    Label {
        objectName: "zwMark_" + tile.date
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, tile.width / 4)
        visible: tile.mark !== ""
        text: tile.mark === "abgelehnt" && tile.message !== "" ? "abgelehnt: " + tile.message : tile.mark
        elide: Text.ElideRight
        font.pixelSize: 11
        font.italic: true
        color: tile.mark === "abgelehnt" ? "#E53935" : ThemeBloc.muted
        Accessible.name: text
    }
}
