// Repository: take-over into billing, validity period, data points and the upload.
#include "api/Repository.h"
#include "platform/ConnectivityProbe.h"
#include "store/LocalStore.h"
#include "utilities/Globals.h"

#include "api/ServiceAnswer.h"
#include "api/ServiceError.h"
#include "utilities/Messages.h"

namespace {
// Shown both for a non-OK status and for a refusal carried in an OK answer.
const QString takeOverFailed = QStringLiteral("Ablesewerte konnten nicht übernommen werden");

// Each value as one path segment: everything but the unreserved characters is percent-encoded.
QUrl withPathSegments(const QUrl &base, const QStringList &segments)
{
    // Each segment is percent-encoded as a whole, slashes included, so a value with "a/b" stays
    // one segment as "a%2Fb". The result is parsed strictly.
    QByteArray encoded = base.toEncoded();
    for (const QString &segment : segments)
        encoded += '/' + QUrl::toPercentEncoding(segment);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}
} // namespace

QCoro::Task<std::optional<bool>> Repository::uebernahmeZaehlerwerte()
{
    // The connection is checked before the body is built. Offline gives nothing, which the caller
    // can tell apart from false (failed).
    const bool online = co_await checkConnection();
    try {
        OrderedMap body = withChosenProperty(credentialsBody());
        body.insert(QStringLiteral("Modus"), qint64(1));
        if (!online)
            co_return std::nullopt;
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.uebernahme, std::move(body)));
        // A non-OK status and a refusal both give false with the same toast. Only an exception or
        // no connection gives nothing.
        if (!answer.statusIsOk()) {
            showErrorToast(takeOverFailed);
            co_return false;
        }
        if (answer.success()) {
            showSuccessToast(QStringLiteral("Ablesewerte erfolgreich übernommen"));
            co_return true;
        }
        showErrorToast(takeOverFailed);
        co_return false;
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception getUebernahmeZW! : "), error);
    }
    co_return std::nullopt;
}

QString Repository::validityCacheKey(const QString &identZaehler) const
{
    // Separate prefixes per scope keep an apartment meter and a property meter with the same ident
    // from sharing one cached period.
    return (m_isZaehlerView ? QStringLiteral("gueltig_") : QStringLiteral("gueltigLS_")) + identZaehler;
}

QCoro::Task<std::optional<QJsonObject>> Repository::getGueltigerZeitraum(QString identZaehler)
{
    StoreCollection &cache = m_context.store->collection(globals::cacheCollection);
    const QString cacheKey = validityCacheKey(identZaehler);
    // Without a connection (or an answer) the period fetched last for the meter serves.
    const auto cached = [&]() -> std::optional<QJsonObject> {
        try {
            if (const std::optional<QVariantMap> period = cache.get<QVariantMap>(cacheKey))
                return QJsonObject::fromVariantMap(*period);
        } catch (const std::exception &error) {
            printException(QStringLiteral("Exception getGueltigerZeitraum!!! : "), error);
        }
        return std::nullopt;
    };
    try {
        OrderedMap body = withChosenProperty(credentialsBody());
        body.insert(QStringLiteral("IdentZaehler"), OrderedMap::text(identZaehler));
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.gueltigerZeitraum, std::move(body)));
        // A refusal or non-OK status gives nothing, not the cached period. The cache serves only
        // when the code above throws.
        if (!answer.statusIsOk() || !answer.succeeded())
            co_return std::nullopt;
        const QJsonObject &period = answer.object();
        // Only "Von" and "Bis" are cached, so a period from the cache holds just these two keys,
        // while a fresh answer returns the whole object.
        cache.put(cacheKey, QVariantMap{{QStringLiteral("Von"), period.value(QStringLiteral("Von")).toVariant()},
                                        {QStringLiteral("Bis"), period.value(QStringLiteral("Bis")).toVariant()}});
        co_return period;
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception getGueltigerZeitraum!!! : "), error);
    }
    co_return cached();
}

QCoro::Task<std::pair<QString, bool>> Repository::lsGUID(QString lsNr)
{
    OrderedMap body = credentialsBody();
    body.insert(QStringLiteral("LSNr"), OrderedMap::text(lsNr));
    const bool online = co_await checkConnection();
    // The same "offline" marker as after an exception, so the caller cannot tell these two cases
    // apart.
    if (!online)
        co_return std::pair{QStringLiteral("offline"), false};
    try {
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.lsGuid, std::move(body)));
        const std::optional<QString> guid = answer.value();
        // A GUID is returned only with an OK status, success and a value. Otherwise the service's
        // message comes back with false, even when that message is empty.
        if (answer.statusIsOk() && answer.succeeded() && guid)
            co_return std::pair{*guid, true};
        co_return std::pair{answer.message(), false};
    } catch (const std::exception &error) {
        printException(QStringLiteral("Exception getLSGUID! : "), error);
    }
    co_return std::pair{QStringLiteral("offline"), false};
}

QCoro::Task<std::optional<DatenpunktResponse>> Repository::getDatenpunkt(QString id)
{
    const bool online = co_await checkConnection();
    if (!online)
        co_return std::nullopt;
    try {
        // This call carries neither login name nor session id.
        OrderedMap body{{QStringLiteral("ID"), OrderedMap::text(id)}};
        const ServiceAnswer answer =
            ServiceAnswer::decode(co_await makeHttpRequest(m_endpoints.datenpunkt, std::move(body)));
        // A refusal, a non-OK status and an exception all give nothing; the exception is printed
        // without a prefix.
        if (answer.statusIsOk() && answer.succeeded())
            co_return DatenpunktResponse::fromJson(answer.object());
    } catch (const std::exception &error) {
        printException(QString(), error);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<bool>> Repository::vBoxUpload(DatenpunktModel datenpunkt, QString dataFile,
                                                        std::shared_ptr<UploadControl> control)
{
    // A control is made when the caller gives none, so the steps below always have one to set.
    if (!control)
        control = std::make_shared<UploadControl>();
    const bool online = co_await checkConnection();
    if (!online)
        co_return std::nullopt;
    try {
        // The upload account travels in the URL, which therefore is never printed.
        const QUrl url = withPathSegments(
            m_endpoints.vBoxUpload, {datenpunkt.ftpUser.value_or(QString()), datenpunkt.ftpPass.value_or(QString())});
        const HttpResult result = co_await uploadHttpRequest(url, dataFile, control);
        // Once the transfer has finished, the break is set in advance. If decoding the answer
        // throws, the control keeps AnswerUnreadable; it is cleared only after the answer has been
        // read.
        if (!result.failed())
            control->setBreak(UploadControl::Break::AnswerUnreadable); // until the answer is read
        const ServiceAnswer answer = ServiceAnswer::decode(result);
        if (answer.statusIsOk() && answer.succeeded()) {
            control->setBreak(UploadControl::Break::None);
            showSuccessToast(QStringLiteral("Upload erfolgreich"));
            co_return true;
        }
        // A refusal clears the break and keeps the service's message on the control for the
        // caller.
        control->setBreak(UploadControl::Break::None);
        control->setRefusal(answer.message());
        showErrorToast(QStringLiteral("Upload Fehlgeschlagen: ") + answer.message());
        co_return false;
    } catch (const std::exception &error) {
        // The control keeps whatever break was set by the upload or in advance above, so the
        // caller learns what broke.
        printException(QString(), error);
    }
    co_return std::nullopt;
}

QCoro::Task<HttpResult> Repository::uploadHttpRequest(QUrl url, QString dataFile,
                                                      std::shared_ptr<UploadControl> control)
{
    // Forwards to the HTTP client's streaming upload, with the same control.
    co_return co_await m_http.uploadFile(std::move(url), std::move(dataFile), std::move(control));
}
