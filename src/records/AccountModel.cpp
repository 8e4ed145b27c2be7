#include "records/AccountModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

AccountModel::AccountModel(std::optional<QString> name, std::optional<QString> vorname,
                           std::optional<QString> strasse, std::optional<QString> ort, std::optional<QString> plz,
                           std::optional<bool> istMieter, std::optional<bool> istAbleser,
                           std::optional<bool> kannAblesen)
    : name(std::move(name)), vorname(std::move(vorname)), strasse(std::move(strasse)), ort(std::move(ort)),
      plz(std::move(plz)), istMieter(istMieter), istAbleser(istAbleser), kannAblesen(kannAblesen)
{
}

AccountModel AccountModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    // Not kept, but a value of the wrong type still makes the account unreadable.
    for (const auto key : {"Anrede"_L1, "EMail"_L1, "Telefon"_L1, "Fax"_L1, "FirmaKuerzel"_L1})
        read.text(key);
    for (const auto key : {"IstAdmin"_L1, "IstVerwalter"_L1, "IstFirmaAdmin"_L1})
        read.boolean(key);

    return AccountModel(read.text("Name"_L1), read.text("Vorname"_L1), read.text("Strasse"_L1), read.text("Ort"_L1),
                        read.text("PLZ"_L1), read.boolean("IstMieter"_L1), read.boolean("IstAbleser"_L1),
                        read.boolean("KannAblesen"_L1));
}
