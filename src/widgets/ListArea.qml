import QtQuick
import QtQuick.Controls
import Tessaria

// The list area of a list screen, drawn from its list holder: the loading indicator
// until the list is there, then the list (made anew for every loaded list, so each
// starts at its top), or the holder's message as plain text.
//
// The list is made in a component of its own, which sees nothing of the screen: it takes
// its rows from the area and reports through it. Its root finds the area as the parent
// of its loader (`parent.parent as ListArea`).
Item {
    id: area

    // The holder's ListStatus and message.
    property int status: ListStatus.Init
    property string errorMessage
    // The list, made while the status is Loaded.
    property Component list
    // The holder's rows, for the list.
    property var rows
    // Whether the list's rows take taps.
    property bool rowsEnabled: true
    readonly property Item listItem: listLoader.item as Item

    // The list was pulled down to reload; a row was chosen.
    signal refreshRequested()
    signal rowChosen(int row)

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: area.status === ListStatus.Init || area.status === ListStatus.Loading
    }

    Loader {
        id: listLoader

        anchors.fill: parent
        active: area.status === ListStatus.Loaded
        sourceComponent: area.list
    }

    Label {
        objectName: "listErrorText"
        visible: area.status === ListStatus.Error
        width: parent.width
        topPadding: 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: 16
        text: area.errorMessage
    }
}
