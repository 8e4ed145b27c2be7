import QtQuick
import QtQuick.Controls
import Tessaria

// The apartment table: number, position and current occupant, each column sortable
// by a tap on its header. Rows of apartments whose meters are all read are drawn on
// the completed colour; a second line tells how many of the apartment's meters are
// read, once its meter list is cached.
RefreshableListView {
    id: table

    // The loaded list (a WohnungListModel, with its sort state).
    property WohnungListModel rows

    signal apartmentChosen(int row)

    objectName: "wohnungTable"
    model: rows
    Accessible.role: Accessible.Table
    Accessible.name: "Wohnungen"

    header: TableHeaderRow {
        id: headerRow

        width: table.width

        SortHeaderCell {
            objectName: "wohnungHeaderNr"
            width: headerRow.cellsWidth * 0.2
            title: "Nr."
            tooltip: "Laufende Nr. der Wohnung"
            column: 0
            rows: table.rows
        }
        SortHeaderCell {
            objectName: "wohnungHeaderLage"
            width: headerRow.cellsWidth * 0.35
            title: "Lage"
            tooltip: "Lage der Wohnung im Haus"
            column: 1
            rows: table.rows
        }
        SortHeaderCell {
            objectName: "wohnungHeaderNutzer"
            width: headerRow.cellsWidth * 0.45
            title: "Aktueller Nutzer"
            tooltip: "Aktueller Nutzer der Wohnung"
            column: 2
            rows: table.rows
        }
    }

    delegate: RecordRow {
        id: row

        required property int index
        required property string nr
        required property string lage
        required property string nutzer
        required property bool completed
        required property string progress

        objectName: "wohnungRow" + index
        complete: completed
        width: ListView.view.width
        Accessible.name: "Wohnung " + nr + ", " + lage + ", " + nutzer + (progress !== "" ? ", " + progress : "")
        onClicked: table.apartmentChosen(index)

        contentItem: Item {
            readonly property real cellsHeight: Math.max(nrCell.implicitHeight, lageCell.implicitHeight,
                                                         nutzerCell.implicitHeight)

            implicitHeight: cellsHeight + (row.progress !== "" ? progressText.implicitHeight : 0)

            CardText {
                id: nrCell

                objectName: "wohnungCellNr"
                width: parent.width * 0.2
                text: row.nr
                color: row.textColor
            }
            CardText {
                id: lageCell

                objectName: "wohnungCellLage"
                x: parent.width * 0.2
                width: parent.width * 0.35
                text: row.lage
                color: row.textColor
            }
            CardText {
                id: nutzerCell

                objectName: "wohnungCellNutzer"
                x: parent.width * 0.55
                width: parent.width * 0.45
                text: row.nutzer
                color: row.textColor
            }
            CardText {
                id: progressText

                objectName: "wohnungProgress" + row.index
                x: parent.width * 0.2
                y: parent.cellsHeight
                width: parent.width * 0.8
                visible: row.progress !== ""
                text: row.progress
                font.bold: true
                color: row.textColor
            }
        }
    }
}
