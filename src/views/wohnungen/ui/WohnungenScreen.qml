import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// The apartments of the chosen property, and the way to its own meters when it has
// any. A tap on an apartment opens its meters; coming back from a meter list reloads
// the apartments.
Page {
    id: screen

    // The chosen property, as a map of its field names.
    property var property: ({})
    // A meter list was opened from here and has not come back yet.
    property bool meterListOpen: false

    function followState() {
        if (wohnungBloc.status === ListStatus.Init)
            wohnungBloc.fetch()
    }

    function openApartment(row) {
        const apartment = wohnungBloc.chooseApartment(row)
        meterListOpen = true
        StackView.view.push(zaehlerScreen, {property: property, apartment: apartment})
    }

    function openPropertyMeters() {
        meterListOpen = true
        StackView.view.push(lsZaehlerScreen, {property: property})
    }

    // A meter found by its number: its list, which opens its reading at once.
    function openFoundMeter(apartment, meterIdent, propertyMeters) {
        meterListOpen = true
        if (propertyMeters)
            StackView.view.push(lsZaehlerScreen, {property: property, meterToOpen: meterIdent})
        else
            StackView.view.push(zaehlerScreen, {property: property, apartment: apartment, meterToOpen: meterIdent})
    }

    objectName: "wohnungenScreen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Wohnungen"
        helpTopic: "Ablesen-Wohnung"
        navigator: screen.StackView.view
    }

    StackView.onActivated: {
        if (meterListOpen) {
            meterListOpen = false
            wohnungBloc.refresh()
        }
    }
    Component.onCompleted: followState()

    GetWohnungBloc {
        id: wohnungBloc

        objectName: "wohnungBloc"
        onStateChanged: screen.followState()
    }

    ColumnLayout {
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 16, 800)
        height: parent.height
        spacing: 8

        LSInfoCard {
            Layout.fillWidth: true
            Layout.topMargin: 8
            property: screen.property
            showApartment: false
        }

        MeterFindBar {
            Layout.fillWidth: true
            onFound: (apartment, meterIdent, propertyMeters) => screen.openFoundMeter(apartment, meterIdent,
                                                                                       propertyMeters)
        }

        ProgressLine {
            objectName: "propertyProgress"
            Layout.fillWidth: true
            text: wohnungBloc.progressText
            complete: wohnungBloc.progressComplete
        }

        ListArea {
            objectName: "wohnungListArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            status: wohnungBloc.status
            errorMessage: wohnungBloc.errorMessage
            rows: wohnungBloc.list
            onRefreshRequested: wohnungBloc.refresh()
            onRowChosen: row => screen.openApartment(row)
            // The card is as high as the table, at most as high as the area.
            list: Item {
                id: listRoot

                readonly property ListArea area: parent ? parent.parent as ListArea : null

                ListCard {
                    width: parent.width
                    height: Math.min(parent.height, table.contentHeight + 2)

                    WohnungTableView {
                        id: table

                        anchors.fill: parent
                        anchors.margins: 1
                        rows: listRoot.area?.rows ?? null
                        onRefreshRequested: listRoot.area.refreshRequested()
                        onApartmentChosen: row => listRoot.area.rowChosen(row)
                    }
                }
            }
        }

        Button {
            id: propertyMetersButton

            objectName: "lsZaehlerButton"
            visible: screen.property.hatZaehlerLS === true
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "Ligenschaftszähler"
            Accessible.name: text
            implicitHeight: 48
            onClicked: screen.openPropertyMeters()

            background: Rectangle {
                radius: 4
                color: propertyMetersButton.down ? Qt.darker(ThemeBloc.accent, 1.15) : ThemeBloc.accent
            }

            contentItem: RowLayout {
                spacing: 8

                Item { Layout.fillWidth: true }
                FontIcon {
                    codePoint: 0xe9e4 // speed: a meter's dial
                    color: Globals.blackColor
                }
                Label {
                    text: "Ligenschaftszähler"
                    font.pixelSize: 16
                    font.bold: true
                    color: Globals.blackColor
                }
                Item { Layout.fillWidth: true }
            }
        }
    }

    Component {
        id: zaehlerScreen

        ZaehlerScreen {}
    }

    Component {
        id: lsZaehlerScreen

        LSZaehlerScreen {}
    }
}
