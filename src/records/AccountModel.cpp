#include "records/AccountModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

AccountModel AccountModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    // Not kept, but a value of the wrong type still makes the account unreadable.
    for (const auto key : {"Anrede"_L1, "EMail"_L1, "Telefon"_L1, "Fax"_L1, "FirmaKuerzel"_L1})
        read.text(key);
    for (const auto key : {"IstAdmin"_L1, "IstVerwalter"_L1, "IstFirmaAdmin"_L1})
        read.boolean(key);
    return recordFromJson<AccountModel>(json);
}
