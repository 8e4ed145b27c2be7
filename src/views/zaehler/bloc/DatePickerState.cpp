/*
 * Holds the current meter's validity period for the reading date's calendar. requestPeriod starts
 * loadPeriod, which fetches "Von" and "Bis" from the repository, stores them as m_first and
 * m_last, picks the opening day and emits periodReady. isSelectable and hasMonth then test
 * calendar cells against that period. While a request runs, busy blocks further ones. Without an
 * answer, notice carries a line for the user and the period stays as it was.
 */
#include "views/zaehler/bloc/DatePickerState.h"

#include "api/DetermineState.h"
#include "api/Repository.h"
#include "utilities/Console.h"
#include "utilities/Globals.h"
#include "utilities/SettingsKeys.h"
#include "utilities/SharedPref.h"

#include <QPointer>

namespace {
const QString dateFormat = QStringLiteral("dd.MM.yyyy");
} // namespace

DatePickerState::DatePickerState(QObject *parent) : DatePickerState(ServiceContext::app(), parent)
{
}

DatePickerState::DatePickerState(ServiceContext context, QObject *parent) : QObject(parent), m_context(context)
{
}

QString DatePickerState::text(QDate date)
{
    return date.toString(dateFormat);
}

QString DatePickerState::dateText(int year, int month, int day)
{
    // Calendar months count from 0, so 1 is added: dateText(2026, 11, 17) gives "17.12.2026".
    return text(QDate(year, month + 1, day));
}

QDate DatePickerState::openingDate(QDate selected, QDate first, QDate last)
{
    // An empty or unreadable selected text gives an invalid date, which also opens at the period's
    // end.
    return selected.isValid() && selected >= first && selected <= last ? selected : last;
}

bool DatePickerState::isSelectable(int year, int month, int day) const
{
    const QDate date(year, month + 1, day);
    return date.isValid() && date >= m_first && date <= m_last;
}

bool DatePickerState::hasMonth(int year, int month) const
{
    const QDate start(year, month + 1, 1);
    // A month is kept when its first day is not after the period's end and the next month's first
    // day is after the period's start. With a period from 15.03.2025, March (month 2) starts 01.03
    // and 01.04 is later than 15.03, so March is kept.
    return start.isValid() && start <= m_last && start.addMonths(1) > m_first;
}

const QString DatePickerState::noPeriodNotice = QStringLiteral(
    "Ohne Verbindung bleibt das gewählte Datum; andere Daten können erst mit Verbindung gewählt werden.");

void DatePickerState::setNotice(const QString &notice)
{
    if (m_notice == notice)
        return;
    m_notice = notice;
    Q_EMIT noticeChanged();
}

void DatePickerState::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    Q_EMIT busyChanged();
}

void DatePickerState::requestPeriod(const QString &selectedDate)
{
    if (m_busy)
        return;
    loadPeriod(selectedDate);
}

QCoro::Task<> DatePickerState::loadPeriod(QString selectedDate)
{
    if (!m_context.network)
        co_return;
    // Busy is set before the first co_await, so a second requestPeriod during the wait returns at
    // once.
    setBusy(true);
    QPointer<DatePickerState> alive(this);
    const QString meter = SharedPref().getStringValueSF(settingskeys::zaehlerIdent).value_or(QString());
    Repository repository(m_context, Globals::instance().meterScope());
    const std::optional<QJsonObject> answer = co_await repository.getGueltigerZeitraum(meter);
    // The holder may have been destroyed during the wait; then nothing of it is touched.
    if (!alive)
        co_return;
    setBusy(false);
    if (!answer) {
        setNotice(noPeriodNotice);
        co_return;
    }
    setNotice(QString());
    try {
        m_first = parseRecordDate(answer->value(QStringLiteral("Von")).toString()).date();
        m_last = parseRecordDate(answer->value(QStringLiteral("Bis")).toString()).date();
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception getGueltigerZeitraum: %1").arg(QString::fromUtf8(error.what())));
        co_return;
    }
    m_opening = openingDate(QDate::fromString(selectedDate, dateFormat), m_first, m_last);
    Q_EMIT periodReady();
}
