/*
 * Turns meter records into card texts. setList replaces the rows through RecordRows and sets
 * whether values are rounded. data() formats each role and fills gaps with "---" or defaults.
 */
#include "views/zaehler/model/ZaehlerListModel.h"

#include "utilities/DecimalText.h"
#include "utilities/Extensions.h"

namespace {

// Placeholder for a missing room or running number.
const QString missing = QStringLiteral("---");

} // namespace

ZaehlerListModel::ZaehlerListModel(QObject *parent) : RecordListModel(parent)
{
}

void ZaehlerListModel::setList(QList<ZaehlerModel> list, bool roundedValues)
{
    // Set before the rows are replaced, so the first reads of the new rows already use the new
    // rounding.
    m_roundedValues = roundedValues;
    m_rows.replace(*this, std::move(list));
}

QVariant ZaehlerListModel::data(const QModelIndex &index, int role) const
{
    // An index the rows do not hold yields no record and an empty answer.
    const ZaehlerModel *meter = m_rows.at(index);
    if (!meter)
        return {};
    switch (role) {
    case RaumRole: {
        const QString raum = meter->raum.value_or(QString());
        // An absent or empty raum shows as "Raum: ---".
        return QStringLiteral("Raum: ") + (raum.isEmpty() ? missing : raum);
    }
    case LfdNrRole:
        return QStringLiteral("Lfd.Nr. ") + (meter->nr ? QString::number(*meter->nr) : missing);
    case TypRole:
        return meter->typ.value_or(QString());
    case ZNrRole:
        return meter->zNr.value_or(QString());
    case DatumRole:
        // A missing date shows as the text "Null".
        return meter->datum.value_or(QStringLiteral("Null"));
    case WertRole: {
        // A missing value shows as 0. toPrecision rounds it only when the list was set with
        // roundedValues.
        const double value = meter->neu.value_or(0.0);
        return decimalText(m_roundedValues ? toPrecision(value) : value);
    }
    case CompletedRole:
        // Completed only for status 1; any other status is false.
        return meter->status == 1;
    }
    return {};
}

QHash<int, QByteArray> ZaehlerListModel::roleNames() const
{
    return {{RaumRole, "raum"}, {LfdNrRole, "lfdNr"},        {TypRole, "typ"}, {ZNrRole, "zNr"}, {DatumRole, "datum"},
            {WertRole, "wert"}, {CompletedRole, "completed"}};
}
