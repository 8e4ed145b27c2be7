import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The box's saved list, one card per meter: number, manufacturer, type and note,
// then the signal level and the meter's value ("---" where the box sent none).
// Only the cards on screen are made. Pulled down past its top it asks for a refresh.
RefreshableListView {
    id: list

    objectName: "buildZaehlerTabFull"
    spacing: 8
    topMargin: 12
    bottomMargin: 12

    delegate: ListCard {
        id: card

        required property var nr
        required property var hersteller
        required property var typName
        required property var hinweis
        required property var rssi
        required property var wert
        readonly property color textColor: ThemeBloc.text
        readonly property var view: ListView.view

        function shown(value) {
            return value === undefined || value === null || value === "" ? "---" : String(value)
        }

        objectName: "savedMeter_" + nr
        x: view ? (view.width - width) / 2 : 0
        width: view ? Math.min(view.width - 24, 800) : 320
        implicitHeight: cardContent.implicitHeight + 20
        Accessible.name: "Zähler " + nr

        ColumnLayout {
            id: cardContent

            anchors.fill: parent
            anchors.margins: 10
            spacing: 4

            RowLayout {
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Label {
                        text: card.nr
                        font.pixelSize: 16
                        font.bold: true
                        color: card.textColor
                    }
                    Label {
                        text: "Hersteller : " + card.shown(card.hersteller)
                        color: card.textColor
                    }
                }
                ColumnLayout {
                    spacing: 0

                    Label {
                        Layout.alignment: Qt.AlignRight
                        text: card.typName
                        font.pixelSize: 14
                        font.bold: true
                        color: card.textColor
                    }
                    Label {
                        objectName: "savedMeterNote"
                        Layout.alignment: Qt.AlignRight
                        visible: text !== ""
                        text: card.hinweis || ""
                        color: card.textColor
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: ThemeBloc.outline
            }
            RowLayout {
                Label {
                    Layout.fillWidth: true
                    text: "Signalpegel: " + (card.rssi === undefined || card.rssi === null
                                             ? "---" : card.rssi + " dbm")
                    color: card.textColor
                }
                Label {
                    text: "Wert: " + card.shown(card.wert).replace(".", ",")
                    color: card.textColor
                }
            }
        }
    }
}
