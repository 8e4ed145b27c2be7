import QtQuick
import QtQuick.Controls
import Tessaria

// The meter cards of a meter list, in list order, pull-down to reload. Apartment
// meters are separated by a thin rule, property meters by a gap.
RefreshableListView {
    id: list

    // The loaded list (a ZaehlerListModel).
    property ZaehlerListModel rows
    property string valueLabel: "Wert"
    property bool ruled: true

    signal meterChosen(int row)

    objectName: "zaehlerList"
    model: rows
    spacing: ruled ? 0 : 10
    Accessible.role: Accessible.List
    Accessible.name: "Zähler"

    delegate: Column {
        id: entry

        required property int index
        required property string raum
        required property string lfdNr
        required property string typ
        required property string zNr
        required property string datum
        required property string wert
        required property bool completed
        readonly property MeterCardList list: ListView.view as MeterCardList

        width: ListView.view.width
        // The list gives the focus to the entry; its card is what Return opens.
        Keys.onReturnPressed: card.clicked()
        Keys.onEnterPressed: card.clicked()

        ZaehlerCard {
            id: card

            objectName: "zaehlerCard" + entry.index
            width: parent.width
            keyboardCurrent: entry.activeFocus
            complete: entry.completed
            raum: entry.raum
            lfdNr: entry.lfdNr
            typ: entry.typ
            zNr: entry.zNr
            datum: entry.datum
            wert: entry.wert
            valueLabel: entry.list.valueLabel
            onClicked: entry.list.meterChosen(entry.index)
        }
        Rectangle {
            visible: entry.list.ruled
            width: parent.width
            height: 1
            color: ThemeBloc.divider
        }
    }
}
