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

        // The header lies in the table's content item; it is made in a component of its
        // own, which sees nothing of the table by its id.
        readonly property WohnungTableView table: parent ? parent.parent as WohnungTableView : null

        width: table?.width ?? 0

        SortHeaderCell {
            objectName: "wohnungHeaderNr"
            width: headerRow.cellsWidth * 0.2
            title: "Nr."
            tooltip: "Laufende Nr. der Wohnung"
            column: 0
            rows: headerRow.table?.rows ?? null
        }
        SortHeaderCell {
            objectName: "wohnungHeaderLage"
            width: headerRow.cellsWidth * 0.35
            title: "Lage"
            tooltip: "Lage der Wohnung im Haus"
            column: 1
            rows: headerRow.table?.rows ?? null
        }
        SortHeaderCell {
            objectName: "wohnungHeaderNutzer"
            width: headerRow.cellsWidth * 0.45
            title: "Aktueller Nutzer"
            tooltip: "Aktueller Nutzer der Wohnung"
            column: 2
            rows: headerRow.table?.rows ?? null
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
        onClicked: (row.ListView.view as WohnungTableView).apartmentChosen(index)

        // No id stands inside a control's contentItem: the cells are read as its children,
        // the three columns and then the progress line.
        contentItem: Item {
            readonly property real cellsHeight: Math.max(children[0].implicitHeight, children[1].implicitHeight,
                                                         children[2].implicitHeight)

            implicitHeight: cellsHeight + (row.progress !== "" ? children[3].implicitHeight : 0)

            CardText {
                objectName: "wohnungCellNr"
                width: parent.width * 0.2
                text: row.nr
                color: row.textColor
            }
            CardText {
                objectName: "wohnungCellLage"
                x: parent.width * 0.2
                width: parent.width * 0.35
                text: row.lage
                color: row.textColor
            }
            CardText {
                objectName: "wohnungCellNutzer"
                x: parent.width * 0.55
                width: parent.width * 0.45
                text: row.nutzer
                color: row.textColor
            }
            CardText {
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
