import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// Step 2 of the upload: the property and its data point's file format, the chosen
// file and whether it fits, and the upload with its progress. The loader shows until
// the data point is there; when none can be loaded the screen says why and offers
// to try again or to go back. Leaving it while the upload runs asks first.
GuardedPage {
    id: screen

    property alias dataPointId: detailedState.dataPointId
    property alias property: detailedState.property
    readonly property color textColor: ThemeBloc.text

    function field(name) {
        const value = detailedState.property[name]
        return value === undefined || value === null ? "" : String(value)
    }

    objectName: "vBoxDetailed"
    leaveNeedsQuestion: detailedState.uploading
    onLeaveAsked: {
        if (detailedState.hostKeyQuestion !== "") {
            // Nothing was sent yet: leaving answers the question with "no".
            detailedState.refuseHostKey()
            screen.StackView.view.pop()
            return
        }
        leaveDialog.open()
    }
    background: Rectangle {
        color: ThemeBloc.background
    }
    header: NestedScreenAppBar {
        title: "Zählerdatei Upload (2/2)"
        titleSize: 16
        helpTopic: "Datenpunkt Upload2"
        navigator: screen.StackView.view
    }

    Component.onCompleted: detailedState.load()

    VBoxDetailedState {
        id: detailedState

        objectName: "vBoxDetailedState"
        onDoneChanged: {
            if (done)
                successDialog.open()
        }
        onHostKeyQuestionChanged: {
            if (hostKeyQuestion !== "")
                hostKeyDialog.open()
            else
                hostKeyDialog.close()
        }
        onUploadingChanged: {
            if (!uploading)
                leaveDialog.close()
        }
    }

    CircularLoader {
        anchors.horizontalCenter: parent.horizontalCenter
        visible: detailedState.loading
    }

    DataPointLoadError {
        objectName: "dataPointLoadError"
        visible: !detailedState.loading && detailedState.loadError !== ""
        x: (parent.width - width) / 2
        width: Math.min(parent.width - 32, 800)
        y: 32
        message: detailedState.loadError
        onRetryRequested: detailedState.load()
        onBackRequested: screen.StackView.view.pop()
    }

    Flickable {
        anchors.fill: parent
        visible: !detailedState.loading && detailedState.loadError === ""
        contentHeight: content.implicitHeight + 32
        clip: true

        UploadDetails {
            id: content

            x: (parent.width - width) / 2
            y: 16
            width: Math.min(screen.width - 16, 800)
            detailedState: detailedState
            nr: screen.field("nr")
            strasse: screen.field("strasse")
            plzOrt: screen.field("plz") + " " + screen.field("ort")
        }
    }

    HostKeyDialog {
        id: hostKeyDialog

        screenWidth: screen.width
        question: detailedState.hostKeyQuestion
        serverName: detailedState.serverName
        presentedFingerprint: detailedState.presentedFingerprint
        recordedFingerprint: detailedState.recordedFingerprint
        onAccepted: detailedState.trustHostKey()
        onRejected: detailedState.refuseHostKey()
    }

    LeaveUploadDialog {
        id: leaveDialog

        screenWidth: screen.width
        afterLastByte: detailedState.processing
        onAccepted: {
            detailedState.cancelUpload()
            screen.StackView.view.pop()
        }
    }

    UploadSuccessDialog {
        id: successDialog

        screenWidth: screen.width
        onAccepted: {
            detailedState.finish()
            screen.StackView.view.pop()
        }
    }
}
