import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// What the two meter list screens share. Made, it switches the app's meter view
// (before anything is drawn or loaded), then loads its meters. Each time a loaded
// list is shown, readings queued while offline are sent when there is a connection.
// A tap on a meter opens the reading screen; coming back reloads the meters. A meter
// found by its number opens the same way, also one of another list of the property.
Page {
    id: screen

    // The chosen property and apartment, as maps of their field names; no apartment
    // for the property's own meters.
    property var property: ({})
    property var apartment
    // The property's own meters rather than an apartment's.
    property bool propertyMeters: false
    property string helpTopic
    // The reading screen was opened from here and has not come back yet.
    property bool readingScreenOpen: false
    // A meter to open as soon as the list is loaded (found by its number).
    property string meterToOpen

    function followState() {
        if (zaehlerBloc.status === ListStatus.Init)
            zaehlerBloc.fetch()
        else if (zaehlerBloc.status === ListStatus.Loaded) {
            zaehlerBloc.sendQueuedReadings()
            openWaitingMeter()
        }
    }

    function openWaitingMeter() {
        if (meterToOpen === "")
            return
        const row = zaehlerBloc.rowOf(meterToOpen)
        meterToOpen = ""
        if (row >= 0)
            openMeter(row)
    }

    // A meter found by its number: opened from this list, or from its own list, which
    // takes this one's place.
    function openFoundMeter(foundApartment, meterIdent, foundPropertyMeters) {
        const sameList = foundPropertyMeters === propertyMeters
            && (propertyMeters || foundApartment.ident === apartment.ident)
        if (sameList) {
            meterToOpen = meterIdent
            if (zaehlerBloc.status === ListStatus.Loaded)
                openWaitingMeter()
            return
        }
        StackView.view.replace(screen, Qt.resolvedUrl(foundPropertyMeters ? "LSZaehlerScreen.qml" : "ZaehlerScreen.qml"), {
            property: property,
            apartment: foundPropertyMeters ? undefined : foundApartment,
            meterToOpen: meterIdent
        })
    }

    function openMeter(row) {
        zaehlerBloc.chooseMeter(row)
        readingScreenOpen = true
        StackView.view.push(wertScreen, {
            property: property,
            apartment: propertyMeters ? undefined : apartment,
            meters: zaehlerBloc.list.toList(),
            index: row
        })
    }

    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: screen.title
        helpTopic: screen.helpTopic
        navigator: screen.StackView.view
    }

    StackView.onActivated: {
        if (readingScreenOpen) {
            readingScreenOpen = false
            zaehlerBloc.refresh()
        }
    }
    Component.onCompleted: {
        Globals.isZaehlerView = !propertyMeters
        followState()
    }

    GetZaehlerBloc {
        id: zaehlerBloc

        objectName: "zaehlerBloc"
        propertyMeters: screen.propertyMeters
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
            apartment: screen.apartment
            showApartment: Globals.isZaehlerView
        }

        MeterFindBar {
            Layout.fillWidth: true
            onFound: (foundApartment, meterIdent, foundPropertyMeters) => screen.openFoundMeter(
                         foundApartment, meterIdent, foundPropertyMeters)
        }

        ProgressLine {
            objectName: "meterProgress"
            Layout.fillWidth: true
            text: zaehlerBloc.progressText
            complete: zaehlerBloc.progressComplete
        }

        ListArea {
            objectName: "zaehlerListArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            status: zaehlerBloc.status
            errorMessage: zaehlerBloc.errorMessage
            rows: zaehlerBloc.list
            onRefreshRequested: zaehlerBloc.refresh()
            onRowChosen: row => screen.openMeter(row)
            list: screen.propertyMeters ? propertyMeterCards : apartmentMeterCards
        }
    }

    Component {
        id: apartmentMeterCards

        BuildZaehlerTable {
            id: cards

            // Made by the list area's loader; a component sees nothing of the screen.
            readonly property ListArea area: parent ? parent.parent as ListArea : null

            rows: area?.rows ?? null
            onRefreshRequested: cards.area.refreshRequested()
            onMeterChosen: row => cards.area.rowChosen(row)
        }
    }

    Component {
        id: propertyMeterCards

        BuildLSZaehlerTable {
            id: lsCards

            // Made by the list area's loader; a component sees nothing of the screen.
            readonly property ListArea area: parent ? parent.parent as ListArea : null

            rows: area?.rows ?? null
            onRefreshRequested: lsCards.area.refreshRequested()
            onMeterChosen: row => lsCards.area.rowChosen(row)
        }
    }

    Component {
        id: wertScreen

        WertScreen {}
    }
}
