/*
 * Starts the SFTP server program as a child, with a temporary root folder and an auth log file,
 * and reads its merged output until it reports a port, dies or 30 s pass, collecting the host keys
 * it prints. The constructor counts as ready only when it has both a port and at least one key.
 * The helpers that read and write files do so straight in the root folder by appending the remote
 * path, without going through the server.
 */
#include "TestSftpServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

TestSftpServer::TestSftpServer() : TestSftpServer(Options{})
{
}

TestSftpServer::TestSftpServer(Options options) : m_options(std::move(options))
{
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("No temporary folder for the SFTP server.");
        return;
    }
    // The port option is passed as given; the port actually used is the one read back from the
    // ready line.
    QStringList arguments{QStringLiteral("--port"),     QString::number(m_options.port),
                          QStringLiteral("--root"),     m_dir.filePath(QStringLiteral("root")),
                          QStringLiteral("--user"),     m_options.user,
                          QStringLiteral("--password"), m_options.password,
                          QStringLiteral("--auth-log"), m_dir.filePath(QStringLiteral("auth.log"))};
    if (m_options.stopAfter)
        arguments << QStringLiteral("--stop-after") << QString::number(*m_options.stopAfter);
    if (!m_options.hostKeyFile.isEmpty())
        arguments << QStringLiteral("--host-key") << m_options.hostKeyFile;
    if (!m_options.ed25519KeyFile.isEmpty())
        arguments << QStringLiteral("--ed25519-host-key") << m_options.ed25519KeyFile;
    // The flag is sent only to switch the extension off.
    if (!m_options.posixRename)
        arguments << QStringLiteral("--no-posix-rename");
    // Standard error is merged in, so a server that fails to start leaves its messages in the text
    // of m_error.
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program(), arguments);

    // The server prints its keys, then its port; it stays silent only when it cannot start.
    static const QRegularExpression ready(QStringLiteral("^SFTP server ready at 127\\.0\\.0\\.1:(\\d+)$"));
    static const QRegularExpression key(QStringLiteral("^Host key: (.+)$"));
    QString output;
    const QDeadlineTimer deadline(30'000);
    while (m_port == 0 && m_process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        // continue re-checks the loop: a timed-out wait has used up the deadline, and a dead
        // process ends it.
        if (!m_process.canReadLine() && !m_process.waitForReadyRead(int(deadline.remainingTime())))
            continue;
        // Only complete lines are taken; a partial line waits for more output.
        while (m_process.canReadLine()) {
            const QString line = QString::fromUtf8(m_process.readLine()).trimmed();
            output += line + u'\n';
            if (const auto match = ready.match(line); match.hasMatch())
                m_port = match.captured(1).toInt();
            if (const auto match = key.match(line); match.hasMatch())
                m_hostKeys << match.captured(1);
        }
    }
    // The message holds every line read plus whatever output is still unread.
    if (m_port == 0 || m_hostKeys.isEmpty())
        m_error = QStringLiteral("The SFTP server did not start: ") + output + QString::fromUtf8(m_process.readAll());
}

TestSftpServer::~TestSftpServer()
{
    stop();
}

void TestSftpServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // kill() ends the process at once rather than asking it to stop.
    m_process.kill();
    m_process.waitForFinished(10'000);
}

bool TestSftpServer::waitForExit()
{
    // True at once when the process has already ended; otherwise it waits up to 60 s.
    return m_process.state() == QProcess::NotRunning || m_process.waitForFinished(60'000);
}

SftpAccount TestSftpServer::account() const
{
    // The port is 0 when the server never reported one.
    return {QStringLiteral("127.0.0.1"), m_port, m_options.user, m_options.password};
}

std::optional<QByteArray> TestSftpServer::fileContent(const QString &remotePath) const
{
    // The remote path is joined as text, so it must begin with "/": "/upload/x.csv" reads
    // <temp>/root/upload/x.csv.
    QFile file(m_dir.filePath(QStringLiteral("root")) + remotePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

bool TestSftpServer::putFile(const QString &remotePath, const QByteArray &bytes) const
{
    const QString path = m_dir.filePath(QStringLiteral("root")) + remotePath;
    QFile file(path);
    // The parent folders are made first; a short write also gives false.
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write(bytes) == bytes.size();
}

QStringList TestSftpServer::folderEntries(const QString &remotePath) const
{
    // Files only, hidden and system ones included, sorted by name; subfolders are left out, and a
    // missing folder gives an empty list.
    return QDir(m_dir.filePath(QStringLiteral("root")) + remotePath)
        .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QStringList TestSftpServer::authLog() const
{
    QFile file(m_dir.filePath(QStringLiteral("auth.log")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // SkipEmptyParts drops the empty piece after the final newline; a missing log gives an empty
    // list.
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

QString TestSftpServer::program()
{
    // The path is fixed at compile time by the TESSARIA_SFTP_SERVER macro.
    return QStringLiteral(TESSARIA_SFTP_SERVER);
}
