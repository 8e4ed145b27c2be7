import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tessaria

// A doughnut chart with a title, a scrollable legend on the left and a tooltip
// with the label of the segment under the pointer (on hover and on tap). Rows are
// {label, anzahl, color}; a row without a colour takes one of the default palette.
Item {
    id: chart

    property string title
    property var rows: []
    // The rows drawn: none while `rows` is not set.
    readonly property var shownRows: rows || []
    readonly property var segmentColors: ["#42A5F5", "#66BB6A", "#FFA726", "#AB47BC", "#EF5350", "#26C6DA", "#8D6E63",
        "#D4E157", "#EC407A", "#78909C"]
    readonly property real total: {
        let sum = 0
        for (const row of shownRows)
            sum += row.anzahl
        return sum
    }
    readonly property color textColor: ThemeBloc.text
    // The ring's radii, outside and inside.
    readonly property real outerRadius: Math.min(ring.width, ring.height) / 2
    readonly property real innerRadius: outerRadius * 0.55
    // The row under the pointer, or -1.
    property int hoveredRow: -1

    function colorOf(index) {
        const row = shownRows[index]
        return row && row.color !== undefined ? row.color : segmentColors[index % segmentColors.length]
    }

    // Where each row's segment starts, in degrees from the top, clockwise.
    function startAngle(index) {
        let before = 0
        for (let i = 0; i < index; ++i)
            before += shownRows[i].anzahl
        return total > 0 ? before / total * 360 - 90 : -90
    }

    function rowAt(x, y) {
        const dx = x - ring.width / 2
        const dy = y - ring.height / 2
        const distance = Math.sqrt(dx * dx + dy * dy)
        if (distance > outerRadius || distance < innerRadius || total <= 0)
            return -1
        let angle = Math.atan2(dy, dx) * 180 / Math.PI + 90
        if (angle < 0)
            angle += 360
        let end = 0
        for (let i = 0; i < shownRows.length; ++i) {
            end += shownRows[i].anzahl / total * 360
            if (angle < end)
                return i
        }
        return -1
    }

    onRowsChanged: hoveredRow = -1
    Accessible.role: Accessible.Chart
    Accessible.name: title

    Label {
        id: titleLabel

        objectName: chart.objectName + "Title"
        anchors.horizontalCenter: parent.horizontalCenter
        text: chart.title
        font.pixelSize: 16
        font.bold: true
        color: chart.textColor
    }

    ListView {
        id: legend

        objectName: chart.objectName + "Legend"
        anchors.left: parent.left
        anchors.top: titleLabel.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 8
        width: parent.width * 0.4
        clip: true
        model: chart.shownRows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: Row {
            id: legendRow

            required property var modelData
            required property int index
            // The legend lies in the chart.
            readonly property DoughnutChart chart: ListView.view.parent as DoughnutChart

            spacing: 6
            height: 22

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 12
                height: 12
                radius: 6
                color: legendRow.chart.colorOf(legendRow.index)
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                width: legendRow.ListView.view.width - 18
                text: legendRow.modelData.label
                font.pixelSize: 13
                elide: Text.ElideRight
                color: legendRow.chart.textColor
            }
        }
    }

    Item {
        id: ring

        anchors.left: legend.right
        anchors.right: parent.right
        anchors.top: titleLabel.bottom
        anchors.bottom: parent.bottom
        anchors.margins: 8

        Repeater {
            model: chart.shownRows

            Shape {
                id: segment

                required property var modelData
                required property int index
                // The segments fill the ring, which lies in the chart.
                readonly property DoughnutChart chart: parent.parent as DoughnutChart
                readonly property real sweep: chart.total > 0 ? modelData.anzahl / chart.total * 360 : 0
                readonly property real radius: (chart.outerRadius + chart.innerRadius) / 2

                anchors.fill: parent

                ShapePath {
                    strokeColor: segment.chart.colorOf(segment.index)
                    strokeWidth: (segment.chart.outerRadius - segment.chart.innerRadius)
                                 * (segment.chart.hoveredRow === segment.index ? 1.1 : 1)
                    fillColor: "transparent"
                    capStyle: ShapePath.FlatCap

                    PathAngleArc {
                        centerX: segment.width / 2
                        centerY: segment.height / 2
                        radiusX: segment.radius
                        radiusY: segment.radius
                        startAngle: segment.chart.startAngle(segment.index)
                        // A full circle drawn as 360 degrees closes on itself.
                        sweepAngle: Math.min(segment.sweep, 359.99)
                    }
                }
            }
        }

        MouseArea {
            id: pointer

            objectName: chart.objectName + "Pointer"
            anchors.fill: parent
            Accessible.name: chart.title
            hoverEnabled: true
            onPositionChanged: mouse => chart.hoveredRow = chart.rowAt(mouse.x, mouse.y)
            onPressed: mouse => chart.hoveredRow = chart.rowAt(mouse.x, mouse.y)
            onExited: chart.hoveredRow = -1
        }

        ToolTip {
            objectName: chart.objectName + "Tooltip"
            readonly property var row: chart.shownRows[chart.hoveredRow]

            visible: row !== undefined
            text: row !== undefined ? row.label : ""
            x: pointer.mouseX + 12
            y: pointer.mouseY - height - 4
        }
    }
}
