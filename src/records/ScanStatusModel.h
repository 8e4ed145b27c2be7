#pragma once

#include "records/JsonTypeError.h" // thrown by the decoders

#include <QByteArrayView>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One line of a type-count answer (commands 40 and 42).
struct ScanStatusModel {
    std::optional<QString> typ;   // "T": meter-type code
    std::optional<qint64> anzahl; // "N": number of meters of that type

    static ScanStatusModel fromJson(const QJsonObject &json);

    bool operator==(const ScanStatusModel &) const = default;
};

// A JSON array of type counts, in array order; throws JsonTypeError otherwise.
QList<ScanStatusModel> scanStatusTypModelFromJson(QByteArrayView answer);
