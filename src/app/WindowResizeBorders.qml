import QtQuick

// The edges and corners by which the frameless window is resized.
Item {
    id: borders

    readonly property int grip: 5

    visible: Window.window !== null && Window.window.visibility !== Window.Maximized

    Repeater {
        // The corners come last, so that they lie above the edges.
        model: [Qt.LeftEdge, Qt.RightEdge, Qt.TopEdge, Qt.BottomEdge,
                Qt.LeftEdge | Qt.TopEdge, Qt.RightEdge | Qt.TopEdge,
                Qt.LeftEdge | Qt.BottomEdge, Qt.RightEdge | Qt.BottomEdge]

        // Lies in the borders item itself, its parent.
        MouseArea {
            required property int modelData
            readonly property int grip: (parent as WindowResizeBorders).grip
            readonly property bool horizontal: modelData & (Qt.LeftEdge | Qt.RightEdge)
            readonly property bool vertical: modelData & (Qt.TopEdge | Qt.BottomEdge)
            readonly property bool forwardDiagonal: modelData === (Qt.LeftEdge | Qt.TopEdge)
                                                    || modelData === (Qt.RightEdge | Qt.BottomEdge)

            objectName: "windowResizeBorder" + modelData
            x: modelData & Qt.RightEdge ? parent.width - grip : 0
            y: modelData & Qt.BottomEdge ? parent.height - grip : 0
            width: horizontal ? grip : parent.width
            height: vertical ? grip : parent.height
            cursorShape: horizontal && vertical ? (forwardDiagonal ? Qt.SizeFDiagCursor : Qt.SizeBDiagCursor)
                       : horizontal ? Qt.SizeHorCursor : Qt.SizeVerCursor
            Accessible.ignored: true
            onPressed: Window.window.startSystemResize(modelData)
        }
    }
}
