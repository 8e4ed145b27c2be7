import QtQuick
import QtQuick.Controls
import Tessaria

// A list that reloads when pulled down past its top (pull-to-refresh), with a
// refresh icon in the gap while it is pulled. Delegates are reused, so long lists
// stay smooth. For the keyboard the list is one stop of the Tab chain: the arrow
// keys move through its rows, and the current row has the focus.
ListView {
    id: list

    // How far past its top the list must be pulled.
    property real refreshDistance: 70

    signal refreshRequested()

    clip: true
    reuseItems: true
    activeFocusOnTab: true
    boundsBehavior: Flickable.DragOverBounds
    ScrollBar.vertical: ScrollBar {}

    onDragEnded: {
        if (verticalOvershoot <= -refreshDistance)
            refreshRequested()
    }

    FontIcon {
        objectName: "pullToRefreshIcon"
        parent: list
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.max(4, -list.verticalOvershoot / 2 - height / 2)
        visible: list.verticalOvershoot < -8
        opacity: Math.min(1, -list.verticalOvershoot / list.refreshDistance)
        rotation: -list.verticalOvershoot * 3
        codePoint: 0xe5d5 // refresh
        color: ThemeBloc.accent
    }
}
