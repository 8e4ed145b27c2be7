#pragma once

#include <QString>

#include <optional>

// A meter number read from the code printed on a meter, with the manufacturer
// whose code layout it follows.
struct MeterCodeReading {
    QString manufacturer;
    QString number;

    bool operator==(const MeterCodeReading &) const = default;
};

// Reads the meter number from a scanned code of another length than 8, by the
// first layout that fits: Qundis (10 characters beginning with "0", or "+" at the
// ninth place), then Techem (more than 30 characters). Nothing when no layout
// fits or the number it gives could not stand in the box's comma-joined list.
std::optional<MeterCodeReading> readMeterCode(const QString &code);

// The number can go onto the box's list: not empty and without the list's separator ",".
bool isListableMeterNumber(const QString &number);
