// The first packet of a PPS connection: object path, open options, open flags and mode.
#ifndef ZEL_ZELD_PPS_OPENREQUEST_H
#define ZEL_ZELD_PPS_OPENREQUEST_H

#include <string>

namespace zel::zeld::pps {

struct OpenRequest {
    std::string path;  // without the options
    int flags = 0;
    unsigned mode = 0;
    bool delta = false;
    bool server = false;
    bool cred = false;
    unsigned backlog = 0;  // 0: the daemon's default
};

// Parses "open\n" path["?" options] "\n" flags "\n" mode "\n". Options: delta, server, cred,
// backlog=N, wait (accepted, no effect). False for anything else or for a path that is not
// absolute, has no "/pps/" component, ends with "/" or holds "@".
bool parseOpenRequest(std::string const& packet, OpenRequest& out);

}  // namespace zel::zeld::pps

#endif
