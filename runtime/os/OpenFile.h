// Opening and reading files by path and descriptor.
#ifndef ORV_OS_OPENFILE_H
#define ORV_OS_OPENFILE_H

#include "runtime/os/ScopedFd.h"

#include <cstddef>
#include <string>

namespace orv::os {

struct OpenFile {
    ScopedFd m_fd;
    std::string m_path;

    int fd() const { return m_fd.get(); }
};

// Both throw orv::os::system_error with errno.
OpenFile open(std::string const& path, int flags);
OpenFile openWithMode(std::string const& path, int flags, unsigned mode);

// Appends exactly count bytes; false with errno set and the string unchanged otherwise.
bool readExactly(OpenFile const& file, std::string& out, std::size_t count);
// Appends from the current position to the end.
bool readAll(OpenFile const& file, std::string& out);
// Never throws: false with errno set.
bool readFile(std::string const& path, std::string& out);

}  // namespace orv::os

#endif
