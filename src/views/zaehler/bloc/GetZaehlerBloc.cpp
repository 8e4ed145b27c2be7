#include "views/zaehler/bloc/GetZaehlerBloc.h"

#include "api/Repository.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"

#include <QPointer>

GetZaehlerBloc::GetZaehlerBloc(QObject *parent) : GetZaehlerBloc(ServiceContext::app(), parent) { }

GetZaehlerBloc::GetZaehlerBloc(ServiceContext context, QObject *parent)
    : ListBloc(ZaehlerInitState{}, context, parent), m_list(new ZaehlerListModel(this))
{
}

QCoro::Task<> GetZaehlerBloc::handle(ZaehlerEvents event)
{
    emitState(ZaehlerLoading{});
    QPointer<GetZaehlerBloc> alive(this);
    const bool propertyMeters = event == ZaehlerEvents::fetchLSZaehler || event == ZaehlerEvents::refreshLSZaehler;
    const bool refresh = event == ZaehlerEvents::refreshZaehler || event == ZaehlerEvents::refreshLSZaehler;
    ZaehlerState result;
    try {
        Repository repository(serviceContext());
        std::optional<QList<ZaehlerModel>> meters;
        if (propertyMeters) {
            if (const auto answer = co_await repository.getLSZaehler(refresh))
                meters = answer->zaehler.value_or(QList<ZaehlerModel>());
        } else {
            const QString wohnungIdent =
                SharedPref().getStringValueSF(QStringLiteral("wohnungIdent")).value_or(QString());
            if (const auto answer = co_await repository.getZaehler(wohnungIdent, refresh))
                meters = answer->zaehler.value_or(QList<ZaehlerModel>());
        }
        if (meters)
            result = ZaehlerLoaded{*meters};
        else
            result = ZaehlerListError{QStringLiteral("Zähler können nicht geladen werden.")};
    } catch (const std::exception &error) {
        result = ZaehlerListError{QString::fromUtf8(error.what())};
    }
    if (alive)
        show(std::move(result), propertyMeters);
}

void GetZaehlerBloc::show(ZaehlerState state, bool propertyMeters)
{
    if (const auto *loaded = std::get_if<ZaehlerLoaded>(&state))
        m_list->setList(loaded->list, !propertyMeters);
    emitState(std::move(state));
}

void GetZaehlerBloc::chooseMeter(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    const ZaehlerModel &meter = m_list->records().at(row);
    SharedPref().addStringValueToSF(QStringLiteral("zaehlerIdent"), meter.ident.value_or(QString()));
}

void GetZaehlerBloc::sendQueuedReadings()
{
    resendOfflineQueue(context());
}
