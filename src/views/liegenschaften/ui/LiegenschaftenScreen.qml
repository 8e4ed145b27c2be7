import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The first screen of the "Ablesen" tab: the search field and the table of the
// properties the user may read. A tap on a property opens its apartments; coming
// back reloads the list with the stored search text.
Page {
    id: screen

    // An apartment list was opened from here and has not come back yet.
    property bool apartmentsOpen: false

    function followState() {
        if (lsBloc.status === ListStatus.Init)
            lsBloc.fetch()
    }

    function openProperty(row) {
        const property = lsBloc.chooseProperty(row)
        ZWUebernahmeCubit.updateZWBtnState(false)
        apartmentsOpen = true
        StackView.view.push(wohnungenScreen, {property: property})
    }

    objectName: "liegenschaftenScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: StartScreenAppBar {
        title: "Liegenschaften"
        helpTopic: "Ablesen-Liegenschaften"
    }

    StackView.onActivated: {
        if (apartmentsOpen) {
            apartmentsOpen = false
            lsBloc.refresh()
        }
    }
    Component.onCompleted: followState()

    GetLSBloc {
        id: lsBloc

        objectName: "lsBloc"
        onStateChanged: screen.followState()
    }

    ColumnLayout {
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 16, 800)
        height: parent.height
        spacing: 8

        TessariaSearchWidget {
            Layout.fillWidth: true
            settingsKey: "searchLS"
            bloc: lsBloc
            topSpacing: 15
        }

        ListArea {
            objectName: "lsListArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 8
            status: lsBloc.status
            errorMessage: lsBloc.errorMessage
            rows: lsBloc.list
            onRefreshRequested: lsBloc.refresh()
            onRowChosen: row => screen.openProperty(row)
            // The card is as high as the table, at most as high as the area.
            list: Item {
                id: listRoot

                readonly property ListArea area: parent ? parent.parent as ListArea : null

                ListCard {
                    width: parent.width
                    height: Math.min(parent.height, table.contentHeight + 2)

                    LSTableView {
                        id: table

                        anchors.fill: parent
                        anchors.margins: 1
                        rows: listRoot.area?.rows ?? null
                        onRefreshRequested: listRoot.area.refreshRequested()
                        onPropertyChosen: row => listRoot.area.rowChosen(row)
                    }
                }
            }
        }
    }

    Component {
        id: wohnungenScreen

        WohnungenScreen {}
    }
}
