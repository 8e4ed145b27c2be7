#include "views/zaehler/bloc/GetZWBloc.h"

#include "api/DetermineState.h"
#include "api/Repository.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SettingsKeys.h"
#include "views/records/RecordMaps.h"

#include <QLocale>
#include <QPointer>

#include <cmath>
#include <stdexcept>

namespace {

const QString deleteMark = QStringLiteral("-1");

// The value text with its decimal comma read as a number: "12,5" is 12.5, "12," is 12.
double readingValue(QString text)
{
    text.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(value))
        throw std::runtime_error(QStringLiteral("Kein gültiger Zahlenwert: %1").arg(text).toStdString());
    return value;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool isPresent(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

std::optional<QDate> recordDate(const QString &text)
{
    try {
        return parseRecordDate(text).date();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

GetZWBloc::GetZWBloc(QObject *parent) : GetZWBloc(ServiceContext::app(), parent)
{
}

GetZWBloc::GetZWBloc(ServiceContext context, QObject *parent)
    : StateNotifier(parent), Bloc(this, ZWInitState{}),
      // Without network access (a tool, a broken start) each handling ends in ZWError.
      m_repository(context.network ? std::make_shared<Repository>(context, Globals::instance().meterScope()) : nullptr),
      m_isZaehlerView(Globals::instance().isZaehlerView())
{
}

GetZWBloc::~GetZWBloc() = default;

QVariantList GetZWBloc::readings() const
{
    const auto *loaded = std::get_if<ZWLoaded>(&state());
    return loaded ? recordmaps::toList(loaded->readings) : QVariantList();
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
    if (!m_repository)
        throw std::runtime_error("Keine Verbindung zum Ablesedienst eingerichtet");
    return m_repository;
}

ZWEvent GetZWBloc::preparedChange(ZWEvents kind) const
{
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
        // The stored value decides whether the reading is saved or deleted.
        co_await saveOrDelete(std::move(event));
        break;
    }
}

QCoro::Task<> GetZWBloc::loadHistory(bool refresh)
{
    emitState(ZWLoading{});
    QPointer<GetZWBloc> alive(this);
    const QString meter = m_prefs.getStringValueSF(settingskeys::zaehlerIdent).value_or(QString());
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
    m_lastHistory = answer->zwList.value_or(QList<ZaehlerWertModel>());
    emitState(ZWLoaded{*m_lastHistory});
}

QCoro::Task<> GetZWBloc::saveOrDelete(ZWEvent event)
{
    QPointer<GetZWBloc> alive(this);
    try {
        const std::shared_ptr<Repository> service = repository();
        std::optional<QString> value = event.value;
        if (value)
            value->replace(u',', u'.');
        const bool hasDate = isPresent(event.date);
        bool accepted = false;
        if (hasDate && isPresent(value) && *value != deleteMark) {
            const double number = readingValue(*value);
            accepted = co_await service->saveZW(event.zaehlerIdent, *event.date, number);
            console::print(QStringLiteral("Saved: ") + boolText(accepted));
        } else if (hasDate && value == deleteMark) {
            accepted = co_await service->deleteZW(event.zaehlerIdent, *event.date);
            console::print(QStringLiteral("Deleted: ") + boolText(accepted));
        } else {
            showErrorToast(QStringLiteral("Speichern nicht möglich. Überprüfen Sie ihre Eingaben."));
            co_return;
        }
        const int queued = co_await service->savedZaehlerWerte();
        if (!alive)
            co_return;
        if (accepted)
            emitState(SavedZW{queued});
        else
            Q_EMIT changeRefused();
    } catch (const std::exception &error) {
        if (alive)
            emitState(ZWError{QString::fromUtf8(error.what())});
    }
}

std::optional<double> GetZWBloc::lastValueBefore(const QString &date) const
{
    const std::optional<QDate> day = recordDate(date);
    // Only the history of the meter that is current now counts.
    if (!day || !m_lastHistory || m_prefs.getStringValueSF(settingskeys::zaehlerIdent) != m_zaehlerIdent)
        return std::nullopt;
    std::optional<double> value;
    std::optional<QDate> newest;
    for (const ZaehlerWertModel &reading : *m_lastHistory) {
        const std::optional<QDate> readingDay = recordDate(reading.date.value_or(QString()));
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
        return readingValue(valueText) < *last;
    } catch (const std::exception &) {
        return false;
    }
}
