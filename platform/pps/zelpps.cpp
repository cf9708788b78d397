// zelpps: the shell's way to a PPS object of zeld, as cat and echo are on the phone.
//   zelpps read PATH           prints the object's first frame
//   zelpps watch PATH          prints every frame until the object goes away ("?delta" for changes)
//   zelpps write PATH [TEXT]   writes TEXT (or standard input) as one frame; creates the object
#include "platform/pps/client.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

int usage() {
    std::cerr << "usage: zelpps read PATH | watch PATH | write PATH [TEXT]\n";
    return 2;
}

int failed(std::string const& what) {
    std::cerr << "zelpps: " << what << ": " << std::strerror(errno) << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string const command = argv[1];
    char const* path = argv[2];
    if (command == "read" || command == "watch") {
        int fd = zel::pps::open(path, O_RDONLY);
        if (fd < 0) return failed(path);
        static char buffer[zel::pps::maxFrameSize + 1];
        for (;;) {
            ssize_t n = ::read(fd, buffer, zel::pps::maxFrameSize);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed("read");
            if (n == 0) break;
            std::cout.write(buffer, n);
            std::cout.flush();
            if (command == "read") break;
        }
        ::close(fd);
        return 0;
    }
    if (command == "write" && argc <= 4) {
        std::string text;
        if (argc == 4)
            text = argv[3];
        else
            text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (!text.empty() && text.back() != '\n') text += '\n';
        int fd = zel::pps::open(path, O_WRONLY | O_CREAT, 0644);
        if (fd < 0) return failed(path);
        ssize_t n = ::write(fd, text.data(), text.size());
        ::close(fd);
        if (n < 0) return failed("write");
        return 0;
    }
    return usage();
}
