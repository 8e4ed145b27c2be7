import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The history card of the reading screen, drawn from the screen's GetZWBloc: the
// readings newest first under "Datum" and "Wert". Pulling the list down reloads it
// from the service. A row slid to the left offers "Löschen" (not to tenants);
// sliding it all the way out deletes at once. The row leaves the list at once. A reading
// whose change waits in the queue says "wartet", a refused one "abgelehnt" with the reason.
Rectangle {
    id: card

    property GetZWBloc bloc
    property bool deletable: !Globals.isMieter

    // The reading of `date` is to be deleted.
    signal deleteRequested(string date)

    // Rows change in place: only a reading that is gone leaves with the remove transition,
    // and no row of the earlier list lingers beside the new ones.
    function showLoaded() {
        const shown = bloc.readings
        for (let i = 0; i < shown.length; ++i) {
            const reading = shown[i]
            const row = {date: reading.date, zWert: reading.zWert, mark: reading.mark, message: reading.message}
            if (i < readings.count)
                readings.set(i, row)
            else
                readings.append(row)
        }
        if (readings.count > shown.length)
            readings.remove(shown.length, readings.count - shown.length)
    }

    function follow() {
        switch (bloc.status) {
        case GetZWBloc.Init:
            bloc.fetchList()
            break
        case GetZWBloc.Loaded:
            showLoaded()
            break
        case GetZWBloc.Saved:
            SavedPostsCubit.showCount(bloc.queued)
            ZWUebernahmeCubit.updateZWBtnState(true)
            bloc.refreshList()
            break
        }
    }

    function remove(index, date) {
        readings.remove(index)
        deleteRequested(date)
    }

    objectName: "zaehlerWertList"
    implicitHeight: column.implicitHeight + 16
    radius: 10
    color: ThemeBloc.surface
    border.width: 1
    border.color: ThemeBloc.divider

    // Once made, after the screen has stored its current meter (on the next pass of the
    // event loop).
    Timer {
        interval: 0
        running: true
        onTriggered: card.follow()
    }

    Connections {
        target: card.bloc
        function onStateChanged() { card.follow() }
        // A refused delete: the row comes back.
        function onChangeRefused() {
            if (card.bloc.status === GetZWBloc.Loaded)
                card.showLoaded()
        }
    }

    ListModel {
        id: readings
    }

    ColumnLayout {
        id: column

        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        CustomTableHeader {
            Layout.fillWidth: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: ThemeBloc.accent
            opacity: 0.5
        }

        CircularLoader {
            Layout.fillWidth: true
            Layout.bottomMargin: 40
            visible: card.bloc.status !== GetZWBloc.Loaded && card.bloc.status !== GetZWBloc.Error
        }

        Label {
            objectName: "zwError"
            Layout.fillWidth: true
            Layout.margins: 16
            visible: card.bloc.status === GetZWBloc.Error
            text: "Error: " + card.bloc.errorMessage
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }

        ListView {
            id: list

            objectName: "zwListView"
            visible: card.bloc.status === GetZWBloc.Loaded
            Layout.fillWidth: true
            Layout.preferredHeight: 300
            clip: true
            model: readings
            reuseItems: true
            cacheBuffer: 400
            boundsBehavior: Flickable.DragAndOvershootBounds
            Accessible.name: "Zählerwerte"
            ScrollBar.vertical: ScrollBar {}
            onDragEnded: {
                if (contentY < originY - 60)
                    card.bloc.refreshList()
            }

            remove: Transition {
                NumberAnimation { property: "height"; to: 0; duration: 250 }
            }
            displaced: Transition {
                NumberAnimation { property: "y"; duration: 250 }
            }

            delegate: Item {
                id: row

                required property int index
                required property string date
                required property real zWert
                required property string mark
                required property string message
                // The list lies in the card's column.
                readonly property ZaehlerWertList card: ListView.view.parent.parent as ZaehlerWertList

                objectName: "zwRow_" + date
                width: ListView.view.width
                height: 40
                clip: true
                // The remove transition folds a row to nothing; a reused row opens again.
                ListView.onPooled: {
                    tile.x = 0
                    height = 40
                }

                Rectangle {
                    anchors.fill: parent
                    visible: tile.x < 0
                    color: "#E53935"

                    AbstractButton {
                        objectName: "deleteAction_" + row.date
                        anchors.right: parent.right
                        width: 110
                        height: parent.height
                        enabled: tile.x < 0
                        Accessible.name: "Löschen " + row.date
                        onClicked: row.card.remove(row.index, row.date)

                        contentItem: RowLayout {
                            spacing: 4
                            Item { Layout.fillWidth: true }
                            FontIcon { codePoint: 0xE872; color: "white"; size: 20 } // delete
                            Label { text: "Löschen"; color: "white"; font.pixelSize: 14 }
                            Item { Layout.fillWidth: true }
                        }
                    }
                }

                ZaehlerWertListTile {
                    id: tile

                    width: row.width
                    height: 40
                    date: row.date
                    value: row.zWert
                    mark: row.mark
                    message: row.message

                    Behavior on x {
                        enabled: !slide.active
                        NumberAnimation { duration: 150 }
                    }

                    DragHandler {
                        id: slide

                        enabled: row.card.deletable
                        yAxis.enabled: false
                        xAxis.minimum: -tile.width
                        xAxis.maximum: 0
                        onActiveChanged: {
                            if (active)
                                return
                            if (-tile.x > tile.width * 0.6)
                                row.card.remove(row.index, row.date)
                            else
                                tile.x = -tile.x > 55 ? -110 : 0
                        }
                    }
                }

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: ThemeBloc.faintDivider
                }
            }
        }
    }
}
