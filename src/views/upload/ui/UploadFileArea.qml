import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import Tessaria

// Step 1's file area: the step line with a check mark once a file is chosen, then
// either the button that opens the platform's file picker (one file of any kind) or
// the card of the chosen file with its delete button.
ColumnLayout {
    id: area

    property VBoxLSState lsState

    spacing: 12

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Label {
            objectName: "stepOneText"
            Layout.fillWidth: true
            text: "Schritt 1: Wählen Sie eine Zählerdatei aus."
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: ThemeBloc.accent
        }
        FontIcon {
            objectName: "fileChosenCheck"
            visible: area.lsState.hasFile
            codePoint: 0xe86c // check circle
            color: Globals.greenColor
        }
    }

    Button {
        objectName: "pickFileButton"
        visible: !area.lsState.hasFile
        Layout.fillWidth: true
        text: "Zählerdatei auswählen"
        icon.source: ""
        font.pixelSize: 16
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 8
            FontIcon {
                Layout.alignment: Qt.AlignVCenter
                family: IconFonts.community
                codePoint: 0xFC58 // file upload
                color: ThemeBloc.accent
            }
            Label {
                Layout.fillWidth: true
                text: "Zählerdatei auswählen"
                font.pixelSize: 16
                color: ThemeBloc.accent
            }
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: picker.open()
    }

    UploadFileCard {
        objectName: "chosenFileCard"
        visible: area.lsState.hasFile
        Layout.fillWidth: true
        fileName: area.lsState.fileName
        iconCodePoint: area.lsState.iconCodePoint
        removable: true
        onRemoveRequested: area.lsState.removeFile()
    }

    FileDialog {
        id: picker

        objectName: "filePicker"
        title: "Zählerdatei auswählen"
        fileMode: FileDialog.OpenFile
        onAccepted: area.lsState.filesPicked([selectedFile])
    }
}
