// zelpps: the shell's way to a PPS object of zeld, as cat and echo are on the phone.
//   zelpps read PATH           prints the object's attributes, or a line saying it holds none (a
//                              service's request object, where each client only hears the service)
//   zelpps watch PATH          prints every frame while zeld serves ("?delta" for changes); zeld
//                              going away is an error
//   zelpps write PATH [TEXT]   writes TEXT (or standard input) as one frame; creates the object;
//                              fails when zeld refuses the frame
// Exit status 0 on success, 1 on failure (with the reason on standard error), 2 on bad usage.
#include "platform/pps/client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <iterator>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: zelpps read PATH | watch PATH | write PATH [TEXT]\n";
    return 2;
}

int failed(std::string const& what, int code = errno) {
    std::cerr << "zelpps: " << what << ": " << std::strerror(code) << "\n";
    return 1;
}

// A refusal of the daemon's socket is told apart from a refusal of the object.
int openFailed(char const* path, bool reached) {
    int const code = errno;
    if (reached) return failed(path, code);
    std::string hint;
    if (code == EACCES) hint = " (the socket's mode does not let this user in)";
    if (code == ECONNREFUSED || code == ENOENT)
        hint = " (is zeld running on " + zel::runtimeDir() + "? set ZEL_RUNTIME_DIR)";
    std::cerr << "zelpps: can't reach zeld at " << zel::pps::socketPath() << ": " << std::strerror(code) << hint
              << "\n";
    return 1;
}

int closed(char const* path) {
    std::cerr << "zelpps: zeld closed the connection to " << path << " (zeld stopped?)\n";
    return 1;
}

// Whether a frame waits on the descriptor. zeld hands a reader the object's attributes while it
// answers the open, before it takes the next connection; a client of a service's object gets
// nothing. So once zeld answered another open, a frame is there or none comes.
bool frameWaiting(int fd) {
    int const other = zel::pps::open("/pps/zelpps/none", O_RDONLY);
    if (other >= 0) ::close(other);
    char byte;
    ssize_t n;
    do n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    while (n < 0 && errno == EINTR);
    return n != -1 || (errno != EAGAIN && errno != EWOULDBLOCK);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    std::string const command = argv[1];
    char const* path = argv[2];
    static char buffer[zel::pps::maxFrameSize + 1];
    bool reached = false;
    if (command == "read" || command == "watch") {
        int fd = zel::pps::open(path, O_RDONLY, 0, &reached);
        if (fd < 0) return openFailed(path, reached);
        if (command == "read" && !frameWaiting(fd)) {
            std::cout << path << " holds no attributes: it is a service's request object (zelpps watch " << path
                      << " shows what the service tells its clients)\n";
            ::close(fd);
            return 0;
        }
        for (;;) {
            ssize_t n = ::read(fd, buffer, zel::pps::maxFrameSize);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failed("read");
            // zeld never sends an empty frame: 0 bytes is the end of the connection.
            if (n == 0) return closed(path);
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
        // zeld refuses an empty frame too, but when the connection ends right after it the refusal
        // can't be told from the end; it is refused here.
        if (text.empty()) return failed(std::string("an empty frame for ") + path, EINVAL);
        int fd = zel::pps::open(path, O_WRONLY | O_CREAT, 0644, &reached);
        if (fd < 0) return openFailed(path, reached);
        ssize_t n;
        do n = ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
        while (n < 0 && errno == EINTR);
        if (n < 0) return failed("write");
        // zeld answers a refused frame with a notice; the end of the connection says it was taken.
        ::shutdown(fd, SHUT_WR);
        for (;;) {
            n = ::read(fd, buffer, zel::pps::maxFrameSize);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            if (int code = zel::pps::refusalCode(buffer, std::size_t(n))) {
                ::close(fd);
                return failed(std::string("zeld refused the frame for ") + path, code);
            }
        }
        ::close(fd);
        return 0;
    }
    return usage();
}
