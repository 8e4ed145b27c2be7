/*
 * Builds the rows of the queued-readings screen from the logged-in user's offline queue and adds
 * meter numbers from the cached meter lists. It also keeps a parallel list of store keys so that
 * discard() can act on a row. refresh() rebuilds both lists and reports the entry count to
 * SavedPostsCubit. sendNow() resends the queue and then refreshes, and discard() removes refused
 * entries only. The constructor refreshes at once, so the entries are filled as soon as the object
 * exists.
 */
#include "views/zaehler/bloc/OfflineQueueListState.h"

#include "api/OfflineQueue.h"
#include "records/LSZaehlerResponse.h"
#include "records/ZaehlerResponse.h"
#include "state/HolderRegistry.h"
#include "state/SavedPostsCubit.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/SessionBinding.h"
#include "views/zaehler/bloc/OfflineQueueResend.h"
#include "views/zaehler/bloc/QueueTexts.h"

#include <QHash>
#include <QLocale>
#include <QPointer>

#include <algorithm>

namespace {

// Only cache keys with this prefix are read as meter lists.
const QString meterListPrefix = QStringLiteral("zaehler_");

// The printed number of every cached meter, by its ident.
QHash<QString, QString> cachedMeterNumbers(LocalStore &store)
{
    QHash<QString, QString> numbers;
    const StoreCollection &cache = store.collection(globals::cacheCollection);
    // Meters lacking ident or number add nothing; a later list with the same ident overwrites the
    // earlier number.
    const auto collect = [&](const std::optional<QList<ZaehlerModel>> &meters) {
        for (const ZaehlerModel &meter : meters.value_or(QList<ZaehlerModel>())) {
            if (meter.ident && meter.zNr)
                numbers.insert(*meter.ident, *meter.zNr);
        }
    };
    for (const StoreKey &key : cache.keys()) {
        // Numeric keys are never meter lists and are skipped.
        const QString *text = std::get_if<QString>(&key);
        if (!text || !text->startsWith(meterListPrefix))
            continue;
        // Apartment and property meter lists share the prefix; the stored type tells them apart.
        try {
            // Decoding as ZaehlerResponse is tried first; only a throw leads to the
            // LSZaehlerResponse attempt.
            if (const std::optional<ZaehlerResponse> meters = cache.get<ZaehlerResponse>(key))
                collect(meters->zaehler);
        } catch (const std::exception &) {
            try {
                if (const std::optional<LSZaehlerResponse> meters = cache.get<LSZaehlerResponse>(key))
                    collect(meters->zaehler);
            } catch (const std::exception &) {
                // Neither kind of meter list: no numbers from it.
            }
        }
    }
    return numbers;
}

QString valueText(const ReadingChange &change)
{
    if (change.isDeletion())
        return QStringLiteral("löschen");
    // German formatting with up to 12 significant digits, e.g. 12.5 becomes "12,5".
    return QLocale(QLocale::German).toString(change.wertAsDouble(), 'g', 12);
}

QVariant keyVariant(const StoreKey &key)
{
    // Keeps the key's kind: a qint64 key stays numeric in the QVariant, so keyOf() restores the
    // same alternative.
    if (const auto *number = std::get_if<qint64>(&key))
        return *number;
    return std::get<QString>(key);
}

StoreKey keyOf(const QVariant &variant)
{
    // Only a LongLong variant maps back to a numeric key; anything else is read as a string key.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    return variant.toString();
}

QCoro::Task<> sendAndRefresh(ServiceContext context, QPointer<OfflineQueueListState> state)
{
    co_await resendOfflineQueue(context);
    // The screen may be gone when the run ends; the QPointer keeps refresh() from reaching a
    // deleted object.
    if (state)
        state->refresh();
}

} // namespace

OfflineQueueListState::OfflineQueueListState(QObject *parent) : OfflineQueueListState(ServiceContext::app(), parent)
{
}

OfflineQueueListState::OfflineQueueListState(ServiceContext context, QObject *parent)
    : QObject(parent), m_context(std::move(context))
{
    refresh();
}

void OfflineQueueListState::refresh()
{
    // Both lists are cleared and then appended together, so row i of each refers to the same queue
    // entry.
    m_entries.clear();
    m_keys.clear();
    // Without a store the list stays empty, but entriesChanged is still emitted.
    if (m_context.store) {
        const QString loginname = SessionBinding::read().loginname;
        const QHash<QString, QString> numbers = cachedMeterNumbers(*m_context.store);
        for (const QueueEntry &queued : OfflineQueue(*m_context.store).entriesOf(loginname)) {
            const ReadingChange &change = queued.change;
            // A refused entry shows when and why; an empty refusal message becomes "ohne
            // Begründung".
            const QString status = queued.refusal
                                       ? QStringLiteral("Abgelehnt am %1: %2")
                                             .arg(queuetexts::moment(queued.refusal->at),
                                                  queued.refusal->message.isEmpty() ? QStringLiteral("ohne Begründung")
                                                                                    : queued.refusal->message)
                                       : QStringLiteral("Wartet auf Übertragung");
            m_entries.append(
                QVariantMap{{QStringLiteral("meter"), numbers.value(change.identZaehler, change.identZaehler)},
                            {QStringLiteral("property"), change.lsNr},
                            {QStringLiteral("date"), change.datum},
                            {QStringLiteral("value"), valueText(change)},
                            {QStringLiteral("refused"), queued.refusal.has_value()},
                            {QStringLiteral("status"), status}});
            m_keys.append(keyVariant(queued.key));
        }
        // Keeps the app-wide queue counter in step with the rows just read.
        if (HolderRegistry *registry = HolderRegistry::current())
            registry->get<SavedPostsCubit>()->showPosts(int(m_entries.size()));
    }
    Q_EMIT entriesChanged();
}

void OfflineQueueListState::sendNow()
{
    // A second press while a send runs does nothing.
    if (m_sending)
        return;
    m_sending = true;
    Q_EMIT sendingChanged();
    // The coroutine takes a copy of the context and a guarded pointer, so it can finish after this
    // object is destroyed; the flag is reset only if the object still exists.
    [](ServiceContext context, QPointer<OfflineQueueListState> self) -> QCoro::Task<> {
        co_await sendAndRefresh(context, self);
        if (self) {
            self->m_sending = false;
            Q_EMIT self->sendingChanged();
        }
    }(m_context, this);
}

bool OfflineQueueListState::discard(int row)
{
    // Returns false without touching the queue for a missing store, an out-of-range row or an
    // entry that was not refused.
    if (!m_context.store || row < 0 || row >= m_entries.size() ||
        !m_entries.at(row).toMap().value(QStringLiteral("refused")).toBool())
        return false;
    try {
        // The store key is rebuilt from the variant saved for the row.
        OfflineQueue(*m_context.store).discard(keyOf(m_keys.at(row)));
        console::print(QStringLiteral("Verworfen ") + describeKey(keyOf(m_keys.at(row))));
    } catch (const std::exception &error) {
        // A failed discard is logged and returns false without a refresh, so the rows stay as
        // shown.
        console::print(QStringLiteral("Exception discard: ") + QString::fromUtf8(error.what()));
        return false;
    }
    refresh();
    return true;
}
