#include "store/WalFrameVfs.h"

#include <QtGlobal>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr int frameHeaderBytes = 24;
// The default file system writes at most this much at once (it cuts off what is more).
constexpr int writeBytesAtMost = 0x1ffff;
constexpr char vfsName[] = "tessaria-wal-frames";

sqlite3_vfs *g_real = nullptr;

// Our part of an open file, followed by the default file system's part. The frames of a
// log write are held here, adjacent, until the frame that ends a commit is complete, and
// then go to the file in one write; any other call on the file writes them first, so that
// what the file holds is never behind what SQLite has asked for. A killed app loses at most
// frames of a commit that had not ended: a commit that is not there.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
    bool isWal;
    int pageBytes;   // the size of a frame less its header, 0 before the first frame
    int heldBytes;   // frames (and maybe a last header) waiting to be written
    bool commitHeld; // the last header held is that of a commit's last frame
    sqlite3_int64 heldOffset;
    int heldRoom; // whole frames that fit into one write of the default file system
    unsigned char *held;
};

File *fileOf(sqlite3_file *file)
{
    return reinterpret_cast<File *>(file);
}

const sqlite3_io_methods *realMethods(sqlite3_file *file)
{
    return fileOf(file)->real->pMethods;
}

int writeHeld(File *file)
{
    if (file->heldBytes == 0)
        return SQLITE_OK;
    const int bytes = std::exchange(file->heldBytes, 0);
    file->commitHeld = false;
    return file->real->pMethods->xWrite(file->real, file->held, bytes, file->heldOffset);
}

int writeHeld(sqlite3_file *file)
{
    return writeHeld(fileOf(file));
}

// A frame's header names the database's size after the commit in its last frame, 0 in the others.
bool endsCommit(const void *header)
{
    const auto *bytes = static_cast<const unsigned char *>(header);
    return (bytes[4] | bytes[5] | bytes[6] | bytes[7]) != 0;
}

// Holds a frame's header or page that follows what is held; false when it must be written now.
bool hold(File *file, const void *data, int amount, sqlite3_int64 offset)
{
    if (!file->isWal || file->pageBytes == 0 || (amount != frameHeaderBytes && amount != file->pageBytes))
        return false;
    if (file->heldBytes != 0 && offset != file->heldOffset + file->heldBytes)
        return false;
    if (file->heldBytes + amount > file->heldRoom)
        return false;
    if (file->heldBytes == 0)
        file->heldOffset = offset;
    std::memcpy(file->held + file->heldBytes, data, size_t(amount));
    file->heldBytes += amount;
    if (amount == frameHeaderBytes)
        file->commitHeld = endsCommit(data);
    return true;
}

int write(sqlite3_file *handle, const void *data, int amount, sqlite3_int64 offset)
{
    File *file = fileOf(handle);
    if (hold(file, data, amount, offset)) {
        const bool commitEnded = file->commitHeld && amount == file->pageBytes;
        return commitEnded ? writeHeld(file) : SQLITE_OK;
    }
    if (const int code = writeHeld(file); code != SQLITE_OK)
        return code;
    if (hold(file, data, amount, offset))
        return SQLITE_OK; // the first of the next frames (a commit's last page comes after its header)
    // A page after a header, written on its own: the frame size that the next ones take.
    if (file->isWal && file->pageBytes == 0 && offset >= 32 + frameHeaderBytes && amount > frameHeaderBytes) {
        const int frameBytes = frameHeaderBytes + amount;
        const int room = std::max(1, writeBytesAtMost / frameBytes) * frameBytes;
        if (auto *held = static_cast<unsigned char *>(sqlite3_malloc(room))) {
            file->held = held;
            file->heldRoom = room;
            file->pageBytes = amount;
        }
    }
    return file->real->pMethods->xWrite(file->real, data, amount, offset);
}

int close(sqlite3_file *handle)
{
    File *file = fileOf(handle);
    const int held = writeHeld(file);
    const int code = file->real->pMethods->xClose(file->real);
    sqlite3_free(std::exchange(file->held, nullptr));
    return held != SQLITE_OK ? held : code;
}

// Every other call writes a held header first, then goes on to the default file system.
template <auto Method, typename... Args> int passOn(sqlite3_file *file, Args... args)
{
    if (const int code = writeHeld(file); code != SQLITE_OK)
        return code;
    return (realMethods(file)->*Method)(fileOf(file)->real, args...);
}

const sqlite3_io_methods methods = {
    3,
    &close,
    [](sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
        return passOn<&sqlite3_io_methods::xRead>(f, data, amount, offset);
    },
    &write,
    [](sqlite3_file *f, sqlite3_int64 size) { return passOn<&sqlite3_io_methods::xTruncate>(f, size); },
    [](sqlite3_file *f, int flags) { return passOn<&sqlite3_io_methods::xSync>(f, flags); },
    [](sqlite3_file *f, sqlite3_int64 *size) { return passOn<&sqlite3_io_methods::xFileSize>(f, size); },
    [](sqlite3_file *f, int lock) { return passOn<&sqlite3_io_methods::xLock>(f, lock); },
    [](sqlite3_file *f, int lock) { return passOn<&sqlite3_io_methods::xUnlock>(f, lock); },
    [](sqlite3_file *f, int *out) { return passOn<&sqlite3_io_methods::xCheckReservedLock>(f, out); },
    [](sqlite3_file *f, int op, void *arg) { return passOn<&sqlite3_io_methods::xFileControl>(f, op, arg); },
    [](sqlite3_file *f) { return realMethods(f)->xSectorSize(fileOf(f)->real); },
    [](sqlite3_file *f) { return realMethods(f)->xDeviceCharacteristics(fileOf(f)->real); },
    [](sqlite3_file *f, int page, int size, int extend, void volatile **memory) {
        return passOn<&sqlite3_io_methods::xShmMap>(f, page, size, extend, memory);
    },
    [](sqlite3_file *f, int offset, int n, int flags) {
        return passOn<&sqlite3_io_methods::xShmLock>(f, offset, n, flags);
    },
    [](sqlite3_file *f) {
        writeHeld(f);
        realMethods(f)->xShmBarrier(fileOf(f)->real);
    },
    [](sqlite3_file *f, int deleteFlag) { return passOn<&sqlite3_io_methods::xShmUnmap>(f, deleteFlag); },
    [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **pages) {
        return passOn<&sqlite3_io_methods::xFetch>(f, offset, amount, pages);
    },
    [](sqlite3_file *f, sqlite3_int64 offset, void *pages) {
        return passOn<&sqlite3_io_methods::xUnfetch>(f, offset, pages);
    },
};

int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *handle, int flags, int *outFlags)
{
    File *file = fileOf(handle);
    file->real = reinterpret_cast<sqlite3_file *>(file + 1);
    file->isWal = (flags & SQLITE_OPEN_WAL) != 0;
    file->pageBytes = 0;
    file->heldBytes = 0;
    file->commitHeld = false;
    file->heldOffset = 0;
    file->heldRoom = 0;
    file->held = nullptr;
    const int code = g_real->xOpen(g_real, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return code;
}

sqlite3_vfs makeVfs()
{
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    sqlite3_vfs vfs = *g_real;
    vfs.zName = vfsName;
    vfs.szOsFile = int(sizeof(File)) + g_real->szOsFile;
    vfs.xOpen = &open; // every other call is the default file system's own
    return vfs;
}

} // namespace

void useWalFrameVfs()
{
    static sqlite3_vfs vfs = makeVfs();
    static const int registered = sqlite3_vfs_register(&vfs, 1);
    Q_UNUSED(registered); // without it, SQLite's own file system serves as before
}
