// Open options of a PPS object file and its connection.
#ifndef ORV_PPS_CONNECTIONOPTIONS_H
#define ORV_PPS_CONNECTIONOPTIONS_H

#include <cstdint>

namespace orv::pps {

struct ConnectionOptions {
    // The count after "backlog=" in the open options.
    std::uint32_t deltaBufferSize = 0;
    // A created object whose permissions can't be applied is logged and kept.
    bool ignorePermissionErrors = false;
    // Most frames a connection reads per loop turn (at least 1); past the first, only while no other
    // descriptor of the loop has data waiting.
    std::uint32_t readsPerSpin = 1;
    // A server: the daemon keeps each client's message until this server has handled it, and gives
    // the ones left when the server ended to its next run.
    bool keepUntilHandled = false;
};

}  // namespace orv::pps

#endif
