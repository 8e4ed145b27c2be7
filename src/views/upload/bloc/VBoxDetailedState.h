#pragma once

#include "api/ServiceContext.h"
#include "api/UploadControl.h"
#include "platform/SftpClient.h"
#include "records/DatenpunktModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class FileCubit;

// The state of the upload's second screen (VBoxDetailed): the property's first data
// point, whether the chosen file fits its filter, and the upload: by SFTP straight to
// the data point's host on phones and tablets, through the reading service on desktops.
class VBoxDetailedState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // Given by step 1: the data point identifier (the property's GUID) and the property.
    Q_PROPERTY(QString dataPointId READ dataPointId WRITE setDataPointId NOTIFY inputChanged)
    Q_PROPERTY(QVariantMap property READ property WRITE setProperty NOTIFY inputChanged)
    // True until the data point has arrived or could not be loaded.
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Why no data point could be loaded (offline, refused, none set up); "" otherwise.
    Q_PROPERTY(QString loadError READ loadError NOTIFY changed)
    Q_PROPERTY(QString adapter READ adapter NOTIFY changed)
    Q_PROPERTY(QString filter READ filter NOTIFY changed)
    Q_PROPERTY(QString fileName READ fileName NOTIFY changed)
    Q_PROPERTY(QString extension READ extension NOTIFY changed)
    Q_PROPERTY(int iconCodePoint READ iconCodePoint NOTIFY changed)
    // Whether the chosen file fits the filter; checked again whenever the file changes.
    Q_PROPERTY(bool compatible READ compatible NOTIFY changed)
    // From the press of the upload button to the upload's end, a question about the
    // server's key included.
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    // Percent of the running or last upload; -1 before the first report.
    Q_PROPERTY(int progress READ progress NOTIFY changed)
    // The whole file went out to the service, which has not answered yet.
    Q_PROPERTY(bool processing READ processing NOTIFY changed)
    // A question about the SFTP server's key awaits the user: "new" (first contact) or
    // "changed" (another key than the recorded one); "" otherwise. No password was sent.
    Q_PROPERTY(QString hostKeyQuestion READ hostKeyQuestion NOTIFY changed)
    // "host:port" of the SFTP server, and the fingerprints of the key it presented and of
    // the recorded one ("SHA256:…", as OpenSSH shows them).
    Q_PROPERTY(QString serverName READ serverName NOTIFY changed)
    Q_PROPERTY(QString presentedFingerprint READ presentedFingerprint NOTIFY changed)
    Q_PROPERTY(QString recordedFingerprint READ recordedFingerprint NOTIFY changed)
    // The German message of the last failed upload; "" otherwise.
    Q_PROPERTY(QString uploadError READ uploadError NOTIFY changed)
    // The upload is done: the success dialog shows.
    Q_PROPERTY(bool done READ done NOTIFY changed)

public:
    explicit VBoxDetailedState(QObject *parent = nullptr);
    VBoxDetailedState(FileCubit *files, ServiceContext context, QObject *parent);
    ~VBoxDetailedState() override;

    QString dataPointId() const { return m_dataPointId; }
    void setDataPointId(const QString &id);
    QVariantMap property() const { return m_property; }
    void setProperty(const QVariantMap &property);

    bool loading() const { return m_loading; }
    QString loadError() const { return m_loadError; }
    QString adapter() const;
    QString filter() const;
    QString fileName() const;
    QString extension() const;
    int iconCodePoint() const;
    bool compatible() const { return m_compatible; }
    bool uploading() const { return m_uploading; }
    int progress() const { return m_progress; }
    bool processing() const { return m_processing; }
    QString hostKeyQuestion() const { return m_hostKeyQuestion; }
    QString serverName() const;
    QString presentedFingerprint() const;
    QString recordedFingerprint() const;
    QString uploadError() const { return m_uploadError; }
    bool done() const { return m_done; }
    const std::optional<DatenpunktModel> &dataPoint() const { return m_dataPoint; }

    // Asks the service for the data points; the screen calls it when it starts, and again to retry.
    Q_INVOKABLE void load();
    // "Datei jetzt hochladen": uploads the chosen file; nothing happens without a path,
    // before the data point is there, or while an upload runs.
    Q_INVOKABLE void upload();
    // "Abbrechen", or leaving step 2 while the upload runs: stops it. An SFTP upload
    // leaves the server as it was; one through the service is aborted.
    Q_INVOKABLE void cancelUpload();
    // The answers to the question about the server's key: trusting it lets the upload
    // go on (the key is recorded once the login succeeded); refusing ends the upload.
    Q_INVOKABLE void trustHostKey();
    Q_INVOKABLE void refuseHostKey();
    // "Ok" of the success dialog: the file is no longer chosen and the SFTP client goes.
    Q_INVOKABLE void finish();

    // The settings key of the host key recorded for a host and port.
    static QString hostKeySetting(const QString &host, int port);

Q_SIGNALS:
    void inputChanged();
    void changed();

private:
    QCoro::Task<> loadDataPoint();
    // `expectedKey`: the key the server must present; `agreed`: the user has just trusted it.
    QCoro::Task<> uploadBySftp(QString path, QString expectedKey, bool agreed);
    QCoro::Task<> uploadByService(QString path);
    void checkCompatible();
    void reportProgress(int percent);
    void askAboutHostKey(const QString &question, const QString &presentedKey);
    void uploadEnded(bool done, const QString &error);
    SftpAccount account() const;
    QString recordedHostKey() const;

    FileCubit *m_files;
    ServiceContext m_context;
    int m_listener = 0;
    QString m_dataPointId;
    QVariantMap m_property;
    std::optional<DatenpunktModel> m_dataPoint;
    std::unique_ptr<SftpClient> m_sftp; // made once per visit, on phones and tablets
    bool m_loading = true;
    bool m_loadRunning = false;
    QString m_loadError;
    bool m_compatible = false;
    bool m_uploading = false;
    int m_progress = -1;
    bool m_processing = false;
    QString m_uploadPath;                           // the file of the running upload
    std::shared_ptr<UploadControl> m_serviceUpload; // the running upload through the service
    QString m_hostKeyQuestion;
    QString m_presentedKey; // the key the question is about
    QString m_uploadError;
    bool m_done = false;
};
