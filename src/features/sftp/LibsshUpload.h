#pragma once

#include "platform/SftpClient.h"

#include <QString>

#include <atomic>
#include <functional>

// One upload with libssh, from the connection to the server's confirmation. Blocking:
// it runs on a worker thread and touches nothing but its arguments.
struct LibsshUpload {
    SftpAccount account;
    QString localPath;
    QString remotePath;
    QString expectedHostKey; // empty: the host is new, the upload stops before the login
    int timeoutSeconds = 15;
    // Bytes per SFTP write request; servers take up to 256 KiB per message.
    qsizetype chunkSize = 128 * 1024;

    // Writes the file to the part name, checks its size there and renames it over the
    // real name; a failed or cancelled upload removes its part file while the link
    // allows. Calls `progress` with the percentage of the file the server has taken,
    // 100 only once the file is in place. Stops between requests once `cancelled` is set.
    SftpResult run(const std::function<void(int)> &progress, const std::atomic<bool> &cancelled) const;
};
