#include "records/LSModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

LSModel::LSModel(std::optional<QString> abrBis, std::optional<QString> abrVon, std::optional<QString> ident,
                 std::optional<QString> nr, std::optional<QString> ort, std::optional<QString> plz,
                 std::optional<QString> strasse, std::optional<bool> hatBoxDP, std::optional<qint64> status,
                 std::optional<bool> hatZaehlerLS)
    : abrBis(std::move(abrBis)), abrVon(std::move(abrVon)), ident(std::move(ident)), nr(std::move(nr)),
      ort(std::move(ort)), plz(std::move(plz)), strasse(std::move(strasse)), hatBoxDP(hatBoxDP), status(status),
      hatZaehlerLS(hatZaehlerLS)
{
}

LSModel LSModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    return LSModel(read.text("AbrBis"_L1), read.text("AbrVon"_L1), read.text("Ident"_L1), read.text("Nr"_L1),
                   read.text("Ort"_L1), read.text("PLZ"_L1), read.text("Strasse"_L1), read.boolean("HatBoxDP"_L1),
                   0, read.boolean("HatZaehlerLS"_L1));
}
