import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// The inputs of one carousel page: the reading date, the value and "Speichern",
// which is offered while the value field holds text. Only the current page's
// controls carry their objectNames, so that each name stands for one control, and
// only they take the focus and speak to screen readers: the other pages are off
// screen.
Item {
    id: area

    property bool current: false
    property real screenWidth: 360
    readonly property alias valueText: wertField.text

    signal dateSelected(string date)
    signal saveRequested(string valueText)

    // Empties the value field and takes the focus from it.
    function clear() {
        wertField.focus = false
        wertField.text = ""
    }

    function focusValue() {
        wertField.forceActiveFocus()
    }

    // Keeps the leading part that reads as a value: digits, at most one comma, at
    // most three decimals. A point counts as the comma: many decimal keypads offer
    // only a point, and dropping it would turn "12.5" typed key by key into 125.
    function filtered(text) {
        const match = text.replace(/\./g, ",").match(/^\d+,?\d{0,3}/)
        return match ? match[0] : ""
    }

    // As high as what shows: no empty band while "Speichern" is hidden.
    implicitHeight: inputs.implicitHeight

    Column {
        id: inputs

        width: parent.width
        spacing: 12
        topPadding: 8

        MyTextFieldDatePicker {
            width: parent.width
            initialDate: GueltigeDatumCubit.bis
            screenWidth: area.screenWidth
            current: area.current
            onDateSelected: date => area.dateSelected(date)
        }

        Column {
            width: parent.width
            spacing: 0

            Label {
                text: "Wert"
                font.pixelSize: 12
                opacity: 0.7
                Accessible.ignored: true
            }
            TextField {
                id: wertField

                objectName: area.current ? "wertField" : ""
                width: parent.width
                inputMethodHints: Qt.ImhFormattedNumbersOnly | Qt.ImhNoPredictiveText
                activeFocusOnTab: area.current
                Accessible.ignored: !area.current
                Accessible.name: "Wert"
                onTextChanged: {
                    const kept = area.filtered(text)
                    if (kept !== text) {
                        text = kept
                        return
                    }
                    if (area.current)
                        ShowZWSaveCubit.showZWBtn(text !== "")
                }
                onAccepted: area.saveRequested(text)
            }
        }

        Button {
            id: saveButton

            objectName: area.current ? "saveButton" : ""
            anchors.horizontalCenter: parent.horizontalCenter
            width: 200
            visible: ShowZWSaveCubit.show
            text: "Speichern"
            focusPolicy: area.current ? Qt.StrongFocus : Qt.NoFocus
            Accessible.ignored: !area.current
            Material.foreground: Globals.whiteColor
            background: Rectangle {
                implicitHeight: 44
                radius: 4
                color: saveButton.down ? Qt.darker(Globals.greenColor, 1.15) : Globals.greenColor
            }
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: area.saveRequested(wertField.text)
        }
    }
}
