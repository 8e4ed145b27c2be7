import QtQuick
import QtQuick.Dialogs
import Tessaria

// The window's save dialog for SaveFileDialogRequests: a screen that saves files holds one.
Item {
    FileDialog {
        id: dialog

        objectName: "saveFileDialog"
        title: "Speichern unter"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Speichern"
        rejectLabel: "Abbrechen"
        defaultSuffix: "csv"
        nameFilters: ["CSV-Dateien (*.csv)", "Alle Dateien (*)"]
        onAccepted: SaveFileDialogRequests.answer(selectedFile)
        onRejected: SaveFileDialogRequests.cancel()
    }

    Connections {
        function onAsked(suggestedName, folder) {
            dialog.currentFolder = folder
            dialog.selectedFile = folder + "/" + suggestedName
            dialog.open()
        }

        target: SaveFileDialogRequests
    }
}
