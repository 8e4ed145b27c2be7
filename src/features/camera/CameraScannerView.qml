import QtQuick
import QtQuick.Controls
import QtMultimedia
import Tessaria.Camera

// The camera picture with a frame to hold the code in, and the cancel button.
// The first code read from the picture ends the scan.
Rectangle {
    id: view

    objectName: "cameraScannerView"
    color: "black"
    focus: true
    Keys.onEscapePressed: CameraScanner.cancel()
    Keys.onBackPressed: CameraScanner.cancel()

    CaptureSession {
        camera: Camera {
            active: true
        }
        videoOutput: viewfinder
    }

    VideoOutput {
        id: viewfinder

        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    QrFrameDecoder {
        videoSink: viewfinder.videoSink
        linearCodesOnly: CameraScanner.meterNumbersOnly
        onDecoded: text => CameraScanner.deliver(text)
    }

    Rectangle {
        anchors.centerIn: parent
        width: Math.min(parent.width, parent.height) * 0.65
        height: width
        radius: 12
        color: "transparent"
        border.color: "white"
        border.width: 3
    }

    Button {
        objectName: "scannerCancelButton"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 48
        text: CameraScanner.cancelLabel
        Accessible.name: text
        onClicked: CameraScanner.cancel()
    }
}
