#include "records/ZaehlerModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

ZaehlerModel::ZaehlerModel(std::optional<double> alt, std::optional<qint64> eichjahr, std::optional<QString> ident,
                           std::optional<QString> identTyp, std::optional<QString> identWohnung,
                           std::optional<bool> zaehlerImport, std::optional<double> kWert, std::optional<double> neu,
                           std::optional<qint64> nr, std::optional<QString> raum, std::optional<QString> typ,
                           std::optional<QString> zNr, std::optional<QString> datum, std::optional<qint64> status)
    : alt(alt), eichjahr(eichjahr), ident(std::move(ident)), identTyp(std::move(identTyp)),
      identWohnung(std::move(identWohnung)), zaehlerImport(zaehlerImport), kWert(kWert), neu(neu), nr(nr),
      raum(std::move(raum)), typ(std::move(typ)), zNr(std::move(zNr)), datum(std::move(datum)), status(status)
{
}

ZaehlerModel ZaehlerModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    return ZaehlerModel(read.decimalOr("Alt"_L1, 0.0), read.integer("Eichjahr"_L1), read.text("Ident"_L1),
                        read.text("IdentTyp"_L1), read.text("IdentWohnung"_L1), read.boolean("Import"_L1),
                        read.decimalOr("kWert"_L1, 0.0), read.decimalOr("LetzterZaehlerWert"_L1, 0.0),
                        read.integer("Nr"_L1), read.textOr("Raum"_L1, u"---"_s), read.text("Typ"_L1),
                        read.text("ZNr"_L1), read.textOr("AblesungLetzte"_L1, u"---"_s), 0);
}
