import QtQuick
import QtQuick.Controls
import Tessaria

// The app bar of the box search screens. Opened from the login screen, where no
// tab bar leads back, it carries a back chevron in place of the app icon.
StartScreenAppBar {
    id: bar

    property bool closable: false

    signal closeRequested()

    title: "Suche Tessaria.Box"
    helpTopic: "BLE-Verbindung"
    Component.onCompleted: {
        if (closable)
            leading = closeButton
    }

    Component {
        id: closeButton

        ToolButton {
            objectName: "boxCloseButton"
            Accessible.name: "Zurück"
            contentItem: FontIcon {
                codePoint: 0xe5e0 // arrow_back_ios
                color: bar.accent
            }
            onClicked: bar.closeRequested()
        }
    }
}
