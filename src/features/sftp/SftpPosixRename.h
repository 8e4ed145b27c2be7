#pragma once

#include <QByteArray>

#include <libssh/sftp.h>

// How a "posix-rename@openssh.com" request ended.
enum class PosixRenameOutcome {
    Renamed,        // the server replaced the target in one step
    Refused,        // the server answered with an error status
    ConnectionLost, // no answer: the channel broke or stayed silent
};

// Sends OpenSSH's "posix-rename@openssh.com" extended request, which replaces an
// existing target atomically (libssh 0.10 has no call for it: its sftp_rename is the
// protocol's plain rename, which an OpenSSH server refuses over an existing file).
// The request goes straight onto the SFTP channel and its status reply is read back
// from it; call it only while no other request of `sftp` is outstanding, and only
// when the server offers the extension.
PosixRenameOutcome sftpPosixRename(sftp_session sftp, const QByteArray &from, const QByteArray &to, int timeoutMs);
