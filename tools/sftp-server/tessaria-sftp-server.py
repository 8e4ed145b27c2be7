#!/usr/bin/python3
"""The demo and test SFTP server of the meter file upload.

Serves one password account on a loopback port. Absolute paths the client names are
taken below --root; a file written to a folder that does not exist yet gets its folders,
as an upload drop box does. Each connection, login attempt and finished upload is one
line of the --auth-log file (never the password), so tests can tell whether a client
tried to log in at all. --stop-after BYTES ends the whole server once an upload has
received that many bytes, as a server going down in the middle of a transfer.

Renames behave as OpenSSH's server: the plain SFTP rename refuses an existing target,
while the "posix-rename@openssh.com" extension, offered unless --no-posix-rename,
replaces it in one step.

    tessaria-sftp-server.py --port 2222 --root /tmp/uploads --user u --password p
    # SFTP server ready at 127.0.0.1:2222
"""

import argparse
import os
import socket
import sys
import threading

import paramiko
from cryptography.hazmat.primitives import serialization
from cryptography.hazmat.primitives.asymmetric import ed25519
from paramiko import (AUTH_FAILED, AUTH_SUCCESSFUL, OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED,
                      OPEN_SUCCEEDED, SFTP_FAILURE, SFTP_NO_SUCH_FILE, SFTP_OK, SFTP_PERMISSION_DENIED)
from paramiko.message import Message
from paramiko.sftp import CMD_INIT, CMD_VERSION

# Big windows and no re-keying, so the server, not flow control, limits a large upload.
WINDOW_SIZE = 1 << 27
MAX_PACKET = 1 << 15
REKEY_BYTES = 1 << 40


class AuthLog:
    """Appends one flushed line per event; shared by every connection."""

    def __init__(self, path):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8") if path else None

    def write(self, line):
        if not self._file:
            return
        with self._lock:
            self._file.write(line + "\n")
            self._file.flush()


class Account(paramiko.ServerInterface):
    """Password login for the one account; every attempt is logged with its outcome."""

    def __init__(self, options, log, peer):
        self.options = options
        self.log = log
        self.peer = peer

    def get_allowed_auths(self, username):
        return "password"

    def check_auth_none(self, username):
        self.log.write(f"auth none {username} refused")
        return AUTH_FAILED

    def check_auth_password(self, username, password):
        accepted = username == self.options.user and password == self.options.password
        self.log.write(f"auth password {username} {'accepted' if accepted else 'refused'}")
        return AUTH_SUCCESSFUL if accepted else AUTH_FAILED

    def check_auth_publickey(self, username, key):
        self.log.write(f"auth publickey {username} refused")
        return AUTH_FAILED

    def check_channel_request(self, kind, chanid):
        return OPEN_SUCCEEDED if kind == "session" else OPEN_FAILED_ADMINISTRATIVELY_PROHIBITED


class UploadHandle(paramiko.SFTPHandle):
    """A file open on the server; counts the bytes of an upload for the stop switch."""

    def __init__(self, server, path, flags):
        super().__init__(flags)
        self.server = server
        self.path = path
        self.received = 0
        self.writing = bool(flags & (os.O_WRONLY | os.O_RDWR))

    def write(self, offset, data):
        result = super().write(offset, data)
        self.received += len(data)
        stop_after = self.server.options.stop_after
        if stop_after is not None and self.received >= stop_after:
            self.server.log.write(f"stopped {self.server.shown(self.path)} {self.received}")
            os._exit(3)
        return result

    def close(self):
        super().close()
        if self.writing:
            self.server.log.write(f"upload {self.server.shown(self.path)} {os.path.getsize(self.path)}")


class RootedSftp(paramiko.SFTPServerInterface):
    """The file operations an upload needs, confined to the root folder."""

    def __init__(self, account, *args, **kwargs):
        super().__init__(account, *args, **kwargs)
        self.options = account.options
        self.log = account.log

    def local(self, path):
        root = os.path.realpath(self.options.root)
        full = os.path.realpath(os.path.join(root, path.lstrip("/")))
        if full != root and not full.startswith(root + os.sep):
            raise PermissionError(path)
        return full

    def shown(self, local_path):
        return "/" + os.path.relpath(local_path, os.path.realpath(self.options.root))

    def open(self, path, flags, attr):
        try:
            local = self.local(path)
            writing = flags & (os.O_WRONLY | os.O_RDWR)
            if writing:
                os.makedirs(os.path.dirname(local), exist_ok=True)
            fd = os.open(local, flags | getattr(os, "O_BINARY", 0), 0o644)
            mode = {os.O_WRONLY: "wb", os.O_RDWR: "r+b"}.get(flags & (os.O_WRONLY | os.O_RDWR), "rb")
            if flags & os.O_APPEND:
                mode = "ab"
            handle = UploadHandle(self, local, flags)
            stream = os.fdopen(fd, mode)
            handle.filename = local
            handle.readfile = stream if not writing or mode == "r+b" else None
            handle.writefile = stream if writing else None
            return handle
        except PermissionError:
            return SFTP_PERMISSION_DENIED
        except FileNotFoundError:
            return SFTP_NO_SUCH_FILE
        except OSError as error:
            return paramiko.SFTPServer.convert_errno(error.errno)

    def stat(self, path):
        try:
            return paramiko.SFTPAttributes.from_stat(os.stat(self.local(path)))
        except (OSError, PermissionError) as error:
            return paramiko.SFTPServer.convert_errno(getattr(error, "errno", None) or 2)

    lstat = stat

    def list_folder(self, path):
        try:
            local = self.local(path)
            result = []
            for name in os.listdir(local):
                attributes = paramiko.SFTPAttributes.from_stat(os.stat(os.path.join(local, name)))
                attributes.filename = name
                result.append(attributes)
            return result
        except (OSError, PermissionError) as error:
            return paramiko.SFTPServer.convert_errno(getattr(error, "errno", None) or 2)

    def canonicalize(self, path):
        return os.path.normpath("/" + path.lstrip("/")) if path not in ("", ".") else "/"

    def mkdir(self, path, attr):
        try:
            os.mkdir(self.local(path))
            return SFTP_OK
        except (OSError, PermissionError):
            return SFTP_FAILURE

    def remove(self, path):
        try:
            os.remove(self.local(path))
            self.log.write(f"remove {path}")
            return SFTP_OK
        except FileNotFoundError:
            return SFTP_NO_SUCH_FILE
        except (OSError, PermissionError):
            return SFTP_FAILURE

    def rename(self, oldpath, newpath):
        # As OpenSSH's server: the plain rename never replaces an existing file.
        try:
            source, target = self.local(oldpath), self.local(newpath)
            if os.path.lexists(target):
                return SFTP_FAILURE
            os.rename(source, target)
            self.log.write(f"rename {oldpath} {newpath}")
            return SFTP_OK
        except (OSError, PermissionError):
            return SFTP_FAILURE

    def posix_rename(self, oldpath, newpath):
        try:
            os.replace(self.local(oldpath), self.local(newpath))
            self.log.write(f"posix-rename {oldpath} {newpath}")
            return SFTP_OK
        except (OSError, PermissionError):
            return SFTP_FAILURE

    def chattr(self, path, attr):
        return SFTP_OK


class OfferingSftpServer(paramiko.SFTPServer):
    """Paramiko's SFTP server, which answers "posix-rename@openssh.com" but does not offer it."""

    offer_posix_rename = True

    def _send_server_version(self):
        # As paramiko's own, with the extension named in the version packet.
        kind, _ = self._read_packet()
        if kind != CMD_INIT:
            raise paramiko.SFTPError("Incompatible sftp protocol")
        msg = Message()
        msg.add_int(3)
        msg.add("check-file", "md5,sha1")
        if self.offer_posix_rename:
            msg.add("posix-rename@openssh.com", "1")
        self._send_packet(CMD_VERSION, msg)
        return 3


def serve(connection, peer, options, host_keys, log):
    log.write(f"connect {peer[0]}")
    transport = paramiko.Transport(connection, default_window_size=WINDOW_SIZE,
                                   default_max_packet_size=MAX_PACKET)
    transport.packetizer.REKEY_BYTES = REKEY_BYTES
    transport.packetizer.REKEY_PACKETS = REKEY_BYTES
    for host_key in host_keys:
        transport.add_server_key(host_key)
    transport.set_subsystem_handler("sftp", OfferingSftpServer, RootedSftp)
    try:
        transport.start_server(server=Account(options, log, peer))
        while transport.is_active():
            transport.join(1.0)
    except Exception as error:  # a client that goes away is no reason to stop serving
        log.write(f"error {type(error).__name__}")
    finally:
        transport.close()
        log.write("closed")


def load_host_key(path):
    """The key in `path`, made and saved there when the file is missing; a new one without a path."""
    if path and os.path.exists(path):
        return paramiko.ECDSAKey(filename=path)
    key = paramiko.ECDSAKey.generate()
    if path:
        key.write_private_key_file(path)
    return key


def load_ed25519_key(path):
    """The Ed25519 key in `path`, made and saved there when the file is missing."""
    if not os.path.exists(path):
        key = ed25519.Ed25519PrivateKey.generate()
        with open(path, "wb") as file:
            file.write(key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.OpenSSH,
                                         serialization.NoEncryption()))
    return paramiko.Ed25519Key(filename=path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=0, help="0 picks a free port")
    parser.add_argument("--root", required=True, help="the folder the account's paths lie in")
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--host-key", help="keep the host key in this file (default: a new key per start)")
    parser.add_argument("--ed25519-host-key",
                        help="offer an Ed25519 host key from this file (made there when missing) besides the ECDSA one")
    parser.add_argument("--no-posix-rename", action="store_true",
                        help="do not offer the posix-rename@openssh.com extension")
    parser.add_argument("--auth-log", help="append connections, login attempts and uploads here")
    parser.add_argument("--stop-after", type=int, help="end the server once an upload has this many bytes")
    options = parser.parse_args()

    os.makedirs(options.root, exist_ok=True)
    host_keys = [load_host_key(options.host_key)]
    if options.ed25519_host_key:
        host_keys.append(load_ed25519_key(options.ed25519_host_key))
    OfferingSftpServer.offer_posix_rename = not options.no_posix_rename
    log = AuthLog(options.auth_log)

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    try:
        listener.bind(("127.0.0.1", options.port))
    except OSError as error:
        print(f"SFTP server cannot listen on port {options.port}: {error.strerror}", flush=True)
        return 1
    listener.listen(16)
    for host_key in host_keys:
        print(f"Host key: {host_key.get_name()} {host_key.get_base64()}", flush=True)
    print(f"SFTP server ready at 127.0.0.1:{listener.getsockname()[1]}", flush=True)

    while True:
        connection, peer = listener.accept()
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        threading.Thread(target=serve, args=(connection, peer, options, host_keys, log), daemon=True).start()


if __name__ == "__main__":
    try:
        sys.exit(main())
    except KeyboardInterrupt:
        sys.exit(0)
