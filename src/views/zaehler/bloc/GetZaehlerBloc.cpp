/*
 * Loads a meter list for one apartment or for the property itself and feeds it to a
 * ZaehlerListModel that QML reads. handle() picks the scope from the event and stores it with the
 * owner ident from the settings store. It then passes queryMeters to ListHolder::load as the
 * loader, together with a callback that fills the model. loadEvent() later rebuilds the matching
 * fetch or refresh event from that stored scope, and recount() works out the reading progress over
 * the same scope.
 */
#include "views/zaehler/bloc/GetZaehlerBloc.h"

#include "api/Repository.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"

namespace {

// True only for the two property-meter events; both apartment events give false.
bool isPropertyMeters(ZaehlerEvents event)
{
    return event == ZaehlerEvents::fetchLSZaehler || event == ZaehlerEvents::refreshLSZaehler;
}

QCoro::Task<ListAnswer<ZaehlerModel>> queryMeters(ServiceContext context, ZaehlerEvents event)
{
    // Both refresh events ask the repository to bypass a cached list; the fetch events let one
    // serve.
    const bool refresh = event == ZaehlerEvents::refreshZaehler || event == ZaehlerEvents::refreshLSZaehler;
    Repository repository(requireServiceAccess(context));
    // Stays empty only when the repository gives no answer, which becomes the error text below; an
    // answer without a meter list becomes an empty list, so the screen shows no rows rather than
    // an error.
    std::optional<QList<ZaehlerModel>> meters;
    if (isPropertyMeters(event)) {
        if (const auto answer = co_await repository.getLSZaehler(refresh))
            meters = answer->zaehler.value_or(QList<ZaehlerModel>());
    } else {
        // With no apartment chosen, the empty ident is passed on as is.
        const QString wohnungIdent = SharedPref().getStringValueSF(settingskeys::wohnungIdent).value_or(QString());
        if (const auto answer = co_await repository.getZaehler(wohnungIdent, refresh))
            meters = answer->zaehler.value_or(QList<ZaehlerModel>());
    }
    // The ListAnswer is built from either this error text or the meter list.
    if (!meters)
        co_return QStringLiteral("Zähler können nicht geladen werden.");
    co_return *meters;
}

} // namespace

GetZaehlerBloc::GetZaehlerBloc(QObject *parent) : GetZaehlerBloc(ServiceContext::app(), parent)
{
}

GetZaehlerBloc::GetZaehlerBloc(ServiceContext context, QObject *parent)
    : ListHolder(std::move(context), QMetaEnum::fromType<ZaehlerEvents>(), parent), m_list(new ZaehlerListModel(this))
{
}

QCoro::Task<> GetZaehlerBloc::handle(int event)
{
    // One flag sets both the scope and the model's rounding: refreshLSZaehler gives roundedValues
    // false and m_propertyMeters true, while fetchZaehler gives rounded apartment rows.
    const bool roundedValues = !isPropertyMeters(ZaehlerEvents(event));
    m_propertyMeters = !roundedValues;
    // Read now, so recount() later looks up the cached list of the apartment or property that was
    // current when this load began.
    m_owner = SharedPref()
                  .getStringValueSF(m_propertyMeters ? settingskeys::lsNr : settingskeys::wohnungIdent)
                  .value_or(QString());
    // The loader captures copies of the context and the event, not this; only the callback that
    // fills the model touches this.
    return load<ZaehlerModel>(
        [context = context(), event] { return queryMeters(context, ZaehlerEvents(event)); },
        [this, roundedValues](QList<ZaehlerModel> meters) { m_list->setList(std::move(meters), roundedValues); });
}

// Mirrors handle(): after a refreshLSZaehler load, loadEvent(false) gives fetchLSZaehler.
int GetZaehlerBloc::loadEvent(bool refresh) const
{
    if (m_propertyMeters)
        return int(refresh ? ZaehlerEvents::refreshLSZaehler : ZaehlerEvents::fetchLSZaehler);
    return int(refresh ? ZaehlerEvents::refreshZaehler : ZaehlerEvents::fetchZaehler);
}

void GetZaehlerBloc::recount()
{
    const auto progress = readingProgress();
    // With no progress store or an empty list, the previous progress stays as it was.
    if (!progress || m_list->count() == 0)
        return;
    // The cached list follows each save at once; the shown one until the next load.
    const auto cached = m_propertyMeters ? progress->propertyMeters(m_owner) : progress->apartmentMeters(m_owner);
    // Falls back to the shown rows when the owner's list is not cached.
    setProgress(progress->ofMeters(cached.value_or(m_list->records()), m_propertyMeters));
}

void GetZaehlerBloc::chooseMeter(int row)
{
    // Out-of-range rows, including -1 from rowOf(), leave the settings store unchanged.
    if (row < 0 || row >= m_list->count())
        return;
    const ZaehlerModel &meter = m_list->records().at(row);
    // A meter without ident stores an empty string.
    SharedPref().addStringValueToSF(settingskeys::zaehlerIdent, meter.ident.value_or(QString()));
}

int GetZaehlerBloc::rowOf(const QString &ident) const
{
    const QList<ZaehlerModel> &meters = m_list->records();
    for (int row = 0; row < meters.size(); ++row) {
        // A meter without ident never equals the string; with duplicate idents the first row wins.
        if (meters.at(row).ident == ident)
            return row;
    }
    return -1;
}

void GetZaehlerBloc::sendQueuedReadings()
{
    // The returned task is not awaited here, so the run goes on after this call returns.
    resendOfflineQueue(context());
}
