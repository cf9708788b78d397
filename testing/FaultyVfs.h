// A failing disk for the SQLite files of the test's own process: while it lives, a VFS over the
// default one is the default, and the reads, writes or syncs of the files whose path contains a
// text fail as a failing or full disk fails them, from fail() until clear(): Read, an I/O error on
// read; WriteError, on every write; Sync, on sync (SyncEmpty: a sync of the file once it is empty,
// as a journal is synced after the commit that emptied it). Write is a full disk: it keeps what
// its files hold, so a write inside a file goes through, and one that makes the file longer takes
// the room left (the rule's, none by default, and what its files give back as they shrink, as a
// journal emptied at a commit does), as much as fits, and fails with SQLITE_FULL once none is left.
// Open the databases after it is made.
#ifndef PAV_TESTING_FAULTYVFS_H
#define PAV_TESTING_FAULTYVFS_H

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pav::testing {

class FaultyVfs {
public:
    enum class Calls { Read, Write, WriteError, Sync, SyncEmpty };

    FaultyVfs() {
        if (st_current) throw std::logic_error("one FaultyVfs at a time");
        sqlite3_initialize();
        m_base = sqlite3_vfs_find(nullptr);
        if (!m_base) throw std::runtime_error("no default SQLite VFS");
        m_vfs = *m_base;
        m_vfs.zName = "pav-faulty";
        m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_base->szOsFile;
        m_vfs.xOpen = &FaultyVfs::prv_open;
        m_vfs.pAppData = this;
        // The base's calls get the base, whose own data they may read.
        m_vfs.xDelete = [](sqlite3_vfs* vfs, char const* name, int sync) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xDelete(base, name, sync);
        };
        m_vfs.xAccess = [](sqlite3_vfs* vfs, char const* name, int flags, int* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xAccess(base, name, flags, out);
        };
        m_vfs.xFullPathname = [](sqlite3_vfs* vfs, char const* name, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xFullPathname(base, name, size, out);
        };
        m_vfs.xDlOpen = nullptr;
        m_vfs.xDlError = nullptr;
        m_vfs.xDlSym = nullptr;
        m_vfs.xDlClose = nullptr;
        m_vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xRandomness(base, size, out);
        };
        m_vfs.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xSleep(base, microseconds);
        };
        m_vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xCurrentTime(base, out);
        };
        m_vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xGetLastError(base, size, out);
        };
        if (m_vfs.iVersion >= 2)
            m_vfs.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* out) {
                sqlite3_vfs* const base = prv_base(vfs);
                return base->xCurrentTimeInt64(base, out);
            };
        m_vfs.iVersion = std::min(m_vfs.iVersion, 2);
        if (sqlite3_vfs_register(&m_vfs, 1) != SQLITE_OK) throw std::runtime_error("can't register the VFS");
        st_current = this;
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_base, 1);
        st_current = nullptr;
    }
    FaultyVfs(FaultyVfs const&) = delete;
    FaultyVfs& operator=(FaultyVfs const&) = delete;

    // room: what the files of a full disk (Write) may still grow by, in bytes.
    void fail(Calls calls, std::string const& path, long long room = 0) { m_rules.push_back(Rule{calls, path, room}); }
    void clear() { m_rules.clear(); }
    // The calls failed so far.
    int failures() const { return m_failures; }
    // The writes that reached the disk so far, of the files whose path contains the text.
    int writes(std::string const& path) const {
        int count = 0;
        for (auto const& [written, times] : m_written)
            if (written.find(path) != std::string::npos) count += times;
        return count;
    }

private:
    struct Rule {
        Calls calls;
        std::string path;
        long long room;
    };
    // The real file follows this head in the same allocation.
    struct File {
        sqlite3_file base;
        FaultyVfs* vfs;
        char const* path;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    Rule* prv_rule(File const* file, Calls calls) {
        if (!file->path) return nullptr;
        for (Rule& rule : m_rules)
            if (rule.calls == calls && std::strstr(file->path, rule.path.c_str())) return &rule;
        return nullptr;
    }
    bool prv_fails(File const* file, Calls calls) {
        if (!prv_rule(file, calls)) return false;
        ++m_failures;
        return true;
    }
    static sqlite3_int64 prv_size(File* file) {
        sqlite3_int64 size = 0;
        if (file->real()->pMethods->xFileSize(file->real(), &size) != SQLITE_OK) size = 0;
        return size;
    }
    // A full disk's write: what fits in the room left goes through; SQLITE_FULL when not all did.
    static int prv_fullWrite(File* file, Rule& rule, void const* buffer, int amount, sqlite3_int64 offset) {
        sqlite3_int64 const grows = offset + amount - prv_size(file);
        if (grows <= rule.room) {
            if (grows > 0) rule.room -= grows;
            return file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
        }
        ++file->vfs->m_failures;
        sqlite3_int64 const fits = amount - (grows - rule.room);
        rule.room = 0;
        if (fits > 0) file->real()->pMethods->xWrite(file->real(), buffer, int(fits), offset);
        return SQLITE_FULL;
    }

    static File* prv_file(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_vfs* prv_base(sqlite3_vfs* vfs) { return static_cast<FaultyVfs*>(vfs->pAppData)->m_base; }

    static int prv_open(sqlite3_vfs* vfs, char const* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* const self = static_cast<FaultyVfs*>(vfs->pAppData);
        File* const head = prv_file(file);
        head->vfs = self;
        head->path = name;
        head->base.pMethods = nullptr;
        int const result = self->m_base->xOpen(self->m_base, name, head->real(), flags, outFlags);
        if (result != SQLITE_OK || !head->real()->pMethods) return result;
        self->prv_methods(head->real()->pMethods->iVersion);
        head->base.pMethods = &self->m_methods;
        return SQLITE_OK;
    }

    void prv_methods(int version) {
        m_methods.iVersion = version;
        m_methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* const real = prv_file(f)->real();
            int const result = real->pMethods->xClose(real);
            f->pMethods = nullptr;
            return result;
        };
        m_methods.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            File* const file = prv_file(f);
            if (file->vfs->prv_fails(file, Calls::Read)) return SQLITE_IOERR_READ;
            return file->real()->pMethods->xRead(file->real(), buffer, amount, offset);
        };
        m_methods.xWrite = [](sqlite3_file* f, void const* buffer, int amount, sqlite3_int64 offset) {
            File* const file = prv_file(f);
            if (file->vfs->prv_fails(file, Calls::WriteError)) return SQLITE_IOERR_WRITE;
            Rule* const full = file->vfs->prv_rule(file, Calls::Write);
            int const result = full ? prv_fullWrite(file, *full, buffer, amount, offset)
                                    : file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
            if (result == SQLITE_OK && file->path) ++file->vfs->m_written[file->path];
            return result;
        };
        m_methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File* const file = prv_file(f);
            // What a full disk's file gives back is room again.
            if (Rule* const full = file->vfs->prv_rule(file, Calls::Write))
                full->room += std::max<sqlite3_int64>(0, prv_size(file) - size);
            return file->real()->pMethods->xTruncate(file->real(), size);
        };
        m_methods.xSync = [](sqlite3_file* f, int flags) {
            File* const file = prv_file(f);
            if (file->vfs->prv_fails(file, Calls::Sync)) return SQLITE_IOERR_FSYNC;
            sqlite3_int64 size = -1;
            if (file->real()->pMethods->xFileSize(file->real(), &size) == SQLITE_OK && size == 0 &&
                file->vfs->prv_fails(file, Calls::SyncEmpty))
                return SQLITE_IOERR_FSYNC;
            return file->real()->pMethods->xSync(file->real(), flags);
        };
        m_methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return prv_file(f)->real()->pMethods->xFileSize(prv_file(f)->real(), size);
        };
        m_methods.xLock = [](sqlite3_file* f, int lock) {
            return prv_file(f)->real()->pMethods->xLock(prv_file(f)->real(), lock);
        };
        m_methods.xUnlock = [](sqlite3_file* f, int lock) {
            return prv_file(f)->real()->pMethods->xUnlock(prv_file(f)->real(), lock);
        };
        m_methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return prv_file(f)->real()->pMethods->xCheckReservedLock(prv_file(f)->real(), out);
        };
        m_methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return prv_file(f)->real()->pMethods->xFileControl(prv_file(f)->real(), op, arg);
        };
        m_methods.xSectorSize = [](sqlite3_file* f) {
            return prv_file(f)->real()->pMethods->xSectorSize(prv_file(f)->real());
        };
        m_methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return prv_file(f)->real()->pMethods->xDeviceCharacteristics(prv_file(f)->real());
        };
        m_methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return prv_file(f)->real()->pMethods->xShmMap(prv_file(f)->real(), page, size, extend, out);
        };
        m_methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return prv_file(f)->real()->pMethods->xShmLock(prv_file(f)->real(), offset, n, flags);
        };
        m_methods.xShmBarrier = [](sqlite3_file* f) {
            prv_file(f)->real()->pMethods->xShmBarrier(prv_file(f)->real());
        };
        m_methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return prv_file(f)->real()->pMethods->xShmUnmap(prv_file(f)->real(), deleteFlag);
        };
        // No memory-mapped pages: every read passes xRead.
        m_methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        m_methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    }

    inline static FaultyVfs* st_current = nullptr;
    sqlite3_vfs* m_base = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_methods{};
    std::vector<Rule> m_rules;
    int m_failures = 0;
    std::map<std::string, int> m_written;
};

}  // namespace pav::testing

#endif
