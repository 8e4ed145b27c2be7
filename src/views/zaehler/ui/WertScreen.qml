import QtQuick
import QtQuick.Controls
import Tessaria

// The reading screen: the chosen property, the take-over button, a carousel with one
// page per meter of the list the reader came from (its identity, the reading date,
// the value and "Speichern"), and the history of the current page's meter. The
// current page's meter is the current meter ("zaehlerIdent").
Page {
    id: screen

    // The chosen property and apartment (no apartment for a property meter), the
    // meter list the reader came from and the position of the tapped meter in it,
    // each record as a map of its field names.
    property var property: ({})
    property var apartment
    property var meters: []
    property int index: 0

    property int currentPosition: Math.max(0, Math.min(index, meters.length - 1))
    // The date the field settled on, "dd.MM.yyyy": a save uses it.
    property string readingDate
    // A save that waits for the reader to confirm a value below the last one, or one
    // far above the meter's history.
    property string pendingValue
    // A save was sent from this page and its outcome has not come yet.
    property bool savePending: false
    // A save of this page went through (to the service or into the queue): the reader
    // may move on to the next meter not yet read.
    property bool savedOnPage: false

    function identAt(position) {
        const meter = meters[position]
        return meter && meter.ident !== undefined ? meter.ident : ""
    }

    // The history of the current meter, once per page change.
    function requestHistory() {
        if (Globals.requestLoading)
            return
        Globals.requestLoading = true
        zwBloc.fetchList()
    }

    function changePage(position) {
        if (position === currentPosition)
            return
        currentPosition = position
        savePending = false
        savedOnPage = false
        handOver.changePage(position, identAt(position))
        carousel.clearInputs()
        ShowZWSaveCubit.showZWBtn(false)
        Globals.requestLoading = false
        requestHistory()
    }

    function save(valueText) {
        if (!handOver.checkValue(valueText))
            return
        if (zwBloc.isBelowLastValue(readingDate, valueText)) {
            pendingValue = valueText
            belowLastDialog.open()
            return
        }
        const question = consumptionCheck.question(readingDate, valueText)
        if (question !== "") {
            pendingValue = valueText
            highConsumptionDialog.question = question
            highConsumptionDialog.open()
            return
        }
        sendSave(valueText)
    }

    // The value is in the offline queue before the field empties; when it cannot be
    // written it stays in the field (the reader has been told why).
    function sendSave(valueText) {
        handOver.prepareSave(readingDate, valueText)
        savePending = true
        if (!zwBloc.saveZW()) {
            savePending = false
            return
        }
        carousel.clearInputs()
        ShowZWSaveCubit.showZWBtn(false)
    }

    // After a save: the offer to move on, or the move itself when the reader chose so.
    function saveWentThrough() {
        savePending = false
        savedOnPage = true
        if (nextMeter.movesOnByItself())
            moveOn()
        else
            nextUnreadButton.forceActiveFocus()
    }

    // On to the next meter not yet read; when every one is, back to the meter list.
    function moveOn() {
        const next = nextMeter.nextUnread(currentPosition)
        if (next >= 0) {
            carousel.showPage(next)
            return
        }
        nextMeter.reportAllRead()
        screen.StackView.view.pop()
    }

    objectName: "wertScreen"
    title: "Zählerwert"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Zählerwert"
        helpTopic: "Ablesen-Wert"
        navigator: screen.StackView.view
    }

    Component.onCompleted: {
        handOver.selectMeter(identAt(currentPosition))
        // The history card loads the first meter's history itself.
        Globals.requestLoading = true
        ShowZWSaveCubit.showZWBtn(false)
    }

    WertScreenState {
        id: handOver
    }

    GetZWBloc {
        id: zwBloc

        objectName: "zwBloc"
        chosenProperty: screen.property
        chosenApartment: screen.apartment ?? ({})
        meters: screen.meters
        onStateChanged: {
            if (screen.savePending && zwBloc.status === GetZWBloc.Saved)
                screen.saveWentThrough()
        }
        onChangeRefused: screen.savePending = false
    }

    ConsumptionCheck {
        id: consumptionCheck

        bloc: zwBloc
    }

    NextMeterState {
        id: nextMeter

        meters: screen.meters
        propertyMeters: !Globals.isZaehlerView
    }

    TouchAndMouseScrollView {
        anchors.fill: parent

        Column {
            x: (parent.width - width) / 2
            width: Math.min(parent.width - 24, 600)
            topPadding: 12
            bottomPadding: 16
            spacing: 10

            // The chosen property, and the apartment while an apartment meter is read.
            LSInfoCard {
                width: parent.width
                property: screen.property
                apartment: screen.apartment
                showApartment: Globals.isZaehlerView
            }

            UebernahmeButton {
                width: parent.width
                screenWidth: screen.width
            }

            MeterCarousel {
                id: carousel

                width: parent.width
                meters: screen.meters
                currentPosition: screen.currentPosition
                screenWidth: screen.width
                onPageChanged: position => screen.changePage(position)
                onDateSelected: date => screen.readingDate = date
                onSaveRequested: valueText => screen.save(valueText)
            }

            Button {
                id: nextUnreadButton

                objectName: "nextUnreadButton"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 200
                visible: screen.savedOnPage
                text: "Nächster Zähler"
                Accessible.name: "Nächster ungelesener Zähler"
                Accessible.description: "Nach dem Speichern weiter zum nächsten Zähler, der noch nicht gelesen ist"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: screen.moveOn()
            }

            ZaehlerWertList {
                width: parent.width
                bloc: zwBloc
                onDeleteRequested: date => {
                    handOver.prepareDelete(date)
                    zwBloc.deleteZW()
                }
            }
        }
    }

    ValueBelowLastDialog {
        id: belowLastDialog

        screenWidth: screen.width
        onAccepted: screen.sendSave(screen.pendingValue)
        onClosed: screen.pendingValue = ""
    }

    HighConsumptionDialog {
        id: highConsumptionDialog

        screenWidth: screen.width
        onAccepted: screen.sendSave(screen.pendingValue)
        // "Korrigieren": the value stays, and the reader goes on typing in its field
        // (once the dialog is gone, which hands the focus back to the window).
        onClosed: {
            if (highConsumptionDialog.result !== Dialog.Accepted)
                carousel.focusValue()
            screen.pendingValue = ""
        }
    }
}
