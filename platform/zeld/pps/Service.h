// The PPS object service of zeld: a SOCK_SEQPACKET listener under the runtime folder, objects in
// memory for the daemon's lifetime, plain, delta and server-mode connections.
#ifndef ZEL_ZELD_PPS_SERVICE_H
#define ZEL_ZELD_PPS_SERVICE_H

#include "platform/zeld/pps/KeptFrames.h"

#include <map>
#include <memory>
#include <string>

namespace zel::zeld {
class Acceptor;
class Poller;
}  // namespace zel::zeld

namespace zel::zeld::pps {

class Object;
class Peer;
struct OpenRequest;

class Service {
public:
    // Backlog of a connection opened without one, in frames.
    static constexpr std::size_t defaultBacklog = 4096;
    // Most bytes waiting for one connection, whatever its backlog; then a reader's queue is
    // purged, and a client's frame for a server refused.
    static constexpr std::size_t queueByteLimit = 1 << 20;

    // Binds "pps.sock" in the folder; throws std::runtime_error when it cannot, or when another
    // daemon answers there.
    Service(Poller& poller, std::string const& folder);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    // Writes attribute lines into an object of the daemon's own (created 0644 when absent), as a
    // writer would: its readers see the change.
    void publish(std::string const& path, std::string const& lines);
    // A connection of the daemon's own (its stand-ins play services with it): the end to use, which
    // opens objects as a client's socket would; -1 with errno when none can be made.
    int adopt();
    // For tests: the server of the object is killed (SIGKILL) as it writes the count-th frame that
    // holds the text, and that frame and what it wrote after go nowhere.
    void killServerOn(std::string path, unsigned count, std::string text);

private:
    void prv_accept();
    void prv_handle(int fd, short revents);
    bool prv_receive(Peer& peer);
    bool prv_packet(Peer& peer, char const* data, ssize_t n, bool mayEnd);
    bool prv_ended(Peer const& peer) const;
    void prv_refuse(Peer& peer, int code, std::string const& why);
    // The refusal notice alone, the log having said why.
    void prv_tellRefused(Peer& peer, int code);
    // A client whose frames were refused for want of room has one taken, or leaves: the line that
    // ends its refusals, with their count.
    void prv_endRefusals(Peer& peer, bool left);
    int prv_open(Peer& peer, OpenRequest const& request);
    void prv_attach(Peer& peer, Object& object, OpenRequest const& request);
    void prv_written(Peer& peer, std::string const& frame);
    void prv_serverWrote(Peer& peer, std::string const& frame);
    // A client's frame for a server that does not keep frames, or the client refused.
    void prv_toServer(Peer& client, Peer& server, std::string const& frame);
    void prv_send(Peer& peer, std::string const& frame);
    void prv_tellReaders(Object& object, Peer const* writer, std::string const& delta);
    void prv_flush(Peer& peer);
    void prv_drop(int fd);
    std::string prv_announcement(Object const& object, KeptFrames::Writer const& client) const;
    bool prv_attached(Object const& object, std::string const& clientId) const;
    // Gives the server the kept frames it has not had yet.
    void prv_give(Object& object);

    Poller& m_poller;
    std::string m_socketPath;
    int m_listenFd = -1;
    std::unique_ptr<Acceptor> m_acceptor;
    unsigned long m_nextClientId = 1;
    std::map<std::string, std::unique_ptr<Object>> m_objects;
    std::map<int, std::unique_ptr<Peer>> m_peers;
    struct Kill {
        std::string path;
        unsigned count = 0;
        std::string text;
    } m_kill;
};

}  // namespace zel::zeld::pps

#endif
