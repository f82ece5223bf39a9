/*
 * Wraps SQLite's default file layer in a copy that forwards file calls and turns some into errors.
 * The constructor registers the copy as the default; each open then puts a small wrapper in front
 * of the real layer's file object, and later calls find through it both the real file and the two
 * switches. A write reads the switches as it runs, so flipping one also affects files already
 * open. Stores opened through this layer must be closed before the object goes, because their
 * wrappers point to it.
 */
#pragma once
// FaultyDisk: SQLite's file layer with faults put in, for machines where a test may not mount a small file
// system of its own. While one is alive it is SQLite's default layer, so every store opened from then on
// goes through it: SetFull(true) makes every write fail as on a full disk, SetReadOnly(true) refuses what a
// read-only folder refuses (opening for writing, creating files, writing).
#include <sqlite3.h>

#include <cstring>
#include <filesystem>

namespace TestSupport {

class FaultyDisk {
public:
    FaultyDisk() {
        _real = sqlite3_vfs_find(nullptr);
        _vfs = *_real;
        _vfs.zName = "twinroll-faulty-disk";
        // SQLite allocates this many bytes per open file, so the size covers the wrapper plus the
        // real layer's object. With a 24-byte File, the real object starts at byte 24.
        _vfs.szOsFile = static_cast<int>(sizeof(File)) + _real->szOsFile;
        _vfs.pAppData = this;
        _vfs.xOpen = &FaultyDisk::Open;
        sqlite3_vfs_register(&_vfs, 1);
    }
    ~FaultyDisk() {
        sqlite3_vfs_register(_real, 1);
        sqlite3_vfs_unregister(&_vfs);
    }
    // SQLite holds the address of _vfs, and pAppData points back to this object, so a copy would
    // lead to the wrong switches.
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void SetFull(bool full) { _full = full; }
    void SetReadOnly(bool readOnly) { _readOnly = readOnly; }

private:
    // SQLite's file object, followed in the same allocation by the real layer's.
    struct File {
        sqlite3_file base;
        sqlite3_file* real;
        FaultyDisk* disk;
    };

    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
    static FaultyDisk& Disk(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->disk; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto& disk = *static_cast<FaultyDisk*>(vfs->pAppData);
        auto* f = reinterpret_cast<File*>(file);
        // With no method table SQLite has nothing to close, so a refused open can simply return.
        f->base.pMethods = nullptr;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->disk = &disk;
        // A file without a name is one of SQLite's temporary files and passes unchanged. A missing
        // named file is refused; the error_code form keeps exists from throwing through SQLite's C
        // code.
        if (disk._readOnly && name) {
            std::error_code ec;
            if (!std::filesystem::exists(name, ec)) return SQLITE_CANTOPEN;
            if (flags & SQLITE_OPEN_READWRITE) {
                // An existing file still opens, with the write and create flags replaced by
                // read-only, so reading goes on working.
                flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
            }
        }
        const int rc = disk._real->xOpen(disk._real, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) return rc;
        f->base.pMethods = &Methods();
        return SQLITE_OK;
    }

    // One table serves all files, since each callback finds its state through the File it is
    // given. Entries are matched by position, so their order must follow sqlite3_io_methods.
    static const sqlite3_io_methods& Methods() {
        static const sqlite3_io_methods methods = {
            3,
            [](sqlite3_file* f) {
                const int rc = Real(f)->pMethods->xClose(Real(f));
                f->pMethods = nullptr;
                return rc;
            },
            [](sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
                return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
            },
            [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                // Full is tested first: with both switches on, a write reports SQLITE_FULL.
                if (Disk(f)._full) return SQLITE_FULL;
                if (Disk(f)._readOnly) return SQLITE_READONLY;
                return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
            },
            [](sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); },
            [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); },
            [](sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); },
            [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); },
            [](sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); },
            [](sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); },
            [](sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); },
            [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
                return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
            },
            [](sqlite3_file* f, int offset, int n, int flags) {
                return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
            },
            [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); },
            [](sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); },
            [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
            },
            [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
            },
        };
        return methods;
    }

    sqlite3_vfs* _real = nullptr;
    sqlite3_vfs _vfs{};
    bool _full = false;
    bool _readOnly = false;
};

}  // namespace TestSupport
