// Client side of the PPS service in zeld: opening an object gives a SOCK_SEQPACKET descriptor on
// which one read() or write() is one frame; close() leaves the object.
#ifndef ZEL_PLATFORM_PPS_CLIENT_H
#define ZEL_PLATFORM_PPS_CLIENT_H

#include <string>

namespace zel {

// $ZEL_RUNTIME_DIR, else $XDG_RUNTIME_DIR/zel, else /tmp/zel-<uid>.
std::string runtimeDir();

namespace pps {

constexpr char const* socketName = "pps.sock";
// Largest frame, in bytes.
constexpr unsigned maxFrameSize = 65536;

// The daemon's PPS socket under runtimeDir().
std::string socketPath();

// Opens "/pps/...[?options]" like open(2): flags O_RDONLY, O_WRONLY or O_RDWR with O_CREAT, O_EXCL,
// O_TRUNC; mode for a created object. Returns the descriptor, or -1 with errno (ENOENT, EACCES,
// EBUSY, EINVAL, ECONNREFUSED when no daemon listens, ...).
int open(char const* path, int flags, unsigned mode = 0);

}  // namespace pps
}  // namespace zel

#endif
