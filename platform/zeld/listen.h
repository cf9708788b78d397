// The listening socket of one of the daemon's services.
#ifndef ZEL_ZELD_LISTEN_H
#define ZEL_ZELD_LISTEN_H

#include <string>

namespace zel::zeld {

// A non-blocking, close-on-exec SOCK_SEQPACKET socket listening on path, replacing a file left
// there. Throws std::runtime_error ("socket path too long: …", "bind PATH: …") when it cannot.
int listenSeqpacket(std::string const& path, int backlog);

}  // namespace zel::zeld

#endif
