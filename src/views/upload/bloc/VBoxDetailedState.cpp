/*
 * Drives step 2 of an upload to a property's data point. It loads the data point by id from the
 * service and checks the file chosen in FileCubit against the data point's filter. It then uploads
 * over SFTP when a client could be made on mobile, otherwise through the service. Progress, errors
 * and host-key questions land in member fields that QML reads after the single changed() signal.
 * The SFTP path can stop to ask about an unknown or changed server key: trustHostKey() retries
 * with the key shown, and refuseHostKey() ends the upload.
 */
#include "views/upload/bloc/VBoxDetailedState.h"

#include "api/Repository.h"
#include "platform/ConnectivityProbe.h"
#include "platform/FeatureModules.h"
#include "platform/Platform.h"
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/upload/bloc/FileKind.h"
#include "views/upload/bloc/UploadMessages.h"

#include <QPointer>

namespace {

const QString offlineText = QStringLiteral("Keine Internetverbindung: Der Datenpunkt kann nicht geladen werden.");
const QString refusedText = QStringLiteral("Der Datenpunkt konnte nicht geladen werden.");
const QString noDataPointText = QStringLiteral("Für diese Liegenschaft ist kein Datenpunkt eingerichtet.");

} // namespace

// The QML constructor takes the registry's FileCubit and the app's service access, so it needs a
// current registry.
VBoxDetailedState::VBoxDetailedState(QObject *parent)
    : VBoxDetailedState(HolderRegistry::current()->get<FileCubit>(), ServiceContext::app(), parent)
{
}

VBoxDetailedState::VBoxDetailedState(FileCubit *files, ServiceContext context, QObject *parent)
    : QObject(parent), m_files(files), m_context(context)
{
    // Any change of the chosen file rechecks compatibility and refreshes the screen; the
    // destructor removes this listener because the lambda captures this.
    m_listener = m_files->listen([this](const FileState &) {
        checkCompatible();
        Q_EMIT changed();
    });
}

VBoxDetailedState::~VBoxDetailedState()
{
    m_files->unlisten(m_listener);
}

QString VBoxDetailedState::hostKeySetting(const QString &host, int port)
{
    // One saved key per host and port, so the same host on another port is asked about again.
    return QStringLiteral("knownHost_%1:%2").arg(host).arg(port);
}

void VBoxDetailedState::setDataPointId(const QString &id)
{
    if (id == m_dataPointId)
        return;
    m_dataPointId = id;
    Q_EMIT inputChanged();
}

void VBoxDetailedState::setProperty(const QVariantMap &property)
{
    if (property == m_property)
        return;
    m_property = property;
    Q_EMIT inputChanged();
}

QString VBoxDetailedState::adapter() const
{
    return m_dataPoint ? m_dataPoint->adapter.value_or(QString()) : QString();
}

QString VBoxDetailedState::filter() const
{
    return m_dataPoint ? m_dataPoint->filter.value_or(QString()) : QString();
}

QString VBoxDetailedState::fileName() const
{
    return m_files->fileName();
}

QString VBoxDetailedState::extension() const
{
    return filekind::extensionOf(fileName());
}

int VBoxDetailedState::iconCodePoint() const
{
    return filekind::iconFor(extension());
}

void VBoxDetailedState::checkCompatible()
{
    // A file dropped or shared while step 2 is open replaces the one checked before.
    m_compatible = m_dataPoint && filekind::fitsFilter(fileName(), filter());
}

SftpAccount VBoxDetailedState::account() const
{
    bool valid = false;
    // A port that is missing, blank or not a number becomes 0, and spaces around it are allowed,
    // so " 22 " gives 22. A data point must be loaded before this is called.
    const int port = m_dataPoint->port.value_or(QString()).trimmed().toInt(&valid);
    return {m_dataPoint->host.value_or(QString()), valid ? port : 0, m_dataPoint->ftpUser.value_or(QString()),
            m_dataPoint->ftpPass.value_or(QString())};
}

void VBoxDetailedState::load()
{
    // A second call while loading, or once a data point is held, does nothing; after a failed load
    // a new call tries again.
    if (m_loadRunning || m_dataPoint)
        return;
    m_loadRunning = true;
    m_loading = true;
    m_loadError.clear();
    Q_EMIT changed();
    // Started and not awaited; the outcome arrives through changed().
    loadDataPoint();
}

QCoro::Task<> VBoxDetailedState::loadDataPoint()
{
    QPointer<VBoxDetailedState> alive(this);
    std::optional<DatenpunktResponse> answer;
    try {
        Repository repository(m_context);
        // An exception leaves answer empty, which is handled below like no answer.
        answer = co_await repository.getDatenpunkt(m_dataPointId);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception getDatenpunkt: ") + QString::fromUtf8(error.what()));
    }
    // If the state was destroyed meanwhile, no member is touched.
    if (!alive)
        co_return;
    m_loadRunning = false;
    m_loading = false;
    // Only the first data point of the answer is used.
    if (answer && !answer->dp.isEmpty()) {
        m_dataPoint = answer->dp.constFirst();
        if (platform::isMobile()) {
            // The SFTP client comes with its module, loaded on the first visit.
            m_sftp = SftpClient::make(account());
            // If making the client fails, the SFTP module is loaded and the client made once more.
            // Without a client the load error is set even though the data point is held, and
            // upload() then goes through the service.
            if (!m_sftp && FeatureModules::instance().load(FeatureModules::Sftp))
                m_sftp = SftpClient::make(account());
            if (!m_sftp)
                m_loadError = FeatureModules::unavailableText(FeatureModules::Sftp);
        }
        checkCompatible();
    } else if (answer) {
        // An answer with an empty list means no data point is set up. No answer at all is told
        // apart below by the connectivity probe, when there is one.
        m_loadError = noDataPointText;
    } else {
        const bool offline = m_context.probe && m_context.probe->connectionType() == ConnectionType::None;
        m_loadError = offline ? offlineText : refusedText;
    }
    Q_EMIT changed();
}

void VBoxDetailedState::upload()
{
    const QString path = m_files->filePath();
    // Ignored without a file, a data point or a fitting file, while an upload runs, and after a
    // success, so one step 2 uploads once.
    if (path.isEmpty() || !m_dataPoint || !m_compatible || m_uploading || m_done)
        return;
    m_uploading = true;
    // -1 means that no progress is known yet.
    m_progress = -1;
    m_processing = false;
    m_uploadError.clear();
    m_uploadPath = path;
    Q_EMIT changed();
    // The SFTP upload starts with the key saved for this server, which is empty on the first
    // visit.
    if (m_sftp)
        uploadBySftp(path, recordedHostKey(), false);
    else
        uploadByService(path);
}

void VBoxDetailedState::cancelUpload()
{
    if (!m_uploading)
        return;
    // While a host-key question is open no transfer runs, so the upload is ended here directly.
    if (!m_hostKeyQuestion.isEmpty()) {
        m_hostKeyQuestion.clear();
        uploadEnded(false, uploadmessages::cancelled(false));
    } else if (m_serviceUpload) {
        // The upload may end, and let go of its control, within this call.
        const std::shared_ptr<UploadControl> running = m_serviceUpload;
        running->cancel();
    } else if (m_sftp) {
        m_sftp->cancel();
    }
}

void VBoxDetailedState::reportProgress(int percent)
{
    console::print(QStringLiteral("Upload: %1 %").arg(percent));
    if (percent == m_progress)
        return;
    m_progress = percent;
    Q_EMIT changed();
}

void VBoxDetailedState::uploadEnded(bool done, const QString &error)
{
    m_uploading = false;
    m_processing = false;
    // Dropping the control ends this state's hold on the service upload, so a later cancelUpload()
    // finds nothing to cancel.
    m_serviceUpload.reset();
    m_done = done;
    m_uploadError = error;
    Q_EMIT changed();
}

QString VBoxDetailedState::recordedHostKey() const
{
    const SftpAccount target = account();
    return SharedPref().getStringValueSF(hostKeySetting(target.host, target.port)).value_or(QString());
}

QString VBoxDetailedState::serverName() const
{
    if (!m_dataPoint)
        return {};
    const SftpAccount target = account();
    return QStringLiteral("%1:%2").arg(target.host).arg(target.port);
}

QString VBoxDetailedState::presentedFingerprint() const
{
    return sshFingerprint(m_presentedKey);
}

QString VBoxDetailedState::recordedFingerprint() const
{
    return m_dataPoint ? sshFingerprint(recordedHostKey()) : QString();
}

void VBoxDetailedState::askAboutHostKey(const QString &question, const QString &presentedKey)
{
    m_hostKeyQuestion = question;
    m_presentedKey = presentedKey;
    Q_EMIT changed();
}

void VBoxDetailedState::trustHostKey()
{
    if (m_hostKeyQuestion.isEmpty())
        return;
    m_hostKeyQuestion.clear();
    Q_EMIT changed();
    uploadBySftp(m_uploadPath, m_presentedKey, true);
}

void VBoxDetailedState::refuseHostKey()
{
    if (m_hostKeyQuestion.isEmpty())
        return;
    // The question is "new" or "changed". A changed key gets the SFTP failure message; a new one
    // gets the refusal text with host:port.
    const bool changedKey = m_hostKeyQuestion == u"changed";
    m_hostKeyQuestion.clear();
    const QString message = changedKey ? sftpFailureMessage(SftpFailure::HostKeyChanged, account())
                                       : uploadmessages::hostKeyRefused(serverName());
    console::print(QStringLiteral("SFTP upload failed: ") + message);
    uploadEnded(false, message);
}

QCoro::Task<> VBoxDetailedState::uploadBySftp(QString path, QString expectedKey, bool agreed)
{
    QPointer<VBoxDetailedState> alive(this);
    const SftpAccount target = account();
    SftpResult result;
    // Starts as a broken transfer, so an exception from the client ends with that failure's
    // message.
    result.failure = SftpFailure::TransferBroken;
    QPointer<SftpClient> client(m_sftp.get());
    // Progress from the client reaches the screen only for this transfer and is disconnected after
    // the await.
    const QMetaObject::Connection progress =
        connect(client.data(), &SftpClient::progress, this, &VBoxDetailedState::reportProgress);
    try {
        result = co_await client->upload(path, m_dataPoint->ftpPfad.value_or(QString()), expectedKey);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception SFTP upload: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    disconnect(progress);
    // A key the user agreed to is known from the first login it let through.
    if (agreed && result.loggedIn && result.hostKey == expectedKey)
        SharedPref().addStringValueToSF(hostKeySetting(target.host, target.port), expectedKey);
    // Unknown and changed keys pause with m_uploading still true, waiting for trustHostKey() or
    // refuseHostKey().
    if (result.failure == SftpFailure::HostKeyUnknown) {
        askAboutHostKey(QStringLiteral("new"), result.hostKey);
        co_return;
    }
    if (result.failure == SftpFailure::HostKeyChanged) {
        askAboutHostKey(QStringLiteral("changed"), result.hostKey);
        co_return;
    }
    if (result.failure == SftpFailure::Cancelled) {
        uploadEnded(false, uploadmessages::cancelled(false));
        co_return;
    }
    // Other failures are logged, shown as a toast and kept as the upload error.
    const QString message = sftpFailureMessage(result.failure, target);
    if (!message.isEmpty()) {
        console::print(QStringLiteral("SFTP upload failed: ") + message);
        showErrorToast(message);
    }
    uploadEnded(result.done(), message);
}

QCoro::Task<> VBoxDetailedState::uploadByService(QString path)
{
    QPointer<VBoxDetailedState> alive(this);
    std::optional<bool> result;
    const auto control = std::make_shared<UploadControl>();
    m_serviceUpload = control;
    // The callback holds only a QPointer, so a late call after the screen closed does nothing. A
    // negative total is ignored and a total of 0 counts as 100; for example, 512 of 2048 bytes
    // gives 25.
    control->onProgress = [alive](qint64 sent, qint64 total) {
        if (!alive || total < 0)
            return;
        alive->reportProgress(total > 0 ? int(std::min<qint64>(100, sent * 100 / total)) : 100);
        // Once every byte is sent the upload is "processing", and later failures are worded as
        // "the file may have been taken".
        if (sent == total && !alive->m_processing) {
            alive->m_processing = true; // the service has the whole file and works on it
            Q_EMIT alive->changed();
        }
    };
    try {
        Repository repository(m_context);
        result = co_await repository.vBoxUpload(*m_dataPoint, path, control);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception vBoxUpload: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    // The service client has told the user about a refusal itself, but stays silent when
    // offline or when the file or the connection failed: a press must never go unanswered.
    QString message;
    // false means refused with a message, empty means no usable answer, and true means done.
    if (result == false) {
        message = uploadmessages::serviceRefusal(control->refusal());
    } else if (!result) {
        const bool offline = m_context.probe && m_context.probe->connectionType() == ConnectionType::None;
        const UploadControl::Break breakage = control->breakage();
        // A cancel gets no toast. Offline is named only when no other kind of break was recorded.
        if (breakage == UploadControl::Break::Cancelled)
            message = uploadmessages::cancelled(m_processing);
        else if (offline && breakage == UploadControl::Break::None)
            message = uploadmessages::offline();
        else
            message = uploadmessages::serviceBreak(breakage, m_processing, HttpClient::transferTimeout());
        if (breakage != UploadControl::Break::Cancelled)
            showErrorToast(message);
    }
    uploadEnded(result.value_or(false), message);
}

void VBoxDetailedState::finish()
{
    // Clears the chosen file and drops the SFTP client, so the next step 2 starts without a file
    // and makes a new client.
    m_files->sendFileData(QString(), QString(), false);
    m_sftp.reset();
}
