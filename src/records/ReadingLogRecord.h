#pragma once

#include <QString>

#include <optional>

// One entry of the day's log as the local store keeps it (a typed record, its field numbers
// the order of its members). The moment of the save is the entry's key; the property and
// apartment records that open its meter again are kept beside it, so that a list reads
// only these fields.
struct ReadingLogRecord {
    std::optional<QString> loginname{};
    std::optional<QString> lsNr{};
    std::optional<QString> identZaehler{};
    std::optional<QString> datum{};
    std::optional<double> wert{};        // the value entered, or
    std::optional<qint64> wertInteger{}; // the value as an integer
    std::optional<bool> isZaehler{};
    std::optional<QString> property{}; // the texts the log shows
    std::optional<QString> apartment{};
    std::optional<QString> meterNumber{};
    std::optional<qint64> state{}; // the number of its LogState
    std::optional<QString> message{};

    bool operator==(const ReadingLogRecord &) const = default;
};
