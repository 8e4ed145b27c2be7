import QtQuick
import QtQuick.Shapes
import Tessaria
import Tessaria.Bluetooth

// The progress ring of the scan view: a sweep from the top in the yellow accent
// over a faint white ring. A step runs linearly within a second; at start it
// fills from empty to full. With `animated` false it stands still (the picture
// for a box that is not connected).
Item {
    id: ring

    property bool animated: true
    // The share of the full turn shown, 0 to 1.
    property real value: animated ? 0 : 1

    function step(fromPercent, toPercent) {
        if (!animated)
            return
        sweep.stop()
        sweep.from = fromPercent / 100
        sweep.to = toPercent / 100
        sweep.start()
    }

    objectName: "searchProgressLoader"
    implicitWidth: 100
    implicitHeight: 100
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Fortschritt der Suche"
    Component.onCompleted: step(0, 100)

    NumberAnimation {
        id: sweep

        target: ring
        property: "value"
        duration: 1000
        easing.type: Easing.Linear
    }

    Shape {
        anchors.fill: parent

        ShapePath {
            strokeColor: Qt.rgba(1, 1, 1, 10 / 255)
            strokeWidth: 8
            fillColor: "transparent"

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 4
                radiusY: ring.height / 2 - 4
                startAngle: -90
                sweepAngle: 359.99
            }
        }

        ShapePath {
            strokeColor: Globals.yellowColor
            strokeWidth: 8
            fillColor: "transparent"
            capStyle: ShapePath.FlatCap

            PathAngleArc {
                centerX: ring.width / 2
                centerY: ring.height / 2
                radiusX: ring.width / 2 - 4
                radiusY: ring.height / 2 - 4
                startAngle: -90
                sweepAngle: Math.min(ring.value, 0.99999) * 360
            }
        }
    }
}
