#include "runtime/db/detail/journalVfs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>

namespace orv::db::detail {

namespace {

// Larger runs go to the file at once.
constexpr std::size_t st_mostWaiting = 256 * 1024;
// The largest write handed to the base VFS: SQLite's own writes are a page at most.
constexpr std::size_t st_mostAtOnce = 64 * 1024;
constexpr char st_journalSuffix[] = "-journal";

struct Waiting {
    std::string path;
    std::string bytes;  // what waits, from offset on
    sqlite3_int64 offset = 0;
    bool running = false;  // the last write ended at offset (and bytes follow it)
    // Read since it was last written or synced: a rollback reads its journal back before it
    // empties it, a commit does not.
    bool readBack = false;
};

// SQLite's memory for a file: this header, then the base VFS's own file.
struct File {
    sqlite3_file header;
    sqlite3_file* base;
    Waiting* waiting;   // a journal's; null for other files
    std::string* path;  // a database's full name; null for other files
};

// Journals with waiting bytes, and every buffer's content: guarded by one mutex, as a database
// write may flush the journal another thread's connection appends to.
std::mutex st_mutex;
std::set<File*> st_pending;
// Journal path -> the times it was emptied as a commit empties it (guarded by st_mutex).
std::map<std::string, std::uint64_t> st_emptied;

// A failed write keeps the bytes waiting: SQLite reads back what it wrote (a rollback replays the
// journal into its cache), so they stay readable here until the file takes them or is truncated.
int prv_flushLocked(File* file) {
    Waiting& waiting = *file->waiting;
    if (waiting.bytes.empty()) return SQLITE_OK;
    // In pieces no larger than a page may be: the unix VFS takes at most 128 KB less one byte a call
    // and calls a longer write a full disk.
    for (std::size_t done = 0; done < waiting.bytes.size(); done += st_mostAtOnce) {
        std::size_t const size = std::min(st_mostAtOnce, waiting.bytes.size() - done);
        int const result = file->base->pMethods->xWrite(file->base, waiting.bytes.data() + done, int(size),
                                                        waiting.offset + sqlite3_int64(done));
        if (result != SQLITE_OK) return result;
    }
    waiting.offset += sqlite3_int64(waiting.bytes.size());
    waiting.bytes.clear();
    st_pending.erase(file);
    return SQLITE_OK;
}

sqlite3_int64 prv_waitingEnd(Waiting const& waiting) { return waiting.offset + sqlite3_int64(waiting.bytes.size()); }

int prv_flush(File* file) {
    if (!file->waiting) return SQLITE_OK;
    std::lock_guard<std::mutex> lock(st_mutex);
    return prv_flushLocked(file);
}

// Before a database changes on disk, what its journal holds reaches the journal's file.
int prv_flushJournalOf(File* file) {
    if (!file->path) return SQLITE_OK;
    std::lock_guard<std::mutex> lock(st_mutex);
    if (st_pending.empty()) return SQLITE_OK;
    std::string const journal = *file->path + st_journalSuffix;
    int result = SQLITE_OK;
    for (auto it = st_pending.begin(); it != st_pending.end();) {
        File* const pending = *it++;
        if (pending->waiting->path != journal) continue;
        int const flushed = prv_flushLocked(pending);
        if (result == SQLITE_OK) result = flushed;
    }
    return result;
}

File* asFile(sqlite3_file* file) { return reinterpret_cast<File*>(file); }
sqlite3_file* baseOf(sqlite3_file* file) { return asFile(file)->base; }

int xClose(sqlite3_file* f) {
    File* const file = asFile(f);
    // What a failing disk never took goes with the file: SQLite closes a journal once its
    // transaction has ended, and no page of the database was written before its journal was.
    prv_flush(file);
    int const closed = file->base->pMethods ? file->base->pMethods->xClose(file->base) : SQLITE_OK;
    {
        std::lock_guard<std::mutex> lock(st_mutex);
        st_pending.erase(file);
    }
    delete file->waiting;
    delete file->path;
    file->waiting = nullptr;
    file->path = nullptr;
    return closed;
}

int xRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    File* const file = asFile(f);
    sqlite3_file* const base = file->base;
    if (!file->waiting) return base->pMethods->xRead(base, out, amount, offset);
    std::lock_guard<std::mutex> lock(st_mutex);
    file->waiting->readBack = true;
    if (prv_flushLocked(file) == SQLITE_OK) return base->pMethods->xRead(base, out, amount, offset);
    // The disk refuses the waiting bytes: the file as SQLite wrote it is the disk's under them.
    Waiting const& waiting = *file->waiting;
    int result = base->pMethods->xRead(base, out, amount, offset);
    if (result != SQLITE_OK && result != SQLITE_IOERR_SHORT_READ) return result;
    sqlite3_int64 const from = std::max(offset, waiting.offset);
    sqlite3_int64 const to = std::min(offset + amount, prv_waitingEnd(waiting));
    if (from < to)
        std::memcpy(static_cast<char*>(out) + (from - offset), waiting.bytes.data() + (from - waiting.offset),
                    std::size_t(to - from));
    if (result == SQLITE_IOERR_SHORT_READ && offset + amount <= prv_waitingEnd(waiting)) result = SQLITE_OK;
    return result;
}

int xWrite(sqlite3_file* f, void const* data, int amount, sqlite3_int64 offset) {
    File* const file = asFile(f);
    if (file->waiting) {
        std::lock_guard<std::mutex> lock(st_mutex);
        Waiting& waiting = *file->waiting;
        waiting.readBack = false;
        if (!waiting.running || offset != prv_waitingEnd(waiting)) {
            if (int const flushed = prv_flushLocked(file)) return flushed;
            // The first write of a run goes through at once, so that a full disk is told to the
            // statement that first changes a page, as without the waiting.
            waiting.running = false;
            if (int const written = file->base->pMethods->xWrite(file->base, data, amount, offset)) return written;
            waiting.offset = offset + amount;
            waiting.running = true;
            return SQLITE_OK;
        }
        waiting.bytes.append(static_cast<char const*>(data), std::size_t(amount));
        st_pending.insert(file);
        if (waiting.bytes.size() < st_mostWaiting) return SQLITE_OK;
        // Too much waits: the disk takes it now, or this write fails as it would have alone.
        if (int const flushed = prv_flushLocked(file)) {
            waiting.bytes.resize(waiting.bytes.size() - std::size_t(amount));
            if (waiting.bytes.empty()) st_pending.erase(file);
            return flushed;
        }
        return SQLITE_OK;
    }
    if (int const flushed = prv_flushJournalOf(file)) return flushed;
    return file->base->pMethods->xWrite(file->base, data, amount, offset);
}

int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    File* const file = asFile(f);
    if (file->waiting) {
        std::lock_guard<std::mutex> lock(st_mutex);
        Waiting& waiting = *file->waiting;
        if (size <= waiting.offset) {
            waiting.bytes.clear();
            waiting.running = false;
        } else if (size < prv_waitingEnd(waiting)) {
            waiting.bytes.resize(std::size_t(size - waiting.offset));
        }
        if (waiting.bytes.empty()) st_pending.erase(file);
        int const result = file->base->pMethods->xTruncate(file->base, size);
        // The commit point of the journal's truncate mode; the sync that follows may still fail.
        if (result == SQLITE_OK && size == 0 && !waiting.readBack) ++st_emptied[waiting.path];
        return result;
    }
    if (int const flushed = prv_flushJournalOf(file)) return flushed;
    return file->base->pMethods->xTruncate(file->base, size);
}

int xSync(sqlite3_file* f, int flags) {
    File* const file = asFile(f);
    if (int const flushed = file->waiting ? prv_flush(file) : prv_flushJournalOf(file)) return flushed;
    int const result = file->base->pMethods->xSync(file->base, flags);
    if (result == SQLITE_OK && file->waiting) {
        std::lock_guard<std::mutex> lock(st_mutex);
        file->waiting->readBack = false;
    }
    return result;
}

int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    File* const file = asFile(f);
    sqlite3_file* const base = file->base;
    if (!file->waiting) return base->pMethods->xFileSize(base, size);
    std::lock_guard<std::mutex> lock(st_mutex);
    bool const kept = prv_flushLocked(file) != SQLITE_OK;
    int const result = base->pMethods->xFileSize(base, size);
    if (result == SQLITE_OK && kept) *size = std::max(*size, prv_waitingEnd(*file->waiting));
    return result;
}

int xLock(sqlite3_file* f, int level) { return baseOf(f)->pMethods->xLock(baseOf(f), level); }
int xUnlock(sqlite3_file* f, int level) { return baseOf(f)->pMethods->xUnlock(baseOf(f), level); }
int xCheckReservedLock(sqlite3_file* f, int* out) { return baseOf(f)->pMethods->xCheckReservedLock(baseOf(f), out); }
int xFileControl(sqlite3_file* f, int op, void* arg) { return baseOf(f)->pMethods->xFileControl(baseOf(f), op, arg); }
int xSectorSize(sqlite3_file* f) { return baseOf(f)->pMethods->xSectorSize(baseOf(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return baseOf(f)->pMethods->xDeviceCharacteristics(baseOf(f)); }
int xShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return baseOf(f)->pMethods->xShmMap(baseOf(f), region, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return baseOf(f)->pMethods->xShmLock(baseOf(f), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { baseOf(f)->pMethods->xShmBarrier(baseOf(f)); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) { return baseOf(f)->pMethods->xShmUnmap(baseOf(f), deleteFlag); }
int xFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return baseOf(f)->pMethods->xFetch(baseOf(f), offset, amount, out);
}
int xUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* pointer) {
    return baseOf(f)->pMethods->xUnfetch(baseOf(f), offset, pointer);
}

// One table per version of the base's methods: a call the base lacks stays absent.
sqlite3_io_methods methodsOfVersion(int version) {
    sqlite3_io_methods methods{};
    methods.iVersion = version;
    methods.xClose = &xClose;
    methods.xRead = &xRead;
    methods.xWrite = &xWrite;
    methods.xTruncate = &xTruncate;
    methods.xSync = &xSync;
    methods.xFileSize = &xFileSize;
    methods.xLock = &xLock;
    methods.xUnlock = &xUnlock;
    methods.xCheckReservedLock = &xCheckReservedLock;
    methods.xFileControl = &xFileControl;
    methods.xSectorSize = &xSectorSize;
    methods.xDeviceCharacteristics = &xDeviceCharacteristics;
    if (version >= 2) {
        methods.xShmMap = &xShmMap;
        methods.xShmLock = &xShmLock;
        methods.xShmBarrier = &xShmBarrier;
        methods.xShmUnmap = &xShmUnmap;
    }
    if (version >= 3) {
        methods.xFetch = &xFetch;
        methods.xUnfetch = &xUnfetch;
    }
    return methods;
}

sqlite3_io_methods const* methodsFor(sqlite3_io_methods const* base) {
    static sqlite3_io_methods const tables[3] = {methodsOfVersion(1), methodsOfVersion(2), methodsOfVersion(3)};
    int const version = base->iVersion < 1 ? 1 : base->iVersion > 3 ? 3 : base->iVersion;
    return &tables[version - 1];
}

sqlite3_vfs* baseVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int vfsOpen(sqlite3_vfs* vfs, char const* name, sqlite3_file* f, int flags, int* outFlags) {
    File* const file = asFile(f);
    file->header.pMethods = nullptr;
    file->base = reinterpret_cast<sqlite3_file*>(file + 1);
    file->waiting = nullptr;
    file->path = nullptr;
    sqlite3_vfs* const base = baseVfs(vfs);
    int const result = base->xOpen(base, name, file->base, flags, outFlags);
    if (!file->base->pMethods) return result;
    // The base file is open (even when its open failed): SQLite closes it through these methods.
    try {
        if (result == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_JOURNAL))
            file->waiting = new Waiting{name, {}, 0};
        else if (result == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB))
            file->path = new std::string(name);
    } catch (std::bad_alloc const&) {
        // Unbuffered then: every call goes straight through.
    }
    file->header.pMethods = methodsFor(file->base->pMethods);
    return result;
}

int vfsDelete(sqlite3_vfs* vfs, char const* name, int sync) { return baseVfs(vfs)->xDelete(baseVfs(vfs), name, sync); }
int vfsAccess(sqlite3_vfs* vfs, char const* name, int flags, int* out) {
    return baseVfs(vfs)->xAccess(baseVfs(vfs), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, char const* name, int size, char* out) {
    return baseVfs(vfs)->xFullPathname(baseVfs(vfs), name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, char const* name) { return baseVfs(vfs)->xDlOpen(baseVfs(vfs), name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { baseVfs(vfs)->xDlError(baseVfs(vfs), size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, char const* symbol))(void) {
    return baseVfs(vfs)->xDlSym(baseVfs(vfs), handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { baseVfs(vfs)->xDlClose(baseVfs(vfs), handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) { return baseVfs(vfs)->xRandomness(baseVfs(vfs), size, out); }
int vfsSleep(sqlite3_vfs* vfs, int microseconds) { return baseVfs(vfs)->xSleep(baseVfs(vfs), microseconds); }
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return baseVfs(vfs)->xCurrentTime(baseVfs(vfs), out); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return baseVfs(vfs)->xGetLastError ? baseVfs(vfs)->xGetLastError(baseVfs(vfs), size, out) : 0;
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return baseVfs(vfs)->xCurrentTimeInt64(baseVfs(vfs), out);
}

struct Registered {
    std::string name;
    sqlite3_vfs vfs{};
};

std::unique_ptr<Registered> makeOver(sqlite3_vfs* base) {
    auto made = std::make_unique<Registered>();
    // One name per base: a test's VFS may be made again under its old name.
    char address[32];
    std::snprintf(address, sizeof address, "%p", static_cast<void*>(base));
    made->name = std::string("orv-journal-over-") + base->zName + "-" + address;
    sqlite3_vfs& vfs = made->vfs;
    // Version 2 at most: the calls of version 3 (system call overrides) belong to the base.
    vfs.iVersion = base->iVersion < 2 ? base->iVersion : 2;
    vfs.szOsFile = int(sizeof(File)) + base->szOsFile;
    vfs.mxPathname = base->mxPathname;
    vfs.zName = made->name.c_str();
    vfs.pAppData = base;
    vfs.xOpen = &vfsOpen;
    vfs.xDelete = &vfsDelete;
    vfs.xAccess = &vfsAccess;
    vfs.xFullPathname = &vfsFullPathname;
    vfs.xDlOpen = base->xDlOpen ? &vfsDlOpen : nullptr;
    vfs.xDlError = base->xDlError ? &vfsDlError : nullptr;
    vfs.xDlSym = base->xDlSym ? &vfsDlSym : nullptr;
    vfs.xDlClose = base->xDlClose ? &vfsDlClose : nullptr;
    vfs.xRandomness = &vfsRandomness;
    vfs.xSleep = &vfsSleep;
    vfs.xCurrentTime = &vfsCurrentTime;
    vfs.xGetLastError = &vfsGetLastError;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = base->xCurrentTimeInt64 ? &vfsCurrentTimeInt64 : nullptr;
    return made;
}

}  // namespace

std::uint64_t journalEmptied(sqlite3* handle) {
    char const* const database = handle ? sqlite3_db_filename(handle, "main") : nullptr;
    if (!database || !*database) return 0;
    std::string const journal = std::string(database) + st_journalSuffix;
    std::lock_guard<std::mutex> lock(st_mutex);
    auto const found = st_emptied.find(journal);
    return found == st_emptied.end() ? 0 : found->second;
}

char const* journalVfsOver(sqlite3_vfs* base) {
    if (!base) return nullptr;
    static std::mutex mutex;
    // Kept for the process: SQLite holds registered VFSes until they are unregistered.
    static std::map<sqlite3_vfs*, std::unique_ptr<Registered>>* const made =
        new std::map<sqlite3_vfs*, std::unique_ptr<Registered>>;
    std::lock_guard<std::mutex> lock(mutex);
    auto found = made->find(base);
    if (found == made->end()) {
        std::unique_ptr<Registered> over = makeOver(base);
        if (sqlite3_vfs_register(&over->vfs, 0) != SQLITE_OK) return nullptr;
        found = made->emplace(base, std::move(over)).first;
    }
    return found->second->name.c_str();
}

}  // namespace orv::db::detail
