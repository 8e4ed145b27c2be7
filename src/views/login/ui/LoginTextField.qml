import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaria

// A field of the login form: its label above, the text field, and the error
// text of its input below while there is one.
ColumnLayout {
    id: field

    property string label
    property string errorText
    // The objectNames of the text field and of the error text.
    property string inputName
    property string errorName
    property alias text: input.text
    property alias echoMode: input.echoMode
    property alias passwordCharacter: input.passwordCharacter
    property alias inputMethodHints: input.inputMethodHints
    property int enterKeyType: Qt.EnterKeyDefault
    readonly property alias input: input

    signal textEdited(string text)
    signal accepted()

    spacing: 2

    Label {
        text: field.label
        font.pixelSize: 12
        opacity: input.activeFocus ? 1 : 0.7
        color: input.activeFocus ? ThemeBloc.accent : input.color
        Accessible.ignored: true
    }

    TextField {
        id: input

        objectName: field.inputName
        Layout.fillWidth: true
        topPadding: 4
        selectByMouse: true
        EnterKey.type: field.enterKeyType
        Accessible.name: field.label
        Accessible.description: field.errorText
        onTextEdited: field.textEdited(text)
        onAccepted: field.accepted()
    }

    Label {
        objectName: field.errorName
        visible: field.errorText !== ""
        text: field.errorText
        color: "#EF5350"
        font.pixelSize: 12
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
