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

    // What the right block's values may take: the width the left block (its widest
    // label and value as shown) and the right labels leave.
    readonly property real rightValueWidth: Math.max(0, grid.width - zNrLabel.implicitWidth
                                                        - Math.max(Math.min(zNrValue.implicitWidth, grid.width * 0.4), nrValue.implicitWidth)
                                                        - raumLabel.implicitWidth - 4 * grid.columnSpacing)

    function shown(value) {
        return value === undefined || value === null || value === "" ? "---" : String(value)
    }

    objectName: card.named ? "zaehlerWertInfoCard" : ""
    implicitHeight: 70
    radius: 10
    color: ThemeBloc.surface
    border.width: 1
    border.color: ThemeBloc.divider
    Accessible.role: Accessible.StaticText
    Accessible.name: "Zähler-Nr. " + shown(meter.zNr) + ", Lfd.Nr. " + shown(meter.nr)
                     + ", Typ " + shown(meter.typ) + ", Raum " + shown(meter.raum)

    // Two blocks of label and value: number and running number on the left, type and
    // room at the end. Each value stands right after its label. The type takes the
    // room the left block leaves ("Heizkostenverteiler" whole on a phone); the meter
    // number gives way first, beyond 40 % of the card.
    GridLayout {
        id: grid

        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        columns: 5
        rowSpacing: 4
        columnSpacing: 6

        Label { id: zNrLabel; text: "Zähler-Nr. :"; font.pixelSize: 14 }
        Label {
            id: zNrValue

            objectName: card.named ? "infoZNr" : ""
            text: card.shown(card.meter.zNr)
            font.pixelSize: 14
            font.bold: true
            elide: Text.ElideRight
            Layout.maximumWidth: grid.width * 0.4
        }
        Item { Layout.fillWidth: true }
        Label { text: "Typ :"; font.pixelSize: 14 }
        Label {
            objectName: card.named ? "infoTyp" : ""
            text: card.shown(card.meter.typ)
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.maximumWidth: card.rightValueWidth
        }

        Label { text: "Lfd.Nr. :"; font.pixelSize: 14 }
        Label {
            id: nrValue

            objectName: card.named ? "infoNr" : ""
            text: card.shown(card.meter.nr)
            font.pixelSize: 14
        }
        Item { Layout.fillWidth: true }
        Label {
            id: raumLabel

            objectName: card.named ? "infoRaumLabel" : ""
            text: "Raum :"
            font.pixelSize: 14
        }
        Label {
            objectName: card.named ? "infoRaum" : ""
            text: card.shown(card.meter.raum)
            font.pixelSize: 14
            elide: Text.ElideRight
            Layout.maximumWidth: card.rightValueWidth
        }
    }
}
