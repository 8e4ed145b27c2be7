import QtQuick
import QtQuick.Controls
import Tessaria

// Draws the app's short messages (see Messages): toasts on phones, tablets and in a
// browser, snack bars on desktops. Messages are shown one after the other. A desktop
// has no place for snack bars before the first frame is drawn; what comes earlier is dropped.
Item {
    id: host

    readonly property bool usesToasts: Platform.isMobile || Platform.isWeb
    property bool firstFrameDrawn: false
    // Display times: the platforms' short toast and the Material snack bar.
    property int toastDuration: 2000
    property int snackBarDuration: 4000
    // The message on show: {kind, text}, or null.
    property var current: null
    property var waiting: []

    function colorOf(kind) {
        switch (kind) {
        case Messages.Success:
            return Theme.messageSuccess
        case Messages.Info:
            return Theme.messageInfo
        default:
            return Theme.messageError
        }
    }

    function show(kind, text) {
        if (!usesToasts && !firstFrameDrawn)
            return
        waiting.push({ kind: kind, text: text })
        if (current === null)
            showNext()
    }

    function showNext() {
        current = waiting.length > 0 ? waiting.shift() : null
        if (current !== null)
            displayTimer.restart()
    }

    // Removes the message on show and every waiting one.
    function clear() {
        waiting = []
        displayTimer.stop()
        current = null
    }

    objectName: "messageHost"
    z: 1000

    Connections {
        target: Messages

        function onMessageRequested(kind, text) {
            host.show(kind, text)
        }
    }

    Connections {
        target: host.Window.window
        enabled: !host.firstFrameDrawn

        function onFrameSwapped() {
            host.firstFrameDrawn = true
        }
    }

    Timer {
        id: displayTimer

        interval: host.usesToasts ? host.toastDuration : host.snackBarDuration
        onTriggered: host.showNext()
    }

    Toast {
        visible: host.usesToasts && host.current !== null
        text: host.current ? host.current.text : ""
        color: host.current ? host.colorOf(host.current.kind) : "transparent"
        atTop: host.current !== null && host.current.kind === Messages.ErrorTop
    }

    SnackBar {
        visible: !host.usesToasts && host.current !== null
        text: host.current ? host.current.text : ""
        color: host.current ? host.colorOf(host.current.kind) : "transparent"
    }
}
