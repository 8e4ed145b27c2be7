/*
 * Turns each LSEvents value into one property query and shows the result in the bloc's list model.
 * handle() passes the event to ListHolder::load. On a refresh the query reads the stored search
 * text, then asks the repository for the list. It reduces the answer either to records or to one
 * of three user messages, and load() hands the records to the list model. recount() and
 * chooseProperty() work only on the rows already loaded.
 */
#include "views/liegenschaften/bloc/GetLSBloc.h"

#include "api/Repository.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

namespace {

const QString noProperty = QStringLiteral("Keine Liegenschaft gefunden");
const QString noDataPoint = QStringLiteral("Kein Datenpunkt gefunden.");
const QString useSearch = QStringLiteral("Bitte verwenden Sie das Suchfeld.");

// Gives false when there is no answer at all; only the exact info text "over1000" counts.
bool isOverLimit(const std::optional<LSResponse> &answer)
{
    return answer && answer->info == QStringLiteral("over1000");
}

// All properties (fetchLS) or the matching ones (refreshLS); only a refresh tells
// that the search text matches too many.
ListAnswer<LSModel> propertiesResult(const std::optional<LSResponse> &answer, bool refresh)
{
    // The limit check comes first, so an over-limit answer that still carries rows shows the
    // search hint instead of the rows.
    if (refresh && isOverLimit(answer))
        return useSearch;
    // A missing answer, a missing list and an empty list all give the same message, which keeps a
    // loaded list non-empty.
    if (!answer || !answer->ls || answer->ls->isEmpty())
        return noProperty;
    return *answer->ls;
}

// The properties with a box data point, in list order.
ListAnswer<LSModel> boxPropertiesResult(const std::optional<LSResponse> &answer)
{
    // Unlike propertiesResult, the limit is checked for a fetch as well as for a refresh.
    if (isOverLimit(answer))
        return useSearch;
    QList<LSModel> kept;
    if (answer && answer->ls) {
        for (const LSModel &property : *answer->ls) {
            // A property whose flag is unset counts as having no box data point.
            if (property.hatBoxDP.value_or(false))
                kept.append(property);
        }
    }
    // No answer, no list, or no property with the flag all end here.
    if (kept.isEmpty())
        return noDataPoint;
    return kept;
}

QCoro::Task<ListAnswer<LSModel>> queryProperties(ServiceContext context, LSEvents event)
{
    // Example: refreshBoxLS sets both flags, and fetchLS sets neither.
    const bool refresh = event == LSEvents::refreshLS || event == LSEvents::refreshBoxLS;
    const bool boxOnly = event == LSEvents::fetchBoxLS || event == LSEvents::refreshBoxLS;
    // Only a refresh reads the stored search text; a fetch sends an empty filter. A missing
    // setting gives a null text, which the next step replaces.
    const QString searchText =
        refresh ? SharedPref().getStringValueSF(settingskeys::searchLS).value_or(QString()) : QString();
    // "" asks for every property; a null text would go out as JSON null.
    const QString filter = searchText.isNull() ? QStringLiteral("") : searchText;
    // requireServiceAccess throws when network, probe or store is missing; load() catches that and
    // shows its text as the error.
    Repository repository(requireServiceAccess(context));
    const std::optional<LSResponse> answer = co_await repository.getLSListe(filter, refresh);
    co_return boxOnly ? boxPropertiesResult(answer) : propertiesResult(answer, refresh);
}

} // namespace

GetLSBloc::GetLSBloc(QObject *parent) : GetLSBloc(ServiceContext::app(), parent)
{
}

GetLSBloc::GetLSBloc(ServiceContext context, QObject *parent)
    : ListHolder(std::move(context), QMetaEnum::fromType<LSEvents>(), parent), m_list(new LSListModel(this))
{
}

QCoro::Task<> GetLSBloc::handle(int event)
{
    // The query captures a copy of the context and the event, not this, so it can finish after the
    // holder is gone. The show lambda captures this, and load() calls it only while the holder is
    // alive.
    return load<LSModel>([context = context(), event] { return queryProperties(context, LSEvents(event)); },
                         [this](QList<LSModel> properties) { m_list->setList(std::move(properties)); });
}

int GetLSBloc::loadEvent(bool refresh) const
{
    // With boxOnly set, refresh() sends refreshBoxLS and fetch() sends fetchBoxLS.
    if (m_boxOnly)
        return int(refresh ? LSEvents::refreshBoxLS : LSEvents::fetchBoxLS);
    return int(refresh ? LSEvents::refreshLS : LSEvents::fetchLS);
}

void GetLSBloc::recount()
{
    const auto progress = readingProgress();
    // Without a store there is nothing to count, and the earlier texts stay.
    if (!progress)
        return;
    QHash<QString, QString> texts;
    for (const LSModel &property : m_list->records()) {
        // A property without a number is looked up under an empty key.
        const QString nr = property.nr.value_or(QString());
        if (const auto count = progress->ofProperty(nr))
            texts.insert(nr, count->text());
    }
    m_list->setProgressTexts(std::move(texts));
}

QVariantMap GetLSBloc::chooseProperty(int row)
{
    // An out-of-range row changes no setting and answers an empty map.
    if (row < 0 || row >= m_list->count())
        return {};
    const LSModel &property = m_list->records().at(row);
    const SharedPref prefs;
    // Missing fields are stored as empty texts, overwriting any earlier choice.
    prefs.addStringValueToSF(settingskeys::lsNr, property.nr.value_or(QString()));
    prefs.addStringValueToSF(settingskeys::abrVon, property.abrVon.value_or(QString()));
    prefs.addStringValueToSF(settingskeys::abrBis, property.abrBis.value_or(QString()));
    return recordmaps::toMap(property);
}
