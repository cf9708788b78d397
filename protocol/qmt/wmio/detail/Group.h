// A temporary socket group: one datagram to several destinations.
#ifndef ORV_QMT_WMIO_DETAIL_GROUP_H
#define ORV_QMT_WMIO_DETAIL_GROUP_H

#include "protocol/qmt/wmio/detail/QmtAddress.h"

#include <iosfwd>
#include <string>

namespace orv::qmt::wmio::detail {

class Group {
public:
    // Throws invalid_address when the group can't be created.
    Group(int fd, std::string const& cid, std::string const& groupName, std::string const& qual, std::uint32_t id,
          Flags::type flags);
    ~Group();
    Group(Group const&) = delete;
    Group& operator=(Group const&) = delete;

    // Throws invalid_address when the member can't be added.
    void add(QmtAddress const& member);

    QmtAddress const& address() const { return m_address; }
    int fd() const { return m_fd; }

private:
    QmtAddress m_address;
    int m_fd;
};

std::ostream& operator<<(std::ostream& out, Group const& group);

}  // namespace orv::qmt::wmio::detail

#endif
