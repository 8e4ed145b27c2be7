import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tessaria

// The app bar of a screen opened on top of another: a back chevron that closes it,
// the title and the help button.
ScreenAppBar {
    id: bar

    // The navigator (StackView) that holds the screen.
    property T.StackView navigator

    objectName: "nestedScreenAppBar"
    leading: BackButton {}

    Binding {
        target: bar.leadingItem
        property: "navigator"
        value: bar.navigator
    }
}
