#include "views/wohnungen/bloc/GetWohnungBloc.h"

#include "api/Repository.h"
#include "utilities/SharedPref.h"

#include <QPointer>

GetWohnungBloc::GetWohnungBloc(QObject *parent) : GetWohnungBloc(ServiceContext::app(), parent) { }

GetWohnungBloc::GetWohnungBloc(ServiceContext context, QObject *parent)
    : ListBloc(WohnungInitState{}, context, parent), m_list(new WohnungListModel(this))
{
}

QCoro::Task<> GetWohnungBloc::handle(WohnungEvents event)
{
    emitState(WohnungLoading{});
    QPointer<GetWohnungBloc> alive(this);
    WohnungState result;
    try {
        const QString lsNr = SharedPref().getStringValueSF(QStringLiteral("lsNr")).value_or(QString());
        Repository repository(serviceContext());
        const std::optional<WohnungResponse> answer =
            co_await repository.getWohnungen(lsNr, event == WohnungEvents::refreshWohn);
        if (answer)
            result = WohnungLoaded{answer->wohnung.value_or(QList<WohnungModel>())};
        else
            result = WohnungListError{QStringLiteral("Wohnungen können nicht geladen werden oder der ausgewählten "
                                                     "Liegenschaft wurde noch keine Wohnung zugewiesen.")};
    } catch (const std::exception &error) {
        result = WohnungListError{QString::fromUtf8(error.what())};
    }
    if (alive)
        show(std::move(result));
}

void GetWohnungBloc::show(WohnungState state)
{
    if (const auto *loaded = std::get_if<WohnungLoaded>(&state))
        m_list->setList(loaded->list);
    emitState(std::move(state));
}

QVariantMap GetWohnungBloc::chooseApartment(int row)
{
    if (row < 0 || row >= m_list->count())
        return {};
    const WohnungModel &apartment = m_list->records().at(row);
    SharedPref().addStringValueToSF(QStringLiteral("wohnungIdent"), apartment.ident.value_or(QString()));
    return recordmaps::toMap(apartment);
}
