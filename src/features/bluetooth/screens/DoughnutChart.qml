import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Tessaria
import Tessaria.Bluetooth

// A doughnut chart with a title, a scrollable legend on the left and a tooltip
// with the label of the segment under the pointer (on hover and on tap). Rows are
// {label, anzahl, color}; a row without a colour takes one of the default palette.
// Its work grows with the rows in a straight line: the angles are summed once, the
// pointer finds its row by halving, and rows too thin to see are drawn together.
Item {
    id: chart

    property string title
    property var rows: []
    // The rows drawn: none while `rows` is not set.
    readonly property var shownRows: rows || []
    readonly property var segmentColors: ["#42A5F5", "#66BB6A", "#FFA726", "#AB47BC", "#EF5350", "#26C6DA", "#8D6E63",
        "#D4E157", "#EC407A", "#78909C"]
    // Where each row's segment starts, in degrees from the top, clockwise, and where the last ends.
    readonly property var startAngles: {
        let sum = 0
        const starts = []
        for (const row of shownRows) {
            starts.push(sum)
            sum += row.anzahl
        }
        starts.push(sum)
        return sum > 0 ? starts.map(before => before / sum * 360) : starts.map(() => 0)
    }
    readonly property real total: {
        let sum = 0
        for (const row of shownRows)
            sum += row.anzahl
        return sum
    }
    // The arcs drawn, each {row, start, sweep}: a row wide enough to see has its own;
    // a run of thinner rows is drawn as one arc in the colour of its first row.
    readonly property var arcs: {
        const minimumSweep = 0.5
        const result = []
        const rowCount = shownRows.length
        let first = 0
        while (first < rowCount) {
            let last = first + 1
            while (last < rowCount && startAngles[last] - startAngles[first] < minimumSweep)
                ++last
            result.push({row: first, start: startAngles[first], sweep: startAngles[last] - startAngles[first]})
            first = last
        }
        return result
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

    function rowAt(x, y) {
        const dx = x - ring.width / 2
        const dy = y - ring.height / 2
        const distance = Math.sqrt(dx * dx + dy * dy)
        if (distance > outerRadius || distance < innerRadius || total <= 0)
            return -1
        let angle = Math.atan2(dy, dx) * 180 / Math.PI + 90
        if (angle < 0)
            angle += 360
        // The last row whose segment starts at or before the angle.
        let low = 0
        let high = shownRows.length - 1
        while (low < high) {
            const middle = Math.ceil((low + high) / 2)
            if (startAngles[middle] <= angle)
                low = middle
            else
                high = middle - 1
        }
        return low < shownRows.length && angle < startAngles[low + 1] ? low : -1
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
            model: chart.arcs

            Shape {
                id: segment

                required property var modelData
                // The segments fill the ring, which lies in the chart.
                readonly property DoughnutChart chart: parent.parent as DoughnutChart
                readonly property int index: modelData.row
                readonly property real sweep: modelData.sweep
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
                        startAngle: segment.modelData.start - 90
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
