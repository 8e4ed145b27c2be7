import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The boxes a scan found, in two sortable columns: the signal level ("Pegel") and
// the advertised name, which for a box is its serial number ("Seriennummer").
// A tap on a header sorts by its column (a second tap reverses); the sort holds
// until the next scan result arrives. Tapping a row chooses that device.
ColumnLayout {
    id: table

    // Each {deviceId, name, rssi}.
    property var results: []
    // The sort state; before any tap, and again with every new result, the rows are
    // unsorted and no header shows an arrow (the first column is marked, descending,
    // so that a first tap on it sorts ascending).
    readonly property QtObject sortState: QtObject {
        property int sortColumn: 0
        property bool sortAscending: false
        property bool sorted: false

        function sortBy(column) {
            sortAscending = column === sortColumn ? !sortAscending : true
            sortColumn = column
            sorted = true
        }
    }
    readonly property var shownResults: {
        const rows = results.slice()
        if (!sortState.sorted)
            return rows
        const column = sortState.sortColumn
        const direction = sortState.sortAscending ? 1 : -1
        rows.sort((a, b) => {
            if (column === 0)
                return (a.rssi - b.rssi) * direction
            // Code-unit order, as the names are compared as texts.
            return (a.name < b.name ? -1 : a.name > b.name ? 1 : 0) * direction
        })
        return rows
    }

    signal deviceChosen(string deviceId)

    objectName: "bleDataTable"
    spacing: 0
    onResultsChanged: {
        sortState.sorted = false
        sortState.sortColumn = 0
        sortState.sortAscending = false
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 0

        SortHeaderCell {
            objectName: "sortPegel"
            Layout.preferredWidth: 100
            title: "Pegel"
            tooltip: "Signalpegel"
            column: 0
            rows: table.sortState
        }
        SortHeaderCell {
            objectName: "sortSeriennummer"
            Layout.fillWidth: true
            title: "Seriennummer"
            tooltip: "Tessariabox Seriennummer"
            column: 1
            rows: table.sortState
        }
    }

    Repeater {
        model: table.shownResults

        AbstractButton {
            id: resultRow

            required property var modelData

            objectName: "bleResult_" + modelData.name
            Layout.fillWidth: true
            implicitHeight: 56
            Accessible.name: modelData.name
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            // The rows lie in the table itself.
            onClicked: (parent as BleDataTableView).deviceChosen(modelData.deviceId)

            background: Rectangle {
                color: resultRow.down ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
                border.width: resultRow.visualFocus ? 2 : 0
                border.color: ThemeBloc.accent
            }

            contentItem: RowLayout {
                spacing: 0

                Label {
                    objectName: "pegelCell"
                    Layout.preferredWidth: 100
                    leftPadding: 8
                    text: resultRow.modelData.name.length < 2 ? "" : String(Math.round(resultRow.modelData.rssi))
                    font.pixelSize: 16
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Label {
                        Layout.fillWidth: true
                        leftPadding: 8
                        text: resultRow.modelData.name
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        leftPadding: 8
                        text: resultRow.modelData.deviceId
                        font.pixelSize: 11
                        opacity: 0.7
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
