#pragma once

#include "records/JsonTypeError.h" // thrown by the decoders

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One meter as the box reports it, in its scan list (command 31) or its saved
// list (command 22). Every field is absent when its key is missing or null.
struct ZaehlerBoxModel {
    std::optional<QString> nr;         // "S": the meter number, its identity everywhere
    std::optional<QString> hersteller; // "H": manufacturer as the box reports it
    std::optional<QString> typ;        // "T": two-character type code
    std::optional<qint64> rssi;        // "P": signal level
    std::optional<QString> hinweis;    // "X": installation note, editable
    std::optional<double> wert;        // "W": the meter's value
    std::optional<QString> datum;      // "Z": date text, kept, not shown
    bool saved = false;                // not in the JSON: on the box's saved list

    static ZaehlerBoxModel fromJson(const QJsonObject &json);

    bool operator==(const ZaehlerBoxModel &) const = default;
};

// Entries are shared: the library lists, the installation list's holder and the
// screens hold the same objects, so a change of `saved` or `hinweis` shows in all of them.
using ZaehlerBoxEntry = std::shared_ptr<ZaehlerBoxModel>;
using ZaehlerBoxList = QList<ZaehlerBoxEntry>;

// A JSON array of meter entries, in array order (white space around it allowed).
// Throws JsonTypeError for any other text and for a field of the wrong kind.
ZaehlerBoxList zaehlerBoxModelFromJson(QByteArrayView answer);
