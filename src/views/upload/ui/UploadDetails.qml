import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// Step 2's content once the data point is there: the property with the data point's
// file format, the file with its compatibility, and the upload button with progress.
ColumnLayout {
    id: details

    property VBoxDetailedState detailedState
    property string nr
    property string strasse
    property string plzOrt
    readonly property color textColor: ThemeBloc.text

    spacing: 8

    Label {
        text: "Liegenschaft"
        font.pixelSize: 18
        font.bold: true
        color: ThemeBloc.accent
    }
    ListCard {
        objectName: "dataPointPropertyCard"
        Layout.fillWidth: true
        implicitHeight: propertyTexts.implicitHeight + 24

        Column {
            id: propertyTexts

            x: 12
            y: 12
            width: parent.width - 24
            spacing: 4

            CardText {
                objectName: "dataPointLSNr"
                width: parent.width
                text: "LS-Nr.: " + details.nr
                font.bold: true
                color: details.textColor
            }
            CardText {
                width: parent.width
                text: details.strasse
                color: details.textColor
            }
            CardText {
                width: parent.width
                text: details.plzOrt
                color: details.textColor
            }
            CardText {
                objectName: "dataPointFormat"
                width: parent.width
                text: "Dateiformat: " + details.detailedState.adapter
                color: details.textColor
            }
        }
    }

    Label {
        Layout.topMargin: 8
        text: "Datei"
        font.pixelSize: 18
        font.bold: true
        color: ThemeBloc.accent
    }
    UploadFileCard {
        objectName: "uploadFileCard"
        Layout.fillWidth: true
        fileName: details.detailedState.fileName
        iconCodePoint: details.detailedState.iconCodePoint
    }
    RowLayout {
        objectName: "compatibilityRow"
        Layout.fillWidth: true
        spacing: 6

        Label {
            text: "Status: "
            font.pixelSize: 16
            color: details.textColor
        }
        FontIcon {
            objectName: details.detailedState.compatible ? "compatibleIcon" : "incompatibleIcon"
            codePoint: details.detailedState.compatible ? 0xe834 : 0xe5cd // check box, close
            color: details.detailedState.compatible ? Globals.greenColor : "#D32F2F"
        }
        Label {
            objectName: "incompatibleText"
            visible: !details.detailedState.compatible
            Layout.fillWidth: true
            text: "Dateiformat " + details.detailedState.extension + " nicht kompatibel mit "
                  + details.detailedState.filter + "."
            wrapMode: Text.Wrap
            font.pixelSize: 16
            color: "#D32F2F"
        }
        Item {
            visible: details.detailedState.compatible
            Layout.fillWidth: true
        }
    }

    Button {
        id: uploadButton

        objectName: "uploadNowButton"
        Layout.fillWidth: true
        Layout.topMargin: 16
        enabled: details.detailedState.compatible && !details.detailedState.uploading
        text: "Datei jetzt hochladen"
        font.pixelSize: 16
        icon.source: ""
        Accessible.name: text
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            FontIcon {
                codePoint: 0xe2c3 // cloud upload
                color: uploadButton.enabled ? ThemeBloc.accent : uploadButton.Material.hintTextColor
            }
            Label {
                text: uploadButton.text
                font: uploadButton.font
                color: uploadButton.enabled ? ThemeBloc.accent : uploadButton.Material.hintTextColor
            }
            Item { Layout.fillWidth: true }
        }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: details.detailedState.upload()
    }

    ProgressBar {
        objectName: "uploadProgressBar"
        Layout.fillWidth: true
        visible: details.detailedState.uploading || details.detailedState.progress >= 0
        indeterminate: details.detailedState.uploading
                       && (details.detailedState.progress < 0 || details.detailedState.processing)
        from: 0
        to: 100
        value: Math.max(0, details.detailedState.progress)
        Accessible.name: "Fortschritt des Uploads"
    }

    Label {
        objectName: "uploadProcessingText"
        visible: details.detailedState.uploading && details.detailedState.processing
        Layout.fillWidth: true
        text: "Die Datei ist übertragen. Der Dienst verarbeitet sie …"
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: details.textColor
    }

    Button {
        objectName: "cancelUploadButton"
        Layout.alignment: Qt.AlignHCenter
        visible: details.detailedState.uploading
        text: "Abbrechen"
        flat: true
        font.pixelSize: 16
        Accessible.name: "Upload abbrechen"
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: details.detailedState.cancelUpload()
    }

    Label {
        objectName: "uploadErrorText"
        visible: details.detailedState.uploadError !== ""
        Layout.fillWidth: true
        text: details.detailedState.uploadError
        wrapMode: Text.Wrap
        font.pixelSize: 16
        color: "#D32F2F"
    }
}
