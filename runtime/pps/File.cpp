#include "runtime/pps/File.h"

#include "platform/pps/client.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/retry.h"
#include "runtime/pps/Object.h"
#include "runtime/pps/Path.h"
#include "runtime/pps/detail/assemble.h"
#include "runtime/pps/exceptions.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ostream>

#define FILE_LOG(severity) ORV_LOG(severity) << *this << ": "

namespace orv::pps {

namespace {

struct ModeEntry {
    File::Mode::type mode;
    int flags;
    char const* options;  // followed by the backlog count; null for none
};

constexpr ModeEntry modes[] = {
    {File::Mode::Read, O_RDONLY, nullptr},
    {File::Mode::ReadDelta, O_RDONLY, "?delta,backlog="},
    {File::Mode::ReadWrite, O_RDWR | O_CREAT, nullptr},
    {File::Mode::ReadWriteDelta, O_RDWR | O_CREAT, "?delta,backlog="},
    {File::Mode::Client, O_RDWR, "?backlog="},
    {File::Mode::Server, O_RDWR | O_CREAT, "?server,cred,backlog="},
};

ModeEntry const& modeEntry(File::Mode::type mode) {
    for (auto const& entry : modes)
        if (entry.mode == mode) return entry;
    throw open_error(EINVAL);
}

}  // namespace

File::File(Path const& path, Mode::type mode, os::Permissions const& permissions, ConnectionOptions const& options)
    : m_mode(mode), m_name(path.name()), m_path(path.path()), m_fd(-1), m_frameLogLevel(7) {
    ModeEntry const& entry = modeEntry(mode);
    if (entry.options) m_path += entry.options + std::to_string(options.deltaBufferSize);

    // The object is a zeld connection; every other call on the descriptor is the plain POSIX one.
    bool const create = entry.flags & O_CREAT;
    m_keeps = mode == Mode::Server && options.keepUntilHandled;
    int const flags = entry.flags | O_CLOEXEC | (m_keeps ? zel::pps::keepUntilHandled : 0);
    m_fd = os::retryTimed(create ? "open with mode" : "open",
                          [&] { return zel::pps::open(m_path.c_str(), flags, create ? permissions.m_mode : 0); });
    if (m_fd < 0) throw open_error(m_path, errno);

    if (create && !permissions.apply(m_fd)) {
        if (options.ignorePermissionErrors) {
            FILE_LOG(6) << "Can't set permissions for " << m_path << "; ignoring";
        } else {
            int code = errno;
            ::close(m_fd);
            m_fd = -1;
            throw open_error(m_path + ": Can't set permissions", code);
        }
    }
    FILE_LOG(6) << "Open";
}

File::~File() { prv_close(); }

void File::prv_close() {
    if (m_fd < 0) return;
    int rc = os::retryTimed("close", [&] { return ::close(m_fd); });
    if (rc == 0)
        FILE_LOG(6) << "Closed";
    else
        FILE_LOG(4) << "Error reported by close(): " << std::strerror(errno);
    m_fd = -1;
}

bool File::write(Object const& object) {
    for (auto const& attribute : object.m_attributes) {
        if (!attribute->isValid() || !attribute->isWritable()) {
            errno = EINVAL;
            return false;
        }
    }
    std::string text;
    object.write(text, false);
    if (text.size() > maxFrameSize) {
        FILE_LOG(2) << "Unable to write frame (size=" << text.size() << " bytes). It exceeds the maximum possible size "
                    << "for a single frame";
        errno = EFBIG;
        return false;
    }
    FILE_LOG(m_frameLogLevel) << "Writing sequence:\n" << text;
    // A socket to zeld: a vanished daemon must give EPIPE, not SIGPIPE.
    ssize_t n = os::retryTimed("write", [&] { return ::send(m_fd, text.data(), text.size(), MSG_NOSIGNAL); });
    if (n < 0 && errno == ENOTSOCK)
        n = os::retryTimed("write", [&] { return ::write(m_fd, text.data(), text.size()); });
    if (n < 0) {
        int code = errno;
        FILE_LOG(2) << "write() " << text.size() << " bytes failed: " << std::strerror(code);
        errno = code;
        return false;
    }
    if (std::size_t(n) < text.size()) {
        FILE_LOG(2) << "Failed to write entire sequence of "
                    << "bytes. Wrote " << n << " bytes of " << text.size() << " byte sequence";
        errno = EIO;
        return false;
    }
    FILE_LOG(6) << "Wrote " << n << " bytes";
    errno = 0;
    return true;
}

std::unique_ptr<Object> File::read(char* buffer, std::size_t size) {
    if (size < minBufferSize) {
        FILE_LOG(2) << "Can't read into buffer of size=" << size << " < minBufferSize=" << minBufferSize;
        errno = ENOMEM;
        return nullptr;
    }
    prv_takeLast(std::string());
    if (!m_handledLater) handled();
    m_earlierMark = boost::none;
    ssize_t n = os::retryTimed("read", [&] { return ::read(m_fd, buffer, maxFrameSize); });
    // The daemon names a message an earlier run took right before the message.
    zel::pps::KeptNotice notice;
    while (m_keeps && n > 0 &&
           (notice = zel::pps::keptNotice(buffer, std::size_t(n))).kind == zel::pps::KeptNotice::Taken) {
        m_earlierMark = notice.mark;
        n = os::retryTimed("read", [&] { return ::read(m_fd, buffer, maxFrameSize); });
    }
    if (n < 0) {
        int code = errno;
        FILE_LOG(4) << "read() failed: " << std::strerror(code);
        errno = code ? code : EIO;
        return nullptr;
    }
    if (n == 0) {
        FILE_LOG(7) << "read() returned 0 (no more frames)";
        errno = 0;
        return nullptr;
    }
    FILE_LOG(m_frameLogLevel) << "Assembling frame from " << n << " byte sequence read:\n"
                              << std::string(buffer, std::size_t(n));
    buffer[n] = '\0';
    // A client's message ("@name.id"), which the daemon keeps until it is handled.
    bool const kept = m_keeps && buffer[0] == '@';
    if (kept) {
        ++m_held;
        m_lastTaken = false;
    }
    std::unique_ptr<Object> object;
    if (m_mode == Mode::Server)
        object = detail::assembleServerFrame(buffer);
    else if (m_mode == Mode::Client)
        object = detail::assembleClientFrame(buffer);
    else
        object = detail::assemble(buffer, false);
    if (!object) {
        FILE_LOG(2) << "Failed to assemble frame from sequence read";
        if (!m_handledLater) handled();
        errno = EIO;
    }
    return object;
}

void File::take(std::string const& mark) { prv_takeLast(mark); }

void File::prv_takeLast(std::string const& mark) {
    if (m_held == 0 || m_lastTaken) return;
    m_lastTaken = true;
    prv_notify(zel::pps::takenNotice(m_name, mark));
}

void File::handled() {
    while (m_held > 0) handledOne();
}

void File::handledOne() {
    if (m_held == 0) return;
    --m_held;
    prv_notify(zel::pps::handledNotice(m_name));
}

void File::prv_notify(std::string const& notice) {
    ssize_t const n = os::retryTimed("write", [&] { return ::send(m_fd, notice.data(), notice.size(), MSG_NOSIGNAL); });
    if (n < 0) FILE_LOG(3) << "Can't tell the daemon of a message's handling: " << std::strerror(errno);
}

std::unique_ptr<Object> File::read() {
    auto buffer = std::make_unique<char[]>(minBufferSize);
    return read(buffer.get(), minBufferSize);
}

std::ostream& printQuotedPath(std::ostream& out, std::string const& path) {
    out << '"';
    for (char c : path) {
        if (c == '"' || c == '&') out << '&';
        out << c;
    }
    return out << '"';
}

std::ostream& operator<<(std::ostream& out, File const& file) {
    out << "orv::pps::File[";
    printQuotedPath(out, file.path());
    return out << " fd=" << file.fd() << "]";
}

}  // namespace orv::pps
