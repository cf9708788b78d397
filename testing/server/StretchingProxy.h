// Between one phone's zeld and the network peer, for tests: it passes every packet on, makes each
// datagram delivered to the phone carry a reference stretched by padding (so that the phone's
// answers, which repeat it, are long) and takes the padding off the answers again, and it reads the
// phone's side slowly. The answers then fill the queue in the phone's zeld toward the network, as a
// slow network would with long deliveries.
#ifndef PAV_TESTING_SERVER_STRETCHINGPROXY_H
#define PAV_TESTING_SERVER_STRETCHINGPROXY_H

#include "platform/wmio/Outbox.h"

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace orv::io {
class AsyncLoop;
}

namespace pav::testing::server {

class StretchingProxy {
public:
    // Listens in a private folder; each phone that connects is connected on to upstream (the
    // network peer's socket). padding: bytes added to each reference; perTurn: packets read from
    // the phone every intervalMs at most.
    StretchingProxy(orv::io::AsyncLoop& loop, std::string upstream, std::size_t padding, std::size_t perTurn,
                    long intervalMs);
    ~StretchingProxy();
    StretchingProxy(StretchingProxy const&) = delete;
    StretchingProxy& operator=(StretchingProxy const&) = delete;

    // Where a phone's zeld finds it ($ZEL_WMIO_PEER).
    std::string const& path() const { return m_path; }
    // Answers that came stretched from the phone.
    std::size_t answers() const { return m_answers; }

private:
    struct Side {
        int fd = -1;
        int other = -1;
        bool phone = false;
        zel::wmio::Outbox outbox;
    };

    void prv_accept();
    void prv_readPhone(int fd);
    void prv_readable(int fd, std::size_t most);
    void prv_pass(Side& from, std::string packet);
    void prv_send(int fd, std::string bytes);
    void prv_watch(int fd);
    void prv_close(int fd);

    orv::io::AsyncLoop& m_loop;
    std::string m_upstream;
    std::string m_padding;
    std::size_t m_perTurn;
    long m_intervalMs;
    std::string m_folder;
    std::string m_path;
    int m_listenFd = -1;
    std::map<int, Side> m_sides;
    std::vector<char> m_buffer;
    std::size_t m_answers = 0;
};

}  // namespace pav::testing::server

#endif
