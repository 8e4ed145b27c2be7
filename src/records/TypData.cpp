/*
 * Turns type-count lines into chart rows: repeated codes are merged first, then each row is
 * labelled with its long type name and count and coloured by its code.
 */
#include "records/TypData.h"

#include "records/ZaehlerTypCodes.h"

#include <QHash>

QList<TypData> getZaehlerTyp(const std::optional<QList<ScanStatusModel>> &counts)
{
    QList<TypData> rows;
    if (!counts)
        return rows;
    QStringList codes; // in order of first appearance
    QList<qint64> countOfCode;
    QHash<QString, qsizetype> placeOfCode; // one past the code's place
    for (const ScanStatusModel &line : *counts) {
        // A missing type is grouped under the empty code, and a missing count counts as 0.
        const QString code = line.typ.value_or(QString());
        const qint64 count = line.anzahl.value_or(0);
        // Places are stored one past the index so the hash's default 0 marks a new code; e.g. A:3,
        // B:1, A:4 gives "A (4)", "B (1)".
        qsizetype &place = placeOfCode[code];
        if (place == 0) {
            codes.append(code);
            countOfCode.append(count);
            place = codes.size();
        } else {
            countOfCode[place - 1] = count;
        }
    }
    rows.reserve(codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i)
        rows.append({shortTypToLongTyp(codes[i]) + QStringLiteral(" (") + QString::number(countOfCode[i]) + u')',
                     countOfCode[i], getColor(codes[i])});
    return rows;
}
