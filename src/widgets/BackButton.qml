import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tessaria

// The chevron that closes the current screen of `navigator` (a StackView); a screen
// that must ask before it is left (GuardedPage) is asked instead.
ToolButton {
    id: back

    property T.StackView navigator
    property color color: ThemeBloc.accent

    objectName: "backButton"
    Accessible.name: "Zurück"
    contentItem: FontIcon {
        codePoint: 0xe5e0 // arrow_back_ios
        color: back.color
    }
    onClicked: {
        if (!navigator)
            return
        const guarded = navigator.currentItem as GuardedPage
        if (!guarded || guarded.mayLeave())
            navigator.pop()
    }
}
