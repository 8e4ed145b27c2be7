import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// A tab of the device screen: its content in a column at most 800 wide that
// scrolls as a whole and reloads when pulled down past its top.
Flickable {
    id: tab

    default property alias content: column.data

    signal refreshRequested()

    contentHeight: column.height + 96
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    ScrollBar.vertical: ScrollBar {}
    onDragEnded: {
        if (verticalOvershoot <= -70)
            refreshRequested()
    }

    ColumnLayout {
        id: column

        x: (parent.width - width) / 2
        y: 12
        width: Math.min(tab.width - 24, 800)
        spacing: 10
    }
}
