// The authorization manager of zeld (authman.sock): a capability table by application, "getcap"
// answered through the kernel message exchange, and every change told to the descriptors that
// watch that capability.
#ifndef ZEL_ZELD_AUTHMAN_SERVICE_H
#define ZEL_ZELD_AUTHMAN_SERVICE_H

#include <map>
#include <memory>
#include <set>
#include <string>

namespace zel::zeld {
class Acceptor;
class Poller;
}  // namespace zel::zeld

namespace zel::zeld::authman {

class Service {
public:
    // What an application holds when the table says nothing.
    static constexpr char const* defaultPermission = "Deny";

    Service(Poller& poller, std::string const& folder);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    // "capability,dname,permission": "ok", or why it was refused.
    std::string set(std::string const& change);
    // "getcap DNAME \"\" CAPABILITY...": the permissions joined by spaces; false when malformed.
    bool getcap(std::string const& command, std::string& reply) const;

private:
    struct Peer {
        bool opened = false;
        std::set<std::string> watched;
    };

    void prv_accept();
    void prv_packet(int fd);
    void prv_close(int fd);

    Poller& m_poller;
    std::string m_socketPath;
    int m_listenFd = -1;
    std::unique_ptr<Acceptor> m_acceptor;
    std::map<int, Peer> m_peers;
    // Permission by (capability, dname).
    std::map<std::pair<std::string, std::string>, std::string> m_table;
};

}  // namespace zel::zeld::authman

#endif
