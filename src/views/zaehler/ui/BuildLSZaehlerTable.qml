import QtQuick
import Tessaria

// The meter cards of the property's own meters: values unrounded, spaced apart.
MeterCardList {
    objectName: "lsZaehlerTable"
    valueLabel: "Neu"
    ruled: false
}
