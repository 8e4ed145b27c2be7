/*
 * Wraps SQLite's default file system so that the syncs it performs can be counted. The constructor
 * copies the default VFS and replaces its open with one that puts the default file's own state
 * directly after a small header. It then registers the copy as the new default. Each file opened
 * this way gets the method table s_methods, whose entries forward to the wrapped file, and only
 * the sync entry also increments the counter. All state is static, so every instance and every
 * open file shares the one count and the one registration.
 */
#pragma once

// SQLite's default file system with a count of the syncs (waits for the disk) it is asked
// for: while an instance lives, every database opened without a file system of its own
// goes through it.
#include <sqlite3.h>

class SyncCountingVfs
{
public:
    SyncCountingVfs()
    {
        s_real = sqlite3_vfs_find(nullptr);
        s_vfs = *s_real;
        s_vfs.zName = "sync-counting";
        // SQLite allocates this many bytes per open file, and open places the default file's
        // object right after File (counted + 1), so both sizes must be added: with a default size
        // of N, each file takes sizeof(File) + N bytes.
        s_vfs.szOsFile = int(sizeof(File)) + s_real->szOsFile;
        s_vfs.xOpen = &open;
        // The 1 makes this the default VFS, which is how databases that never name a file system
        // end up counting their syncs.
        sqlite3_vfs_register(&s_vfs, 1);
    }
    ~SyncCountingVfs()
    {
        sqlite3_vfs_unregister(&s_vfs);
        // Unregistering alone would leave the static count standing, so it is zeroed for the next
        // instance.
        s_syncs = 0;
    }
    SyncCountingVfs(const SyncCountingVfs &) = delete;
    SyncCountingVfs &operator=(const SyncCountingVfs &) = delete;

    int syncs() const { return s_syncs; }
    void resetCount() { s_syncs = 0; }

private:
    // Our part of a file, followed by the default file system's part.
    struct File {
        sqlite3_file base;
        sqlite3_file *real;
    };
    // Works only on files that open has set up, since it reads the pointer that open stored right
    // after the header.
    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }

    static int open(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *counted = reinterpret_cast<File *>(file);
        counted->real = reinterpret_cast<sqlite3_file *>(counted + 1);
        const int code = s_real->xOpen(s_real, name, counted->real, flags, outFlags);
        // When the default open leaves pMethods null, the wrapper's pMethods stays null as well,
        // so SQLite has nothing to close; otherwise every call goes through s_methods.
        counted->base.pMethods = counted->real->pMethods ? &s_methods : nullptr;
        return code;
    }

    static inline sqlite3_vfs *s_real = nullptr;
    static inline sqlite3_vfs s_vfs{};
    static inline int s_syncs = 0;
    // Version 3 of the table, so the shared-memory and fetch entries are filled in and the
    // write-ahead log can go through the wrapper; each entry passes its arguments unchanged to the
    // wrapped file.
    static inline const sqlite3_io_methods s_methods{
        3,
        [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
        [](sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xRead(real(f), data, amount, offset);
        },
        [](sqlite3_file *f, const void *data, int amount, sqlite3_int64 offset) {
            return real(f)->pMethods->xWrite(real(f), data, amount, offset);
        },
        [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
        [](sqlite3_file *f, int flags) {
            // Counted before forwarding, so a sync that fails is still counted.
            ++s_syncs;
            return real(f)->pMethods->xSync(real(f), flags);
        },
        [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
        [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
        [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
        [](sqlite3_file *f, int *out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); },
        [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
        [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
        [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
        [](sqlite3_file *f, int page, int size, int extend, void volatile **memory) {
            return real(f)->pMethods->xShmMap(real(f), page, size, extend, memory);
        },
        [](sqlite3_file *f, int offset, int n, int flags) {
            return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
        },
        [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
        [](sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
        [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **pages) {
            return real(f)->pMethods->xFetch(real(f), offset, amount, pages);
        },
        [](sqlite3_file *f, sqlite3_int64 offset, void *pages) {
            return real(f)->pMethods->xUnfetch(real(f), offset, pages);
        },
    };
};
