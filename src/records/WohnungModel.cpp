#include "records/WohnungModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

WohnungModel::WohnungModel(std::optional<QString> ident, std::optional<qint64> nr, std::optional<QString> lage,
                           std::optional<QString> ort, std::optional<QString> plz, std::optional<QString> strasse,
                           std::optional<qint64> status, std::optional<QString> nutzer)
    : ident(std::move(ident)), nr(nr), lage(std::move(lage)), ort(std::move(ort)), plz(std::move(plz)),
      strasse(std::move(strasse)), status(status), nutzer(std::move(nutzer))
{
}

WohnungModel WohnungModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    return WohnungModel(read.text("Ident"_L1), read.integer("Nr"_L1), read.textOr("Lage"_L1, u"-"_s),
                        read.text("Ort"_L1), read.text("PLZ"_L1), read.text("Strasse"_L1), 0,
                        read.text("NutzerAktuell"_L1));
}
