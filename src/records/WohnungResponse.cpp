#include "records/WohnungResponse.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

WohnungResponse::WohnungResponse(std::optional<QList<WohnungModel>> wohnung, std::optional<QString> info)
    : wohnung(std::move(wohnung)), info(std::move(info))
{
}

WohnungResponse WohnungResponse::fromJson(const QJsonObject &json)
{
    // The service spells this key in lower case, unlike every other list key.
    return WohnungResponse(JsonReader(json).records<WohnungModel>("wohnung"_L1), u""_s);
}
