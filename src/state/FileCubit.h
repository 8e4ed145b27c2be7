#pragma once

#include "state/StateHolder.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <optional>

// The meter file chosen for upload: its name (the last segment of the path), its full
// local path, and whether it is ready to upload. ("", "", false) at start.
struct FileState {
    QString fileName;
    QString filePath;
    bool ready = false;
    bool operator==(const FileState &) const = default;
};

// Holds the chosen upload file for the whole run, so it survives switching tabs. Files
// come from the upload screen's picker and from outside the app: shared by another app,
// dropped on the window, named on the command line or handed over by a second start.
class FileCubit : public StateNotifier, public Cubit<FileState>
{
    Q_OBJECT
    Q_PROPERTY(QString fileName READ fileName NOTIFY stateChanged)
    Q_PROPERTY(QString filePath READ filePath NOTIFY stateChanged)
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
public:
    // No default argument: QML would then make a second instance instead of taking the registry's.
    explicit FileCubit(QObject *parent);

    QString fileName() const { return state().fileName; }
    QString filePath() const { return state().filePath; }
    bool ready() const { return state().ready; }

    // A missing name or path keeps the current one; the flag is always replaced.
    void sendFileData(std::optional<QString> fileName, std::optional<QString> filePath, bool ready);
    // The same for QML, where a missing value is undefined or null.
    Q_INVOKABLE void sendFile(const QVariant &fileName, const QVariant &filePath, bool ready);

    // Files delivered from outside: logs "Shared:" with all paths joined by "," and makes
    // the first one the chosen file. A path that names no readable file is refused
    // with a message, and the chosen file stays as it was.
    Q_INVOKABLE void receiveSharedFiles(const QStringList &paths);
    // Dropped files arrive as URLs; only local files are taken.
    Q_INVOKABLE void receiveDroppedUrls(const QList<QUrl> &urls);
};
