import QtQuick
import QtQuick.Controls

// A screen that may have to ask before it is left (while work it started runs). The
// back chevron, the system back key and a second tap on the tab ask it through
// `leaveAsked` instead of closing it while `leaveNeedsQuestion` holds; the screen then
// asks the user and closes itself.
Page {
    property bool leaveNeedsQuestion: false

    signal leaveAsked()

    // True when the screen may be closed now; otherwise asks it (`leaveAsked`).
    function mayLeave() {
        if (!leaveNeedsQuestion)
            return true
        leaveAsked()
        return false
    }
}
