#include "records/LSResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

LSResponse::LSResponse(std::optional<QList<LSModel>> ls, std::optional<QString> info)
    : ls(std::move(ls)), info(std::move(info))
{
}

LSResponse LSResponse::fromJson(const QJsonObject &json)
{
    return LSResponse(JsonReader(json).records<LSModel>("LS"_L1), u""_s);
}
