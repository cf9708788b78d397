#ifndef ORV_OS_SAVEDCWD_H
#define ORV_OS_SAVEDCWD_H

#include "runtime/os/ScopedFd.h"

#include <string>

namespace orv::os {

// Restores the working directory of its creation when destroyed; aborts when it cannot.
class SavedCwd {
public:
    // Both throw orv::os::system_error.
    SavedCwd();
    explicit SavedCwd(std::string const& directory);
    ~SavedCwd();
    SavedCwd(SavedCwd const&) = delete;
    SavedCwd& operator=(SavedCwd const&) = delete;

    bool chdir(std::string const& directory);

private:
    void prv_restore();
    ScopedFd m_saved;
};

}  // namespace orv::os

#endif
