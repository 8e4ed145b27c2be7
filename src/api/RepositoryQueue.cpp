// Repository: the offline queue's run, and the two calls its sender makes per change.
#include "api/Repository.h"

#include "api/QueueSender.h"
#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "store/LocalStore.h"
#include "utilities/Console.h"
#include "utilities/ServiceConfig.h"

#include <cmath>

namespace {

// The service answers a call whose session it no longer knows with this message.
bool isSessionRefusal(const ServiceAnswer &answer)
{
    // Either an HTTP 401 or the message prefix makes an answer count as a session refusal.
    return answer.statusCode() == 401 || answer.message().startsWith(QStringLiteral("Check Session failed"));
}

bool isServerFailure(const HttpResult &result)
{
    return result.statusCode >= 500;
}

// The same value as the service stores it: the app sends at most three decimals.
bool sameValue(double a, double b)
{
    // The tolerance lies far below the 0.001 step of three decimals. Example: 12.345 against
    // 12.346 differ by 0.001 and count as different, while tiny differences left over from parsing
    // count as equal.
    return std::abs(a - b) < 1e-9;
}

} // namespace

// A context without a sender gives a default result (`ran` false). `reportLeft` runs only after a
// run that really ran while online, so a skipped or offline run reports no count.
QCoro::Task<QueueRunResult> Repository::checkForConnectionAndTrySubmit(QueueCountReport reportLeft, QueueRunMode mode)
{
    QueueSender *sender = m_context.sender;
    if (!sender)
        co_return QueueRunResult{};
    const QueueRunResult result = co_await sender->run(mode);
    if (result.ran && !result.offline && reportLeft)
        reportLeft(int(result.left));
    co_return result;
}

QCoro::Task<SendAnswer> Repository::submitChange(ReadingChange change, std::function<void()> whileAnswered)
{
    // The endpoint follows the change's own meter kind, not the scope this instance was made for.
    const QUrl url = change.isZaehler ? m_endpoints.readingSaveZaehler : m_endpoints.readingSaveLS;
    try {
        const HttpResult result = co_await makeHttpRequest(url, change.toMap(), std::move(whileAnswered));
        const ServiceAnswer answer = ServiceAnswer::decode(result);
        // A failing server says nothing about the value, whatever its body says: the change waits.
        if (isServerFailure(result))
            throw ServiceError(
                QStringLiteral("the service failed with status %1: %2").arg(result.statusCode).arg(answer.message()));
        // Confirmation needs both a success flag and a 2xx status. Example: a success flag with
        // status 302 throws below and ends as NoAnswer, so the change keeps waiting.
        const bool success = answer.success();
        if (success && result.statusCode / 100 == 2)
            co_return SendAnswer{SendVerdict::Confirmed, answer.message()};
        // A session refusal is checked before a general refusal, so an expired session is not
        // reported as a refusal of the value.
        if (!success && isSessionRefusal(answer))
            co_return SendAnswer{SendVerdict::SessionRefused, answer.message()};
        if (!success)
            co_return SendAnswer{SendVerdict::Refused, answer.message()};
        throw ServiceError(QStringLiteral("a success with status %1").arg(result.statusCode));
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Offline: ") + errorText(error));
    }
    // The default answer is NoAnswer with an empty message; every exception in the block above
    // ends here.
    co_return SendAnswer{};
}

QCoro::Task<std::optional<bool>> Repository::serviceHolds(ReadingChange change)
{
    // The history of the change's own meter kind, whatever this instance was made for.
    const QUrl url = Endpoints::make(serviceconfig::baseUrl(), change.isZaehler).readingList;
    // The body carries the login name, session and property stored with the change, not those of
    // the current session.
    OrderedMap body{{QStringLiteral("Loginname"), OrderedMap::text(change.loginname)},
                    {QStringLiteral("SessionId"), OrderedMap::text(change.sessionId)},
                    {QStringLiteral("LSNr"), OrderedMap::text(change.lsNr)},
                    {QStringLiteral("IdentZaehler"), OrderedMap::text(change.identZaehler)}};
    try {
        const HttpResult result = co_await makeHttpRequest(url, std::move(body));
        if (isServerFailure(result))
            throw ServiceError(QStringLiteral("the service failed with status %1").arg(result.statusCode));
        const auto answer = RecordAnswer<ZaehlerWertResponse>::decode(result);
        if (!answer.success()) {
            // A refused session is closed; any other refusal is only printed. In both cases the
            // service could not tell, so the answer is nothing.
            if (isSessionRefusal(answer))
                endExpiredSession();
            else
                console::print(QStringLiteral("Offline: ") + answer.message());
            co_return std::nullopt;
        }
        // A missing list counts as empty, so a queued deletion then counts as held.
        const QList<ZaehlerWertModel> readings = answer.record().zwList.value_or(QList<ZaehlerWertModel>());
        const auto sameDate = [&change](const ZaehlerWertModel &reading) { return reading.date == change.datum; };
        const auto found = std::find_if(readings.cbegin(), readings.cend(), sameDate);
        // A deletion is held when no reading has the change's date. A save is held when a reading
        // has that date and an equal value. Example: a save of 12.5 is not held when the reading
        // found for the date has no value.
        if (change.isDeletion())
            co_return found == readings.cend();
        co_return found != readings.cend() && found->zWert &&sameValue(*found->zWert, change.wertAsDouble());
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Offline: ") + errorText(error));
    }
    co_return std::nullopt;
}
