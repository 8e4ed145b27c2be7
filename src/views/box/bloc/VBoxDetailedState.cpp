/*
 * Keeps the state of the upload's detail screen. load() fetches the data point in a coroutine, and
 * each change of the chosen file from the FileCubit reruns the compatibility check. upload() sends
 * the file by SFTP when a client was made, otherwise through the service. Each coroutine holds a
 * QPointer to the object and touches no member once the object is gone, and each state change ends
 * in changed(). Host keys seen on the first upload to a host are kept in the settings store.
 */
#include "views/box/bloc/VBoxDetailedState.h"

#include "api/Repository.h"
#include "platform/ConnectivityProbe.h"
#include "platform/LibsshSftpClient.h"
#include "platform/Platform.h"
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "utilities/Messages.h"
#include "utilities/SharedPref.h"
#include "views/box/bloc/FileKind.h"

#include <QPointer>

namespace {

const QString offlineText = QStringLiteral("Keine Internetverbindung: Der Datenpunkt kann nicht geladen werden.");
const QString refusedText = QStringLiteral("Der Datenpunkt konnte nicht geladen werden.");
const QString noDataPointText = QStringLiteral("Für diese Liegenschaft ist kein Datenpunkt eingerichtet.");
const QString uploadOfflineText = QStringLiteral("Keine Internetverbindung: Die Datei wurde nicht hochgeladen.");
const QString uploadFailedText = QStringLiteral(
    "Die Datei konnte nicht hochgeladen werden. Bitte prüfen Sie die Datei und versuchen Sie es erneut.");

// The factory is a function-local static, so setSftpClientFactory() replaces it for every client
// made afterwards, in any instance.
VBoxDetailedState::SftpClientFactory &sftpFactory()
{
    static VBoxDetailedState::SftpClientFactory factory = [](const SftpAccount &account) {
        return std::unique_ptr<SftpClient>(std::make_unique<LibsshSftpClient>(account));
    };
    return factory;
}

} // namespace

VBoxDetailedState::VBoxDetailedState(QObject *parent)
    : VBoxDetailedState(HolderRegistry::current()->get<FileCubit>(), ServiceContext::app(), parent)
{
}

VBoxDetailedState::VBoxDetailedState(FileCubit *files, ServiceContext context, QObject *parent)
    : QObject(parent), m_files(files), m_context(context)
{
    // The listener id is kept so that the destructor can unlisten.
    m_listener = m_files->listen([this](const FileState &) {
        checkCompatible();
        Q_EMIT changed();
    });
}

VBoxDetailedState::~VBoxDetailedState()
{
    // Unlistens so that the FileCubit no longer calls the lambda, which captures this.
    m_files->unlisten(m_listener);
}

void VBoxDetailedState::setSftpClientFactory(SftpClientFactory factory)
{
    sftpFactory() = std::move(factory);
}

QString VBoxDetailedState::hostKeySetting(const QString &host, int port)
{
    // For example, host "box1" with port 22 gives "knownHost_box1:22".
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
    // Never set back within a visit: a later change of the file does not undo it.
    if (m_dataPoint && filekind::fitsFilter(fileName(), filter()))
        m_compatible = true;
}

// This reads m_dataPoint, so it is only called once the data point has loaded.
SftpAccount VBoxDetailedState::account() const
{
    bool valid = false;
    // An absent, blank or non-numeric port becomes 0. Spaces are trimmed first, so " 22 " gives
    // 22.
    const int port = m_dataPoint->port.value_or(QString()).trimmed().toInt(&valid);
    return {m_dataPoint->host.value_or(QString()), valid ? port : 0, m_dataPoint->ftpUser.value_or(QString()),
            m_dataPoint->ftpPass.value_or(QString())};
}

void VBoxDetailedState::load()
{
    // m_loadRunning blocks a second request while one is awaited, and a loaded data point is never
    // fetched again. After a failure, a call to load() is a retry.
    if (m_loadRunning || m_dataPoint)
        return;
    m_loadRunning = true;
    m_loading = true;
    m_loadError.clear();
    Q_EMIT changed();
    loadDataPoint();
}

QCoro::Task<> VBoxDetailedState::loadDataPoint()
{
    // After any await, no member is touched unless alive still points to this object.
    QPointer<VBoxDetailedState> alive(this);
    std::optional<DatenpunktResponse> answer;
    try {
        Repository repository(m_context);
        answer = co_await repository.getDatenpunkt(m_dataPointId);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception getDatenpunkt: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    m_loadRunning = false;
    m_loading = false;
    // An answer with an empty list means no data point is set up. No answer means the request
    // threw, and the probe then decides between the offline and refused texts; without a probe,
    // the refused text is used.
    if (answer && !answer->dp.isEmpty()) {
        m_dataPoint = answer->dp.constFirst();
        // Only phones and tablets get an SFTP client. On desktops m_sftp stays empty, and upload()
        // goes through the service.
        if (platform::isMobile())
            m_sftp = sftpFactory()(account());
        checkCompatible();
    } else if (answer) {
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
    // Once an upload has succeeded, m_done blocks any further upload in this visit.
    if (path.isEmpty() || !m_dataPoint || m_uploading || m_done)
        return;
    m_uploading = true;
    m_progress = -1;
    m_uploadError.clear();
    Q_EMIT changed();
    if (m_sftp)
        uploadBySftp(path);
    else
        uploadByService(path);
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
    m_done = done;
    m_uploadError = error;
    Q_EMIT changed();
}

QCoro::Task<> VBoxDetailedState::uploadBySftp(QString path)
{
    QPointer<VBoxDetailedState> alive(this);
    const SftpAccount target = account();
    // The client is given the key recorded for this host and port. An empty text means no key is
    // recorded yet.
    const QString keySetting = hostKeySetting(target.host, target.port);
    const QString knownKey = SharedPref().getStringValueSF(keySetting).value_or(QString());
    SftpResult result;
    // The result is preset to a broken transfer, so an exception still ends as a failure.
    result.failure = SftpFailure::TransferBroken;
    QPointer<SftpClient> client(m_sftp.get());
    const QMetaObject::Connection progress =
        connect(client.data(), &SftpClient::progress, this, &VBoxDetailedState::reportProgress);
    try {
        result = co_await client->upload(path, m_dataPoint->ftpPfad.value_or(QString()), knownKey);
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception SFTP upload: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    // Cuts the connection after the transfer, so later progress signals no longer reach this
    // object.
    disconnect(progress);
    // A host seen the first time is known from now on; a changed key is never recorded.
    if (knownKey.isEmpty() && !result.hostKey.isEmpty())
        SharedPref().addStringValueToSF(keySetting, result.hostKey);
    // This code treats an empty message as no failure. Any other message is printed, shown as a
    // toast and kept as uploadError.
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
    try {
        Repository repository(m_context);
        // The lambda captures the QPointer, not this, so a report that arrives after the object is
        // destroyed is dropped. A total of 0 is skipped, which avoids dividing by zero. For
        // example, 512 of 1024 bytes gives 50, and the result is capped at 100.
        UploadProgress progress = [alive](qint64 sent, qint64 total) {
            if (alive && total > 0)
                alive->reportProgress(int(std::min<qint64>(100, sent * 100 / total)));
        };
        result = co_await repository.vBoxUpload(*m_dataPoint, path, std::move(progress));
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception vBoxUpload: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    // The service client has told the user about a refusal itself, but stays silent when
    // offline or when the file or the connection failed: a press must never go unanswered.
    QString message;
    // Only an empty result gets a toast here. A false result leaves the message empty and counts
    // as not done.
    if (!result) {
        const bool offline = m_context.probe && m_context.probe->connectionType() == ConnectionType::None;
        message = offline ? uploadOfflineText : uploadFailedText;
        showErrorToast(message);
    }
    uploadEnded(result.value_or(false), message);
}

void VBoxDetailedState::finish()
{
    // Clears the chosen file through the file holder and drops the SFTP client. m_dataPoint and
    // m_done stay as they are.
    m_files->sendFileData(QString(), QString(), false);
    m_sftp.reset();
}
