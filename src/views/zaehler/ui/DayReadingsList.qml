import QtQuick
import Tessaria

// The logged readings of one day, newest first: time, meter and value, property and
// apartment, state (a refusal with the service's message). A tap opens the meter.
RefreshableListView {
    id: list

    property DayReadingsModel rows

    signal readingChosen(int row)

    objectName: "dayReadingsList"
    model: rows
    spacing: 4
    Accessible.role: Accessible.List
    Accessible.name: "Abgelesene Werte"

    delegate: RecordRow {
        id: row

        required property int index
        required property string time
        required property string propertyName
        required property string apartmentName
        required property string meterNumber
        required property string valueText
        required property string stateText
        required property string message
        required property bool refused

        readonly property string stateLine: refused && message !== "" ? stateText + ": " + message : stateText

        objectName: "dayReading" + index
        width: ListView.view.width
        Accessible.name: time + " Uhr, Zähler " + meterNumber + ", Wert " + valueText + ", " + stateLine + ", "
                         + propertyName + (apartmentName !== "" ? ", " + apartmentName : "")
        onClicked: (row.ListView.view as DayReadingsList).readingChosen(index)

        // No id stands inside a control's contentItem: the lines are read as its children.
        contentItem: Item {
            implicitHeight: children[0].implicitHeight + children[1].implicitHeight + children[2].implicitHeight

            CardText {
                width: parent.width
                text: row.time + "  ·  Zähler " + row.meterNumber + "  ·  " + row.valueText
                font.bold: true
                color: row.textColor
            }
            CardText {
                y: parent.children[0].implicitHeight
                width: parent.width
                text: row.propertyName + (row.apartmentName !== "" ? "  ·  " + row.apartmentName : "")
                wrapMode: Text.Wrap
                color: row.textColor
            }
            CardText {
                objectName: "dayReadingState" + row.index
                y: parent.children[0].implicitHeight + parent.children[1].implicitHeight
                width: parent.width
                text: row.stateLine
                wrapMode: Text.Wrap
                color: row.refused ? "#C62828" : row.textColor
            }
        }
    }
}
