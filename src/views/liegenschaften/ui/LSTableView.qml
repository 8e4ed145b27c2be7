import QtQuick
import QtQuick.Controls
import Tessaria

// The property table: the address and the number with the billing period, both
// columns sortable by a tap on their header. Rows of properties whose apartments are
// all read are drawn on the completed colour; a third line tells how many of the
// property's cached meters are read.
RefreshableListView {
    id: table

    // The loaded list (a LSListModel, with its sort state).
    property LSListModel rows

    signal propertyChosen(int row)

    objectName: "lsTable"
    model: rows
    Accessible.role: Accessible.Table
    Accessible.name: "Liegenschaften"

    header: TableHeaderRow {
        id: headerRow

        // The header lies in the table's content item; it is made in a component of its
        // own, which sees nothing of the table by its id.
        readonly property LSTableView table: parent ? parent.parent as LSTableView : null

        width: table?.width ?? 0

        SortHeaderCell {
            objectName: "lsHeaderAdresse"
            width: headerRow.cellsWidth * 0.55
            title: "Adresse"
            tooltip: "Adresse der Liegenschaften"
            column: 0
            rows: headerRow.table?.rows ?? null
        }
        SortHeaderCell {
            objectName: "lsHeaderNr"
            width: headerRow.cellsWidth * 0.45
            title: "LSNr, Zeitraum"
            tooltip: "Liegenschafts-Nr und Zeitraum"
            column: 1
            rows: headerRow.table?.rows ?? null
        }
    }

    delegate: RecordRow {
        id: row

        required property int index
        required property string strasse
        required property string plzOrt
        required property string nr
        required property string zeitraum
        required property bool completed
        required property string progress

        objectName: "lsRow" + index
        complete: completed
        width: ListView.view.width
        Accessible.name: strasse + ", " + nr + (progress !== "" ? ", " + progress : "")
        onClicked: (row.ListView.view as LSTableView).propertyChosen(index)

        // No id stands inside a control's contentItem: the cells are read as its children,
        // the two columns and then the progress line.
        contentItem: Item {
            readonly property real cellsHeight: Math.max(children[0].implicitHeight, children[1].implicitHeight)

            implicitHeight: cellsHeight + (row.progress !== "" ? children[2].implicitHeight : 0)

            CellLines {
                objectName: "lsCellAdresse"
                width: parent.width * 0.55
                first: row.strasse
                second: row.plzOrt
                color: row.textColor
            }
            CellLines {
                objectName: "lsCellNr"
                x: parent.width * 0.55
                width: parent.width * 0.45
                first: row.nr
                second: row.zeitraum
                color: row.textColor
            }
            CardText {
                objectName: "lsProgress" + row.index
                y: parent.cellsHeight
                width: parent.width
                visible: row.progress !== ""
                text: row.progress
                font.bold: true
                color: row.textColor
            }
        }
    }
}
