import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// The help button of the app bars, shown only in test builds. It opens a sheet
// from the bottom, as high as the window, with the help text for `topic`.
ToolButton {
    id: helpButton

    property string topic
    property bool shown: Globals.isTest

    objectName: "helpButton"
    visible: shown
    Accessible.name: "Hilfe"
    contentItem: FontIcon {
        codePoint: 0xe8fd // help_outline
        color: ThemeBloc.accent
    }
    onClicked: sheet.open()

    Drawer {
        id: sheet

        objectName: "helpSheet"
        edge: Qt.BottomEdge
        width: helpButton.Window.width
        height: helpButton.Window.height
        Material.theme: ThemeBloc.dark ? Material.Dark : Material.Light

        // Rounded top corners only: the lower corners are pushed out of the clip.
        background: Item {
            clip: true

            Rectangle {
                width: parent.width
                height: parent.height + radius
                radius: 20
                color: ThemeBloc.surface
            }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            anchors.topMargin: 10
            spacing: 20

            Rectangle {
                objectName: "helpSheetHandle"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 60
                implicitHeight: 4
                radius: 2
                color: "grey"
            }
            Image {
                Layout.alignment: Qt.AlignHCenter
                source: "qrc:/qt/qml/Tessaria/assets/images/ic_launcher.png"
                sourceSize.width: 50
                sourceSize.height: 50
                Accessible.ignored: true
            }
            Label {
                objectName: "helpSheetText"
                Layout.fillWidth: true
                text: "??? Hier Hilfe Content für die View " + helpButton.topic + " ???"
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
            }
            Item { Layout.fillHeight: true }
        }
    }
}
