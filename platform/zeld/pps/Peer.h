// One connection to the PPS service: its role on its object and the frames waiting to be sent.
#ifndef ZEL_ZELD_PPS_PEER_H
#define ZEL_ZELD_PPS_PEER_H

#include <sys/types.h>
#include <deque>
#include <string>
#include <vector>

namespace zel::zeld::pps {

class Object;

class Peer {
public:
    enum class Role { Opening, Plain, Server, Client };

    explicit Peer(int fd) : m_fd(fd) {}
    ~Peer();
    Peer(Peer const&) = delete;
    Peer& operator=(Peer const&) = delete;

    int m_fd;
    Role m_role = Role::Opening;
    Object* m_object = nullptr;
    bool m_read = false;
    bool m_write = false;
    bool m_delta = false;
    bool m_cred = false;
    // A server that answers for each client frame (zel::pps::keepUntilHandled).
    bool m_keeps = false;
    // Most frames kept for a peer that does not read; then (or past the service's byte limit) a
    // reader's queue is purged, and a server's clients are held back.
    std::size_t m_backlog = 0;
    std::size_t m_queuedBytes = 0;
    std::string m_clientId;
    pid_t m_pid = 0;
    uid_t m_uid = 0;
    // The primary group first, then the supplementary ones.
    std::vector<gid_t> m_groups;
    std::deque<std::string> m_queue;
    // A client's frames read while its server's kept frames (or its server's queue) were at their
    // limit, as the server reads them: while there are any, the client is not read (what it writes
    // after waits in its socket), at most one read's batch.
    std::deque<std::string> m_held;
    // The client's frames read since its wait began: one line when it begins, one with the count
    // once a read takes all it had written (or it leaves).
    std::size_t m_heldBack = 0;
};

}  // namespace zel::zeld::pps

#endif
