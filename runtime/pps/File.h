// One open PPS object file: whole-frame reads and writes on its descriptor.
#ifndef ORV_PPS_FILE_H
#define ORV_PPS_FILE_H

#include "runtime/pps/ConnectionOptions.h"

#include <boost/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::os {
class Permissions;
}

namespace orv::pps {

class Object;
class Path;

class File {
public:
    struct Mode {
        enum type : std::uint32_t {
            Read = 0,
            ReadDelta = 1,
            ReadWrite = 2,
            ReadWriteDelta = 3,
            Client = 4,
            Server = 5
        };
    };

    // Largest frame, and the smallest buffer a read accepts (one byte for the terminating NUL).
    static constexpr std::size_t maxFrameSize = 65536;
    static constexpr std::size_t minBufferSize = maxFrameSize + 1;

    // Opens the object; throws orv::pps::open_error.
    File(Path const& path, Mode::type mode, os::Permissions const& permissions, ConnectionOptions const& options);
    ~File();
    File(File const&) = delete;
    File& operator=(File const&) = delete;

    // One frame in one write; false with errno set (EFBIG, EINVAL, EIO or the write's).
    bool write(Object const& object);
    // One frame into the buffer, assembled by the mode; null with errno set (0 at the end). A server
    // that keeps messages until handled counts the message it read before as handled.
    std::unique_ptr<Object> read(char* buffer, std::size_t size);
    std::unique_ptr<Object> read();

    // A server that keeps messages until handled: the message last read is being handled (with a
    // mark the daemon keeps for the next run, should this one end first), or is handled.
    void take(std::string const& mark);
    void handled();
    // The mark an earlier run gave the message last read when it took it and ended before it had
    // handled it; none when no run did.
    boost::optional<std::string> const& earlierMark() const { return m_earlierMark; }

    Mode::type mode() const { return m_mode; }
    std::string const& name() const { return m_name; }
    std::string const& path() const { return m_path; }
    int fd() const { return m_fd; }
    void setFrameLogLevel(int level) { m_frameLogLevel = level; }

private:
    void prv_close();
    void prv_notify(std::string const& notice);

    Mode::type m_mode;
    std::string m_name;
    std::string m_path;
    int m_fd;
    int m_frameLogLevel;
    bool m_keeps = false;
    // A kept message was read and is not handled yet.
    bool m_holding = false;
    boost::optional<std::string> m_earlierMark;
};

// The path in double quotes, with '"' and '&' preceded by '&'.
std::ostream& printQuotedPath(std::ostream& out, std::string const& path);
std::ostream& operator<<(std::ostream& out, File const& file);

}  // namespace orv::pps

#endif
