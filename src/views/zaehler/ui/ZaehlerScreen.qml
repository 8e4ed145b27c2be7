import QtQuick
import Tessaria

// The meters of the chosen apartment.
MeterListScreen {
    objectName: "zaehlerScreen"
    title: "Zähler"
    helpTopic: "Ablesen-Zähler"
    propertyMeters: false
}
