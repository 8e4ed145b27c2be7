import QtQuick
import QtQuick.Controls
import Tessaria

// Stands in for the login and start screens until they exist.
Page {
    id: screen

    header: StartScreenAppBar {
        title: screen.title
    }

    Image {
        anchors.centerIn: parent
        width: Math.min(parent.width * 0.7, 420)
        fillMode: Image.PreserveAspectFit
        source: "qrc:/qt/qml/Tessaria/assets/images/tessaria_logo_full.png"
        Accessible.ignored: true
    }
}
