// A slow disk for the programs it is preloaded into (LD_PRELOAD): each fsync and fdatasync first
// sleeps PAV_SLOW_SYNC_US microseconds, as a phone's flash may take, then syncs. Benchmarks
// and tests only.
#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

namespace {

using Sync = int (*)(int);

long delayMicroseconds() {
    static long const delay = [] {
        char const* const text = std::getenv("PAV_SLOW_SYNC_US");
        return text ? std::strtol(text, nullptr, 10) : 0L;
    }();
    return delay;
}

int slowly(char const* name, int fd) {
    if (long const delay = delayMicroseconds(); delay > 0) {
        timespec rest{delay / 1000000, (delay % 1000000) * 1000};
        while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
        }
    }
    static Sync const syncs[2] = {reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fsync")),
                                  reinterpret_cast<Sync>(dlsym(RTLD_NEXT, "fdatasync"))};
    Sync const real = syncs[name[1] == 'd' ? 1 : 0];
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd);
}

}  // namespace

extern "C" int fsync(int fd) { return slowly("fsync", fd); }
extern "C" int fdatasync(int fd) { return slowly("fdatasync", fd); }
