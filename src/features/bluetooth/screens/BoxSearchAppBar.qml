import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tessaria
import Tessaria.Bluetooth

// The app bar of the box search screens. Opened from the login screen, where no
// tab bar leads back, it carries a back chevron in place of the app icon.
StartScreenAppBar {
    id: bar

    property bool closable: false

    signal closeRequested()

    title: "Suche Tessaria.Box"
    helpTopic: "BLE-Verbindung"
    leading: closable ? closeButton : appIcon

    Component {
        id: closeButton

        ToolButton {
            objectName: "boxCloseButton"
            Accessible.name: "Zurück"
            contentItem: FontIcon {
                codePoint: 0xe5e0 // arrow_back_ios
                color: ThemeBloc.accent
            }
        }
    }

    // The close button is made in a component of its own, which sees nothing of the bar.
    Connections {
        target: bar.closable ? bar.leadingItem as T.AbstractButton : null

        function onClicked() {
            bar.closeRequested()
        }
    }
}
