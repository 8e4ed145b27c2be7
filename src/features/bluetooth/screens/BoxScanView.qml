import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The scan view of the dashboard: the box's scan counter over the progress ring
// (still while the box is not connected) and what the scan is about.
ListCard {
    id: view

    property string counterText
    property bool connected
    property alias ring: progressRing
    readonly property color textColor: ThemeBloc.text

    objectName: "boxScanView"
    implicitHeight: 140

    RowLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 16

        Item {
            Layout.preferredWidth: 100
            Layout.preferredHeight: 100

            SearchProgressLoader {
                id: progressRing

                anchors.fill: parent
                animated: view.connected
            }
            Label {
                objectName: "scanCounter"
                anchors.centerIn: parent
                text: view.counterText === "" ? "0" : view.counterText
                color: view.counterText === "" ? "grey" : view.textColor
                font.pixelSize: 40
                Accessible.name: "Gefundene Zähler: " + text
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6

            Label {
                Layout.fillWidth: true
                text: "Suche nach Geräten."
                font.pixelSize: 16
                font.bold: true
                wrapMode: Text.Wrap
                color: view.textColor
            }
            Label {
                Layout.fillWidth: true
                text: "Die Suche kann länger als 15 Minuten dauern."
                font.pixelSize: 14
                wrapMode: Text.Wrap
                color: view.textColor
            }
        }
    }
}
