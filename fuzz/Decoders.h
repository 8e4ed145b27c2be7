#pragma once

// The service answer decoders the fuzz targets and the seed writer share.
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"

#include <QJsonObject>

// Calls `use` with every record the answer decodes into; a decoder that refuses the
// answer with its type error is passed over, as the service client does.
template <typename Use> void decodeEveryRecord(const QJsonObject &answer, Use &&use)
{
    const auto attempt = [&](auto decode) {
        try {
            use(decode());
        } catch (const JsonTypeError &) {
        }
    };
    attempt([&] { return LSResponse::fromJson(answer); });
    attempt([&] { return WohnungResponse::fromJson(answer); });
    attempt([&] { return ZaehlerResponse::fromJson(answer); });
    attempt([&] { return LSZaehlerResponse::fromJson(answer); });
    attempt([&] { return ZaehlerWertResponse::fromJson(answer); });
    attempt([&] { return DatenpunktResponse::fromJson(answer); });
    attempt([&] { return AccountModel::fromJson(answer.value(QStringLiteral("Login")).toObject()); });
}
