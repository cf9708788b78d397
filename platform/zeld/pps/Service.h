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
    // purged, and a server's clients are held back.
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
    int prv_open(Peer& peer, OpenRequest const& request);
    void prv_attach(Peer& peer, Object& object, OpenRequest const& request);
    void prv_written(Peer& peer, std::string const& frame);
    void prv_serverWrote(Peer& peer, std::string const& frame);
    // A client's frame as its server reads it: taken when the object has room and the client no
    // frame held, else held (and the client no longer read).
    void prv_fromClient(Peer& client, std::string frame);
    // Into the kept frames, or the server's queue.
    void prv_take(Peer& client, std::string frame);
    // Whether the object takes a client's frame of that many bytes: its kept frames, or its server's
    // queue, below their limits.
    bool prv_hasRoom(Object const& object, std::size_t bytes) const;
    // The held clients' frames are taken, in order, once the object is down to half its limits; a
    // client whose frames are all taken is read again.
    void prv_release(Object& object);
    // A client held back caught up with what it wrote, or leaves: the line that ends its wait, with
    // the count of its frames the wait held back.
    void prv_endWait(Peer& peer, bool left);
    // What the poller watches the peer for: reading unless it is held back, writing while frames
    // wait for it.
    void prv_watch(Peer& peer);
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
