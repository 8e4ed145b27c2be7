import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The column titles above reading lists, spread evenly, 10 below the element above.
Item {
    objectName: "customTableHeader"
    implicitWidth: titles.implicitWidth
    implicitHeight: 10 + titles.implicitHeight

    RowLayout {
        id: titles

        y: 10
        width: parent.width
        spacing: 0

        Item { Layout.fillWidth: true }
        Label {
            objectName: "tableHeaderDatum"
            text: "Datum"
            font.pixelSize: 16
            font.bold: true
            color: ThemeBloc.accent
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "tableHeaderWert"
            text: "Wert"
            font.pixelSize: 16
            font.bold: true
            color: ThemeBloc.accent
        }
        Item { Layout.fillWidth: true }
    }
}
