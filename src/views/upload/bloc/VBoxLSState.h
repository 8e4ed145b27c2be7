#pragma once

#include "api/ServiceContext.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class FileCubit;

// The state of the upload's first screen (VBoxLSAuswahlScreen): the chosen file as
// last read from FileCubit, with its extension and icon, the files of the last pick,
// and the way from a property to its data point.
class VBoxLSState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString fileName READ fileName NOTIFY fileChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY fileChanged)
    Q_PROPERTY(QString extension READ extension NOTIFY fileChanged)
    Q_PROPERTY(int iconCodePoint READ iconCodePoint NOTIFY fileChanged)
    // Both name and path are known: the file card and the property area show.
    Q_PROPERTY(bool hasFile READ hasFile NOTIFY fileChanged)
    Q_PROPERTY(QStringList pickedFiles READ pickedFiles NOTIFY fileChanged)
    // A property's data point is being asked for.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit VBoxLSState(QObject *parent = nullptr);
    VBoxLSState(FileCubit *files, ServiceContext context, QObject *parent);
    ~VBoxLSState() override;

    QString fileName() const { return m_fileName; }
    QString filePath() const { return m_filePath; }
    QString extension() const;
    int iconCodePoint() const;
    bool hasFile() const { return !m_fileName.isEmpty() && !m_filePath.isEmpty(); }
    QStringList pickedFiles() const { return m_pickedFiles; }
    bool busy() const { return m_busy; }

    // The picker returned: the first file becomes the chosen one.
    Q_INVOKABLE void filesPicked(const QList<QUrl> &files);
    // The picker failed: only the console hears of it.
    Q_INVOKABLE void pickFailed(const QString &error);
    Q_INVOKABLE void removeFile();
    // "Hochladen" on a property (a map with "nr"): asks for its data point; answers by
    // dataPointFound or uploadImpossible, or not at all when the session is gone.
    Q_INVOKABLE void chooseProperty(const QVariantMap &property);

Q_SIGNALS:
    void fileChanged();
    void busyChanged();
    void dataPointFound(const QString &dataPointId, const QVariantMap &property);
    void uploadImpossible(const QString &message);

private:
    void readFile();
    QCoro::Task<> askForDataPoint(QVariantMap property);

    FileCubit *m_files;
    ServiceContext m_context;
    int m_listener = 0;
    QString m_fileName;
    QString m_filePath;
    QStringList m_pickedFiles;
    bool m_busy = false;
};
