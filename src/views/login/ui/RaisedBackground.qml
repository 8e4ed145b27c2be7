import QtQuick

// A rounded surface with a soft shadow below it, drawn with plain rectangles so
// that it looks the same on every renderer.
Item {
    id: surface

    property color color
    property real radius: 4
    // How far the surface seems to float.
    property int elevation: 2

    Repeater {
        model: surface.elevation

        Rectangle {
            required property int index

            anchors.fill: parent
            anchors.topMargin: index
            anchors.bottomMargin: -(index + 1)
            anchors.leftMargin: -index / 2
            anchors.rightMargin: -index / 2
            radius: (parent as RaisedBackground).radius + index
            color: Qt.rgba(0, 0, 0, 0.12 / (index + 1))
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: surface.radius
        color: surface.color
    }
}
