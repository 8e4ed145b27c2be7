/*
 * Drives the reading screen's history and its saves. fetchList and refreshList pass through the
 * Bloc event queue to handle and loadHistory. loadHistory fetches the apartment or property
 * readings of the meter in the settings store, keeps them in m_lastHistory and emits ZWLoaded.
 * shownHistory lays the user's offline-queue entries for that meter over that list and marks them;
 * followOutcome redraws it when the sender reports on an entry. saveZW and deleteZW skip the event
 * queue: queueChange writes the change to the offline queue, emits SavedZW and hands the key to
 * the sender.
 */
#include "views/zaehler/bloc/GetZWBloc.h"

#include "api/DetermineState.h"
#include "api/OfflineQueue.h"
#include "api/QueueSender.h"
#include "api/Repository.h"
#include "utilities/DecimalText.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SessionBinding.h"
#include "utilities/SettingsKeys.h"
#include "views/lists/RecordMaps.h"
#include "views/zaehler/bloc/ReadingPlaceOf.h"

#include <QPointer>

#include <stdexcept>

namespace {

// A stored value equal to this mark asks for the reading of that date to be deleted instead of
// saved.
const QString deleteMark = QStringLiteral("-1");

// The value text with its decimal comma read as a number: "12,5" is 12.5, "12," is 12.
double readingValue(const QString &text)
{
    const std::optional<double> value = decimalValue(text);
    // Unreadable text throws, so callers handle it with their other failures: queueChange shows
    // the message, and isBelowLastValue answers false.
    if (!value)
        throw std::runtime_error(QStringLiteral("Kein gültiger Zahlenwert: %1").arg(text).toStdString());
    return *value;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isPresent(const std::optional<QString> &text)
{
    // An empty text counts as absent, just like no value.
    return text && !text->isEmpty();
}

} // namespace

GetZWBloc::GetZWBloc(QObject *parent) : GetZWBloc(ServiceContext::app(), parent)
{
}

GetZWBloc::GetZWBloc(ServiceContext context, QObject *parent)
    : StateNotifier(parent), Bloc(this, ZWInitState{}), m_context(context),
      // Without network access (a tool, a broken start) each handling ends in ZWError.
      m_repository(context.network ? std::make_shared<Repository>(context, Globals::instance().meterScope()) : nullptr),
      m_isZaehlerView(Globals::instance().isZaehlerView())
{
    // Outcomes of every entry the sender finishes arrive here; followOutcome keeps only those of
    // this meter and view.
    if (m_context.sender)
        connect(m_context.sender, &QueueSender::entryFinished, this, &GetZWBloc::followOutcome);
}

GetZWBloc::~GetZWBloc() = default;

QVariantList GetZWBloc::readings() const
{
    const auto *loaded = std::get_if<ZWLoaded>(&state());
    if (!loaded)
        return {};
    QVariantList rows;
    for (const ZaehlerWertModel &reading : loaded->readings) {
        QVariantMap row = recordmaps::toMap(reading);
        const QString date = reading.date.value_or(QString());
        // Marks and messages are keyed by date text. A reading with no waiting change, or with no
        // date, gets empty strings, since QHash::value returns a default-constructed value.
        row.insert(QStringLiteral("mark"), loaded->marks.value(date));
        row.insert(QStringLiteral("message"), loaded->messages.value(date));
        rows.append(row);
    }
    return rows;
}

QString GetZWBloc::errorMessage() const
{
    const auto *error = std::get_if<ZWError>(&state());
    return error ? error->message : QString();
}

int GetZWBloc::queued() const
{
    const auto *saved = std::get_if<SavedZW>(&state());
    return saved ? saved->queued : 0;
}

std::shared_ptr<Repository> GetZWBloc::repository() const
{
    // Thrown inside the callers' try blocks, so a holder without network ends each load in ZWError
    // and each save with an error toast.
    if (!m_repository)
        throw std::runtime_error("Keine Verbindung zum Ablesedienst eingerichtet");
    return m_repository;
}

ZWEvent GetZWBloc::preparedChange(ZWEvents kind) const
{
    // Read at the moment of the call, so a save takes whatever date and value the screen stored
    // last; a missing meter becomes an empty text.
    return {kind, m_prefs.getStringValueSF(settingskeys::zaehlerIdent).value_or(QString()),
            m_prefs.getStringValueSF(settingskeys::zwSaveDate), m_prefs.getStringValueSF(settingskeys::zwSaveWert)};
}

QCoro::Task<> GetZWBloc::handle(ZWEvent event)
{
    switch (event.kind) {
    case ZWEvents::fetchList:
        co_await loadHistory(false);
        break;
    case ZWEvents::refreshList:
        co_await loadHistory(true);
        break;
    case ZWEvents::saveZW:
    case ZWEvents::deleteZW:
        break; // saved at once by queueChange(), never queued behind other work
    }
}

QCoro::Task<> GetZWBloc::loadHistory(bool refresh)
{
    emitState(ZWLoading{});
    QPointer<GetZWBloc> alive(this);
    const QString meter = m_prefs.getStringValueSF(settingskeys::zaehlerIdent).value_or(QString());
    // The meter is recorded and the old history dropped before the wait. Until the new list
    // arrives, lastValueBefore answers nothing, and outcomes for any other meter are ignored.
    m_zaehlerIdent = meter;
    m_lastHistory.reset();
    std::optional<ZaehlerWertResponse> answer;
    try {
        const std::shared_ptr<Repository> service = repository();
        // Not a conditional expression: GCC 12 mishandles co_await inside one.
        if (m_isZaehlerView)
            answer = co_await service->getListeZaehlerWerte(meter, refresh);
        else
            answer = co_await service->getListeZaehlerLSWerte(meter, refresh);
    } catch (const std::exception &error) {
        // The error is emitted only if the holder still exists after the wait.
        if (alive)
            emitState(ZWError{QString::fromUtf8(error.what())});
        co_return;
    }
    if (!alive)
        co_return;
    if (!answer) {
        emitState(ZWError{QStringLiteral("Keine Zählerwerte verfügbar. Prüfen Sie Ihre Internetverbindung.")});
        co_return;
    }
    // A response without a list counts as an empty history.
    m_lastHistory = answer->zwList.value_or(QList<ZaehlerWertModel>());
    emitState(shownHistory());
}

ZWLoaded GetZWBloc::shownHistory() const
{
    ZWLoaded shown{m_lastHistory.value_or(QList<ZaehlerWertModel>()), {}, {}};
    if (!m_context.store)
        return shown;
    // Wrapped in a response so that withChange can apply the queued changes one after another, in
    // the queue's order.
    ZaehlerWertResponse history(shown.readings, QString());
    try {
        const QString loginname = SessionBinding::read().loginname;
        for (const QueueEntry &entry : OfflineQueue(*m_context.store).entriesOf(loginname)) {
            const ReadingChange &change = entry.change;
            if (change.identZaehler != m_zaehlerIdent || change.isZaehler != m_isZaehlerView)
                continue;
            // A refused deletion leaves the service's reading as it is, marked.
            if (!(entry.refusal && change.isDeletion()))
                history = withChange(history, change);
            // A later entry for the same date overwrites the mark of an earlier one.
            shown.marks.insert(change.datum, entry.refusal ? QStringLiteral("abgelehnt") : QStringLiteral("wartet"));
            if (entry.refusal)
                shown.messages.insert(change.datum, entry.refusal->message);
        }
    } catch (const std::exception &error) {
        // Changes applied before the failure stay in the shown list; the rest are left out.
        console::print(QStringLiteral("Exception queued readings: ") + QString::fromUtf8(error.what()));
    }
    shown.readings = history.zwList.value_or(QList<ZaehlerWertModel>());
    return shown;
}

void GetZWBloc::followOutcome(const QueueOutcome &outcome)
{
    const ReadingChange &change = outcome.change;
    if (change.identZaehler != m_zaehlerIdent || change.isZaehler != m_isZaehlerView)
        return;
    // A confirmed change is applied to the remembered history, so it stays in the list once its
    // queue entry is gone.
    if (outcome.outcome == SendOutcome::Confirmed && m_lastHistory) {
        ZaehlerWertResponse history(*m_lastHistory, QString());
        m_lastHistory = withChange(history, change).zwList.value_or(QList<ZaehlerWertModel>());
    }
    // Only a shown list is redrawn; while loading or after a save, the state is left alone.
    if (std::holds_alternative<ZWLoaded>(state()))
        emitState(shownHistory());
    if (outcome.outcome == SendOutcome::Refused) {
        Q_EMIT changeRefused();
        add({ZWEvents::refreshList}); // a refused deletion: the service's reading shows again
    }
}

bool GetZWBloc::queueChange(const ZWEvent &event)
{
    std::optional<StoreKey> key;
    try {
        const std::shared_ptr<Repository> service = repository();
        std::optional<QString> value = event.value;
        if (value)
            value->replace(u',', u'.');
        const bool hasDate = isPresent(event.date);
        if (hasDate && isPresent(value) && *value != deleteMark) {
            key = service->queueSave(event.zaehlerIdent, *event.date, readingValue(*value),
                                     readingPlaceOf(m_chosenProperty, m_chosenApartment, m_meters, event.zaehlerIdent));
            console::print(QStringLiteral("Saved: ") + boolText(key.has_value()));
        } else if (hasDate && value == deleteMark) {
            key = service->queueDelete(event.zaehlerIdent, *event.date);
            console::print(QStringLiteral("Deleted: ") + boolText(key.has_value()));
        } else {
            showErrorToast(QStringLiteral("Speichern nicht möglich. Überprüfen Sie ihre Eingaben."));
        }
    } catch (const std::exception &error) {
        showErrorToast(QString::fromUtf8(error.what()));
    }
    // No key means nothing reached the queue, so the screen keeps its value.
    if (!key) {
        Q_EMIT changeRefused();
        return false;
    }
    int queued = 0;
    try {
        // The count covers all of the user's queued changes, not just this meter's. If counting
        // fails, 0 is shown, but the change stays queued.
        queued = int(OfflineQueue(*m_context.store).countOf(SessionBinding::read().loginname));
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception savedZaehlerWerte: ") + QString::fromUtf8(error.what()));
    }
    emitState(SavedZW{queued});
    // The sender tries the entry at once, after the state is emitted; without a sender the entry
    // stays queued.
    if (m_context.sender)
        m_context.sender->sendDirect(*key);
    return true;
}

std::optional<double> GetZWBloc::lastValueBefore(const QString &date) const
{
    const std::optional<QDate> day = recordDay(date);
    // Only the history of the meter that is current now counts.
    if (!day || !m_lastHistory || m_prefs.getStringValueSF(settingskeys::zaehlerIdent) != m_zaehlerIdent)
        return std::nullopt;
    std::optional<double> value;
    std::optional<QDate> newest;
    for (const ZaehlerWertModel &reading : *m_lastHistory) {
        const std::optional<QDate> readingDay = recordDay(reading.date.value_or(QString()));
        // Keeps the newest reading strictly before the date; on equal days, the first in the list
        // wins. For readings of 01.01 (100), 01.03 (150) and 01.06 (170) and the date 15.04, the
        // answer is 150.
        if (!readingDay || !reading.zWert || *readingDay >= *day || (newest && *readingDay <= *newest))
            continue;
        newest = readingDay;
        value = reading.zWert;
    }
    return value;
}

bool GetZWBloc::isBelowLastValue(const QString &date, const QString &valueText) const
{
    const std::optional<double> last = lastValueBefore(date);
    if (!last)
        return false;
    try {
        // A value lower than the last one before the date, such as 95 after 100, gives true; an
        // unreadable text gives false instead of an error.
        return readingValue(valueText) < *last;
    } catch (const std::exception &) {
        return false;
    }
}
