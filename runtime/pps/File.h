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
    // that keeps messages until handled counts the messages it read before as handled, unless it
    // says when each is (setHandledLater).
    std::unique_ptr<Object> read(char* buffer, std::size_t size);
    std::unique_ptr<Object> read();

    // A server that keeps messages until handled: the message last read is being handled (with a
    // mark the daemon keeps for the next run, should this one end first; a message read is taken
    // without one when the next is read first), or every message read is handled.
    void take(std::string const& mark);
    void handled();
    // A server that handles messages together: the messages it read stay unhandled until it says so,
    // the oldest first, one at a time. Messages read and not yet handled.
    void setHandledLater(bool later) { m_handledLater = later; }
    void handledOne();
    std::size_t held() const { return m_held; }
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
    // The daemon applies the notices in the order of the messages: each message read is taken
    // before the next one is.
    void prv_takeLast(std::string const& mark);

    Mode::type m_mode;
    std::string m_name;
    std::string m_path;
    int m_fd;
    int m_frameLogLevel;
    bool m_keeps = false;
    bool m_handledLater = false;
    // Kept messages read and not handled yet; whether the last of them was taken.
    std::size_t m_held = 0;
    bool m_lastTaken = false;
    boost::optional<std::string> m_earlierMark;
};

// The path in double quotes, with '"' and '&' preceded by '&'.
std::ostream& printQuotedPath(std::ostream& out, std::string const& path);
std::ostream& operator<<(std::ostream& out, File const& file);

}  // namespace orv::pps

#endif
