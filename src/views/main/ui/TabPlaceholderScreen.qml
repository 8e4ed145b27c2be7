import QtQuick
import QtQuick.Controls
import Tessaria

// Holds the place of a tab's first screen that the app does not have yet
// (the property list, the meter file upload, the box).
Page {
    id: screen

    background: Rectangle {
        color: ThemeBloc.background
    }
    header: StartScreenAppBar {
        title: screen.title
        helpTopic: screen.title
    }

    Label {
        objectName: "placeholderText"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, 400)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 16
        text: "Dieser Bereich folgt in Kürze."
    }
}
