import QtQuick
import Tessaria

// The chosen property's own meters (for example its main water meter).
MeterListScreen {
    objectName: "lsZaehlerScreen"
    title: "Liegenschaftszähler"
    helpTopic: "Ablesen-Liegenschaftszähler"
    propertyMeters: true
}
