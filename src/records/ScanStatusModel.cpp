/*
 * Decodes type-count lines from keys "T" and "N", and a box answer into a list of them through
 * boxAnswerRecords.
 */
#include "records/ScanStatusModel.h"

#include "records/BoxAnswerJson.h"
#include "records/JsonReader.h"

ScanStatusModel ScanStatusModel::fromJson(const QJsonObject &json)
{
    const JsonReader reader(json);
    return {reader.text(QLatin1StringView("T")), reader.integer(QLatin1StringView("N"))};
}

QList<ScanStatusModel> scanStatusTypModelFromJson(QByteArrayView answer)
{
    return boxAnswerRecords<ScanStatusModel>(answer);
}
