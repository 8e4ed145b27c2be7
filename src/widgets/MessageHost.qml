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
    // How much of the window's bottom a snack bar takes now: the app lifts its screens
    // by this much, so that a snack bar covers nothing (the version text, the tab bar).
    readonly property real occupiedBottom: snackBar.visible ? snackBar.height : 0
    property var waiting: []

    // The text on every kind's background, in both themes: black reaches the 4.5:1 of
    // WCAG AA on all three (6.0 on the red, 10.4 on the green, 9.5 on the blue), where
    // white reached only 3.5, 2.0 and 2.2.
    readonly property color textColor: "#000000"

    function colorOf(kind) {
        switch (kind) {
        case Messages.Success:
            return "#81C784"
        case Messages.Info:
            return "#64B5F6"
        default:
            return "#EF5350"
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
        textColor: host.textColor
        atTop: host.current !== null && host.current.kind === Messages.ErrorTop
    }

    SnackBar {
        id: snackBar

        visible: !host.usesToasts && host.current !== null
        text: host.current ? host.current.text : ""
        color: host.current ? host.colorOf(host.current.kind) : "transparent"
        textColor: host.textColor
    }
}
