import QtQuick
import QtQuick.Controls
import Tessaria
import Tessaria.Bluetooth

// One meter of the installation list, coloured by its state: dark grey when only
// the scan found it, light yellow when saved and still waiting for the box to hear
// it, light green when saved. A tap puts it on the box's list or takes it off; the
// note field stores an installation note.
AbstractButton {
    id: row

    required property int index
    required property var nr
    required property var typName
    required property var hersteller
    required property var rssi
    required property var hinweis
    required property var typ
    required property bool saved
    property MontageListState listState
    readonly property bool waiting: saved && typ === "00"
    readonly property color textColor: saved ? Globals.blackColor : Globals.whiteColor
    // An empty manufacturer (a number added by hand) still shows its parentheses.
    readonly property bool hasMaker: hersteller !== undefined && hersteller !== null && hersteller !== "@@@"
    // The widths of the signal at the start and of the note field at the end.
    readonly property real signalWidth: 70
    readonly property real noteWidth: Math.min(220, availableWidth * 0.35)

    objectName: "montageRow_" + nr
    implicitWidth: 320
    implicitHeight: 64
    leftPadding: 8
    rightPadding: 8
    Accessible.name: "Zähler " + nr + (saved ? ", gespeichert" : ", nicht gespeichert")
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: listState.toggleSaved(index)

    background: Rectangle {
        objectName: "montageRowBackground"
        color: !row.saved ? "#424242" : row.waiting ? "#FFF59D" : "#C8E6C9"
        border.width: row.visualFocus ? 2 : 0
        border.color: ThemeBloc.accent
    }

    // Placed by hand, not by a layout: the widths follow the row's width, which a
    // layout would in turn take from them. No id stands inside a control's contentItem:
    // the widths of the signal and the note are the row's.
    contentItem: Item {
        implicitHeight: 64

        Row {
            anchors.verticalCenter: parent.verticalCenter
            width: row.signalWidth
            spacing: 2

            FontIcon {
                objectName: "signalIcon"
                size: 15
                codePoint: row.listState ? row.listState.signalGlyph(row.rssi) : 0
                color: row.textColor
            }
            Label {
                visible: row.rssi !== undefined && row.rssi !== null
                text: visible ? String(row.rssi) : ""
                font.pixelSize: 16
                color: row.textColor
            }
        }
        Column {
            anchors.left: parent.left
            anchors.leftMargin: row.signalWidth
            anchors.right: parent.right
            anchors.rightMargin: row.noteWidth + 8
            anchors.verticalCenter: parent.verticalCenter

            Label {
                text: row.nr
                font.pixelSize: 19
                color: row.textColor
            }
            Label {
                objectName: "montageType_" + row.nr
                width: parent.width
                text: row.typName + (row.hasMaker ? " (" + row.hersteller + ")" : "")
                font.pixelSize: 16
                color: row.textColor
                elide: Text.ElideRight
            }
        }
        TextField {
            objectName: "montageNote_" + row.nr
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: row.noteWidth
            height: 35
            topPadding: 0
            bottomPadding: 0
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: "Hinweis"
            text: row.hinweis || ""
            color: row.textColor
            placeholderTextColor: row.saved ? "#757575" : "#BDBDBD"
            Accessible.name: "Hinweis zu Zähler " + row.nr
            background: Rectangle {
                radius: 4
                color: "transparent"
                border.width: parent.activeFocus ? 2 : 1
                border.color: parent.activeFocus ? Globals.yellowColor : row.textColor
            }
            onActiveFocusChanged: {
                if (activeFocus && row.hinweis)
                    selectAll()
            }
            // Enter and the loss of the focus both store the note.
            onEditingFinished: row.listState.storeNote(row.index, text)
        }
    }
}
