// Where the phone's fixed file-system paths ("/base/", "/etc/os.version", "/apps/...") are found on
// this machine: below the folder named by ZEL_SYSROOT, or at "/" when it is unset or empty.
#ifndef ZEL_PLATFORM_SYSROOT_H
#define ZEL_PLATFORM_SYSROOT_H

#include <string>

namespace zel::sysroot {

constexpr char const* environmentName = "ZEL_SYSROOT";

// Where an application's package keeps its compiled translations (.qm files), below the root.
constexpr char const* translationFolder = "app/native/translations/qm";

// Where the platform keeps the CA certificates its web requests trust, as a hashed folder.
constexpr char const* trustedCertificates = "/etc/ssl/certs";

// The folder itself, without a trailing "/" ("" for the real root).
std::string root();

// The fixed path (absolute, as the phone names it) below the root; unchanged for the real root.
std::string path(std::string const& fixed);

}  // namespace zel::sysroot

#endif
