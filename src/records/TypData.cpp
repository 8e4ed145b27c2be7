#include "records/TypData.h"

#include "records/ZaehlerTypCodes.h"

QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>> &counts)
{
    QList<TypData> rows;
    if (!counts)
        return rows;
    QStringList codes; // in order of first appearance
    QList<qint64> countOfCode;
    for (const ScanStatusModel &line : *counts) {
        const QString code = line.typ.value_or(QString());
        const qint64 count = line.anzahl.value_or(0);
        const qsizetype index = codes.indexOf(code);
        if (index < 0) {
            codes.append(code);
            countOfCode.append(count);
        } else {
            countOfCode[index] = count;
        }
    }
    for (qsizetype i = 0; i < codes.size(); ++i)
        rows.append({QStringLiteral("%1 (%2)").arg(shortTypToLongTyp(codes[i])).arg(countOfCode[i]), countOfCode[i],
                     getColor(codes[i])});
    return rows;
}
