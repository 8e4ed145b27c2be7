import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// One column header of a sortable table: the title in bold at size 16 in the accent
// colour, its tooltip, and the sort indicator once the rows are sorted by this column
// (rows in the order of the answer show none). A tap sorts the table's rows by this
// column. The title starts at the cell's left edge, over the text of the column's cells.
AbstractButton {
    id: cell

    property string title
    property string tooltip
    property int column
    // The table's rows (a SortableListModel), which also hold the sort state.
    property var rows
    readonly property bool sorted: rows ? rows.sorted && rows.sortColumn === column : false

    implicitHeight: 48
    leftPadding: 0
    rightPadding: 8
    hoverEnabled: true
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: title
    Accessible.description: tooltip
    ToolTip.text: tooltip
    ToolTip.visible: hovered || pressed
    ToolTip.delay: 600
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: rows.sortBy(column)

    contentItem: RowLayout {
        spacing: 4

        Label {
            objectName: cell.objectName + "Title"
            text: cell.title
            font.pixelSize: 16
            font.bold: true
            color: ThemeBloc.accent
            elide: Text.ElideRight
            Layout.maximumWidth: cell.availableWidth - (cell.sorted ? 22 : 0)
        }
        FontIcon {
            objectName: cell.objectName + "Indicator"
            visible: cell.sorted
            size: 18
            codePoint: cell.rows && cell.rows.sortAscending ? 0xe5d8 : 0xe5db // arrow_upward, arrow_downward
            color: ThemeBloc.accent
        }
        Item { Layout.fillWidth: true }
    }
}
