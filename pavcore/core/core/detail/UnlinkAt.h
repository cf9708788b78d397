// Removes a name in an open directory when destroyed, unless released.
#ifndef PAV_CORE_DETAIL_UNLINKAT_H
#define PAV_CORE_DETAIL_UNLINKAT_H

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace pav::core::detail {

class UnlinkAt {
public:
    UnlinkAt(int dirFd, std::string const& name) : m_dirFd(dirFd), m_name(name) {}
    ~UnlinkAt() {
        if (!m_name.empty()) ::unlinkat(m_dirFd, m_name.c_str(), 0);
    }
    UnlinkAt(UnlinkAt const&) = delete;
    UnlinkAt& operator=(UnlinkAt const&) = delete;

    void release() { m_name.clear(); }

private:
    int m_dirFd;
    std::string m_name;
};

}  // namespace pav::core::detail

#endif
