import QtQuick
import Tessaria

AppWindow {
    objectName: "mainWindow"
    title: "Tessaria"
    visible: false
    // On Windows the app draws its own title bar.
    flags: Platform.isWindows ? (Qt.Window | Qt.FramelessWindowHint) : Qt.Window

    MyApp {
        anchors.fill: parent
    }
}
