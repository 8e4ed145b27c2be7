import QtQuick
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    title: "Tessaria"
    visible: false

    Label {
        objectName: "placeholder"
        anchors.centerIn: parent
        text: "Tessaria"
        font.pixelSize: 28
        Accessible.name: text
    }
}
