import QtQuick
import Tessaria

// The meter cards of an apartment: values rounded to three decimals, ruled apart.
MeterCardList {
    objectName: "zaehlerTable"
    valueLabel: "Wert"
    ruled: true
}
