#include "platform/pps/client.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace zel {

std::string runtimeDir() {
    if (char const* dir = std::getenv("ZEL_RUNTIME_DIR"); dir && *dir) return dir;
    if (char const* dir = std::getenv("XDG_RUNTIME_DIR"); dir && *dir) return std::string(dir) + "/zel";
    return "/tmp/zel-" + std::to_string(getuid());
}

namespace pps {

std::string socketPath() { return runtimeDir() + "/" + socketName; }

std::string refusalNotice(std::string const& name, int code) {
    return "!@" + name + "\nerrno::" + std::to_string(code) + "\n";
}

int refusalCode(char const* frame, std::size_t size) {
    std::string const text(frame, size);
    if (text.rfind("!@", 0) != 0) return 0;
    auto at = text.find("\nerrno::");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
}

namespace {
char const takenLine[] = "taken::";
char const handledLine[] = "handled::";
}  // namespace

std::string takenNotice(std::string const& name, std::string const& mark) {
    return "?@" + name + "\n" + takenLine + mark.substr(0, mark.find('\n')) + "\n";
}

std::string handledNotice(std::string const& name) { return "?@" + name + "\n" + handledLine + "\n"; }

KeptNotice keptNotice(char const* frame, std::size_t size) {
    KeptNotice notice;
    std::string const text(frame, size);
    auto const eol = text.find('\n');
    if (text.rfind("?@", 0) != 0 || eol == std::string::npos) return notice;
    std::string const line = text.substr(eol + 1, text.find('\n', eol + 1) - eol - 1);
    if (line.rfind(takenLine, 0) == 0) {
        notice.kind = KeptNotice::Taken;
        notice.mark = line.substr(sizeof takenLine - 1);
    } else if (line == handledLine) {
        notice.kind = KeptNotice::Handled;
    }
    return notice;
}

std::string objectPath(std::string const& path) {
    std::string::size_type const question = path.find('?');
    std::string const options = question == std::string::npos ? std::string() : path.substr(question);
    std::string const name = path.substr(0, question);
    if (name.empty() || name[0] != '/') return path;
    std::vector<std::string> segments;
    std::string::size_type at = 1;
    while (at <= name.size()) {
        std::string::size_type end = name.find('/', at);
        if (end == std::string::npos) end = name.size();
        std::string const segment = name.substr(at, end - at);
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        at = end + 1;
    }
    std::string resolved;
    for (auto const& segment : segments) resolved += "/" + segment;
    if (resolved.empty() || name.back() == '/') resolved += "/";
    // Below a "pps" folder that is not the root's, with an object name after it.
    auto const folder = std::find(segments.begin() + (segments.empty() ? 0 : 1), segments.end(), "pps");
    if (!segments.empty() && segments.front() != "pps" && folder != segments.end() && folder + 1 != segments.end())
        resolved = privateRoot + resolved;
    return resolved + options;
}

int openIn(std::string const& folder, char const* path, int flags, unsigned mode, bool* reached) {
    if (reached) *reached = false;
    std::string const socket = folder + "/" + socketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socket.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, socket.c_str(), socket.size() + 1);

    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    auto fail = [fd](int code) {
        ::close(fd);
        errno = code;
        return -1;
    };
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return fail(errno == ENOENT ? ECONNREFUSED : errno);
    if (reached) *reached = true;

    // The request: "open", the path with its options, the flags and the mode, one per line.
    std::string const request =
        "open\n" + objectPath(path) + "\n" + std::to_string(flags) + "\n" + std::to_string(mode) + "\n";
    ssize_t n;
    do {
        n = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    // A daemon that refused the connection at once (out of descriptors) has left its answer.
    int const sendError = n < 0 ? errno : 0;

    // The answer: "0" or the errno value of the refusal.
    char answer[32];
    do {
        n = ::recv(fd, answer, sizeof answer - 1, sendError ? MSG_DONTWAIT : 0);
    } while (n < 0 && errno == EINTR);
    // A daemon that closed at once, before reading the request, has the reset reported once,
    // ahead of the answer it left.
    if (n < 0 && errno == ECONNRESET) {
        n = ::recv(fd, answer, sizeof answer - 1, MSG_DONTWAIT);
        if (n < 0) errno = ECONNRESET;
    }
    if (n <= 0 && sendError) return fail(sendError);
    if (n < 0) return fail(errno);
    if (n == 0) return fail(ECONNRESET);
    answer[n] = '\0';
    int const code = std::atoi(answer);
    if (code != 0) return fail(code);
    return fd;
}

int open(char const* path, int flags, unsigned mode, bool* reached) {
    return openIn(runtimeDir(), path, flags, mode, reached);
}

}  // namespace pps
}  // namespace zel
