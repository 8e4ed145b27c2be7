import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// What step 2 shows when the data point cannot be loaded: why, and the ways on.
ColumnLayout {
    id: panel

    property string message

    signal retryRequested()
    signal backRequested()

    spacing: 16

    Label {
        objectName: "dataPointLoadErrorText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: panel.message
        wrapMode: Text.Wrap
        font.pixelSize: 16
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 12

        Button {
            objectName: "dataPointRetryButton"
            text: "Erneut versuchen"
            Accessible.name: text
            onClicked: panel.retryRequested()
        }
        Button {
            objectName: "dataPointBackButton"
            text: "Zurück"
            Accessible.name: text
            onClicked: panel.backRequested()
        }
    }
}
