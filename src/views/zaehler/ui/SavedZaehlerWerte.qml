import QtQuick
import QtQuick.Controls
import Tessaria

// The home screen's card of readings waiting in the offline queue; nothing while
// the queue is empty. A tap sends the queue when there is a connection.
AbstractButton {
    id: panel

    // The count of SavedPostsCubit.
    property int count: 0
    readonly property string countText: "Gespeicherte Offline Werte: " + count

    objectName: "savedZaehlerWerte"
    visible: count >= 1
    implicitHeight: visible ? 100 : 0
    padding: 12
    Accessible.name: countText
    Accessible.description: "Tippen, um die Werte jetzt zu übertragen"
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: queue.submit()
    onCountChanged: queue.logCount(count)
    Component.onCompleted: queue.logCount(count)

    SavedZaehlerWerteState {
        id: queue
    }

    background: Rectangle {
        radius: 4
        color: Theme.cardBackground
        border.width: 1
        border.color: Theme.cardBorder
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
