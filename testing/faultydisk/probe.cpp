// The failing disk's probe for its test: opens the file (made when missing) with the disk preloaded
// and makes one call per argument after it, "write:OFFSET:LENGTH" (pwrite), "append:LENGTH" (write
// at the end) or "truncate:LENGTH" (ftruncate), printing per call a line: the bytes it wrote (0 for
// a truncation), or the name of the errno it failed with.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char const* errnoName(int error) {
    switch (error) {
    case ENOSPC: return "ENOSPC";
    case EDQUOT: return "EDQUOT";
    case EIO: return "EIO";
    default: return "other";
    }
}

void print(long result) {
    if (result < 0)
        std::printf("%s\n", errnoName(errno));
    else
        std::printf("%ld\n", result);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int const fd = ::open(argv[1], O_RDWR | O_CREAT, 0600);
    if (fd < 0) return 2;
    for (int i = 2; i < argc; ++i) {
        std::string const call = argv[i];
        std::string const how = call.substr(0, call.find(':'));
        std::string const rest = call.substr(how.size() + 1);
        if (how == "write") {
            long const offset = std::strtol(rest.c_str(), nullptr, 10);
            std::string const data(std::strtoul(rest.substr(rest.find(':') + 1).c_str(), nullptr, 10), 'x');
            print(long(::pwrite(fd, data.data(), data.size(), offset)));
        } else if (how == "append") {
            std::string const data(std::strtoul(rest.c_str(), nullptr, 10), 'x');
            ::lseek(fd, 0, SEEK_END);
            print(long(::write(fd, data.data(), data.size())));
        } else if (how == "truncate") {
            print(::ftruncate(fd, std::strtol(rest.c_str(), nullptr, 10)) == 0 ? 0 : -1);
        } else {
            return 2;
        }
    }
    ::close(fd);
    return 0;
}
