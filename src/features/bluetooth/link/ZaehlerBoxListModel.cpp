/*
 * Exposes a list of shared box meter entries to QML as a flat list model with one role per field.
 * setEntries replaces the whole list with a model reset. setSaved and setHinweis write into the
 * entry behind a row and signal only that row and role. get assembles a row from roleNames() and
 * data(), so it carries every role under its QML name. Unset optional fields come out as invalid
 * QVariants.
 */
#include "features/bluetooth/link/ZaehlerBoxListModel.h"

#include "records/ZaehlerTypCodes.h"

namespace {

// An unset field gives an invalid QVariant instead of an empty string or 0, so a view can tell
// "missing" from a real value.
template <typename T> QVariant orNull(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

void ZaehlerBoxListModel::setEntries(const ZaehlerBoxList &entries)
{
    // Compared before the assignment overwrites m_entries. Example: three entries replaced by
    // three others still reset the model but emit no countChanged.
    const bool countChanges = entries.size() != m_entries.size();
    beginResetModel();
    m_entries = entries;
    endResetModel();
    if (countChanges)
        Q_EMIT countChanged();
}

int ZaehlerBoxListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the root has rows, so any valid parent has none.
    return parent.isValid() ? 0 : count();
}

QVariant ZaehlerBoxListModel::data(const QModelIndex &index, int role) const
{
    // Rejects invalid, out-of-range and child indexes, so the at() below always gets a row in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ZaehlerBoxModel &entry = *m_entries.at(index.row());
    switch (role) {
    case NrRole:
        return orNull(entry.nr);
    case HerstellerRole:
        return orNull(entry.hersteller);
    case TypRole:
        return orNull(entry.typ);
    case TypNameRole:
        // Unlike the other roles, a missing typ is not returned as invalid: an empty string is
        // passed to shortTypToLongTyp.
        return shortTypToLongTyp(entry.typ.value_or(QString()));
    case RssiRole:
        return orNull(entry.rssi);
    case HinweisRole:
        return orNull(entry.hinweis);
    case WertRole:
        return orNull(entry.wert);
    case DatumRole:
        return orNull(entry.datum);
    case SavedRole:
        return entry.saved;
    default:
        return {};
    }
}

QHash<int, QByteArray> ZaehlerBoxListModel::roleNames() const
{
    // These names are the keys QML delegates use and also the keys of the map built by get().
    return {{NrRole, "nr"},      {HerstellerRole, "hersteller"}, {TypRole, "typ"},   {TypNameRole, "typName"},
            {RssiRole, "rssi"},  {HinweisRole, "hinweis"},       {WertRole, "wert"}, {DatumRole, "datum"},
            {SavedRole, "saved"}};
}

void ZaehlerBoxListModel::setSaved(int row, bool saved)
{
    // An out-of-range row is ignored without any signal.
    if (row < 0 || row >= count())
        return;
    m_entries[row]->saved = saved;
    Q_EMIT dataChanged(index(row), index(row), {SavedRole});
}

void ZaehlerBoxListModel::setHinweis(int row, const QString &hinweis)
{
    if (row < 0 || row >= count())
        return;
    m_entries[row]->hinweis = hinweis;
    Q_EMIT dataChanged(index(row), index(row), {HinweisRole});
}

QVariantMap ZaehlerBoxListModel::get(int row) const
{
    QVariantMap map;
    // An out-of-range row gives an empty map.
    if (row < 0 || row >= count())
        return map;
    const QHash<int, QByteArray> roles = roleNames();
    for (auto role = roles.cbegin(); role != roles.cend(); ++role)
        map.insert(QString::fromLatin1(role.value()), data(index(row), role.key()));
    return map;
}
