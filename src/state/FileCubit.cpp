/*
 * Keeps the upload file's name, path and ready flag in one state, filled from QML values, shared
 * paths or dropped URLs. Every route ends in sendFileData, which builds the next state from the
 * current one.
 */
#include "state/FileCubit.h"

#include "utilities/Console.h"
#include "utilities/Messages.h"

#include <QFileInfo>

namespace {
// Null or invalid values become nullopt, so sendFileData keeps the current text.
std::optional<QString> textOf(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    return value.toString();
}
} // namespace

FileCubit::FileCubit(QObject *parent) : StateNotifier(parent), StateHolder(this, FileState{})
{
}

void FileCubit::sendFileData(std::optional<QString> fileName, std::optional<QString> filePath, bool ready)
{
    // Starting from a copy of the current state lets absent parts survive; an unchanged result is
    // dropped by emitState.
    FileState next = state();
    if (fileName)
        next.fileName = *fileName;
    if (filePath)
        next.filePath = *filePath;
    next.ready = ready;
    emitState(std::move(next));
}

void FileCubit::sendFile(const QVariant &fileName, const QVariant &filePath, bool ready)
{
    sendFileData(textOf(fileName), textOf(filePath), ready);
}

void FileCubit::receiveSharedFiles(const QStringList &paths)
{
    // An empty list is ignored without logging anything.
    if (paths.isEmpty())
        return;
    console::print(QStringLiteral("Shared:") + paths.join(u','));
    // Only the first path is checked and used; the others are only logged.
    const QFileInfo first(paths.constFirst());
    if (!first.isFile() || !first.isReadable()) {
        showErrorToast(QStringLiteral("Die Datei „%1“ kann nicht geöffnet werden.").arg(first.fileName()));
        return;
    }
    sendFileData(first.fileName(), first.absoluteFilePath(), true);
}

void FileCubit::receiveDroppedUrls(const QList<QUrl> &urls)
{
    QStringList paths;
    for (const QUrl &url : urls) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    // Example: one web URL alone gives the message, while a web URL plus a local file takes the
    // file. An empty list passes through and is ignored.
    if (paths.isEmpty() && !urls.isEmpty()) {
        showErrorToast(QStringLiteral("Nur Dateien dieses Geräts können hochgeladen werden."));
        return;
    }
    receiveSharedFiles(paths);
}
