import QtQuick
import Tessaria
import Tessaria.Bluetooth

// The installation list of the device screen: the montage list in its groups,
// the waiting meters on top and the meters found only by the scan at the bottom.
// Only the rows on screen are made, so that a box with thousands of meters opens
// as fast as one with a few. Pulled down past its top it asks for a refresh.
RefreshableListView {
    id: list

    property alias deviceId: listState.deviceId
    readonly property MontageListState montageState: listState

    objectName: "buildZaehlerTabMontage"
    spacing: 4
    // A row's note field keeps what is typed into it: rows are not handed to other meters.
    reuseItems: false
    model: listState.rows

    MontageListState {
        id: listState
    }

    delegate: MontageRow {
        // The view is a BuildZaehlerTabMontage; held untyped, as a file cannot name its own type here.
        readonly property var montage: ListView.view

        x: montage ? (montage.width - width) / 2 : 0
        width: montage ? Math.min(montage.width - 24, 800) : implicitWidth
        listState: montage ? montage.montageState : null
    }
}
