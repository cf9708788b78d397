#include "protocol/qmt/wmio/detail/Group.h"

#include "platform/wmio/wmio.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/wmio/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace orv::qmt::wmio::detail {

Group::Group(int fd, std::string const& cid, std::string const& groupName, std::string const& qual, std::uint32_t id,
             Flags::type flags)
    : m_address(cid, Endpoint(groupName, qual), id, flags | Flags::Multicast), m_fd(fd) {
    if (create_sockgroup(m_fd, m_address.data(), m_address.length()) != 0)
        throw invalid_address("Can't create_sockgroup() for group name=\"" + groupName + "\": " + std::strerror(errno));
}

Group::~Group() {
    if (delete_sockgroup(m_fd, m_address.data(), m_address.length()) != 0)
        ORV_LOG(2) << *this << ": Couldn't delete_sockgroup(): " << std::strerror(errno);
}

void Group::add(QmtAddress const& member) {
    if (add_to_sockgroup(m_fd, m_address.data(), m_address.length(), member.data(), member.length()) != 0) {
        ORV_LOG(2) << *this << ": Couldn't add " << member << ": " << std::strerror(errno);
        throw invalid_address("Can't add address to group");
    }
}

std::ostream& operator<<(std::ostream& out, Group const& group) {
    return out << "orv::qmt::wmio::detail::Group[" << group.address() << " fd=" << group.fd() << "]";
}

}  // namespace orv::qmt::wmio::detail
