// Opening a path none of whose components may be a symbolic link.
#ifndef PAV_CORE_DETAIL_OPENNOSYMLINKS_H
#define PAV_CORE_DETAIL_OPENNOSYMLINKS_H

#include "runtime/os/OpenFile.h"

#include <string>

namespace pav::core::detail {

// As orv::os::openWithMode, but a symbolic link anywhere in the path (relative paths from the working
// directory) fails with ELOOP; openat2's RESOLVE_NO_SYMLINKS (Linux 5.6 or later; ENOSYS before).
// Throws orv::os::system_error with errno.
orv::os::OpenFile openNoSymlinks(std::string const& path, int flags, unsigned mode = 0);

}  // namespace pav::core::detail

#endif
