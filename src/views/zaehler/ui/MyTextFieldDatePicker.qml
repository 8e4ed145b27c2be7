import QtQuick
import QtQuick.Controls
import Tessaria

// The reading date field: read-only, shows the date held by TapCubit and reports it
// through `dateSelected`; a tap opens the calendar limited to the current meter's
// validity period. A date picked there becomes the app-wide reading date.
Column {
    id: field

    property string initialDate
    property string dateFormat: "dd.MM.yyyy"
    property string label: "Datum"
    property int iconCodePoint: 0xE916 // date range
    property string selectedDate: initialDate
    // The width of the screen, for the calendar's size.
    property real screenWidth: 360
    // The field of the current carousel page. Only it carries the objectNames and
    // takes the focus; screen readers and the Tab key pass over the other pages.
    property bool current: true

    signal dateSelected(string date)

    function select(date) {
        if (date === "")
            return
        selectedDate = date
        dateSelected(date)
    }

    function openPicker() {
        period.requestPeriod(selectedDate)
    }

    spacing: 0
    Component.onCompleted: select(TapCubit.date)

    Label {
        text: field.label
        font.pixelSize: 12
        opacity: 0.7
        Accessible.ignored: true
    }

    TextField {
        objectName: field.current ? "datumField" : ""
        width: field.width
        readOnly: true
        text: field.selectedDate
        leftPadding: 36
        activeFocusOnTab: field.current
        Accessible.ignored: !field.current
        Accessible.name: field.label
        Accessible.description: "Tippen, um das Datum zu wählen"
        Keys.onReturnPressed: field.openPicker()
        Keys.onEnterPressed: field.openPicker()
        Keys.onSpacePressed: field.openPicker()

        FontIcon {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            codePoint: field.iconCodePoint
            color: ThemeBloc.accent
        }

        // Above the text: a tap opens the calendar instead of placing a cursor.
        // Screen readers and the keyboard use the field below it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
            cursorShape: Qt.PointingHandCursor
            onClicked: field.openPicker()
        }
    }

    Label {
        objectName: field.current ? "datumNotice" : ""
        width: field.width
        visible: text !== ""
        text: period.notice
        wrapMode: Text.Wrap
        font.pixelSize: 12
    }

    Connections {
        target: TapCubit
        function onStateChanged() { field.select(TapCubit.date) }
    }

    DatePickerState {
        id: period

        onPeriodReady: picker.openAtPeriod()
    }

    DatePickerDialog {
        id: picker

        objectName: field.current ? "datePickerDialog" : ""
        period: period
        selectedDate: field.selectedDate
        screenWidth: field.screenWidth
        onPicked: date => {
            field.select(date)
            TapCubit.sendDate(date)
        }
    }
}
