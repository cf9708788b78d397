#include "pavcore/device/AuthmanClient.h"

#include "pavcore/device/isPlainAppName.h"
#include "platform/authman/device.h"
#include "runtime/device/authman.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/io/TimePoint.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedTimer.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <vector>

namespace pav::device {

namespace {

char const* const prefix = "pav::device::AuthmanClient";

// Names of the capabilities and permissions: the manager's, then the printed one.
struct Name {
    char const* manager;
    char const* printed;
};
Name const capabilities[] = {{"pav_connect", "Connected"},
                             {"pav_connect_post_activities", "ShowAppBox"},
                             {"pav_connect_allow_pav_invites", "AllowInvites"}};
Name const permissions[] = {
    {"Allow", "Allowed"}, {"Allow_editable", "AllowEditable"}, {"Deny", "Denied"}, {"Prompt", "Prompt"}};

// The index of the manager's name in the table, or -1 (exact comparison).
template <std::size_t N>
int lookup(Name const (&table)[N], std::string const& text) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == table[i].manager) return int(i);
    return -1;
}

// Exactly `count` non-empty fields between single separators, else none.
bool splitExactly(std::string const& text, char separator, std::size_t count, std::vector<std::string>& fields) {
    fields.clear();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        std::string field = text.substr(start, end - start);
        if (field.empty()) return false;
        fields.push_back(std::move(field));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return fields.size() == count;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, AuthmanClient::Capability::type capability) {
    return out << capabilities[capability].printed;
}

std::ostream& operator<<(std::ostream& out, AuthmanClient::Permission::type permission) {
    return out << permissions[permission].printed;
}

AuthmanClient::Config::Config()
    : send([](int fd, char const* command, int length, char* reply, int* replyLength) {
          return orv::device::authman_send(fd, command, unsigned(length), reply, replyLength);
      }),
      open([](std::string const& path, int flags) { return zel::authman::open(path, flags); }) {}

AuthmanClient::AuthmanClient(orv::io::AsyncLoop& loop, Config const& config) : m_loop(loop), m_config(config) {
    prv_connect();
}

AuthmanClient::~AuthmanClient() {
    prv_close();
    if (m_retryTimer) m_retryTimer->m_cancelled = true;
}

std::string AuthmanClient::openPath() const {
    if (!m_config.watchCapabilities) return m_config.path;
    std::string path = m_config.path + "=";
    for (std::size_t i = 0; i < 3; ++i) path += std::string(i ? "," : "") + capabilities[i].manager;
    return path;
}

void AuthmanClient::prv_connect() {
    if (isOpen()) {
        ORV_LOG(6) << prefix << ": Won't connect again when already connected";
        return;
    }
    std::string const path = openPath();
    int fd = m_config.open(path, O_RDWR | O_NONBLOCK);
    if (fd < 0) {
        int const error = errno;
        ORV_LOG(2) << prefix << ": Failed to open authman resource " << path
                   << ": orv::os::system_error: " << std::strerror(error) << "; will re-try";
        prv_scheduleRetry();
        return;
    }
    m_device.reset(fd);
    if (m_retryTimer) {
        ORV_LOG(6) << prefix << ": Cancelling retry timer on successful open";
        m_retryTimer->m_cancelled = true;
        m_retryTimer.reset();
    }
    m_loop.monitor(fd, orv::io::Event::Read, [this](orv::io::Event::type events) { prv_handleEvents(events); });
    ORV_LOG(5) << prefix << ": Connected";
}

void AuthmanClient::prv_close() {
    if (!isOpen()) return;
    m_loop.unmonitor(m_device.get());
    m_device.reset();
    ORV_LOG(5) << prefix << ": Closed";
}

void AuthmanClient::prv_scheduleRetry() {
    prv_close();
    // One pending retry at a time: a new one replaces the old.
    if (m_retryTimer) m_retryTimer->m_cancelled = true;
    m_retryTimer = boost::shared_ptr<orv::io::TimerTask>(new orv::io::TimerTask(
        [this] {
            m_retryTimer.reset();
            if (isOpen()) return;
            ORV_LOG(6) << prefix << ": Attempting to connect";
            prv_connect();
        },
        "connect_retry", m_config.retryInterval, false, false, orv::io::TimePoint::now()));
    m_loop.schedule(m_retryTimer);
}

void AuthmanClient::prv_handleEvents(orv::io::Event::type events) {
    ORV_LOG(7) << prefix << ": Handling event(s)=" << events;
    if (events & ~orv::io::Event::Read) {
        ORV_LOG(3) << prefix << ": Closing since received failure event(s)=" << events;
        prv_scheduleRetry();
        return;
    }
    ssize_t count;
    {
        orv::os::ScopedTimer timer("read");
        do {
            count = ::read(m_device.get(), orv::io::readBuffer, orv::io::readBufferSize);
        } while (count < 0 && errno == EINTR);
    }
    if (count < 0) {
        int const error = errno;
        ORV_LOG(4) << prefix << ": read() failed: " << std::strerror(error);
        return;
    }
    if (count == 0) {
        ORV_LOG(6) << prefix << ": read() returned 0, indicating EOF";
        prv_scheduleRetry();
        return;
    }
    std::string const bytes(orv::io::readBuffer, std::size_t(count));
    ORV_LOG(7) << prefix << ": Read " << count << " bytes; sequence read:\n" << bytes;
    prv_notice(bytes);
}

void AuthmanClient::prv_notice(std::string const& bytes) {
    // "capability,dname,permission\n", one notice per read.
    std::vector<std::string> fields;
    if (bytes.empty() || bytes.back() != '\n' || !splitExactly(bytes.substr(0, bytes.size() - 1), ',', 3, fields)) {
        ORV_LOG(2) << prefix << ": Failed to parse the buffer: " << bytes;
        return;
    }
    int const capability = lookup(capabilities, fields[0]);
    if (capability < 0) {
        ORV_LOG(3) << prefix << ": Received a notification for an unexpected capability: '" << fields[0]
                   << "'; ignoring";
        return;
    }
    int const permission = lookup(permissions, fields[2]);
    if (permission < 0) {
        ORV_LOG(3) << prefix << ": Received a notification with an unexpected capability value: '" << fields[2]
                   << "'; ignoring";
        return;
    }
    if (m_config.capabilityChanged)
        m_config.capabilityChanged(fields[1], Capability::type(capability), isGranted(Permission::type(permission)));
}

std::unique_ptr<AuthmanClient::Capabilities> AuthmanClient::getCapabilities(std::string const& dname) {
    if (!isOpen()) {
        ORV_LOG(3) << prefix
                   << ": Failed to retrieve capabilities because the file is not opened; will re-try to open it later";
        return nullptr;
    }
    // The dname becomes one word of the command: anything else could change the command.
    if (!isPlainAppName(dname)) {
        ORV_LOG(2) << prefix << ": Refusing to retrieve capabilities for an invalid dname='" << dname << "'";
        return nullptr;
    }
    std::string command = "getcap " + dname + " \"\"";
    for (Name const& name : capabilities) command += std::string(" ") + name.manager;
    ORV_LOG(7) << prefix << ": Sending command: " << command;

    constexpr int capacity = 1008;
    char reply[capacity] = {};
    int length = capacity;
    if (m_config.send(m_device.get(), command.c_str(), int(command.size()), reply, &length) != 0) {
        int const error = errno;
        ORV_LOG(2) << prefix
                   << ": Could not retrieve capabilities: authman_send() was not successful: " << std::strerror(error);
        return nullptr;
    }
    if (length <= 0) {
        ORV_LOG(2) << prefix << ": Could not get capabilities: return value=0, bytes read=" << length;
        return nullptr;
    }
    std::string const text(reply, std::size_t(length < capacity ? length : capacity - 1));
    ORV_LOG(7) << prefix << ": Got capabilities buffer of " << length << " bytes: '" << text << "'";
    std::vector<std::string> fields;
    if (!splitExactly(text, ' ', 3, fields)) {
        ORV_LOG(2) << prefix << ": Failed to parse the buffer: '" << text << "'";
        return nullptr;
    }
    int values[3];
    for (std::size_t i = 0; i < 3; ++i) {
        values[i] = lookup(permissions, fields[i]);
        if (values[i] < 0) {
            ORV_LOG(2) << prefix << ": Could not retrieve capabilities: unexpected capability value";
            return nullptr;
        }
    }
    auto result = std::make_unique<Capabilities>(
        Capabilities{Permission::type(values[0]), Permission::type(values[1]), Permission::type(values[2])});
    ORV_LOG(6) << prefix << ": Retrieved capabilities; dname=" << dname << ", connected=" << result->connected
               << ", showAppBox=" << result->showAppBox << ", allowInvites=" << result->allowInvites;
    return result;
}

bool AuthmanClient::canAppConnect(std::string const& dname) {
    std::unique_ptr<Capabilities> capabilities = getCapabilities(dname);
    if (!capabilities) {
        ORV_LOG(2) << prefix << ": Could not determine if an app with dname=" << dname << " can connect";
        return false;
    }
    return isGranted(capabilities->connected);
}

}  // namespace pav::device
