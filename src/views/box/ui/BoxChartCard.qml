import QtQuick
import QtQuick.Controls
import Tessaria

// A dashboard chart in its card: the loading circle while the box's answer is
// awaited or there are no rows yet, else the doughnut chart.
ListCard {
    id: card

    property string title
    property var rows
    property bool loading
    readonly property bool showsChart: !loading && rows !== undefined && rows !== null

    Loader {
        anchors.fill: parent
        anchors.margins: 8
        sourceComponent: card.showsChart ? chart : loader
    }

    Component {
        id: loader

        Item {
            CircularLoader {
                anchors.horizontalCenter: parent.horizontalCenter
                y: Math.max(0, (parent.height - height) / 2 - 80)
            }
        }
    }

    Component {
        id: chart

        DoughnutChart {
            objectName: card.objectName + "Chart"
            title: card.title
            rows: card.rows
        }
    }
}
