/*
 * Builds the app's real client side against the test reading service. This covers a settings file
 * and a local store in a temporary folder, and an AuthBloc and QueueSender over one
 * ServiceContext. Process-wide app settings are also reset to their defaults. Construction stops
 * at the first failing step and leaves the reason in m_error, so later members can be null then.
 * Alongside this, a process-wide RunRecord collects every console line and user message of the
 * run, plus a list of secrets. verifyNoSecretsLeaked checks that list against both.
 */
#include "ServiceClientFixture.h"

#include "BuildConfig.h"
#include "api/HttpClient.h"
#include "api/RequestLimits.h"
#include "store/RecordLayouts.h"
#include "utilities/Globals.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"

#include <QStandardPaths>
#include <QTest>
#include <QUrl>

namespace {

// One record for the whole process, shared by every fixture, so text printed by earlier tests is
// still checked at the end.
struct RunRecord {
    console::Capture console; // every line of the run
    QStringList messages;     // every user message of the run
    QStringList secrets;
};

RunRecord &runRecord()
{
    // Made once on first use and never deleted, so the message connection keeps recording for the
    // rest of the run.
    static RunRecord *record = [] {
        auto *created = new RunRecord;
        QObject::connect(&Messages::instance(), &Messages::messageRequested,
                         [created](Messages::Kind, const QString &text) { created->messages.append(text); });
        // The build's client id counts as a secret from the start.
        created->secrets << QString::fromLatin1(buildconfig::clientId);
        return created;
    }();
    return *record;
}

} // namespace

ServiceClientFixture::ServiceClientFixture()
{
    // Test mode moves QStandardPaths locations to test folders, before any settings path is looked
    // up.
    QStandardPaths::setTestModeEnabled(true);
    // Called for its side effect: the record and its message connection exist before this fixture
    // can print or show anything.
    runRecord();
    if (!m_service.isReady()) {
        m_error = m_service.error();
        return;
    }
    const UploadAccount upload = service().data().upload;
    addSecret(upload.user);
    addSecret(upload.password);
    // The percent-encoded password too, so it is also caught in that form.
    addSecret(QString::fromLatin1(QUrl::toPercentEncoding(upload.password)));
    for (const UserRecord &user : service().data().users)
        addSecret(user.password);

    // The service's loopback address is handed on through the environment.
    qputenv("TESSARIA_BASE_URL", m_service.baseUrl().toString().toUtf8());
    if (const auto problem = SharedPref::init(m_folder.filePath(QStringLiteral("settings.ini")))) {
        m_error = *problem;
        return;
    }
    try {
        // LocalStore::open may throw, and its message becomes the fixture's error.
        m_store = LocalStore::open(storePath());
        registerRecordLayouts(*m_store);
    } catch (const std::exception &error) {
        m_error = QString::fromUtf8(error.what());
        return;
    }
    // m_authBloc is still null while context() runs for the bloc, so the bloc's own context
    // carries no expiry callback. The sender, built after it, does get one.
    m_authBloc = std::make_unique<AuthBloc>(context());
    m_sender = std::make_unique<QueueSender>(context());
    // Shared state is reset for each fixture: meter view on, a 30-second transfer time-out, the
    // default request limits and an empty message history.
    Globals::instance().setIsZaehlerView(true);
    HttpClient::setTransferTimeout(std::chrono::seconds(30));
    requestlimits::restoreDefaults();
    Messages::instance().clearHistory();
}

ServiceClientFixture::~ServiceClientFixture()
{
    // Requests still under way end first, while what their callers go on to use is there.
    HttpClient::closeDown(m_network);
    // The sender and the bloc were built over a context that points at the store, so they go
    // before it.
    m_sender.reset();
    m_authBloc.reset();
    m_store.reset();
    SharedPref::close();
}

ServiceContext ServiceClientFixture::context()
{
    // Pointers to members, valid only while this fixture lives. The store pointer is null when
    // opening the store failed, and the expiry callback is empty until the AuthBloc exists.
    return ServiceContext{&m_network, &m_probe, m_store.get(),
                          m_authBloc ? m_authBloc->closeOnExpiry() : std::function<void()>(), m_sender.get()};
}

QString ServiceClientFixture::storePath() const
{
    return m_folder.filePath(QStringLiteral("store.sqlite"));
}

QString ServiceClientFixture::logIn(const QString &userLogin)
{
    const QString sessionId = service().openSession(userLogin);
    addSecret(sessionId);
    // The same session id is stored under both token and sessionId.
    setSetting(QStringLiteral("token"), sessionId);
    setSetting(QStringLiteral("sessionId"), sessionId);
    setSetting(QStringLiteral("sessionLoginname"), userLogin);
    setSetting(QStringLiteral("loginname"), userLogin);
    return sessionId;
}

void ServiceClientFixture::choose(const QString &lsNr, const QString &wohnungIdent, const QString &zaehlerIdent)
{
    setSetting(QStringLiteral("lsNr"), lsNr);
    setSetting(QStringLiteral("wohnungIdent"), wohnungIdent);
    setSetting(QStringLiteral("zaehlerIdent"), zaehlerIdent);
}

QString ServiceClientFixture::logInAtFirstMeter()
{
    const QString sessionId = logIn();
    choose(QStringLiteral("100"), QStringLiteral("W-100-1"), QStringLiteral("Z-100-1-1"));
    return sessionId;
}

void ServiceClientFixture::setSetting(const QString &key, const QString &value)
{
    SharedPref().addStringValueToSF(key, value);
}

std::optional<QString> ServiceClientFixture::setting(const QString &key) const
{
    return SharedPref().getStringValueSF(key);
}

std::optional<double> ServiceClientFixture::serviceReading(const QString &meter, const QString &date)
{
    for (PropertyRecord &property : service().data().properties) {
        // The first property that holds the meter and has a reading whose formatDate text equals
        // date gives the value.
        if (const MeterRecord *record = property.meter(meter)) {
            for (const ReadingRecord &reading : record->readings) {
                if (formatDate(reading.date) == date)
                    return reading.value;
            }
        }
    }
    return std::nullopt;
}

void ServiceClientFixture::reopenStore()
{
    // The sender goes before the store it was built over. Bloc and sender are then rebuilt, so
    // their context points at the reopened store.
    m_sender.reset();
    m_store.reset();
    m_store = LocalStore::open(storePath());
    registerRecordLayouts(*m_store);
    m_authBloc = std::make_unique<AuthBloc>(context());
    m_sender = std::make_unique<QueueSender>(context());
}

void ServiceClientFixture::addSecret(const QString &secret)
{
    // Empty texts and repeats are skipped; an empty text would be found in any printed output.
    if (!secret.isEmpty() && !runRecord().secrets.contains(secret))
        runRecord().secrets.append(secret);
}

void ServiceClientFixture::verifyNoSecretsLeaked()
{
    const RunRecord &record = runRecord();
    const QString printed = record.console.text();
    // Messages are joined with newlines, so a secret is found within one message but not across
    // two.
    const QString shown = record.messages.join(u'\n');
    QVERIFY2(!printed.isEmpty(), "nothing was printed: the check would prove nothing");
    for (const QString &secret : record.secrets) {
        QVERIFY2(!printed.contains(secret), qPrintable(QStringLiteral("a secret was printed")));
        QVERIFY2(!shown.contains(secret), qPrintable(QStringLiteral("a secret was shown to the user")));
    }
}
