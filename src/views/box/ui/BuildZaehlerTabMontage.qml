import QtQuick
import QtQuick.Layouts
import Tessaria

// The installation list of the device screen: the montage list in its groups,
// the waiting meters on top and the meters found only by the scan at the bottom.
// It does not scroll by itself; the tab does.
ColumnLayout {
    id: list

    property alias deviceId: listState.deviceId

    objectName: "buildZaehlerTabMontage"
    spacing: 4

    MontageListState {
        id: listState
    }

    Repeater {
        model: listState.rows

        MontageRow {
            Layout.fillWidth: true
            listState: listState
        }
    }
}
