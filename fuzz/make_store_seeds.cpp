// Writes the seeds of fuzz_store_value: every record the service answer seeds decode
// into, and a queued reading, each in the store's encoding.
//   make_store_seeds <service answer corpus> <store value corpus>
#include "Decoders.h"
#include "store/LayoutRegistry.h"
#include "store/RecordLayouts.h"
#include "store/ValueWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cstdio>
#include <type_traits>

int main(int argc, char *argv[])
{
    // Exactly two arguments are taken: the folder of service answer files to read and the folder
    // the seeds go to; any other count exits with 2.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_store_seeds <service answer corpus> <store value corpus>\n");
        return 2;
    }
    LayoutRegistry layouts;
    registerRecordLayouts(layouts);
    const QDir from(QString::fromLocal8Bit(argv[1]));
    const QDir to(QString::fromLocal8Bit(argv[2]));
    int written = 0;
    // A seed counts only when its file opened and every byte was written, since the comparison
    // adds 1 or 0; a file that cannot be opened is passed over without a message, so the printed
    // count can fall below the number of records.
    const auto save = [&](const QString &name, const QByteArray &bytes) {
        QFile file(to.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            written += file.write(bytes) == bytes.size();
    };
    for (const QString &name : from.entryList(QDir::Files)) {
        QFile file(from.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that is not a JSON object gives an empty QJsonObject here, which is still handed
        // to every decoder.
        const QJsonObject answer = QJsonDocument::fromJson(file.readAll()).object();
        int index = 0;
        decodeEveryRecord(answer, [&](const auto &record) {
            using Record = std::decay_t<decltype(record)>;
            // Only the five list responses are written, the kinds fuzz_store_value reads;
            // AccountModel and DatenpunktResponse are skipped.
            if constexpr (!std::is_same_v<Record, AccountModel> && !std::is_same_v<Record, DatenpunktResponse>) {
                ValueWriter writer(layouts);
                writer.write(record);
                save(name + QStringLiteral(".%1.value").arg(index), writer.takeBytes());
            }
            // The index counts every record decoded, skipped ones too, so names can have gaps: if
            // only the LSResponse and the DatenpunktResponse decode, just "name.0.value" is saved.
            ++index;
        });
    }
    // One hand-built map in the shape of a queued reading, with a nested map, a double and a bool,
    // saved under a fixed name.
    ValueWriter writer(layouts);
    writer.write(
        QVariantMap{{QStringLiteral("Loginname"), QStringLiteral("ableser.demo")},
                    {QStringLiteral("IdentZaehler"), QStringLiteral("Z-1002-01-HZ")},
                    {QStringLiteral("Zaehlerwert"), QVariantMap{{QStringLiteral("Datum"), QStringLiteral("01.03.2026")},
                                                                {QStringLiteral("Wert"), 12.5}}},
                    {QStringLiteral("IsZaehler"), true}});
    save(QStringLiteral("queued_reading.value"), writer.takeBytes());
    std::printf("%d seeds written\n", written);
    return 0;
}
