import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// The switch of a settings row. It shows the stored value; a turn, by tap, keyboard or
// screen reader, asks for the new value to be stored through switched(on).
Switch {
    id: control

    property bool stored

    signal switched(bool on)

    Material.accent: Globals.greenColor
    checked: stored
    // A screen reader turns it as a tap does: Qt's own action turns it without "toggled".
    Accessible.onToggleAction: {
        toggle()
        toggled()
    }
    Accessible.onPressAction: {
        toggle()
        toggled()
    }
    onToggled: {
        const on = checked
        checked = Qt.binding(() => control.stored)
        switched(on)
    }
}
