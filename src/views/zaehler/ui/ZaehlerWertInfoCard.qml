import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The identity of the meter at `position` of `meters`: number and running number on
// the left, type and room on the right. Missing values show as "---".
Rectangle {
    id: card

    property var meters: []
    property int position: 0
    readonly property var meter: meters[position] || ({})
    // Only the card of the current page carries the objectNames.
    property bool named: true

    function shown(value) {
        return value === undefined || value === null || value === "" ? "---" : String(value)
    }

    objectName: card.named ? "zaehlerWertInfoCard" : ""
    implicitHeight: 70
    radius: 10
    color: Theme.cardBackground
    border.width: 1
    border.color: Theme.cardBorder
    Accessible.role: Accessible.StaticText
    Accessible.name: "Zähler-Nr. " + shown(meter.zNr) + ", Lfd.Nr. " + shown(meter.nr)
                     + ", Typ " + shown(meter.typ) + ", Raum " + shown(meter.raum)

    GridLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        columns: 5
        rowSpacing: 4
        columnSpacing: 6

        Label { text: "Zähler-Nr. :"; font.pixelSize: 14 }
        Label {
            objectName: card.named ? "infoZNr" : ""
            text: card.shown(card.meter.zNr)
            font.pixelSize: 14
            font.bold: true
            elide: Text.ElideRight
            Layout.maximumWidth: card.width / 3
        }
        Item { Layout.fillWidth: true }
        Label { text: "Typ :"; font.pixelSize: 14; Layout.alignment: Qt.AlignRight }
        Label {
            objectName: card.named ? "infoTyp" : ""
            text: card.shown(card.meter.typ)
            font.pixelSize: 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            Layout.maximumWidth: card.width / 3
            Layout.alignment: Qt.AlignRight
        }

        Label { text: "Lfd.Nr. :"; font.pixelSize: 14 }
        Label {
            objectName: card.named ? "infoNr" : ""
            text: card.shown(card.meter.nr)
            font.pixelSize: 14
        }
        Item { Layout.fillWidth: true }
        Label { text: "Raum :"; font.pixelSize: 14; Layout.alignment: Qt.AlignRight }
        Label {
            objectName: card.named ? "infoRaum" : ""
            text: card.shown(card.meter.raum)
            font.pixelSize: 14
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            Layout.maximumWidth: card.width / 3
            Layout.alignment: Qt.AlignRight
        }
    }
}
