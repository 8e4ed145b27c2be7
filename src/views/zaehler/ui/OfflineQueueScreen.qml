import QtQuick
import QtQuick.Controls
import Tessaria

// "Gespeicherte Werte": the user's readings in the offline queue, each waiting or
// refused with the service's message and time. "Jetzt senden" sends them; a refused
// reading can be discarded after a confirmation.
Page {
    id: screen

    objectName: "offlineQueueScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Gespeicherte Werte"
        helpTopic: "Start"
        navigator: screen.StackView.view
    }

    // Asks before the refused entry at `row` is discarded.
    function askDiscard(row) {
        confirmDiscard.row = row
        confirmDiscard.open()
    }

    OfflineQueueListState {
        id: queueList
    }

    Column {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Button {
            objectName: "sendNowButton"
            text: "Jetzt senden"
            Accessible.name: text
            enabled: !queueList.sending && queueList.entries.length > 0
            onClicked: queueList.sendNow()
        }

        Label {
            objectName: "emptyQueueText"
            visible: queueList.entries.length === 0
            text: "Es warten keine Werte auf die Übertragung."
        }

        ListView {
            id: list

            objectName: "offlineQueueList"
            width: parent.width
            height: parent.height - y
            clip: true
            spacing: 6
            model: queueList.entries
            activeFocusOnTab: true
            Accessible.name: "Gespeicherte Werte"

            delegate: Rectangle {
                id: row

                required property var modelData
                required property int index
                // The list lies in the screen's column, in its content item. Untyped: the
                // QML compiler of Qt 6.4 cannot cast to the screen's own type here.
                readonly property var screen: ListView.view.parent.parent.parent

                objectName: "queueEntry" + index
                width: ListView.view.width
                height: rowContent.implicitHeight + 16
                radius: 4
                color: ThemeBloc.surface
                border.width: 1
                border.color: row.modelData.refused ? "#C62828" : "#1F000000"

                Column {
                    id: rowContent

                    x: 8
                    y: 8
                    width: parent.width - 16 - (discardButton.visible ? discardButton.width + 8 : 0)
                    spacing: 2

                    Label {
                        text: "Zähler " + row.modelData.meter + " · Liegenschaft " + row.modelData.property
                        font.bold: true
                        wrapMode: Text.Wrap
                        width: parent.width
                    }
                    Label {
                        text: row.modelData.date + ": " + row.modelData.value
                    }
                    Label {
                        objectName: "queueEntryStatus" + row.index
                        text: row.modelData.status
                        color: row.modelData.refused ? "#C62828" : palette.text
                        wrapMode: Text.Wrap
                        width: parent.width
                    }
                }

                Button {
                    id: discardButton

                    objectName: "discardButton" + row.index
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.modelData.refused
                    text: "Verwerfen"
                    Accessible.name: "Verwerfen: Zähler " + row.modelData.meter + ", " + row.modelData.date
                    onClicked: row.screen.askDiscard(row.index)
                }
            }
        }
    }

    Dialog {
        id: confirmDiscard

        property int row: -1

        objectName: "confirmDiscardDialog"
        anchors.centerIn: parent
        width: Math.min(screen.width - 40, 400)
        modal: true
        title: "Wert verwerfen?"

        contentItem: Label {
            text: "Der abgelehnte Wert wird nicht übertragen und aus dem Gerät gelöscht."
            wrapMode: Text.Wrap
        }

        footer: DialogButtonBox {
            Button {
                objectName: "confirmDiscardButton"
                text: "Verwerfen"
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogRole.Accept
            }
            Button {
                objectName: "cancelDiscardButton"
                text: "Abbrechen"
                Accessible.name: text
                DialogButtonBox.buttonRole: DialogRole.Reject
            }
        }
        onAccepted: queueList.discard(row)
    }
}
