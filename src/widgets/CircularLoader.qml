import QtQuick
import QtQuick.Shapes
import Tessaria

// The loading indicator of lists and screens: horizontally centred, 80 below its top,
// a spinning green ring of stroke width 2.
Item {
    id: loader

    objectName: "circularLoader"
    implicitWidth: ring.width
    implicitHeight: 80 + ring.height
    Accessible.role: Accessible.ProgressBar
    Accessible.name: "Wird geladen"

    Shape {
        id: ring

        width: 36
        height: 36
        anchors.horizontalCenter: parent.horizontalCenter
        y: 80

        ShapePath {
            strokeColor: Theme.positive
            strokeWidth: 2
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: 18
                centerY: 18
                radiusX: 17
                radiusY: 17
                startAngle: 0
                sweepAngle: 270
            }
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1200
            loops: Animation.Infinite
            running: loader.visible
        }
    }
}
