import QtQuick
import QtQuick.Controls
import Tessaria

// A tappable row of a record table or list: on the completed colour with dark text
// when its record is complete, else on the theme's table colour. The row's cells
// go inside and take `textColor`. Place the cells by x and y, not with Row or Column:
// a positioner lays out only when the frame is polished, and until then the row
// seems 16 px high to its list, which then makes three times the rows it shows.
ItemDelegate {
    id: row

    property bool complete
    // Marked as the row the keyboard is on.
    property bool keyboardCurrent: activeFocus
    readonly property color textColor: complete ? Globals.blackColor : ThemeBloc.text

    // TableHeaderRow keeps the same inset, so that the headers stand over the cells.
    padding: 8
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        readonly property color baseColor: row.complete ? Globals.stateColorGreen
                                                         : ThemeBloc.surface

        color: row.down ? Qt.darker(baseColor, 1.1) : baseColor
        border.width: row.keyboardCurrent ? 2 : 0
        border.color: ThemeBloc.accent
    }
}
