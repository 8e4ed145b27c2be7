import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// The calendar of the reading date: only the days of the meter's validity period
// (held by `period`) can be picked. Opens at the period's opening day; "OK" hands
// the picked day on through `picked`, "Abbrechen" changes nothing.
Dialog {
    id: dialog

    property DatePickerState period
    property string selectedDate
    property string chosenDate
    property int shownYear
    property int shownMonth
    // The width of the screen that shows it.
    property real screenWidth: 360

    // German month and day names, and weeks from Monday. Untyped, and given to the
    // controls once made: the QML tools know no QLocale type.
    readonly property var dateLocale: Qt.locale("de_DE")

    signal picked(string date)

    // The month grid with what its days take from the dialog: a day is made in a component
    // of its own, which sees nothing of the dialog.
    component DayGrid: MonthGrid {
        property DatePickerState period
        property string chosenDate

        signal dayChosen(string date)
    }

    function openAtPeriod() {
        chosenDate = selectedDate
        shownYear = period.openingYear
        shownMonth = period.openingMonth
        open()
    }

    function pageMonth(step) {
        const next = new Date(shownYear, shownMonth + step, 1)
        if (!period.hasMonth(next.getFullYear(), next.getMonth()))
            return
        shownYear = next.getFullYear()
        shownMonth = next.getMonth()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(screenWidth - 32, 360)
    modal: true
    background: RaisedBackground {
        color: dialog.Material.dialogColor
        elevation: 6
    }
    padding: 12
    title: chosenDate

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            ToolButton {
                objectName: "previousMonthButton"
                enabled: dialog.period && dialog.period.hasMonth(dialog.shownYear, dialog.shownMonth - 1)
                Accessible.name: "Voriger Monat"
                contentItem: FontIcon { codePoint: 0xE5CB } // chevron left
                onClicked: dialog.pageMonth(-1)
            }
            Label {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 16
                font.bold: true
                text: dialog.dateLocale.standaloneMonthName(dialog.shownMonth) + " " + dialog.shownYear
            }
            ToolButton {
                objectName: "nextMonthButton"
                enabled: dialog.period && dialog.period.hasMonth(dialog.shownYear, dialog.shownMonth + 1)
                Accessible.name: "Nächster Monat"
                contentItem: FontIcon { codePoint: 0xE5CC } // chevron right
                onClicked: dialog.pageMonth(1)
            }
        }

        DayOfWeekRow {
            id: weekRow

            Layout.fillWidth: true
            delegate: Label {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 12
                opacity: 0.7
            }
        }

        DayGrid {
            id: grid

            objectName: "monthGrid"
            Layout.fillWidth: true
            Layout.preferredHeight: 6 * 40
            year: dialog.shownYear
            month: dialog.shownMonth
            period: dialog.period
            chosenDate: dialog.chosenDate
            onDayChosen: date => dialog.chosenDate = date

            delegate: AbstractButton {
                id: dayButton

                required property int day
                required property int month
                required property int year
                // The days lie in the grid's content item. Untyped: Qt 6.4 does not cast
                // to an inline component.
                readonly property var grid: parent ? parent.parent : null
                readonly property DatePickerState period: grid ? grid.period : null
                readonly property string dateText: period ? period.dateText(year, month, day) : ""
                readonly property bool inMonth: grid !== null && month === grid.month
                readonly property bool chosen: grid !== null && dateText === grid.chosenDate

                objectName: "day_" + dateText
                visible: inMonth
                enabled: inMonth && period !== null && period.isSelectable(year, month, day)
                implicitWidth: 40
                implicitHeight: 40
                Accessible.name: dateText
                Accessible.role: Accessible.Button
                onClicked: grid.dayChosen(dateText)

                background: Rectangle {
                    anchors.centerIn: parent
                    width: Math.min(parent.width, parent.height)
                    height: width
                    radius: width / 2
                    color: dayButton.chosen ? ThemeBloc.accent : "transparent"
                }
                contentItem: Label {
                    text: dayButton.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: dayButton.enabled ? 1 : 0.3
                    color: dayButton.chosen ? Globals.blackColor : dayButton.Material.foreground
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "datePickerCancel"
            text: "Abbrechen"
            flat: true
            Accessible.name: text
            DialogButtonBox.buttonRole: DialogRole.Reject
        }
        Button {
            objectName: "datePickerOk"
            text: "OK"
            flat: true
            Accessible.name: "Datum übernehmen"
            DialogButtonBox.buttonRole: DialogRole.Accept
        }
    }

    Component.onCompleted: {
        grid.locale = dateLocale
        weekRow.locale = dateLocale
    }
    onAccepted: {
        if (chosenDate !== selectedDate)
            picked(chosenDate)
    }
}
