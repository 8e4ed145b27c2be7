import QtQuick
import QtQuick.Controls
import Tessaria

// The home screen's panel of the offline queue: the card with the user's waiting
// readings (a tap sends them), the way to the list of them, a line when other users'
// readings wait on this device, and when the queue last went out.
Column {
    id: panel

    // The count of SavedPostsCubit.
    property int count: 0
    readonly property string countText: "Gespeicherte Offline Werte: " + count

    // Asks the screen to show the list of queued readings.
    signal showQueueRequested()

    objectName: "savedZaehlerWertePanel"
    spacing: 8
    onCountChanged: {
        queue.logCount(count)
        queue.refresh()
    }
    Component.onCompleted: queue.logCount(count)

    SavedZaehlerWerteState {
        id: queue
    }

    // The time of the last run is shown relative to now.
    Timer {
        interval: 30000
        running: panel.visible
        repeat: true
        onTriggered: queue.refresh()
    }

    AbstractButton {
        id: card

        objectName: "savedZaehlerWerte"
        width: parent.width
        visible: panel.count >= 1
        height: visible ? 100 : 0
        padding: 12
        Accessible.name: panel.countText
        Accessible.description: "Tippen, um die Werte jetzt zu übertragen"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: queue.submit()

        background: Rectangle {
            radius: 4
            color: ThemeBloc.surface
            border.width: 1
            border.color: ThemeBloc.divider
        }

        contentItem: Label {
                objectName: "savedZaehlerWerteText"
            text: panel.countText
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
    }

    Button {
        objectName: "showQueueButton"
        visible: panel.count >= 1
        text: "Gespeicherte Werte anzeigen"
        Accessible.name: text
        flat: true
        onClicked: panel.showQueueRequested()
    }

    Label {
        objectName: "othersWaitingText"
        width: parent.width
        visible: text !== ""
        text: queue.othersLine
        wrapMode: Text.Wrap
    }

    Label {
        objectName: "lastSentText"
        width: parent.width
        visible: text !== ""
        text: queue.lastSentLine
        wrapMode: Text.Wrap
    }
}
