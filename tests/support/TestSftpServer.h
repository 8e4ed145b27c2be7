#pragma once

#include "platform/SftpClient.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The demo SFTP server (tools/sftp-server) as a test's own process on a free loopback
// port (or a given one, to restart "the same" server), serving a fresh temporary folder
// with a new host key (or the keys of given files). Stopped when the object goes. Check
// isReady() before using it.
class TestSftpServer
{
public:
    struct Options {
        QString user = QStringLiteral("tessaria-upload");
        QString password = QStringLiteral("Test-Upload-2024");
        int port = 0;
        // The server ends once an upload has received this many bytes.
        std::optional<qint64> stopAfter;
        // Keep the ECDSA host key in this file (made when missing); a new key when empty.
        QString hostKeyFile;
        // Offer an Ed25519 host key from this file (made when missing) besides the ECDSA one.
        QString ed25519KeyFile;
        // Offer the "posix-rename@openssh.com" extension.
        bool posixRename = true;
    };

    TestSftpServer();
    explicit TestSftpServer(Options options);
    ~TestSftpServer();
    TestSftpServer(const TestSftpServer &) = delete;
    TestSftpServer &operator=(const TestSftpServer &) = delete;

    bool isReady() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    int port() const { return m_port; }
    // Host 127.0.0.1, the port and the account.
    SftpAccount account() const;
    // The ECDSA key the server presents, "<type> <base64>".
    QString hostKey() const { return m_hostKeys.value(0); }
    // Every key the server offers, the ECDSA one first.
    QStringList hostKeys() const { return m_hostKeys; }
    // The bytes of a file on the server by its path there ("/upload/x.csv"); nothing when absent.
    std::optional<QByteArray> fileContent(const QString &remotePath) const;
    // Puts a file on the server as if uploaded before; false when it cannot be written.
    bool putFile(const QString &remotePath, const QByteArray &bytes) const;
    // The names in a folder on the server, hidden ones included, sorted.
    QStringList folderEntries(const QString &remotePath) const;
    // The auth log so far: "connect ...", "auth password <user> accepted|refused", "upload ...",
    // "posix-rename <from> <to>", "rename <from> <to>", "remove <path>".
    QStringList authLog() const;
    // Waits for the server process to end by itself (after stopAfter); false when it does not.
    bool waitForExit();
    void stop();

    // The path of the server program.
    static QString program();

private:
    Options m_options;
    QTemporaryDir m_dir;
    QProcess m_process;
    int m_port = 0;
    QStringList m_hostKeys;
    QString m_error;
};
