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
// backlog=N, wait (accepted, no effect). Returns "" when it parses, else what is wrong with it: an
// unknown option, a bad number, or a path outside the PPS root (see pathError).
std::string parseOpenRequest(std::string const& packet, OpenRequest& out);

// What is wrong with an object path, "" when nothing: it must start with the PPS root "/pps/" and
// hold no empty, "." or ".." segment (so no trailing slash) and no "@".
std::string pathError(std::string const& path);

}  // namespace zel::zeld::pps

#endif
