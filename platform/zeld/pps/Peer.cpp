#include "platform/zeld/pps/Peer.h"

#include <unistd.h>

namespace zel::zeld::pps {

Peer::~Peer() {
    if (m_fd >= 0) ::close(m_fd);
}

}  // namespace zel::zeld::pps
