import QtQuick
import QtQuick.Controls
import Tessaria

// The list area of a list screen, drawn from its list holder: the loading indicator
// until the list is there, then the list (made anew for every loaded list, so each
// starts at its top), or the holder's message as plain text.
Item {
    id: area

    // The holder's ListStatus and message.
    property int status: ListStatus.Init
    property string errorMessage
    // The list, made while the status is Loaded.
    property Component list
    readonly property Item listItem: listLoader.item as Item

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
