// The keystore of zeld: symmetric keys by name, for the phone's lifetime (keystore.sock).
#ifndef ZEL_ZELD_KEYSTORE_SERVICE_H
#define ZEL_ZELD_KEYSTORE_SERVICE_H

#include <map>
#include <memory>
#include <set>
#include <string>

namespace zel::zeld {
class Acceptor;
class Poller;
}  // namespace zel::zeld

namespace zel::zeld::keystore {

class Service {
public:
    Service(Poller& poller, std::string const& folder);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    // "add\n" name "\n" key material, or "remove\n" key id; the platform's result code.
    int handle(std::string const& request);

private:
    void prv_accept();
    void prv_request(int fd);
    void prv_close(int fd);

    Poller& m_poller;
    std::string m_socketPath;
    int m_listenFd = -1;
    std::unique_ptr<Acceptor> m_acceptor;
    // Connections waiting for their request.
    std::set<int> m_clients;
    // Key material by key name.
    std::map<std::string, std::string> m_keys;
};

}  // namespace zel::zeld::keystore

#endif
