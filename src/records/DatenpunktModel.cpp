#include "records/DatenpunktModel.h"

#include "records/JsonReader.h"

using namespace Qt::Literals::StringLiterals;

DatenpunktModel::DatenpunktModel(std::optional<QString> adapter, std::optional<QString> ftpPass,
                                 std::optional<QString> ftpPfad, std::optional<QString> ftpUser,
                                 std::optional<QString> filter, std::optional<QString> host,
                                 std::optional<QString> ident, std::optional<QString> port)
    : adapter(std::move(adapter)), ftpPass(std::move(ftpPass)), ftpPfad(std::move(ftpPfad)),
      ftpUser(std::move(ftpUser)), filter(std::move(filter)), host(std::move(host)), ident(std::move(ident)),
      port(std::move(port))
{
}

DatenpunktModel DatenpunktModel::fromJson(const QJsonObject &json)
{
    const JsonReader read(json);
    // A type error names the offending value; for the credentials it must not.
    return DatenpunktModel(read.text("Adapter"_L1), read.text("FTPPass"_L1), read.text("FTPPfad"_L1),
                           read.text("FTPUser"_L1), read.text("Filter"_L1), read.text("Host"_L1),
                           read.text("Ident"_L1), read.text("Port"_L1));
}
