#pragma once

#include "api/Endpoints.h"
#include "api/HttpClient.h"
#include "api/OfflineQueue.h"
#include "api/OrderedMap.h"
#include "api/ReadingChange.h"
#include "api/ReadingLog.h"
#include "api/ServiceContext.h"
#include "api/UploadControl.h"
#include "records/AccountModel.h"
#include "records/DatenpunktResponse.h"
#include "records/LSResponse.h"
#include "records/LSZaehlerResponse.h"
#include "records/MeterScope.h"
#include "records/WohnungResponse.h"
#include "records/ZaehlerResponse.h"
#include "records/ZaehlerWertResponse.h"
#include "store/StoreKey.h"
#include "utilities/SharedPref.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// Who started a queue run: the user, or the app by itself (connection back, the periodic
// run). An automatic run tells the user only when it sent something or entries were refused.
enum class QueueRunMode { Explicit, Automatic };

// What the service said to one change sent: confirmed; refused, about the value, with its
// message; refused because the session is gone; or no usable answer (no answer, a time-out,
// a 5xx status, a body that is not the service's envelope), after which the change waits.
enum class SendVerdict { Confirmed, Refused, SessionRefused, NoAnswer };
struct SendAnswer {
    SendVerdict verdict = SendVerdict::NoAnswer;
    QString message;
};

// What a queue run did, for the current user's entries.
struct QueueRunResult {
    bool ran = false;      // false while logged out or while another run ran
    bool offline = false;  // the device had no connection: nothing was tried
    bool complete = false; // every entry got an answer from the service
    qsizetype sent = 0;
    qsizetype refused = 0;
    qsizetype left = 0;
};

// The app's client of the reading service. Cheap and short-lived: each caller
// makes its own. An instance fixes its endpoint URLs when it is made, by the
// meter scope its caller gives. Failures are caught inside each call,
// reported as the call describes, and turned into a neutral result.
class Repository
{
public:
    // Callers that read, save or delete readings or ask for a validity period pass the
    // scope of the meter on show; the other calls do not depend on it.
    explicit Repository(ServiceContext context = ServiceContext::app(), MeterScope scope = MeterScope::ApartmentMeters);

    // ---- transport and session
    // `onceSent`: see HttpClient::post.
    QCoro::Task<HttpResult> makeHttpRequest(QUrl url, OrderedMap body, std::function<void()> onceSent = {});
    QCoro::Task<HttpResult> getHttpRequest(QUrl url);
    // [session id, login name], either possibly null.
    std::pair<QString, QString> getLoginCredentials() const;
    // True when the device has a connection; then the session is checked too.
    QCoro::Task<bool> checkConnection();
    // The new session id; nothing when the service refused the credentials.
    // Throws ServiceError("Authentication Error") on 401, no answer or a malformed one.
    QCoro::Task<std::optional<QString>> login(QString userName, QString password, bool showError);
    // False only when the service says the session is gone; the session is then closed.
    QCoro::Task<bool> checkSession();
    // Ends the stored session at the service.
    QCoro::Task<bool> deleteSession();
    QCoro::Task<bool> deleteSession(QString loginname, QString sessionId);
    // The service no longer accepts the session: tells the user and closes it (once).
    void endExpiredSession();
    // Throws ServiceError when neither the service nor the stored account data serve.
    QCoro::Task<AccountModel> getAccountInfo();
    // "MinVersion" as the service sent it, or 0. Throws ServiceError when no JSON answer came.
    QCoro::Task<QJsonValue> getMinVersion();

    // ---- list queries, each cached in the local store
    QCoro::Task<std::optional<LSResponse>> getLSListe(QString filter, bool refresh);
    QCoro::Task<std::optional<WohnungResponse>> getWohnungen(QString lsNr, bool refresh);
    QCoro::Task<std::optional<ZaehlerResponse>> getZaehler(QString identWohnung, bool refresh);
    QCoro::Task<std::optional<LSZaehlerResponse>> getLSZaehler(bool refresh);
    QCoro::Task<std::optional<ZaehlerWertResponse>> getListeZaehlerWerte(QString identZaehler, bool refresh);
    QCoro::Task<std::optional<ZaehlerWertResponse>> getListeZaehlerLSWerte(QString identZaehler, bool refresh);
    // The number of the logged-in user's readings waiting in the offline queue.
    QCoro::Task<int> savedZaehlerWerte();

    // ---- saving and deleting readings, offline queue
    // Durable at the tap: the change, with the session's login name of this moment, is in
    // the offline queue (and the meter's cached history shows it) when this returns, before
    // anything goes on the way; the app's sender then sends it. Nothing, after a German
    // message, when it could not be written. A save is logged with `place` in the same write.
    std::optional<StoreKey> queueSave(const QString &identZaehler, const QString &datum, double wert,
                                      const ReadingPlace &place = {});
    std::optional<StoreKey> queueDelete(const QString &identZaehler, const QString &datum);
    // Queues the change and waits for the sender's outcome: false when it was refused or
    // could not be queued; true when the service confirmed it or it waits in the queue.
    QCoro::Task<bool> saveZW(QString identZaehler, QString datum, double wert);
    QCoro::Task<bool> deleteZW(QString identZaehler, QString datum);
    // Has the app's sender send the logged-in user's queued changes, oldest first, with the
    // current session, and reports that user's count left to `reportLeft` (may be empty). A run
    // started while another one runs, or while nobody is logged in, returns at once.
    QCoro::Task<QueueRunResult> checkForConnectionAndTrySubmit(QueueCountReport reportLeft,
                                                               QueueRunMode mode = QueueRunMode::Explicit);

    // ---- for the sender: one change on the way, and whether one already arrived
    // Sends the change (its "SessionId" set) to its meter kind's save endpoint;
    // `whileAnswered` (optional) runs once the request has gone out (see HttpClient::post).
    QCoro::Task<SendAnswer> submitChange(ReadingChange change, std::function<void()> whileAnswered = {});
    // Whether the service's history of the change's meter already shows the change;
    // nothing when the service could not tell.
    QCoro::Task<std::optional<bool>> serviceHolds(ReadingChange change);
    // The "bSuccess" of the latest session check of this instance, if it answered.
    std::optional<bool> lastSessionCheck() const { return m_lastSuccess; }

    // ---- take-over, validity period, data points, upload
    QCoro::Task<> saveZWUebernahemBoxLS(QString lsNr);
    // The property has readings to take over into billing.
    void markForTakeOver(const QString &lsNr);
    QCoro::Task<std::optional<bool>> uebernahmeZaehlerwerte();
    // The service's answer; without a connection or an answer the period cached at the
    // last answer for the meter; nothing when the service refused or nothing is cached.
    QCoro::Task<std::optional<QJsonObject>> getGueltigerZeitraum(QString identZaehler);
    // [GUID, true]; [the service's message, false]; ["offline", false].
    QCoro::Task<std::pair<QString, bool>> lsGUID(QString lsNr);
    QCoro::Task<std::optional<DatenpunktResponse>> getDatenpunkt(QString id);
    // `control` (optional) follows the file as it goes out, can stop it, and learns
    // what broke when no value comes back, or the service's message when it refused.
    QCoro::Task<std::optional<bool>> vBoxUpload(DatenpunktModel datenpunkt, QString dataFile,
                                                std::shared_ptr<UploadControl> control = {});
    // Streams the file from disk to `url`; the upload account travels in the URL.
    QCoro::Task<HttpResult> uploadHttpRequest(QUrl url, QString dataFile, std::shared_ptr<UploadControl> control = {});

    const Endpoints &endpoints() const { return m_endpoints; }

private:
    enum class ListKind { LS, Wohnung, Zaehler, LSZaehler, ZW };
    template <typename Wrapper> struct ListOutcome;

    OrderedMap credentialsBody() const;
    // The chosen property, setting "lsNr".
    QString chosenProperty() const;
    // The body with "LSNr": the chosen property appended.
    OrderedMap withChosenProperty(OrderedMap body) const;

    template <typename Wrapper>
    QCoro::Task<ListOutcome<Wrapper>> helperListResponse(OrderedMap body, QString cacheKey, QUrl url, ListKind kind,
                                                         bool refresh);
    // The cache refresh that follows a list of the kind; answers the key it stored anew.
    std::optional<QString> refreshAfter(ListKind kind);
    QCoro::Task<std::optional<ZaehlerWertResponse>> readingList(QString identZaehler, QString cacheKey, bool refresh);

    QString validityCacheKey(const QString &identZaehler) const;
    ReadingChange makeChange(const QString &identZaehler, const QString &datum) const;
    std::optional<StoreKey> queueChange(const ReadingChange &change, const ReadingPlace &place);
    QCoro::Task<bool> sendNow(std::optional<StoreKey> key);

    ServiceContext m_context;
    HttpClient m_http;
    SharedPref m_prefs;
    // The meter scope this instance was made for: it decides the endpoints,
    // the cached history a change goes to and the "IsZaehler" of a change.
    bool m_isZaehlerView;
    Endpoints m_endpoints;
    QString m_clientId;
    // The "bSuccess" of the latest session check of this instance.
    std::optional<bool> m_lastSuccess;
};
