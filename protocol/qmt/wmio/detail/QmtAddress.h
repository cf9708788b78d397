// An owned transport address block built from a content type, an endpoint, an id and flags.
#ifndef ORV_QMT_WMIO_DETAIL_QMTADDRESS_H
#define ORV_QMT_WMIO_DETAIL_QMTADDRESS_H

#include "protocol/qmt/Flags.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

namespace orv::qmt {
struct Endpoint;
}

namespace orv::qmt::wmio::detail {

class QmtAddress {
public:
    // Throws invalid_address when the block can't be built (longer than 255 bytes).
    QmtAddress(std::string const& cid, Endpoint const& endpoint, std::uint32_t id, Flags::type flags);

    char const* cid() const;
    char const* addr() const;
    char const* qual() const;
    std::uint32_t id() const;
    Flags::type flags() const;
    unsigned char const* data() const { return m_address.get(); }
    std::uint32_t length() const { return m_length; }

private:
    std::shared_ptr<unsigned char> m_address;
    std::uint32_t m_length;
};

std::ostream& operator<<(std::ostream& out, QmtAddress const& address);

}  // namespace orv::qmt::wmio::detail

#endif
