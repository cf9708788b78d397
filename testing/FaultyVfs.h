// A failing disk for the SQLite files of the test's own process: while it lives, a VFS over the
// default one is the default, and the reads, writes or syncs of the files whose path contains a
// text fail as a failing or full disk fails them, from fail() until clear(): Read, an I/O error on
// read; WriteError, on every write; Sync, on sync (SyncEmpty: a sync of the file once it is empty,
// as a journal is synced after the commit that emptied it). Write is a full disk: it keeps what
// its files hold, so a write inside a file goes through, and one that makes the file longer takes
// the room left (the rule's, none by default, and what its files give back as they shrink, as a
// journal emptied at a commit does), as much as fits, and fails with SQLITE_FULL once none is left.
// It also counts each file's reads, writes and syncs as they reach the disk below it (a test's
// count of a request's syncs, a benchmark's of a service's). Open the databases after it is made; a
// file still open when it goes fails nothing more.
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
        disk().rules.clear();
        disk().failures = 0;
        disk().base = sqlite3_vfs_find(nullptr);
        if (!disk().base) throw std::runtime_error("no default SQLite VFS");
        disk().vfs = *disk().base;
        disk().vfs.zName = "pav-faulty";
        disk().vfs.szOsFile = static_cast<int>(sizeof(File)) + disk().base->szOsFile;
        disk().vfs.xOpen = &FaultyVfs::prv_open;
        // The base's calls get the base, whose own data they may read.
        disk().vfs.xDelete = [](sqlite3_vfs* vfs, char const* name, int sync) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xDelete(base, name, sync);
        };
        disk().vfs.xAccess = [](sqlite3_vfs* vfs, char const* name, int flags, int* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xAccess(base, name, flags, out);
        };
        disk().vfs.xFullPathname = [](sqlite3_vfs* vfs, char const* name, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xFullPathname(base, name, size, out);
        };
        disk().vfs.xDlOpen = nullptr;
        disk().vfs.xDlError = nullptr;
        disk().vfs.xDlSym = nullptr;
        disk().vfs.xDlClose = nullptr;
        disk().vfs.xRandomness = [](sqlite3_vfs* vfs, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xRandomness(base, size, out);
        };
        disk().vfs.xSleep = [](sqlite3_vfs* vfs, int microseconds) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xSleep(base, microseconds);
        };
        disk().vfs.xCurrentTime = [](sqlite3_vfs* vfs, double* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xCurrentTime(base, out);
        };
        disk().vfs.xGetLastError = [](sqlite3_vfs* vfs, int size, char* out) {
            sqlite3_vfs* const base = prv_base(vfs);
            return base->xGetLastError(base, size, out);
        };
        if (disk().vfs.iVersion >= 2)
            disk().vfs.xCurrentTimeInt64 = [](sqlite3_vfs* vfs, sqlite3_int64* out) {
                sqlite3_vfs* const base = prv_base(vfs);
                return base->xCurrentTimeInt64(base, out);
            };
        disk().vfs.iVersion = std::min(disk().vfs.iVersion, 2);
        if (sqlite3_vfs_register(&disk().vfs, 1) != SQLITE_OK) throw std::runtime_error("can't register the VFS");
        st_current = this;
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&disk().vfs);
        sqlite3_vfs_register(disk().base, 1);
        st_current = nullptr;
        disk().rules.clear();
    }
    FaultyVfs(FaultyVfs const&) = delete;
    FaultyVfs& operator=(FaultyVfs const&) = delete;

    // room: what the files of a full disk (Write) may still grow by, in bytes.
    void fail(Calls calls, std::string const& path, long long room = 0) {
        disk().rules.push_back(Rule{calls, path, room});
    }
    void clear() { disk().rules.clear(); }
    // The calls failed so far.
    int failures() const { return disk().failures; }
    // The calls that reached the disk through it so far, in this process, of the files whose path
    // contains the text (every file with an empty text).
    struct Counts {
        long reads = 0;
        long writes = 0;
        long syncs = 0;
    };
    static Counts counts(std::string const& path = {}) {
        Counts sum;
        for (auto const& [name, calls] : disk().calls) {
            if (name.find(path) == std::string::npos) continue;
            sum.reads += calls.reads;
            sum.writes += calls.writes;
            sum.syncs += calls.syncs;
        }
        return sum;
    }
    int writes(std::string const& path) const { return int(counts(path).writes); }
    int syncs(std::string const& path) const { return int(counts(path).syncs); }

private:
    struct Rule {
        Calls calls;
        std::string path;
        long long room;
    };
    // The real file follows this head in the same allocation.
    struct File {
        sqlite3_file base;
        char const* path;
        Counts* counts;  // the path's, or null
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };

    static Rule* prv_rule(File const* file, Calls calls) {
        if (!file->path) return nullptr;
        for (Rule& rule : disk().rules)
            if (rule.calls == calls && std::strstr(file->path, rule.path.c_str())) return &rule;
        return nullptr;
    }
    static bool prv_fails(File const* file, Calls calls) {
        if (!prv_rule(file, calls)) return false;
        ++disk().failures;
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
        ++disk().failures;
        sqlite3_int64 const fits = amount - (grows - rule.room);
        rule.room = 0;
        if (fits > 0) file->real()->pMethods->xWrite(file->real(), buffer, int(fits), offset);
        return SQLITE_FULL;
    }

    static File* prv_file(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
    static sqlite3_vfs* prv_base(sqlite3_vfs*) { return disk().base; }

    static int prv_open(sqlite3_vfs* vfs, char const* name, sqlite3_file* file, int flags, int* outFlags) {
        File* const head = prv_file(file);
        head->path = name;
        head->counts = name ? &disk().calls[name] : nullptr;
        head->base.pMethods = nullptr;
        int const result = disk().base->xOpen(disk().base, name, head->real(), flags, outFlags);
        if (result != SQLITE_OK || !head->real()->pMethods) return result;
        prv_methods(head->real()->pMethods->iVersion);
        head->base.pMethods = &disk().methods;
        return SQLITE_OK;
    }

    static void prv_methods(int version) {
        disk().methods.iVersion = version;
        disk().methods.xClose = [](sqlite3_file* f) {
            sqlite3_file* const real = prv_file(f)->real();
            int const result = real->pMethods->xClose(real);
            f->pMethods = nullptr;
            return result;
        };
        disk().methods.xRead = [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            File* const file = prv_file(f);
            if (prv_fails(file, Calls::Read)) return SQLITE_IOERR_READ;
            if (file->counts) ++file->counts->reads;
            return file->real()->pMethods->xRead(file->real(), buffer, amount, offset);
        };
        disk().methods.xWrite = [](sqlite3_file* f, void const* buffer, int amount, sqlite3_int64 offset) {
            File* const file = prv_file(f);
            if (prv_fails(file, Calls::WriteError)) return SQLITE_IOERR_WRITE;
            Rule* const full = prv_rule(file, Calls::Write);
            int const result = full ? prv_fullWrite(file, *full, buffer, amount, offset)
                                    : file->real()->pMethods->xWrite(file->real(), buffer, amount, offset);
            if (result == SQLITE_OK && file->counts) ++file->counts->writes;
            return result;
        };
        disk().methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            File* const file = prv_file(f);
            // What a full disk's file gives back is room again.
            if (Rule* const full = prv_rule(file, Calls::Write))
                full->room += std::max<sqlite3_int64>(0, prv_size(file) - size);
            return file->real()->pMethods->xTruncate(file->real(), size);
        };
        disk().methods.xSync = [](sqlite3_file* f, int flags) {
            File* const file = prv_file(f);
            if (prv_fails(file, Calls::Sync)) return SQLITE_IOERR_FSYNC;
            sqlite3_int64 size = -1;
            if (file->real()->pMethods->xFileSize(file->real(), &size) == SQLITE_OK && size == 0 &&
                prv_fails(file, Calls::SyncEmpty))
                return SQLITE_IOERR_FSYNC;
            if (file->counts) ++file->counts->syncs;
            return file->real()->pMethods->xSync(file->real(), flags);
        };
        disk().methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return prv_file(f)->real()->pMethods->xFileSize(prv_file(f)->real(), size);
        };
        disk().methods.xLock = [](sqlite3_file* f, int lock) {
            return prv_file(f)->real()->pMethods->xLock(prv_file(f)->real(), lock);
        };
        disk().methods.xUnlock = [](sqlite3_file* f, int lock) {
            return prv_file(f)->real()->pMethods->xUnlock(prv_file(f)->real(), lock);
        };
        disk().methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return prv_file(f)->real()->pMethods->xCheckReservedLock(prv_file(f)->real(), out);
        };
        disk().methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return prv_file(f)->real()->pMethods->xFileControl(prv_file(f)->real(), op, arg);
        };
        disk().methods.xSectorSize = [](sqlite3_file* f) {
            return prv_file(f)->real()->pMethods->xSectorSize(prv_file(f)->real());
        };
        disk().methods.xDeviceCharacteristics = [](sqlite3_file* f) {
            return prv_file(f)->real()->pMethods->xDeviceCharacteristics(prv_file(f)->real());
        };
        disk().methods.xShmMap = [](sqlite3_file* f, int page, int size, int extend, void volatile** out) {
            return prv_file(f)->real()->pMethods->xShmMap(prv_file(f)->real(), page, size, extend, out);
        };
        disk().methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
            return prv_file(f)->real()->pMethods->xShmLock(prv_file(f)->real(), offset, n, flags);
        };
        disk().methods.xShmBarrier = [](sqlite3_file* f) {
            prv_file(f)->real()->pMethods->xShmBarrier(prv_file(f)->real());
        };
        disk().methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
            return prv_file(f)->real()->pMethods->xShmUnmap(prv_file(f)->real(), deleteFlag);
        };
        // No memory-mapped pages: every read passes xRead.
        disk().methods.xFetch = [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            return SQLITE_OK;
        };
        disk().methods.xUnfetch = [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; };
    }

    inline static FaultyVfs* st_current = nullptr;
    // The disk's state outlives the FaultyVfs that set it up: a file it opened may be closed after
    // it (a store its test closes later), and then goes on without failing.
    struct Disk {
        sqlite3_vfs* base = nullptr;
        sqlite3_vfs vfs{};
        sqlite3_io_methods methods{};
        std::vector<Rule> rules;
        int failures = 0;
        // By path; its nodes stay where they are, each open file holds its own.
        std::map<std::string, Counts> calls;
    };
    static Disk& disk() {
        static Disk st_disk;
        return st_disk;
    }
};

}  // namespace pav::testing

#endif
