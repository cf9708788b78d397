// Client of the authorization manager: the three vazozizur capabilities of an application on
// demand, and the manager's change notices of those capabilities for any application.
#ifndef PAV_DEVICE_AUTHMANCLIENT_H
#define PAV_DEVICE_AUTHMANCLIENT_H

#include "runtime/io/Event.h"
#include "runtime/os/ScopedFd.h"

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/shared_ptr.hpp>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
class TimerTask;
}  // namespace orv::io

namespace pav::device {

class AuthmanClient {
public:
    struct Capability {
        enum type { Connected = 0, ShowAppBox = 1, AllowInvites = 2 };
    };
    struct Permission {
        enum type { Allowed = 0, AllowEditable = 1, Denied = 2, Prompt = 3 };
    };
    struct Capabilities {
        Permission::type connected;
        Permission::type showAppBox;
        Permission::type allowInvites;
    };
    struct Config {
        std::function<void(std::string const& dname, Capability::type, bool granted)> capabilityChanged;
        std::string path = "/dev/authman/watch";
        // The kernel message exchange: (descriptor, command, length, reply, in: capacity, out: length).
        std::function<int(int, char const*, int, char*, int*)> send;
        bool watchCapabilities = true;
        boost::posix_time::time_duration retryInterval = boost::posix_time::seconds(60);
        // Opens the device like open(2); the platform's device opener by default.
        std::function<int(std::string const&, int)> open;

        Config();
    };

    // Connects at once; a failed open is retried every retryInterval.
    AuthmanClient(orv::io::AsyncLoop& loop, Config const& config);
    ~AuthmanClient();
    AuthmanClient(AuthmanClient const&) = delete;
    AuthmanClient& operator=(AuthmanClient const&) = delete;

    // Asks the manager each time (no cache); null when the answer cannot be had or the dname is not
    // a plain application name.
    std::unique_ptr<Capabilities> getCapabilities(std::string const& dname);
    bool canAppConnect(std::string const& dname);

    // The path opened: with the watch list when capabilities are watched.
    std::string openPath() const;
    bool isOpen() const { return m_device.get() >= 0; }

    static bool isGranted(Permission::type permission) { return permission < Permission::Denied; }

private:
    void prv_connect();
    void prv_close();
    void prv_scheduleRetry();
    void prv_handleEvents(orv::io::Event::type events);
    void prv_notice(std::string const& bytes);

    orv::io::AsyncLoop& m_loop;
    Config m_config;
    orv::os::ScopedFd m_device;
    boost::shared_ptr<orv::io::TimerTask> m_retryTimer;
};

std::ostream& operator<<(std::ostream& out, AuthmanClient::Capability::type capability);
std::ostream& operator<<(std::ostream& out, AuthmanClient::Permission::type permission);

}  // namespace pav::device

#endif
