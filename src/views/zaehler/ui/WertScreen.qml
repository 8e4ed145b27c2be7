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
    // A save that waits for the reader to confirm a value below the last one.
    property string pendingValue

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
        sendSave(valueText)
    }

    function sendSave(valueText) {
        handOver.prepareSave(readingDate, valueText)
        zwBloc.saveZW()
        carousel.clearInputs()
        ShowZWSaveCubit.showZWBtn(false)
    }

    objectName: "wertScreen"
    title: "Zählerwert"
    background: Rectangle {
        color: Theme.screenBackground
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
}
