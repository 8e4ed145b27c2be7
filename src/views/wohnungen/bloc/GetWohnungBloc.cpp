/*
 * Loads the apartments of the property stored under "lsNr" through ListHolder. handle runs the
 * query and puts its list into the model. recount fills in each apartment's progress text and the
 * progress of the whole property. chooseApartment records the picked apartment's ident in the
 * settings.
 */
#include "views/wohnungen/bloc/GetWohnungBloc.h"

#include "api/Repository.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

namespace {

QCoro::Task<ListAnswer<WohnungModel>> queryApartments(ServiceContext context, WohnungEvents event)
{
    const QString lsNr = SharedPref().getStringValueSF(settingskeys::lsNr).value_or(QString());
    Repository repository(requireServiceAccess(context));
    const std::optional<WohnungResponse> answer =
        co_await repository.getWohnungen(lsNr, event == WohnungEvents::refreshWohn);
    // A missing answer becomes the error text, while an answer with no list gives an empty list.
    if (!answer)
        co_return QStringLiteral("Wohnungen können nicht geladen werden oder der ausgewählten "
                                 "Liegenschaft wurde noch keine Wohnung zugewiesen.");
    co_return answer->wohnung.value_or(QList<WohnungModel>());
}

} // namespace

GetWohnungBloc::GetWohnungBloc(QObject *parent) : GetWohnungBloc(ServiceContext::app(), parent)
{
}

GetWohnungBloc::GetWohnungBloc(ServiceContext context, QObject *parent)
    : ListHolder(std::move(context), QMetaEnum::fromType<WohnungEvents>(), parent), m_list(new WohnungListModel(this))
{
}

QCoro::Task<> GetWohnungBloc::handle(int event)
{
    // The property is recorded when the load starts, so recount reports progress for the property
    // the list was asked for.
    m_lsNr = SharedPref().getStringValueSF(settingskeys::lsNr).value_or(QString());
    // The query lambda holds a copy of the context and the event, while only the setter uses this.
    return load<WohnungModel>([context = context(), event] { return queryApartments(context, WohnungEvents(event)); },
                              [this](QList<WohnungModel> apartments) { m_list->setList(std::move(apartments)); });
}

void GetWohnungBloc::recount()
{
    const auto progress = readingProgress();
    // Without any reading progress, texts and progress stay as they were.
    if (!progress)
        return;
    QHash<QString, QString> texts;
    for (const WohnungModel &apartment : m_list->records()) {
        const QString ident = apartment.ident.value_or(QString());
        // Apartments without a cached count get no text, and an apartment without an ident is
        // looked up as "".
        if (const auto count = progress->ofApartment(ident))
            texts.insert(ident, count->text());
    }
    m_list->setProgressTexts(std::move(texts));
    setProgress(progress->ofProperty(m_lsNr));
}

QVariantMap GetWohnungBloc::chooseApartment(int row)
{
    // A row out of range answers an empty map and leaves the settings untouched.
    if (row < 0 || row >= m_list->count())
        return {};
    const WohnungModel &apartment = m_list->records().at(row);
    SharedPref().addStringValueToSF(settingskeys::wohnungIdent, apartment.ident.value_or(QString()));
    return recordmaps::toMap(apartment);
}
