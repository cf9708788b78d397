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
    // reader's queue is purged, and a server's clients are refused their frames.
    std::size_t m_backlog = 0;
    std::size_t m_queuedBytes = 0;
    std::string m_clientId;
    pid_t m_pid = 0;
    uid_t m_uid = 0;
    // The primary group first, then the supplementary ones.
    std::vector<gid_t> m_groups;
    std::deque<std::string> m_queue;
    // The client's frames refused since its server's kept frames (or its server's queue) reached
    // their limit: one line when the refusals begin, one when its next frame is taken (or it
    // leaves), with their count.
    std::size_t m_refused = 0;
};

}  // namespace zel::zeld::pps

#endif
