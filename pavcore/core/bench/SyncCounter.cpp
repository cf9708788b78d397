#include "pavcore/core/bench/SyncCounter.h"

#include <cstdio>
#include <cstdlib>

namespace pav::bench {

namespace {

// The file as the base VFS made it follows our header.
struct CountedFile {
    sqlite3_file header;
    SyncCounter::Counts* counts;
    // The counts of the store the file belongs to.
    SyncCounter::Counts* store;
    bool journal;
    SyncCounter* owner;
    sqlite3_file* base() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    void step(bool sync) { owner->stepped(sync); }
};

CountedFile* counted(sqlite3_file* file) { return reinterpret_cast<CountedFile*>(file); }

int closeFile(sqlite3_file* file) {
    sqlite3_file* base = counted(file)->base();
    int const result = base->pMethods ? base->pMethods->xClose(base) : SQLITE_OK;
    file->pMethods = nullptr;
    return result;
}
int readFile(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xRead(base, data, amount, offset);
}
int writeFile(sqlite3_file* f, void const* data, int amount, sqlite3_int64 offset) {
    counted(f)->step(false);
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xWrite(base, data, amount, offset);
}
int truncateFile(sqlite3_file* f, sqlite3_int64 size) {
    ++counted(f)->counts->truncations;
    ++counted(f)->store->truncations;
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xTruncate(base, size);
}
int syncFile(sqlite3_file* f, int flags) {
    CountedFile* file = counted(f);
    file->step(true);
    for (SyncCounter::Counts* counts : {file->counts, file->store}) {
        ++counts->syncs;
        if (file->journal) ++counts->journalSyncs;
    }
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xSync(base, flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xFileSize(base, size);
}
int lockFile(sqlite3_file* f, int level) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xLock(base, level);
}
int unlockFile(sqlite3_file* f, int level) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xUnlock(base, level);
}
int checkReservedLock(sqlite3_file* f, int* out) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xCheckReservedLock(base, out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xFileControl(base, op, arg);
}
int sectorSize(sqlite3_file* f) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xSectorSize(base);
}
int deviceCharacteristics(sqlite3_file* f) {
    sqlite3_file* base = counted(f)->base();
    return base->pMethods->xDeviceCharacteristics(base);
}

// Version 1 methods: no shared memory (no WAL) and no memory mapping through the counter.
sqlite3_io_methods const countedMethods = {
    1,          closeFile,         readFile,    writeFile,  truncateFile,          syncFile, fileSize, lockFile,
    unlockFile, checkReservedLock, fileControl, sectorSize, deviceCharacteristics, nullptr,  nullptr,  nullptr,
    nullptr,    nullptr,           nullptr};

}  // namespace

SyncCounter::SyncCounter() : m_vfs(), m_base(sqlite3_vfs_find(nullptr)) {
    if (!m_base) {
        std::fprintf(stderr, "bench: no SQLite VFS to count through\n");
        std::exit(2);
    }
    m_vfs = *m_base;
    m_vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + m_base->szOsFile;
    m_vfs.zName = "pav-counting";
    m_vfs.pAppData = this;
    m_vfs.xOpen = &SyncCounter::prv_open;
    m_vfs.pNext = nullptr;
    sqlite3_vfs_register(&m_vfs, 1);
}

SyncCounter::~SyncCounter() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_base, 1);
}

int SyncCounter::prv_open(sqlite3_vfs* vfs, char const* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* self = static_cast<SyncCounter*>(vfs->pAppData);
    CountedFile* wrapper = counted(file);
    wrapper->counts = &self->m_counts;
    wrapper->owner = self;
    wrapper->journal = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    // A journal counts with its store: "x.db-journal" with "x.db".
    std::string store = name ? name : "";
    std::string const suffix = "-journal";
    if (wrapper->journal && store.size() > suffix.size() &&
        store.compare(store.size() - suffix.size(), suffix.size(), suffix) == 0)
        store.resize(store.size() - suffix.size());
    wrapper->store = &self->m_stores[store];
    int const result = self->m_base->xOpen(self->m_base, name, wrapper->base(), flags, outFlags);
    file->pMethods = wrapper->base()->pMethods ? &countedMethods : nullptr;
    return result;
}

SyncCounter::Counts SyncCounter::counts(std::string const& store) const {
    auto const found = m_stores.find(store);
    return found == m_stores.end() ? Counts() : found->second;
}

}  // namespace pav::bench
