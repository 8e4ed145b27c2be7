import QtQuick
import QtQuick.Controls
import Tessaria

// The reading screen of one meter (first draft: only its inputs).
Page {
    id: screen

    // The chosen property and apartment (no apartment for a property meter), the
    // meter list the reader came from and the position of the tapped meter in it,
    // each record as a map of its field names.
    property var property: ({})
    property var apartment
    property var meters: []
    property int index: 0

    objectName: "wertScreen"
    title: "Zählerwerte"
}
