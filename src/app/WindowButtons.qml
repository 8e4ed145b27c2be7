import QtQuick
import Tessaria

// Minimise, maximise or restore, and close the window.
Row {
    id: buttons

    readonly property bool maximized: Window.window !== null && Window.window.visibility === Window.Maximized

    function toggleMaximized() {
        if (maximized)
            Window.window.showNormal()
        else
            Window.window.showMaximized()
    }

    objectName: "windowButtons"

    WindowButton {
        objectName: "minimizeButton"
        codePoint: 0xe931 // minimize
        colors: Globals.buttonColors
        Accessible.name: "Minimieren"
        onClicked: buttons.Window.window.showMinimized()
    }
    WindowButton {
        objectName: "maximizeButton"
        codePoint: buttons.maximized ? 0xe3e0 : 0xe3c6 // filter_none, crop_square
        colors: Globals.buttonColors
        Accessible.name: buttons.maximized ? "Wiederherstellen" : "Maximieren"
        onClicked: buttons.toggleMaximized()
    }
    WindowButton {
        objectName: "closeButton"
        codePoint: 0xe5cd // close
        colors: Globals.closeButtonColors
        Accessible.name: "Schließen"
        onClicked: buttons.Window.window.close()
    }
}
