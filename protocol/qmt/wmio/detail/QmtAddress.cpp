#include "protocol/qmt/wmio/detail/QmtAddress.h"

#include "platform/wmio/wmio.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/wmio/exceptions.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace orv::qmt::wmio::detail {

namespace {

char const* orNull(std::string const& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

QmtAddress::QmtAddress(std::string const& cid, Endpoint const& endpoint, std::uint32_t id, Flags::type flags)
    : m_length(0) {
    errno = 0;
    unsigned char* block = make_sockaddr_qmt_x(&m_length, orNull(cid), cid.size(), orNull(endpoint.addr),
                                               endpoint.addr.size(), orNull(endpoint.qual), endpoint.qual.size());
    if (!block) throw invalid_address("Can't make_sockaddr_qmt_x(): " + std::string(std::strerror(errno)));
    m_address.reset(block, free_sockaddr_qmt);
    std::memcpy(block + 4, &id, 4);
    block[3] = static_cast<unsigned char>(flags);
}

char const* QmtAddress::cid() const { return sockaddr_qmt_cid(m_address.get(), m_length); }
char const* QmtAddress::addr() const { return sockaddr_qmt_addr(m_address.get(), m_length); }
char const* QmtAddress::qual() const { return sockaddr_qmt_qual(m_address.get(), m_length); }

std::uint32_t QmtAddress::id() const {
    std::uint32_t id;
    std::memcpy(&id, m_address.get() + 4, 4);
    return id;
}

Flags::type QmtAddress::flags() const { return Flags::type(m_address.get()[3]); }

std::ostream& operator<<(std::ostream& out, QmtAddress const& address) {
    out << "orv::qmt::wmio::detail::QmtAddress[";
    struct {
        char const* name;
        char const* value;
    } const items[] = {{"cid=", address.cid()}, {"addr=", address.addr()}, {"qual=", address.qual()}};
    for (auto const& item : items)
        if (item.value) out << item.name << '"' << item.value << "\" ";
    return out << "id=" << address.id() << " flags=" << address.flags() << "]";
}

}  // namespace orv::qmt::wmio::detail
