/*
 * Keeps the first upload screen in step with FileCubit and turns a chosen property into its data
 * point. The listener registered in the constructor rereads name and path on every file change,
 * and the destructor removes it. A pick hands its first file to FileCubit, and removing sends an
 * empty file there. Choosing a property starts a coroutine that asks the repository for the
 * property's data point and answers by signal.
 */
#include "views/upload/bloc/VBoxLSState.h"

#include "api/Repository.h"
#include "state/FileCubit.h"
#include "state/HolderRegistry.h"
#include "utilities/Console.h"
#include "views/upload/bloc/FileKind.h"

#include <QFileInfo>
#include <QPointer>

namespace {
// The session check has already logged the user out: nothing more to say.
const QString noSession = QStringLiteral("Check Session failed: No Session");
} // namespace

VBoxLSState::VBoxLSState(QObject *parent)
    : VBoxLSState(HolderRegistry::current()->get<FileCubit>(), ServiceContext::app(), parent)
{
}

VBoxLSState::VBoxLSState(FileCubit *files, ServiceContext context, QObject *parent)
    : QObject(parent), m_files(files), m_context(context)
{
    // The listener id is kept so the destructor can unlisten, and the direct readFile shows a file
    // that was chosen before this screen existed.
    m_listener = m_files->listen([this](const FileState &) { readFile(); });
    readFile();
}

VBoxLSState::~VBoxLSState()
{
    m_files->unlisten(m_listener);
}

QString VBoxLSState::extension() const
{
    return filekind::extensionOf(m_fileName);
}

int VBoxLSState::iconCodePoint() const
{
    return filekind::iconFor(extension());
}

void VBoxLSState::readFile()
{
    m_fileName = m_files->fileName();
    m_filePath = m_files->filePath();
    Q_EMIT fileChanged();
}

void VBoxLSState::filesPicked(const QList<QUrl> &files)
{
    m_pickedFiles.clear();
    // Local URLs become file paths; other URLs keep their text form.
    for (const QUrl &file : files)
        m_pickedFiles.append(file.isLocalFile() ? file.toLocalFile() : file.toString());
    if (m_pickedFiles.isEmpty()) {
        Q_EMIT fileChanged();
        return;
    }
    // Only the first file is chosen: picking a.pdf and b.pdf sends a.pdf, while pickedFiles lists
    // both.
    const QString path = m_pickedFiles.constFirst();
    m_files->sendFileData(QFileInfo(path).fileName(), path, true);
    Q_EMIT fileChanged();
}

void VBoxLSState::pickFailed(const QString &error)
{
    console::print(QStringLiteral("Unsupported operation: ") + error);
}

void VBoxLSState::removeFile()
{
    m_pickedFiles.clear();
    m_files->sendFileData(QString(), QString(), false);
    readFile();
}

void VBoxLSState::chooseProperty(const QVariantMap &property)
{
    if (m_busy)
        return;
    askForDataPoint(property);
}

QCoro::Task<> VBoxLSState::askForDataPoint(QVariantMap property)
{
    // The screen can be destroyed during the await, and the guard keeps the code after it from
    // touching members then.
    QPointer<VBoxLSState> alive(this);
    m_busy = true;
    Q_EMIT busyChanged();
    // Starts as a failure with the text "offline", so a thrown exception ends in
    // uploadImpossible("offline").
    std::pair<QString, bool> answer{QStringLiteral("offline"), false};
    try {
        Repository repository(m_context);
        answer = co_await repository.lsGUID(property.value(QStringLiteral("nr")).toString());
    } catch (const std::exception &error) {
        console::print(QStringLiteral("Exception lsGUID: ") + QString::fromUtf8(error.what()));
    }
    if (!alive)
        co_return;
    m_busy = false;
    Q_EMIT busyChanged();
    // A failed session check emits nothing, so the screen stays as it is.
    if (answer.second)
        Q_EMIT dataPointFound(answer.first, property);
    else if (answer.first != noSession)
        Q_EMIT uploadImpossible(answer.first);
}
