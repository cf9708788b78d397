// A failing disk for the programs it is preloaded into (LD_PRELOAD), switched while they run: the
// file that PAV_FAULTY_DISK names holds one rule a line, "ERRNO CALLS PATH [ROOM]", ERRNO one of
// ENOSPC, EIO, EDQUOT, CALLS "write" (write, pwrite, pwrite64, writev) or "sync" (fsync,
// fdatasync), PATH a text the file's path contains. A sync that a rule matches fails with that
// errno and does nothing. A write fails as the disk would: EIO fails every write; a full disk
// (ENOSPC, or EDQUOT for a full quota) keeps what its files hold, so a write inside a file goes
// through, and one that makes the file longer takes the room left, as much of it as fits (ROOM
// bytes, none by default, and what the rule's files give back as they shrink: a journal that is
// emptied frees what it held) and fails once none is left. The rules are read again whenever the
// file changes, a rule whose line is unchanged keeps its room; no file (or an empty one) fails
// nothing. Tests only.
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Calls { Write = 1, Sync = 2 };

struct Rule {
    int error;
    int calls;
    char path[256];
    // What the files may still grow by, for a full disk.
    long long room;
    char line[400];
};

struct Errno {
    char const* name;
    int value;
    // Fails only what needs room.
    bool full;
};
Errno const st_errnos[] = {{"ENOSPC", ENOSPC, true}, {"EIO", EIO, false}, {"EDQUOT", EDQUOT, true}};

constexpr int st_maxRules = 16;

pthread_mutex_t st_lock = PTHREAD_MUTEX_INITIALIZER;
Rule st_rules[st_maxRules];
int st_ruleCount = 0;
// The control file as last read: its identity and change time.
ino_t st_inode = 0;
timespec st_changed{0, 0};
off_t st_size = -1;

template <typename F>
F real(char const* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool fullDisk(int error) {
    for (Errno const& known : st_errnos)
        if (known.value == error) return known.full;
    return false;
}

// Reads the control file again when it changed; the lock is held.
void reload(char const* control) {
    struct stat info {};
    if (::stat(control, &info) != 0) {
        st_ruleCount = 0;
        st_size = -1;
        return;
    }
    if (info.st_ino == st_inode && info.st_size == st_size && info.st_mtim.tv_sec == st_changed.tv_sec &&
        info.st_mtim.tv_nsec == st_changed.tv_nsec)
        return;
    st_inode = info.st_ino;
    st_size = info.st_size;
    st_changed = info.st_mtim;
    Rule kept[st_maxRules];
    int const keptCount = st_ruleCount;
    std::memcpy(kept, st_rules, sizeof kept);
    st_ruleCount = 0;
    FILE* const file = std::fopen(control, "re");
    if (!file) return;
    char line[400];
    while (st_ruleCount < st_maxRules && std::fgets(line, sizeof line, file)) {
        char error[16], calls[16], path[256];
        long long room = 0;
        int const fields = std::sscanf(line, "%15s %15s %255s %lld", error, calls, path, &room);
        if (fields < 3) continue;
        Rule rule{0, 0, {}, fields == 4 && room > 0 ? room : 0, {}};
        for (Errno const& known : st_errnos)
            if (std::strcmp(error, known.name) == 0) rule.error = known.value;
        rule.calls = std::strcmp(calls, "write") == 0 ? Write : std::strcmp(calls, "sync") == 0 ? Sync : 0;
        if (rule.error == 0 || rule.calls == 0) continue;
        std::memcpy(rule.path, path, sizeof rule.path);
        std::memcpy(rule.line, line, sizeof rule.line);
        for (int i = 0; i < keptCount; ++i)
            if (std::strcmp(kept[i].line, line) == 0) rule.room = kept[i].room;
        st_rules[st_ruleCount++] = rule;
    }
    std::fclose(file);
}

// The rule for the descriptor's file and calls, or null; reloads the rules first. The lock is held.
Rule* ruleOf(int fd, int calls) {
    char const* const control = std::getenv("PAV_FAULTY_DISK");
    if (!control || !*control) return nullptr;
    reload(control);
    if (st_ruleCount == 0) return nullptr;
    char link[64], path[512];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t const length = ::readlink(link, path, sizeof path - 1);
    if (length <= 0) return nullptr;
    path[length] = '\0';
    for (int i = 0; i < st_ruleCount; ++i)
        if ((st_rules[i].calls & calls) && std::strstr(path, st_rules[i].path)) return &st_rules[i];
    return nullptr;
}

// Whether the descriptor is a file a rule may name: only files fail, so a signal handler's write to
// its pipe never waits for the lock.
bool aFile(int fd, struct stat& info) {
    char const* const control = std::getenv("PAV_FAULTY_DISK");
    return control && *control && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// The errno the sync of the descriptor fails with, or 0.
int syncFault(int fd) {
    struct stat info {};
    if (!aFile(fd, info)) return 0;
    pthread_mutex_lock(&st_lock);
    Rule const* const rule = ruleOf(fd, Sync);
    int const error = rule ? rule->error : 0;
    pthread_mutex_unlock(&st_lock);
    return error;
}

// How much of a write of count bytes at offset (-1: the descriptor's position) goes to the disk:
// count, fewer (a full disk's last room), or -1 with errno set.
ssize_t writable(int fd, off_t offset, size_t count) {
    struct stat info {};
    if (!aFile(fd, info)) return ssize_t(count);
    pthread_mutex_lock(&st_lock);
    ssize_t result = ssize_t(count);
    if (Rule* const rule = ruleOf(fd, Write)) {
        if (!fullDisk(rule->error)) {
            errno = rule->error;
            result = -1;
        } else {
            if (offset < 0) offset = (::fcntl(fd, F_GETFL) & O_APPEND) ? info.st_size : ::lseek(fd, 0, SEEK_CUR);
            long long const grows = (long long)offset + (long long)count - (long long)info.st_size;
            if (grows > rule->room) {
                long long const fits = (long long)count - (grows - rule->room);
                if (fits <= 0) {
                    errno = rule->error;
                    result = -1;
                } else {
                    result = ssize_t(fits);
                    rule->room = 0;
                }
            } else if (grows > 0) {
                rule->room -= grows;
            }
        }
    }
    pthread_mutex_unlock(&st_lock);
    return result;
}

// A file of a full disk's rule that shrinks to length gives the room back.
void shrinking(int fd, off_t length) {
    struct stat info {};
    if (!aFile(fd, info) || length >= info.st_size) return;
    pthread_mutex_lock(&st_lock);
    Rule* const rule = ruleOf(fd, Write);
    if (rule && fullDisk(rule->error)) rule->room += (long long)info.st_size - (long long)length;
    pthread_mutex_unlock(&st_lock);
}

size_t total(iovec const* vectors, int count) {
    size_t sum = 0;
    for (int i = 0; i < count; ++i) sum += vectors[i].iov_len;
    return sum;
}

constexpr int st_mostVectors = 64;

}  // namespace

extern "C" ssize_t write(int fd, void const* buffer, size_t count) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t)>("write");
    ssize_t const allowed = writable(fd, -1, count);
    if (allowed < 0) return -1;
    return next(fd, buffer, size_t(allowed));
}

extern "C" ssize_t pwrite(int fd, void const* buffer, size_t count, off_t offset) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t, off_t)>("pwrite");
    ssize_t const allowed = writable(fd, offset, count);
    if (allowed < 0) return -1;
    return next(fd, buffer, size_t(allowed), offset);
}

extern "C" ssize_t pwrite64(int fd, void const* buffer, size_t count, off64_t offset) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t, off64_t)>("pwrite64");
    ssize_t const allowed = writable(fd, off_t(offset), count);
    if (allowed < 0) return -1;
    return next(fd, buffer, size_t(allowed), offset);
}

extern "C" ssize_t writev(int fd, iovec const* vectors, int count) {
    static auto const next = real<ssize_t (*)(int, iovec const*, int)>("writev");
    size_t const whole = total(vectors, count);
    ssize_t const allowed = writable(fd, -1, whole);
    if (allowed < 0) return -1;
    if (size_t(allowed) == whole) return next(fd, vectors, count);
    // The room left takes the first bytes only.
    iovec first[st_mostVectors];
    int used = 0;
    for (size_t left = size_t(allowed); used < count && used < st_mostVectors && left > 0; ++used) {
        first[used] = vectors[used];
        if (first[used].iov_len > left) first[used].iov_len = left;
        left -= first[used].iov_len;
    }
    return next(fd, first, used);
}

extern "C" int ftruncate(int fd, off_t length) {
    static auto const next = real<int (*)(int, off_t)>("ftruncate");
    shrinking(fd, length);
    return next(fd, length);
}

extern "C" int ftruncate64(int fd, off64_t length) {
    static auto const next = real<int (*)(int, off64_t)>("ftruncate64");
    shrinking(fd, off_t(length));
    return next(fd, length);
}

extern "C" int fsync(int fd) {
    static auto const next = real<int (*)(int)>("fsync");
    if (int const error = syncFault(fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static auto const next = real<int (*)(int)>("fdatasync");
    if (int const error = syncFault(fd)) {
        errno = error;
        return -1;
    }
    return next(fd);
}
