import QtQuick
import QtQuick.Controls
import Tessaria
import Tessaria.Bluetooth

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
        // The chart is made in a component of its own, which sees nothing of the card:
        // what it takes from the card is bound to it once made.
        onLoaded: {
            const doughnut = item as DoughnutChart
            if (!doughnut)
                return
            doughnut.objectName = Qt.binding(() => card.objectName + "Chart")
            doughnut.title = Qt.binding(() => card.title)
            doughnut.rows = Qt.binding(() => card.rows)
        }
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

        DoughnutChart {}
    }
}
