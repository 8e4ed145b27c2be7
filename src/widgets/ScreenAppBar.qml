import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tessaria

// What the app bars share: the leading control, the title in bold in the accent
// colour, the extra actions and the help button; white in the light theme, black in the dark one.
ToolBar {
    id: bar

    property string title
    property string helpTopic
    property int titleSize: 20
    property alias leading: leadingSlot.sourceComponent
    // The control made of `leading`. It is made in a component of its own, which sees
    // nothing of the bar that declares it: what it takes from there is bound to it here.
    readonly property alias leadingItem: leadingSlot.item
    // Actions shown before the help button.
    default property alias actions: actionRow.data
    readonly property color accent: ThemeBloc.accent

    implicitHeight: 56
    Material.background: ThemeBloc.appBar
    Material.foreground: accent
    Material.theme: ThemeBloc.dark ? Material.Dark : Material.Light

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Loader {
            id: leadingSlot

            Layout.preferredWidth: 56
            Layout.fillHeight: true
        }
        Label {
            objectName: "appBarTitle"
            Layout.fillWidth: true
            Layout.leftMargin: leadingSlot.active ? 0 : 16
            text: bar.title
            font.pixelSize: bar.titleSize
            font.bold: true
            color: bar.accent
            elide: Text.ElideRight
        }
        Row {
            id: actionRow
        }
        AppBarHelpModal {
            topic: bar.helpTopic
        }
    }
}
