import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tessaria

// The place of the take-over button on the reading screen. The button shows while
// the app-wide ZWUebernahmeCubit says so or the property still has readings waiting
// for their take-over; never for tenants, and not while a take-over runs.
Item {
    id: slot

    property real screenWidth: 360

    implicitHeight: shown ? button.implicitHeight + 8 : 0
    readonly property bool shown: !Globals.isMieter && !uebernahme.running
                                  && (ZWUebernahmeCubit.show || uebernahme.marker)

    UebernahmeState {
        id: uebernahme

        onDialogRequested: dialog.open()
    }

    Button {
        id: button

        objectName: "uebernahmeButton"
        visible: slot.shown
        width: parent.width
        y: 4
        text: "Ablesewerte in Abrechnung übernehmen"
        font.pixelSize: 16
        Material.foreground: Globals.whiteColor
        background: Rectangle {
            implicitHeight: 48
            radius: 4
            color: button.down ? Qt.darker(Globals.greenColor, 1.15) : Globals.greenColor
        }
        Accessible.name: text
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: uebernahme.press()
    }

    UebernahmeDialog {
        id: dialog

        uebernahme: uebernahme
        screenWidth: slot.screenWidth
    }
}
