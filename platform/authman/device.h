// The authorization manager's device stand-in. On the phone "/dev/authman/watch" is a device: opened
// with "=" and capability names, it reports changes of those capabilities as lines
// "capability,dname,permission\n", one per read, and answers "getcap" through the kernel message
// exchange on the same descriptor. Here the device is the authman socket of zeld in the runtime
// folder; the other device paths are files below the sysroot.
#ifndef ZEL_PLATFORM_AUTHMAN_DEVICE_H
#define ZEL_PLATFORM_AUTHMAN_DEVICE_H

#include <string>

namespace zel::authman {

constexpr char const* devicePath = "/dev/authman/watch";
constexpr char const* socketName = "authman.sock";

// Like open(2): a descriptor, or -1 with errno (ENOENT when no daemon serves the device).
int open(std::string const& path, int flags);

// Sets one application's capability in the daemon's table (the watchers are told); false with a
// reason when the daemon refused or could not be reached.
bool set(std::string const& capability, std::string const& dname, std::string const& permission,
         std::string* reason = nullptr);

}  // namespace zel::authman

#endif
