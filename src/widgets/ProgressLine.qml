import QtQuick
import QtQuick.Controls
import Tessaria

// The reader's progress over a list ("12 von 30 gelesen"), above the list; on the
// completed colour when every meter counted is read. Screen readers read it out.
Rectangle {
    id: line

    property string text
    property bool complete

    visible: text !== ""
    implicitHeight: visible ? label.implicitHeight + 12 : 0
    radius: 4
    color: complete ? Globals.stateColorGreen : "transparent"
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: complete ? "Alle Zähler gelesen" : ""

    Label {
        id: label

        anchors.verticalCenter: parent.verticalCenter
        x: 8
        width: parent.width - 16
        text: line.text
        font.pixelSize: 14
        font.bold: true
        color: line.complete ? Globals.blackColor : ThemeBloc.text
        Accessible.ignored: true
    }
}
