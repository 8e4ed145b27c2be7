import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// One page per meter: the meter's identity and the inputs of a reading; arrows and
// a row of dots below. Only the current page and its neighbours are built. The pages
// are as high as the current page's content, so that the arrows follow right below
// the value field, or below "Speichern" while it shows.
Item {
    id: carousel

    property var meters: []
    property int currentPosition: 0
    property real screenWidth: 360
    // Page changes count from the page the carousel opens at.
    property bool ready: false

    signal pageChanged(int position)
    signal dateSelected(string date)
    signal saveRequested(string valueText)

    // Moves to the page, as the arrows do.
    function showPage(position) {
        view.setCurrentIndex(position)
    }

    // Empties the value fields of the built pages.
    function clearInputs() {
        for (let i = 0; i < pages.count; ++i) {
            const page = pages.itemAt(i)
            if (page && page.item)
                page.item.clearInputs()
        }
    }

    // Gives the current page's value field the keyboard.
    function focusValue() {
        for (let i = 0; i < pages.count; ++i) {
            const page = pages.itemAt(i)
            if (i === view.currentIndex && page && page.item)
                page.item.focusValue()
        }
    }

    implicitHeight: view.height + navigation.implicitHeight
    Component.onCompleted: {
        view.currentIndex = currentPosition
        const pages = view.contentItem as ListView
        pages.positionViewAtIndex(currentPosition, ListView.Beginning)
        ready = true
    }

    SwipeView {
        id: view

        objectName: "meterCarousel"
        width: parent.width
        height: currentItem ? currentItem.implicitHeight : 0
        clip: true
        Accessible.name: "Zähler"
        onCurrentIndexChanged: {
            if (carousel.ready)
                carousel.pageChanged(currentIndex)
        }

        Repeater {
            id: pages

            model: carousel.meters.length

            Loader {
                id: page

                required property int index

                active: SwipeView.isCurrentItem || SwipeView.isNextItem || SwipeView.isPreviousItem

                // The page is made in a component of its own, which sees nothing of the
                // carousel by its id: it reads its place from its loader, the swipe view's
                // item, and the carousel as the swipe view's parent (nothing once unloaded).
                sourceComponent: Column {
                    id: pageContent

                    readonly property Item pageItem: parent
                    readonly property int position: pageItem ? pageItem.SwipeView.index : -1
                    readonly property bool isCurrent: pageItem ? pageItem.SwipeView.isCurrentItem : false
                    readonly property MeterCarousel carousel: pageItem ? pageItem.SwipeView.view.parent as MeterCarousel : null

                    function clearInputs() { inputs.clear() }
                    function focusValue() { inputs.focusValue() }

                    spacing: 10
                    bottomPadding: 8

                    ZaehlerWertInfoCard {
                        width: parent.width
                        meters: pageContent.carousel ? pageContent.carousel.meters : []
                        position: pageContent.position
                        named: pageContent.isCurrent
                    }

                    WertInputArea {
                        id: inputs

                        width: parent.width
                        current: pageContent.isCurrent
                        screenWidth: pageContent.carousel ? pageContent.carousel.screenWidth : 360
                        onDateSelected: date => pageContent.carousel.dateSelected(date)
                        onSaveRequested: valueText => pageContent.carousel.saveRequested(valueText)
                    }
                }
            }
        }
    }

    RowLayout {
        id: navigation

        anchors.top: view.bottom
        width: parent.width

        ToolButton {
            objectName: "previousMeterButton"
            enabled: view.currentIndex > 0
            Accessible.name: "Voriger Zähler"
            contentItem: FontIcon { codePoint: 0xE5CB; color: ThemeBloc.accent } // chevron left
            onClicked: view.decrementCurrentIndex()
        }
        Item { Layout.fillWidth: true }
        PageIndicator {
            objectName: "meterDots"
            count: view.count
            currentIndex: view.currentIndex
            Accessible.name: "Zähler " + (view.currentIndex + 1) + " von " + view.count
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "nextMeterButton"
            enabled: view.currentIndex < view.count - 1
            Accessible.name: "Nächster Zähler"
            contentItem: FontIcon { codePoint: 0xE5CC; color: ThemeBloc.accent } // chevron right
            onClicked: view.incrementCurrentIndex()
        }
    }
}
