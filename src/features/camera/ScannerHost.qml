import QtQuick
import Tessaria.Camera

// Shows the camera scanner above the screens while a scan is open; the app's frame
// makes it once the camera module is loaded (at the first scan). The camera view is
// made only while a scan is open.
Loader {
    objectName: "scannerHost"
    active: CameraScanner.active
    visible: active
    z: 900
    source: "CameraScannerView.qml"
}
