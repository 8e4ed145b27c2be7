#pragma once

#include "records/ZaehlerBoxModel.h"

// Orders the installation list in groups: the meters found only by the scan, then
// the saved meters with a known type, then the saved meters still waiting (type
// "00"); inside each group by meter number, compared as integers (numbers that
// are not integers follow them, by text).
void sortNewSavedScan(ZaehlerBoxList &list);

// The signal glyph for a meter's level in dBm (Material Icons code point), or the
// no-signal glyph when the box reported no level. A level the box sends positive
// counts as its absolute value.
int signalGlyph(std::optional<qint64> rssi);
