import QtQuick
import Tessaria

// The app bar of a tab's first screen: the app icon, the title and the help button.
ScreenAppBar {
    // The app icon at the start of the bar.
    readonly property Component appIcon: Item {
        Image {
            anchors.centerIn: parent
            source: "qrc:/qt/qml/Tessaria/assets/images/ic_launcher.png"
            sourceSize.width: 40
            sourceSize.height: 40
            Accessible.ignored: true
        }
    }

    objectName: "startScreenAppBar"
    leading: appIcon
}
