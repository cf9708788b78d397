// A failing disk for the programs it is preloaded into (LD_PRELOAD), switched while they run: the
// file that PAV_FAULTY_DISK names holds one rule a line, "ERRNO CALLS PATH", ERRNO one of ENOSPC,
// EIO, EDQUOT, CALLS "write" (write, pwrite, pwrite64, writev) or "sync" (fsync, fdatasync), PATH a
// text the file's path contains. A call that a rule matches fails with that errno and does nothing;
// the rules are read again whenever the file changes, and no file (or an empty one) fails nothing.
// Tests only.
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
};

struct Errno {
    char const* name;
    int value;
};
Errno const st_errnos[] = {{"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EDQUOT", EDQUOT}};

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
    st_ruleCount = 0;
    FILE* const file = std::fopen(control, "re");
    if (!file) return;
    char line[400];
    while (st_ruleCount < st_maxRules && std::fgets(line, sizeof line, file)) {
        char error[16], calls[16], path[256];
        if (std::sscanf(line, "%15s %15s %255s", error, calls, path) != 3) continue;
        Rule rule{0, 0, {}};
        for (Errno const& known : st_errnos)
            if (std::strcmp(error, known.name) == 0) rule.error = known.value;
        rule.calls = std::strcmp(calls, "write") == 0 ? Write : std::strcmp(calls, "sync") == 0 ? Sync : 0;
        if (rule.error == 0 || rule.calls == 0) continue;
        std::memcpy(rule.path, path, sizeof rule.path);
        st_rules[st_ruleCount++] = rule;
    }
    std::fclose(file);
}

// The errno the call on the descriptor fails with, or 0.
int fault(int fd, Calls calls) {
    char const* const control = std::getenv("PAV_FAULTY_DISK");
    if (!control || !*control) return 0;
    // Only files fail: a signal handler's write to its pipe never waits for the lock below.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return 0;
    int error = 0;
    pthread_mutex_lock(&st_lock);
    reload(control);
    if (st_ruleCount > 0) {
        char link[64], path[512];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        ssize_t const length = ::readlink(link, path, sizeof path - 1);
        if (length > 0) {
            path[length] = '\0';
            for (int i = 0; i < st_ruleCount && error == 0; ++i)
                if ((st_rules[i].calls & calls) && std::strstr(path, st_rules[i].path)) error = st_rules[i].error;
        }
    }
    pthread_mutex_unlock(&st_lock);
    return error;
}

}  // namespace

extern "C" ssize_t write(int fd, void const* buffer, size_t count) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t)>("write");
    if (int const error = fault(fd, Write)) {
        errno = error;
        return -1;
    }
    return next(fd, buffer, count);
}

extern "C" ssize_t pwrite(int fd, void const* buffer, size_t count, off_t offset) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t, off_t)>("pwrite");
    if (int const error = fault(fd, Write)) {
        errno = error;
        return -1;
    }
    return next(fd, buffer, count, offset);
}

extern "C" ssize_t pwrite64(int fd, void const* buffer, size_t count, off64_t offset) {
    static auto const next = real<ssize_t (*)(int, void const*, size_t, off64_t)>("pwrite64");
    if (int const error = fault(fd, Write)) {
        errno = error;
        return -1;
    }
    return next(fd, buffer, count, offset);
}

extern "C" ssize_t writev(int fd, iovec const* vectors, int count) {
    static auto const next = real<ssize_t (*)(int, iovec const*, int)>("writev");
    if (int const error = fault(fd, Write)) {
        errno = error;
        return -1;
    }
    return next(fd, vectors, count);
}

extern "C" int fsync(int fd) {
    static auto const next = real<int (*)(int)>("fsync");
    if (int const error = fault(fd, Sync)) {
        errno = error;
        return -1;
    }
    return next(fd);
}

extern "C" int fdatasync(int fd) {
    static auto const next = real<int (*)(int)>("fdatasync");
    if (int const error = fault(fd, Sync)) {
        errno = error;
        return -1;
    }
    return next(fd);
}
