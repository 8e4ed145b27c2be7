#pragma once

#include "api/ServiceContext.h"
#include "platform/SftpClient.h"
#include "records/DatenpunktModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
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
    // Set once the chosen file fits the filter; stays set for the visit.
    Q_PROPERTY(bool compatible READ compatible NOTIFY changed)
    Q_PROPERTY(bool uploading READ uploading NOTIFY changed)
    // Percent of the running or last upload; -1 before the first report.
    Q_PROPERTY(int progress READ progress NOTIFY changed)
    // The German message of the last failed upload; "" otherwise.
    Q_PROPERTY(QString uploadError READ uploadError NOTIFY changed)
    // The upload is done: the success dialog shows.
    Q_PROPERTY(bool done READ done NOTIFY changed)

public:
    // How an SFTP client is made from an account; tests may replace it.
    using SftpClientFactory = std::function<std::unique_ptr<SftpClient>(const SftpAccount &)>;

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
    QString uploadError() const { return m_uploadError; }
    bool done() const { return m_done; }
    const std::optional<DatenpunktModel> &dataPoint() const { return m_dataPoint; }

    // Asks the service for the data points; the screen calls it when it starts, and again to retry.
    Q_INVOKABLE void load();
    // "Datei jetzt hochladen": uploads the chosen file; nothing happens without a path,
    // before the data point is there, or while an upload runs.
    Q_INVOKABLE void upload();
    // "Ok" of the success dialog: the file is no longer chosen and the SFTP client goes.
    Q_INVOKABLE void finish();

    // The settings key of the host key recorded for a host and port.
    static QString hostKeySetting(const QString &host, int port);
    static void setSftpClientFactory(SftpClientFactory factory);

Q_SIGNALS:
    void inputChanged();
    void changed();

private:
    QCoro::Task<> loadDataPoint();
    QCoro::Task<> uploadBySftp(QString path);
    QCoro::Task<> uploadByService(QString path);
    void checkCompatible();
    void reportProgress(int percent);
    void uploadEnded(bool done, const QString &error);
    SftpAccount account() const;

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
    QString m_uploadError;
    bool m_done = false;
};
