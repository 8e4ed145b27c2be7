import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria
import Tessaria.Bluetooth

// The number field of the device screen: digits only, at most 8. Its hint shows
// while it has no focus; losing the focus empties the field (the screen keeps its
// search text). While the screen's search text is not empty a clear symbol empties both.
Rectangle {
    id: widget

    // The screen's search text.
    property string searchText
    readonly property alias field: input

    signal changed(string text)

    function clear() {
        input.clear()
        widget.changed("")
        input.focus = false
    }

    implicitHeight: 38
    radius: 19
    color: ThemeBloc.surface
    border.width: input.activeFocus ? 2 : 1
    border.color: input.activeFocus ? ThemeBloc.accent : ThemeBloc.outline

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 4
        spacing: 4

        FontIcon {
            size: 20
            codePoint: 0xe8b6 // search
            color: ThemeBloc.accent
        }
        TextField {
            id: input

            objectName: "meterNumberField"
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignHCenter
            placeholderText: activeFocus ? "" : "Nr. hinzufügen"
            inputMethodHints: Qt.ImhDigitsOnly
            maximumLength: 8
            validator: RegularExpressionValidator {
                regularExpression: /[0-9]{0,8}/
            }
            background: null
            topPadding: 0
            bottomPadding: 0
            Accessible.name: "Zähler-Nr. hinzufügen"
            onTextEdited: widget.changed(text)
            onActiveFocusChanged: {
                if (!activeFocus)
                    input.clear()
            }
        }
        ToolButton {
            objectName: "clearNumberButton"
            visible: widget.searchText !== ""
            implicitHeight: 34
            Accessible.name: "Eingabe leeren"
            contentItem: FontIcon {
                size: 20
                codePoint: 0xe5cd // close
                color: ThemeBloc.text
            }
            onClicked: widget.clear()
        }
    }
}
