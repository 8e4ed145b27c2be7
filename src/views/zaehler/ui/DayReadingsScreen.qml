import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// "Heute abgelesen": the readings entered on this device on one of the last 30 days,
// newest first, with how many went out, wait or were refused. A row opens its meter's
// reading screen; "Als CSV exportieren" writes the shown day to a file.
Page {
    id: screen

    // Opens the reading screen of the row's meter on top of its meter list, as a meter
    // found by its number opens (once the list is there).
    function openReading(row) {
        const opened = dayState.openRow(row)
        if (opened.screen === undefined)
            return
        const list = screen.StackView.view.push(Qt.resolvedUrl(opened.screen), {
            property: opened.property,
            apartment: opened.apartment
        }) as MeterListScreen
        list?.openFoundMeter(opened.apartment, opened.meterToOpen, opened.propertyMeters)
    }

    objectName: "dayReadingsScreen"
    title: "Heute abgelesen"
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Heute abgelesen"
        helpTopic: "Start"
        navigator: screen.StackView.view
    }

    StackView.onActivated: dayState.load()

    DayReadingsState {
        id: dayState

        objectName: "dayReadingsState"
    }

    ColumnLayout {
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 24, 800)
        height: parent.height
        spacing: 8

        ComboBox {
            objectName: "dayChooser"
            Layout.fillWidth: true
            Layout.topMargin: 12
            model: dayState.dayNames
            currentIndex: dayState.dayIndex
            Accessible.name: "Tag: " + currentText
            onActivated: index => dayState.dayIndex = index
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "daySummary"
                Layout.fillWidth: true
                text: dayState.summary
                font.bold: true
                wrapMode: Text.Wrap
                Accessible.name: text
            }

            Button {
                objectName: "exportCsvButton"
                text: "Als CSV exportieren"
                enabled: dayState.rows.count > 0
                Accessible.name: text
                onClicked: dayState.exportCsv()
            }
        }

        Label {
            objectName: "emptyDayText"
            Layout.fillWidth: true
            visible: dayState.rows.count === 0
            topPadding: 24
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "An diesem Tag wurden auf diesem Gerät keine Werte abgelesen."
        }

        ListArea {
            objectName: "dayReadingsArea"
            Layout.fillWidth: true
            Layout.fillHeight: true
            status: dayState.status
            rows: dayState.rows
            onRefreshRequested: dayState.load()
            onRowChosen: row => screen.openReading(row)
            list: readingsList
        }
    }

    Component {
        id: readingsList

        DayReadingsList {
            id: readings

            // Made by the list area's loader; a component sees nothing of the screen.
            readonly property ListArea area: parent ? parent.parent as ListArea : null

            rows: area?.rows ?? null
            onRefreshRequested: readings.area.refreshRequested()
            onReadingChosen: row => readings.area.rowChosen(row)
        }
    }

    SaveFileDialogHost {}
}
