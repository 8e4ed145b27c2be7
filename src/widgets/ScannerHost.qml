import QtQuick
import Tessaria

// Shows the camera scanner above the screens while a scan is open. The camera
// view is loaded only then, so the app starts without the camera stack.
Loader {
    objectName: "scannerHost"
    active: CameraScanner.active
    visible: active
    z: 900
    source: "CameraScannerView.qml"
}
